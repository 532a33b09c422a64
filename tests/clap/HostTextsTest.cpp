/*
 * Creates Murlo instances through the shared plug-in file helpers and checks every text handed to
 * a host. This covers descriptor strings from the factory and from an instance, audio port names
 * and types in the default layout and after selecting each ports configuration, note port names,
 * and each parameter's name, module and value texts at several buffer sizes. Each struct or buffer
 * is filled with the poison byte before the plug-in writes to it. expectText then requires a
 * terminator within the field's capacity and valid UTF-8 up to it.
 */
#include <gtest/gtest.h>

#include "MurloPlugInFile.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <string>

// Every text the plug-in hands a host, read the way a strict host reads it: never null,
// terminated inside its field, valid UTF-8. Fields are poisoned first, so a text the
// plug-in forgot to write shows up as unterminated rather than as a lucky zero.

using namespace murlo::testhost;
using murlo::test::createMurlo;
using murlo::test::murloModule;

namespace
{
constexpr unsigned char poison = 0xff;   // never valid in UTF-8, never a terminator

// Every byte of the struct, padding included, is set to poison, so any char field the plug-in
// leaves unwritten has no terminator.
template <typename Info>
Info poisoned()
{
    Info info;
    std::memset (&info, poison, sizeof (info));
    return info;
}

// A failed ASSERT here returns only from this helper, so the calling test goes on. For "on" in a
// 16-byte field, memchr finds the zero at offset 2, and 3 bytes, terminator included, are checked
// for UTF-8.
void expectText (const char* text, size_t capacity, const std::string& what)
{
    ASSERT_NE (text, nullptr) << what << " is null";

    const auto* end = static_cast<const char*> (std::memchr (text, 0, capacity));
    ASSERT_NE (end, nullptr) << what << " is not terminated within " << capacity << " bytes";
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text, (int) (end - text) + 1)) << what << " is not UTF-8";
}

// Pointer texts (descriptor fields, port types) point at constant strings: their length is
// unknown, so bound the search generously.
void expectPointerText (const char* text, const std::string& what)
{
    expectText (text, 4096, what);
}

// Each string field is checked, then the features list, which must end in a null pointer.
void expectDescriptorTexts (const clap_plugin_descriptor_t& d, const std::string& where)
{
    expectPointerText (d.id, where + " id");
    expectPointerText (d.name, where + " name");
    expectPointerText (d.vendor, where + " vendor");
    expectPointerText (d.url, where + " url");
    expectPointerText (d.manual_url, where + " manual_url");
    expectPointerText (d.support_url, where + " support_url");
    expectPointerText (d.version, where + " version");
    expectPointerText (d.description, where + " description");

    ASSERT_NE (d.features, nullptr) << where << " features";
    int count = 0;
    // The loop stops at 64 entries, so a list without its null end cannot be walked indefinitely.
    for (; count < 64 && d.features[count] != nullptr; ++count)
        expectPointerText (d.features[count], where + " feature " + std::to_string (count));
    // A count of 64 means no null pointer turned up among the first 64 entries.
    EXPECT_LT (count, 64) << where << " features are not terminated by null";
}
} // namespace

TEST (HostTexts, DescriptorFromTheFactoryAndTheInstance)
{
    const auto descriptors = murloModule().descriptors();
    ASSERT_FALSE (descriptors.empty());
    for (const auto* d : descriptors)
    {
        ASSERT_NE (d, nullptr);
        expectDescriptorTexts (*d, "factory descriptor");
    }

    // The instance's own descriptor is checked too, because a host may read either one.
    auto session = createMurlo();
    ASSERT_NE (session->plugin()->desc, nullptr);
    expectDescriptorTexts (*session->plugin()->desc, "instance descriptor");
}

