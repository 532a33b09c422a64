#include "toolkit/PluginNotifications.h"

#include "processor/BoundedXml.h"

namespace orrin
{

namespace
{
    const char* const fieldNames[] = { "title", "text", "link", "kind" };
}

PluginNotifications::PluginNotifications (const juce::String& code)
    : juce::Thread ("KorvexPN"), productCode (code), settings ("Murlo", "Korvex")
{
}

PluginNotifications::~PluginNotifications()
{
    stopThread (-1);
}

//==============================================================================
juce::File PluginNotifications::getEntriesFile()
{
    return settings.getSettingsFolder().getChildFile (settings.productName + ".kxn");
}

juce::String PluginNotifications::rootName() const
{
    return settings.productName + "_NOTIFICATIONS";
}

bool PluginNotifications::isAcceptableLink (const juce::String& link)
{
    // A click hands the link to the desktop's browser: only web addresses, never a file,
    // a script or another program's scheme from a file anyone could have edited.
    return link.isEmpty() || link == "#"
        || link.startsWithIgnoreCase ("https://") || link.startsWithIgnoreCase ("http://");
}

bool PluginNotifications::loadEntries()
{
    juce::String text;

    if (! BoundedXml::readText (getEntriesFile(), maxFileBytes, text))
        return false;

    return readEntries (text);
}

bool PluginNotifications::readEntries (const juce::String& xmlText)
{
    if (xmlText.length() > maxFileBytes)
        return false;

    const auto root = BoundedXml::parse (xmlText);

    if (root == nullptr || ! root->hasTagName (rootName()) || root->getStringAttribute ("code") != productCode)
        return false;

    // All or nothing: a file that is wrong anywhere is not ours to half believe.
    juce::Array<NotificationRecord> read;

    for (auto* child = root->getFirstChildElement(); child != nullptr; child = child->getNextElement())
    {
        if (! child->hasTagName ("ENTRY") || read.size() >= maxEntries)
            return false;

        juce::String fields[4];
        for (int i = 0; i < 4; ++i)
        {
            fields[i] = child->getStringAttribute (fieldNames[i]);

            if (fields[i].length() > maxFieldLength)
                return false;
        }

        if (fields[0].isEmpty() || ! isAcceptableLink (fields[2]))
            return false;

        read.add ({ fields[0], fields[1], fields[2], fields[3] });
    }

    entries.swapWith (read);
    newEntryFlag = root->getIntAttribute ("new") != 0 ? 1 : 0;
    return true;
}

std::unique_ptr<juce::XmlElement> PluginNotifications::createEntriesXml() const
{
    auto root = std::make_unique<juce::XmlElement> (rootName());
    root->setAttribute ("code", productCode);
    root->setAttribute ("new", newEntryFlag != 0 ? 1 : 0);

    for (auto& record : entries)
    {
        auto* entry = root->createNewChildElement ("ENTRY");
        entry->setAttribute (fieldNames[0], record.title);
        entry->setAttribute (fieldNames[1], record.text);
        entry->setAttribute (fieldNames[2], record.link);
        entry->setAttribute (fieldNames[3], record.kind);
    }

    return root;
}

bool PluginNotifications::saveEntries()
{
    return createEntriesXml()->writeTo (getEntriesFile());
}

//==============================================================================
bool PluginNotifications::notificationsShown()
{
    settings.loadGlobalSettings (true);
    return settings.getGlobalBool ("KX-pn1", true);
}

void PluginNotifications::setNotificationsShown (bool shouldShow)
{
    settings.loadGlobalSettings (true);
    settings.setGlobalInt ("KX-pn1", shouldShow ? 1 : 0, true);
}

} // namespace orrin
