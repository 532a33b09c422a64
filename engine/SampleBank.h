#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <array>

/** One bank of the bank list: a folder of up to eight layer files plus optional artwork.

    The scan and the database reader leave `photo` null and `text` empty; the editor's info
    panel loads them from `photoFile` and `descriptionFile` when it shows the bank.
*/
struct SampleBank
{
    static constexpr int maxSamples = 8;

    juce::String name;
    int id = 0;
    std::array<juce::File, maxSamples> samples;   // an entry without a file is juce::File()
    juce::Image photo;
    juce::String text;
    juce::File photoFile;
    juce::File descriptionFile;
};