TEST (HostTexts, AudioPortsAndEveryPortsConfiguration)
{
    auto session = createMurlo();
    const auto* plugin = session->plugin();
    const auto* ports = static_cast<const clap_plugin_audio_ports_t*> (session->extension (CLAP_EXT_AUDIO_PORTS));
    const auto* configs = static_cast<const clap_plugin_audio_ports_config_t*> (session->extension (CLAP_EXT_AUDIO_PORTS_CONFIG));
    ASSERT_NE (ports, nullptr);
    ASSERT_NE (configs, nullptr);

    // The lambda walks the input ports, then the output ports, poisoning each info before get. It
    // runs once for the default layout and again after each configuration is selected.
    auto checkPorts = [&] (const std::string& layout)
    {
        for (bool isInput : { true, false })
            for (uint32_t i = 0; i < ports->count (plugin, isInput); ++i)
            {
                const auto what = layout + (isInput ? " input port " : " output port ") + std::to_string (i);
                auto info = poisoned<clap_audio_port_info_t>();
                ASSERT_TRUE (ports->get (plugin, i, isInput, &info)) << what;
                expectText (info.name, sizeof (info.name), what + " name");
                expectPointerText (info.port_type, what + " type");
            }
    };

    checkPorts ("default layout");

    const auto count = configs->count (plugin);
    // At least two configurations are expected: stereo and mono.
    ASSERT_GE (count, 2u) << "stereo and mono";

    for (uint32_t i = 0; i < count; ++i)
    {
        const auto what = "configuration " + std::to_string (i);
        auto config = poisoned<clap_audio_ports_config_t>();
        ASSERT_TRUE (configs->get (plugin, i, &config)) << what;
        expectText (config.name, sizeof (config.name), what + " name");
        expectPointerText (config.main_input_port_type, what + " main input type");
        expectPointerText (config.main_output_port_type, what + " main output type");

        // An instrument has no main input: its type is the empty text, not a guess.
        EXPECT_FALSE (config.has_main_input) << what;
        EXPECT_STREQ (config.main_input_port_type, "") << what;
        // The output type must follow the channel count: one channel means mono, any other count
        // stereo.
        EXPECT_STREQ (config.main_output_port_type, config.main_output_channel_count == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO)
            << what;

        // The configuration is selected before checkPorts, so the port texts checked are the ones
        // this layout reports.
        ASSERT_TRUE (configs->select (plugin, config.id)) << what;
        checkPorts (what);
    }
}

TEST (HostTexts, NotePorts)
{
    auto session = createMurlo();
    const auto* plugin = session->plugin();
    const auto* ports = static_cast<const clap_plugin_note_ports_t*> (session->extension (CLAP_EXT_NOTE_PORTS));
    ASSERT_NE (ports, nullptr);

    for (bool isInput : { true, false })
        for (uint32_t i = 0; i < ports->count (plugin, isInput); ++i)
        {
            // Note port infos are poisoned the same way, so an unwritten name fails as
            // unterminated.
            auto info = poisoned<clap_note_port_info_t>();
            ASSERT_TRUE (ports->get (plugin, i, isInput, &info));
            expectText (info.name, sizeof (info.name), std::string (isInput ? "note input " : "note output ") + std::to_string (i));
        }
}

TEST (HostTexts, EveryParameterNameModuleAndValueText)
{
    auto session = createMurlo();
    const auto* plugin = session->plugin();
    const auto* params = static_cast<const clap_plugin_params_t*> (session->extension (CLAP_EXT_PARAMS));
    ASSERT_NE (params, nullptr);

    const auto count = params->count (plugin);
    ASSERT_GT (count, 0u);

    for (uint32_t i = 0; i < count; ++i)
    {
        auto info = poisoned<clap_param_info_t>();
        ASSERT_TRUE (params->get_info (plugin, i, &info)) << "parameter " << i;
        expectText (info.name, sizeof (info.name), "parameter " + std::to_string (i) + " name");
        // The module label is built from info.name, which the check just above has already found
        // terminated.
        expectText (info.module, sizeof (info.module), std::string (info.name) + " module");

        // Hosts size their text buffers as they like; a short one still gets a terminated text.
        for (const auto value : { info.min_value, info.default_value, info.max_value })
            for (const uint32_t capacity : { 1u, 2u, 5u, 16u, 256u })
            {
                // 256 bytes covers the largest capacity tried, and the buffer is re-poisoned for
                // each call. At capacity 1 only the terminator fits, so the text must be empty.
                char text[256];
                std::memset (text, poison, sizeof (text));
                const auto what = std::string (info.name) + " at " + std::to_string (value) + " in "
                                + std::to_string (capacity) + " bytes";
                // The conversion must report success even when the buffer is too small for the
                // full text.
                ASSERT_TRUE (params->value_to_text (plugin, info.id, value, text, capacity)) << what;
                // The search for a terminator stops at capacity, so a text that runs past the
                // host's stated size fails here.
                expectText (text, capacity, what);
            }
    }
}
