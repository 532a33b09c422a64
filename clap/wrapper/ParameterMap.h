#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <vector>

namespace murlo::clap
{

/** How the host sees each of the processor's parameters.

    Built once when the instance starts and never changed afterwards, so the audio thread may
    look parameters up by their host id without locks or allocation. Continuous parameters
    travel as their normalised value 0..1; discrete ones (choices, switches) as their index, the
    way hosts draw stepped controls.
*/
class ParameterMap
{
public:
    struct Entry
    {
        juce::AudioProcessorParameter* parameter = nullptr;
        uint32_t id = 0;
        bool stepped = false;
        double minValue = 0.0;
        double maxValue = 1.0;
    };

    explicit ParameterMap (juce::AudioProcessor& processor);

    int size() const noexcept                      { return (int) entries.size(); }
    const Entry* at (int index) const noexcept;
    /** Index of the parameter with this host id, or -1. Audio-thread safe. */
    int indexOf (uint32_t id) const noexcept;

    double toHostValue (int index, float normalised) const noexcept;
    /** Normalised value for a host value, limited to 0..1; NaN stays NaN for the caller to drop. */
    float toNormalised (int index, double hostValue) const noexcept;

    /** The stable host id of a parameter ID text: 32-bit FNV-1a of its UTF-8 bytes, never the
        invalid id. Stored sessions and automation refer to parameters by this number, so it
        must not change between versions. */
    static uint32_t idForText (const juce::String& parameterId) noexcept;

private:
    std::vector<Entry> entries;
    std::vector<std::pair<uint32_t, int>> idToIndex;   // sorted by id
};

} // namespace murlo::clap
