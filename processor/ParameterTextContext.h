#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** What the pitch and "Trip Speed" texts need from outside their own parameter.

    The text rules hold this through a shared pointer, never the processor itself: a host may
    ask a parameter for a text while the processor is being torn down, and then the rules
    still find live memory. The processor forgets "Trip Sync" before the parameters go.
*/
struct ParameterTextContext
{
    /** The "PitchUnit" setting: 0 shows pitches as a factor ("x"), else in semitones ("st").
        The processor's `pitchUnit` field is this word. */
    std::atomic<int> pitchUnit { 0 };

    /** "Trip Sync", once it exists; "Trip Speed" shows note values while it is on. */
    std::atomic<const juce::AudioProcessorParameter*> tripSync { nullptr };

    bool isTripSynced() const noexcept
    {
        const auto* sync = tripSync.load();
        return sync != nullptr && sync->getValue() >= 0.5f;
    }
};
