/*
 * Keeps two XML settings files per user, one for the product and one shared by every product of
 * the maker, each in a Document holding the parsed element and the keys set since the last load or
 * save. Getters load a document on first use and then read the element in memory. Setters change
 * the element and record the key. A save re-reads the file and writes back only the recorded keys
 * over what it now holds. Each public call holds the store's own lock, and a save also takes one
 * process-wide lock after it.
 */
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

    // A save writes its temporary file and renames it within milliseconds; one this old was
    // left by a save that was killed in between.
    const auto staleTempFileAge = juce::RelativeTime::minutes (1);

    /** Held across the read, merge and write of a save: every store of the process writes
        the same two files, and two saves interleaved would each drop the other's keys. */
    juce::CriticalSection& settingsFilesLock()
    {
        // A function-local static, so every store in the process shares this one lock and it
        // exists before the first save needs it.
        static juce::CriticalSection lock;
        return lock;
    }

    /** Removes the temporary files that saves of this file killed before their rename left
        beside it ("Murlo_temp1a2b3c4d.kxs"). */
    void removeStaleTempFiles (const juce::File& settingsFile)
    {
        // For "X.kxs" the search pattern becomes "X_temp*.kxs" in the same folder.
        const auto prefix = settingsFile.getFileNameWithoutExtension() + "_temp";
        const auto staleBefore = juce::Time::getCurrentTime() - staleTempFileAge;

        for (const auto& entry : juce::RangedDirectoryIterator (settingsFile.getParentDirectory(), false,
                                                                prefix + "*" + settingsFile.getFileExtension(),
                                                                juce::File::findFiles))
        {
            const auto name = entry.getFile().getFileNameWithoutExtension();

            // The character after the prefix must be a hex digit, so other files that merely start
            // with the prefix are kept. Files younger than a minute are also kept, because a save
            // in progress may still be about to rename them.
            if (juce::CharacterFunctions::getHexDigitValue (name[prefix.length()]) >= 0 && entry.getModificationTime() < staleBefore)
                entry.getFile().deleteFile();
        }
    }

    // Rebuilds the element with the same tag name and its attributes in case-insensitive name
    // order; only attributes are carried over, child elements are not.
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

// Spaces are stripped so the names serve directly in file and folder names, e.g. "Foo Bar" gives
// "FooBar.kxs".
PluginSettings::PluginSettings (const juce::String& product, const juce::String& maker)
    : productName (product.removeCharacters (" ")),
      makerName (maker.removeCharacters (" "))
{
    // The root names are used only when a file is missing or cannot be read or parsed.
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
    // Only the path is built here; getSamplesFolder creates the folder when this is the one in
    // use.
    return getDataFolder().getFullPathName() + DataFolders::banksSegment() + productName;
}

juce::String PluginSettings::getProductSettingsFile() const
{
    return getSettingsFolder().getFullPathName() + "/" + productName + ".kxs";
}

juce::String PluginSettings::getGlobalSettingsFile() const
{
    // The global file has a fixed name, so every product of the maker reads and writes the same
    // one.
    return getSettingsFolder().getFullPathName() + "/Korvex.kxs";
}

juce::File PluginSettings::productFile() const { return DataFolders::fileForPath (getProductSettingsFile()); }
juce::File PluginSettings::globalFile() const  { return DataFolders::fileForPath (getGlobalSettingsFile()); }

//==============================================================================
void PluginSettings::load (Document& document, const juce::File& file, bool sorted)
{
    // A missing file is created first. If reading fails, the file is over 1 MiB, or parsing yields
    // nothing, an empty element named rootName takes its place, so element is never null after a
    // load.
    if (! file.exists())
        file.create();

    juce::String text;
    document.element = BoundedXml::readText (file, maxSettingsFileBytes, text) ? BoundedXml::parse (text)
                                                                                : nullptr;

    if (document.element == nullptr)
        document.element = std::make_unique<juce::XmlElement> (document.rootName);

    if (sorted)
        document.element = sortedCopy (*document.element);

    // Keys set but not saved are forgotten here, which is why save copies them before it reloads.
    document.changedKeys.clear();
}

