#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace orrin
{

/** The per-user settings store: the product settings file, the maker-wide settings file
    and the data folders they live in.

    Each owner (processor, editor window, preset browser, notification store) keeps a store of
    its own and sees another store's writes only after reloading. The processor's store is used
    at once by the message thread and the bank rescan thread, so every operation holds the
    store's lock. Never use a store on the audio thread: loads and saves touch the disk.

    Several instances share the two files, each through stores of its own: so a save writes
    only the keys set through this store since it last loaded or saved, over what the file
    holds at that moment, and another instance's choices survive it.
*/
class PluginSettings
{
public:
    PluginSettings (const juce::String& productName, const juce::String& makerName);
    ~PluginSettings();

    //==============================================================================
    juce::File getDataFolder() const;
    juce::File getSettingsFolder() const;
    juce::File getPresetsFolder() const;
    juce::String getDefaultSamplesFolder() const;
    juce::String getProductSettingsFile() const;
    juce::String getGlobalSettingsFile() const;

    //==============================================================================
    /** (Re)reads the product file, keeping the attributes in case-insensitive order when
        sorted is true; keys set but not saved are dropped. Returns a copy of the element held
        afterwards (the held one may be replaced at any time by another thread's reload). */
    std::unique_ptr<juce::XmlElement> loadProductSettings (bool sorted);

    /** Re-reads the file and writes it back with the keys set since the last load or save;
        the element held afterwards is what was written. */
    bool saveProductSettings();

    std::unique_ptr<juce::XmlElement> loadGlobalSettings (bool sorted);
    bool saveGlobalSettings();

    //==============================================================================
    juce::String getString (const juce::String& key, const juce::String& defaultValue);
    bool getBool (const juce::String& key, bool defaultValue);
    int getInt (const juce::String& key, int defaultValue);
    double getDouble (const juce::String& key, double defaultValue);

    void setString (const juce::String& key, const juce::String& value, bool saveNow);
    void setInt (const juce::String& key, int value, bool saveNow);
    void setDouble (const juce::String& key, double value, bool saveNow);

    juce::String getGlobalString (const juce::String& key, const juce::String& defaultValue);
    bool getGlobalBool (const juce::String& key, bool defaultValue);
    int getGlobalInt (const juce::String& key, int defaultValue);
    double getGlobalDouble (const juce::String& key, double defaultValue);

    void setGlobalString (const juce::String& key, const juce::String& value, bool saveNow);
    void setGlobalInt (const juce::String& key, int value, bool saveNow);
    void setGlobalDouble (const juce::String& key, double value, bool saveNow);

    //==============================================================================
    /** The chosen banks folder. Older versions could leave several paths joined with "||";
        only the first is kept, and the file is rewritten at once with it. A path that is not
        absolute counts as no choice: it would make whatever folder the host runs in the banks
        folder. */
    juce::String getCustomSamplesPath();

    /** The banks folder in use: the chosen one (not created when missing), else the default
        banks folder (created when missing). */
    juce::File getSamplesFolder();

    const juce::String productName;
    const juce::String makerName;

private:
    /** One settings file, the element read from it and the keys set since. */
    struct Document
    {
        juce::String rootName;
        std::unique_ptr<juce::XmlElement> element;
        juce::StringArray changedKeys;
    };

    void load (Document& document, const juce::File& file, bool sorted);
    bool save (Document& document, const juce::File& file);
    juce::XmlElement& loaded (Document& document, const juce::File& file);

    template <typename Value>
    void set (Document& document, const juce::File& file, const juce::String& key, const Value& value, bool saveNow);

    juce::File productFile() const;
    juce::File globalFile() const;

    Document productSettings;
    Document globalSettings;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginSettings)
};

} // namespace orrin
