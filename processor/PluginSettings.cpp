#include "processor/PluginSettings.h"

#include "processor/BoundedXml.h"
#include "processor/DataFolders.h"
#include "processor/NumberText.h"

namespace orrin
{

namespace
{
    // A real settings file holds a dozen short attributes; anything this large is not ours.
    constexpr int maxSettingsFileBytes = 1024 * 1024;

    std::unique_ptr<juce::XmlElement> sortedCopy (const juce::XmlElement& element)
    {
        juce::StringArray names;

        for (int i = 0; i < element.getNumAttributes(); ++i)
            names.add (element.getAttributeName (i));

        names.sort (true);

        auto sorted = std::make_unique<juce::XmlElement> (element.getTagName());

        for (const auto& name : names)
            sorted->setAttribute (juce::Identifier (name), element.getStringAttribute (name));

        return sorted;
    }
}

PluginSettings::PluginSettings (const juce::String& product, const juce::String& maker)
    : productName (product.removeCharacters (" ")),
      makerName (maker.removeCharacters (" "))
{
    productSettings.rootName = productName + "_GLOBAL_SETTINGS";
    globalSettings.rootName = "KORVEX_GLOBAL_SETTINGS";
}

PluginSettings::~PluginSettings() = default;

//==============================================================================
juce::File PluginSettings::getDataFolder() const
{
    return DataFolders::resolvedAndCreated (DataFolders::dataFolderPath (makerName));
}

juce::File PluginSettings::getSettingsFolder() const
{
    return DataFolders::resolvedAndCreated (getDataFolder().getFullPathName() + "/Settings");
}

juce::File PluginSettings::getPresetsFolder() const
{
    return DataFolders::resolvedAndCreated (getDataFolder().getFullPathName()
                                            + DataFolders::presetsSegment() + productName);
}

juce::String PluginSettings::getDefaultSamplesFolder() const
{
    return getDataFolder().getFullPathName() + DataFolders::banksSegment() + productName;
}

juce::String PluginSettings::getProductSettingsFile() const
{
    return getSettingsFolder().getFullPathName() + "/" + productName + ".kxs";
}

juce::String PluginSettings::getGlobalSettingsFile() const
{
    return getSettingsFolder().getFullPathName() + "/Korvex.kxs";
}

juce::File PluginSettings::productFile() const { return DataFolders::fileForPath (getProductSettingsFile()); }
juce::File PluginSettings::globalFile() const  { return DataFolders::fileForPath (getGlobalSettingsFile()); }

//==============================================================================
void PluginSettings::load (Document& document, const juce::File& file, bool sorted)
{
    if (! file.exists())
        file.create();

    juce::String text;
    document.element = BoundedXml::readText (file, maxSettingsFileBytes, text) ? BoundedXml::parse (text)
                                                                                : nullptr;

    if (document.element == nullptr)
        document.element = std::make_unique<juce::XmlElement> (document.rootName);

    if (sorted)
        document.element = sortedCopy (*document.element);
}

bool PluginSettings::save (Document& document, const juce::File& file)
{
    if (document.element == nullptr)
        load (document, file, true);

    if (document.element == nullptr)
        return false;

    // writeTo() writes a temporary file beside the target and renames it into place, so a
    // crash mid-write leaves the previous settings intact.
    return document.element->writeTo (file);
}

juce::XmlElement& PluginSettings::loaded (Document& document, const juce::File& file)
{
    if (document.element == nullptr)
        load (document, file, true);

    return *document.element;
}

std::unique_ptr<juce::XmlElement> PluginSettings::loadProductSettings (bool sorted)
{
    const juce::ScopedLock sl (lock);
    load (productSettings, productFile(), sorted);
    return std::make_unique<juce::XmlElement> (*productSettings.element);
}

bool PluginSettings::saveProductSettings()
{
    const juce::ScopedLock sl (lock);
    return save (productSettings, productFile());
}

std::unique_ptr<juce::XmlElement> PluginSettings::loadGlobalSettings (bool sorted)
{
    const juce::ScopedLock sl (lock);
    load (globalSettings, globalFile(), sorted);
    return std::make_unique<juce::XmlElement> (*globalSettings.element);
}

bool PluginSettings::saveGlobalSettings()
{
    const juce::ScopedLock sl (lock);
    return save (globalSettings, globalFile());
}

//==============================================================================
juce::String PluginSettings::getString (const juce::String& key, const juce::String& defaultValue)
{
    const juce::ScopedLock sl (lock);
    return loaded (productSettings, productFile()).getStringAttribute (key, defaultValue);
}

bool PluginSettings::getBool (const juce::String& key, bool defaultValue)
{
    const juce::ScopedLock sl (lock);
    return loaded (productSettings, productFile()).getBoolAttribute (key, defaultValue);
}

int PluginSettings::getInt (const juce::String& key, int defaultValue)
{
    const juce::ScopedLock sl (lock);
    return numberText::readIntAttribute (loaded (productSettings, productFile()), key, defaultValue);
}

double PluginSettings::getDouble (const juce::String& key, double defaultValue)
{
    const juce::ScopedLock sl (lock);
    return numberText::readDoubleAttribute (loaded (productSettings, productFile()), key, defaultValue);
}

void PluginSettings::setString (const juce::String& key, const juce::String& value, bool saveNow)
{
    const juce::ScopedLock sl (lock);
    loaded (productSettings, productFile()).setAttribute (key, value);

    if (saveNow)
        save (productSettings, productFile());
}

void PluginSettings::setInt (const juce::String& key, int value, bool saveNow)
{
    const juce::ScopedLock sl (lock);
    loaded (productSettings, productFile()).setAttribute (key, value);

    if (saveNow)
        save (productSettings, productFile());
}

void PluginSettings::setDouble (const juce::String& key, double value, bool saveNow)
{
    const juce::ScopedLock sl (lock);
    loaded (productSettings, productFile()).setAttribute (key, value);

    if (saveNow)
        save (productSettings, productFile());
}

//==============================================================================
juce::String PluginSettings::getGlobalString (const juce::String& key, const juce::String& defaultValue)
{
    const juce::ScopedLock sl (lock);
    return loaded (globalSettings, globalFile()).getStringAttribute (key, defaultValue);
}

bool PluginSettings::getGlobalBool (const juce::String& key, bool defaultValue)
{
    const juce::ScopedLock sl (lock);
    return loaded (globalSettings, globalFile()).getBoolAttribute (key, defaultValue);
}

int PluginSettings::getGlobalInt (const juce::String& key, int defaultValue)
{
    const juce::ScopedLock sl (lock);
    return numberText::readIntAttribute (loaded (globalSettings, globalFile()), key, defaultValue);
}

double PluginSettings::getGlobalDouble (const juce::String& key, double defaultValue)
{
    const juce::ScopedLock sl (lock);
    return numberText::readDoubleAttribute (loaded (globalSettings, globalFile()), key, defaultValue);
}

void PluginSettings::setGlobalString (const juce::String& key, const juce::String& value, bool saveNow)
{
    const juce::ScopedLock sl (lock);
    loaded (globalSettings, globalFile()).setAttribute (key, value);

    if (saveNow)
        save (globalSettings, globalFile());
}

void PluginSettings::setGlobalInt (const juce::String& key, int value, bool saveNow)
{
    const juce::ScopedLock sl (lock);
    loaded (globalSettings, globalFile()).setAttribute (key, value);

    if (saveNow)
        save (globalSettings, globalFile());
}

void PluginSettings::setGlobalDouble (const juce::String& key, double value, bool saveNow)
{
    const juce::ScopedLock sl (lock);
    loaded (globalSettings, globalFile()).setAttribute (key, value);

    if (saveNow)
        save (globalSettings, globalFile());
}

//==============================================================================
juce::String PluginSettings::getCustomSamplesPath()
{
    const juce::ScopedLock sl (lock);
    load (productSettings, productFile(), true);

    auto path = productSettings.element->getStringAttribute ("CustomSamplesPath");

    if (path.contains ("||"))
    {
        path = path.upToFirstOccurrenceOf ("||", false, false);
        productSettings.element->setAttribute ("CustomSamplesPath", path);
        save (productSettings, productFile());
    }

    return path;
}

juce::File PluginSettings::getSamplesFolder()
{
    const auto customPath = getCustomSamplesPath();

    if (customPath.isNotEmpty())
        return DataFolders::fileForPath (customPath).getLinkedTarget();

    return DataFolders::resolvedAndCreated (getDefaultSamplesFolder());
}

} // namespace orrin