bool PluginSettings::save (Document& document, const juce::File& file)
{
    // Always taken while the caller already holds the store's lock; keep that order so no two
    // threads take the two locks in opposite order.
    const juce::ScopedLock filesHold (settingsFilesLock());

    // Another instance may have saved since this store read the file: its keys are taken
    // from the file as it is now, and only the keys set through this store are written.
    const auto changedKeys = document.changedKeys;
    // The element is moved out so load can replace it; ours keeps this store's values for the
    // merge below.
    const auto ours = std::move (document.element);

    // The reload always sorts, so a saved file has its attributes in name order however it was
    // last loaded.
    load (document, file, true);

    // Example: this store set "Zoom" while another instance saved "Theme". The reload brings in
    // "Theme" and "Zoom" is copied over it, so the file ends up with both.
    if (ours != nullptr)
        for (const auto& key : changedKeys)
            if (ours->hasAttribute (key))
                document.element->setAttribute (key, ours->getStringAttribute (key));

    removeStaleTempFiles (file);

    // writeTo() writes a temporary file beside the target and renames it into place, so a
    // crash mid-write leaves the previous settings intact.
    const auto written = document.element->writeTo (file);

    // Not written: the next save tries these keys again.
    if (! written)
        document.changedKeys = changedKeys;

    // On failure the element held is still the merged one, so later reads here see the new values
    // even though the file does not.
    return written;
}

juce::XmlElement& PluginSettings::loaded (Document& document, const juce::File& file)
{
    // Only the first access reads the disk; afterwards the held element is used, so another
    // store's saves stay unseen until a load or save here.
    if (document.element == nullptr)
        load (document, file, true);

    return *document.element;
}

template <typename Value>
void PluginSettings::set (Document& document, const juce::File& file, const juce::String& key, const Value& value, bool saveNow)
{
    // Resolves to XmlElement::setAttribute's overload for String, int or double.
    loaded (document, file).setAttribute (key, value);
    // The key is recorded once however often it is set, and stays recorded until a load or a
    // successful save.
    document.changedKeys.addIfNotAlreadyThere (key);

    // With saveNow false the change lives only in memory until the next save, and a load before
    // then discards it.
    if (saveNow)
        save (document, file);
}

std::unique_ptr<juce::XmlElement> PluginSettings::loadProductSettings (bool sorted)
{
    const juce::ScopedLock sl (lock);
    load (productSettings, productFile(), sorted);
    // A copy, so callers can keep using it after the lock is released while another thread reloads
    // the held element.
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
    set (productSettings, productFile(), key, value, saveNow);
}

void PluginSettings::setInt (const juce::String& key, int value, bool saveNow)
{
    const juce::ScopedLock sl (lock);
    set (productSettings, productFile(), key, value, saveNow);
}

void PluginSettings::setDouble (const juce::String& key, double value, bool saveNow)
{
    const juce::ScopedLock sl (lock);
    set (productSettings, productFile(), key, value, saveNow);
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
    set (globalSettings, globalFile(), key, value, saveNow);
}

void PluginSettings::setGlobalInt (const juce::String& key, int value, bool saveNow)
{
    const juce::ScopedLock sl (lock);
    set (globalSettings, globalFile(), key, value, saveNow);
}

void PluginSettings::setGlobalDouble (const juce::String& key, double value, bool saveNow)
{
    const juce::ScopedLock sl (lock);
    set (globalSettings, globalFile(), key, value, saveNow);
}

//==============================================================================
juce::String PluginSettings::getCustomSamplesPath()
{
    const juce::ScopedLock sl (lock);
    // Unlike the getters this always re-reads the file, so it sees another store's latest choice,
    // at the cost of dropping any key set here but not yet saved.
    load (productSettings, productFile(), true);

    auto path = productSettings.element->getStringAttribute ("CustomSamplesPath");

    // Example: "/a/banks||/b/banks" becomes "/a/banks", written to the file at once.
    if (path.contains ("||"))
    {
        path = path.upToFirstOccurrenceOf ("||", false, false);
        // The store lock is still held here; save takes the process-wide lock under it.
        set (productSettings, productFile(), "CustomSamplesPath", path, true);
    }

    // Example: "banks" or a missing attribute gives an empty string.
    return juce::File::isAbsolutePath (path) ? path : juce::String();
}

juce::File PluginSettings::getSamplesFolder()
{
    // No lock is taken here; getCustomSamplesPath takes its own.
    const auto customPath = getCustomSamplesPath();

    // A chosen folder is followed through a link to its target but is not created.
    if (customPath.isNotEmpty())
        return DataFolders::fileForPath (customPath).getLinkedTarget();

    return DataFolders::resolvedAndCreated (getDefaultSamplesFolder());
}

} // namespace orrin
