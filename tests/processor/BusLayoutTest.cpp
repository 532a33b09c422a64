/*
 * Checks the answers MurloProcessor gives a host: which bus layouts it accepts, and its fixed
 * name, program, MIDI and channel replies. Each test builds its own processor.
 */
#include <gtest/gtest.h>

#include "processor/MurloProcessor.h"

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

// Adds at most one input and one output bus. The flags decide whether a bus exists at all, so a
// present but disabled input is distinct from having no input bus.
Layout makeLayout (juce::AudioChannelSet in, bool hasInput, juce::AudioChannelSet out, bool hasOutput)
{
    Layout layout;
    if (hasInput)  layout.inputBuses.add (in);
    if (hasOutput) layout.outputBuses.add (out);
    return layout;
}

struct LayoutCase { const char* what; Layout layout; bool accepted; };
} // namespace

TEST (BusLayout, AcceptsOnlyMonoOrStereoOutputWithoutInput)
{
    // A disabled input bus counts as no input. A stereo input, a three-channel output, or a layout
    // with no output bus is refused.
    const LayoutCase cases[] = {
        { "no input, stereo out", makeLayout ({}, false, juce::AudioChannelSet::stereo(), true), true },
        { "no input, mono out", makeLayout ({}, false, juce::AudioChannelSet::mono(), true), true },
        { "disabled input, stereo out", makeLayout (juce::AudioChannelSet::disabled(), true, juce::AudioChannelSet::stereo(), true), true },
        { "stereo input", makeLayout (juce::AudioChannelSet::stereo(), true, juce::AudioChannelSet::stereo(), true), false },
        { "three outputs", makeLayout ({}, false, juce::AudioChannelSet::createLCR(), true), false },
        { "no output bus", makeLayout ({}, false, {}, false), false },
    };

    MurloProcessor processor;
    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.accepted) << c.what;
}

TEST (ProcessorAnswers, ProgramsAndNames)
{
    MurloProcessor processor;
    EXPECT_EQ (processor.getName(), "Murlo");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Only program 0 exists, so asking for program 3 leaves the current program at 0.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    // The default layout has no input channels and a stereo output.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}
