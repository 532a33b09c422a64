#pragma once

#include "engine/MappedMemory.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace orrin
{

/** One sample file decoded whole into memory: its first two channels as floats.

    It never changes once decoded, so any number of layers, of any number of plug-in
    instances, may read it at once without a lock. Layers on the audio thread only ever hold
    a plain pointer to it; the shared pointers that keep it alive belong to the loader
    threads, so the memory is never freed on the audio thread.

    The frames live in memory mapped for this sample alone (see MappedMemory), so that the
    sample of a bank played before really leaves the process once nobody holds it.
*/
struct DecodedSample
{
    DecodedSample() = default;

    /** Makes room for channels (1 or 2) x frames zeroed floats and points `data` at it.
        Throws std::bad_alloc when the system has no memory for it. */
    void allocate (int channels, int frames);

    MappedMemory memory;             // the frames of `data`
    juce::AudioBuffer<float> data;   // min (numChannels, 2) channels x length frames
    double fileRate = 44100.0;
    int numChannels = 0;             // channel count of the file itself (more than two play their first two)
    int length = 0;                  // frames per channel, above 0
    bool samplesBounded = false;     // every sample small enough that no read can overflow

    const float* channel (int index) const noexcept
    {
        return data.getReadPointer (data.getNumChannels() > 1 ? (index & 1) : 0);
    }

    JUCE_DECLARE_NON_COPYABLE (DecodedSample)
};

} // namespace orrin
