/*
 * Drives the whole engine processor through EngineRig: parameters are set with rig.set, MIDI goes
 * in through rig.process, and audio comes back from render or process for measurement. Each test
 * builds its own rig, so no state carries from one test or case to the next. Most tests render a
 * short settling stretch first and measure only after it, so ramps and attack have finished. The
 * checks cover the gate, pitch ratios, the selector's crossfade, filter shapes, the trip LFO,
 * output bounds and finiteness, MIDI mappings, bank reloads and the audio thread's parameter
 * reads.
 */
#include <gtest/gtest.h>

#include "EngineTestRig.h"
#include "engine/EngineParameters.h"
#include "engine/MidiMapping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using murlo::test::EngineRig;
namespace P = murlo::param;

// The sample counts and frequency measurements below use this figure, so it has to match the rate
// the rigs run at.
constexpr double rate = 48000.0;

// Every event goes in at offset 0, so all of them act at the very start of the block they are
// processed with.
juce::MidiBuffer midiOf (std::initializer_list<juce::MidiMessage> messages)
{
    juce::MidiBuffer buffer;
    for (const auto& m : messages)
        buffer.addEvent (m, 0);
    return buffer;
}

// Maps a cutoff in hertz to a normalised value on a log scale across three decades, from 20 Hz at
// 0 to 20 kHz at 1. For example, 440 Hz gives log(22) / log(1000) ≈ 0.4475, which is the value the
// MIDI mapping test expects for note 69.
float cutoffNormalised (double hz) { return (float) (std::log (hz / 20.0) / std::log (1000.0)); }

/** Only the listed layers switched on (indexes 0..7). */
void enableOnly (EngineRig& rig, std::initializer_list<int> layers)
{
    // Every layer is switched off first, so layers left out of the list are off whatever the rig
    // or patch enabled before.
    for (int k = 0; k < murlo::numLayers; ++k)
        rig.set (P::layerEnableOf (k), 0.0f);
    for (auto k : layers)
        rig.set (P::layerEnableOf (k), 1.0f);
}

// Peak absolute sample, accumulated in double; an empty vector gives 0.
double peak (const std::vector<float>& samples)
{
    double m = 0.0;
    for (auto s : samples)
        m = std::max (m, (double) std::abs (s));
    return m;
}
} // namespace

//==============================================================================
TEST (EngineGate, ClosedGateIsSilentAndTriggerSounds)
{
    // With release at 0, a closed gate leaves no tail, so the silence checks can demand exactly
    // 0.0 rather than a small level.
    EngineRig rig;
    rig.set (P::release, 0.0f);
    rig.set (P::trigger, 0.0f);
    // A first short render lets the engine decide the gate before its state is read.
    rig.render (0.05);

    EXPECT_EQ (rig.processor->gateState.load(), 0);
    EXPECT_EQ (peak (rig.render (0.2)), 0.0);

    rig.set (P::trigger, 1.0f);
    rig.render (0.2);   // attack of 40 ms and the layer ramps
    EXPECT_EQ (rig.processor->gateState.load(), 1);
    EXPECT_GT (murlo::test::rms (rig.render (0.2).data(), (int) (0.2 * rate)), 0.01);
}

// Channel 1 opens the gate and channel 2 does not; the note-off on channel 1 closes it, and with
// release at 0 the output is exactly silent again.
TEST (EngineGate, NotesOnChannelOneOpenAndChannelTwoDoesNot)
{
    EngineRig rig;
    rig.set (P::release, 0.0f);
    rig.set (P::trigger, 0.0f);
    rig.render (0.05);

    rig.process (midiOf ({ juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100) }));
    EXPECT_EQ (rig.processor->gateState.load(), 0);
    EXPECT_EQ (peak (rig.render (0.1)), 0.0);

    rig.process (midiOf ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) }));
    EXPECT_EQ (rig.processor->gateState.load(), 1);
    rig.render (0.2);
    EXPECT_GT (peak (rig.render (0.1)), 0.01);

    rig.process (midiOf ({ juce::MidiMessage::noteOff (1, 60) }));
    EXPECT_EQ (rig.processor->gateState.load(), 0);
    EXPECT_EQ (peak (rig.render (0.1)), 0.0);
}

TEST (EngineGate, HostSyncFollowsTheTransport)
{
    EngineRig rig;
    murlo::test::TestPlayHead playHead;
    rig.processor->setPlayHead (&playHead);
    rig.set (P::release, 0.0f);
    rig.set (P::sync, 1.0f);   // "Host": "Trigger" (on) no longer opens the gate

    // While the host is stopped the gate stays closed, even though Trigger is on by default.
    playHead.info.setIsPlaying (false);
    rig.render (0.05);
    EXPECT_EQ (rig.processor->gateState.load(), 0);
    EXPECT_EQ (peak (rig.render (0.1)), 0.0);

    playHead.info.setIsPlaying (true);
    rig.render (0.2);
    EXPECT_EQ (rig.processor->gateState.load(), 1);
    EXPECT_GT (peak (rig.render (0.1)), 0.01);

    // Held notes do not open it either while the host stands still.
    playHead.info.setIsPlaying (false);
    rig.process (midiOf ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) }));
    EXPECT_EQ (rig.processor->gateState.load(), 0);

    // Without a play head the free rule holds again: "Trigger" is on.
    rig.processor->setPlayHead (nullptr);
    rig.process();
    EXPECT_EQ (rig.processor->gateState.load(), 1);
}

// reset() puts the gate into its undecided state of -1, and the following block decides it from
// the parameters again: here 1, because Trigger is on.
TEST (EngineGate, ResetMakesTheNextBlockDecideAfresh)
{
    EngineRig rig;
    rig.render (0.05);
    EXPECT_EQ (rig.processor->gateState.load(), 1);
    rig.processor->reset();
    EXPECT_EQ (rig.processor->gateState.load(), -1);
    rig.process();
    EXPECT_EQ (rig.processor->gateState.load(), 1);
}

//==============================================================================
TEST (EnginePitch, PitchParametersAndMidiMoveTheFrequencyByTheirRatio)
{
    // Pitch parameters are normalised with 0.5 as centre and 1/72 of the range per semitone, so
    // 12/72 is an octave. Global and layer semitones add: 3 + 4 = 7 gives a fifth, and +20 with
    // -20 cancel out. Note 60 leaves the pitch as it is, 72 is an octave up and 57 three semitones
    // down. A full bend of 16383 on note 60 adds two semitones. A value of -1 means that message
    // is not sent.
    struct Case { const char* what; float global, layer; int note; int wheel; double ratio; };
    const Case cases[] = {
        { "centre", 0.5f, 0.5f, -1, -1, 1.0 },
        { "global octave up", 0.5f + 12.0f / 72.0f, 0.5f, -1, -1, 2.0 },
        { "layer octave down", 0.5f, 0.5f - 12.0f / 72.0f, -1, -1, 0.5 },
        { "fifth from both", 0.5f + 3.0f / 72.0f, 0.5f + 4.0f / 72.0f, -1, -1, std::pow (2.0, 7.0 / 12.0) },
        { "global up, layer down cancel", 0.5f + 20.0f / 72.0f, 0.5f - 20.0f / 72.0f, -1, -1, 1.0 },
        { "note 72", 0.5f, 0.5f, 72, -1, 2.0 },
        { "note 57", 0.5f, 0.5f, 57, -1, std::pow (2.0, -3.0 / 12.0) },
        { "note 60 with full bend", 0.5f, 0.5f, 60, 16383, std::pow (2.0, 2.0 / 12.0) },
    };

    for (const auto& c : cases)
    {
        // A single 400 Hz layer is enabled, so the measured frequency divided by 400 is the pitch
        // ratio, which must match within 0.4 percent.
        EngineRig rig ({ 400.0 });
        enableOnly (rig, { 0 });
        rig.set (P::pitch, c.global);
        rig.set (P::layerPitchOf (0), c.layer);

        juce::MidiBuffer midi;
        // The wheel goes in at offset 0 and the note at offset 1, so the bend is already in place
        // when the note arrives.
        if (c.wheel >= 0)
            midi.addEvent (juce::MidiMessage::pitchWheel (1, c.wheel), 0);
        if (c.note >= 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, c.note, (juce::uint8) 100), 1);
        rig.process (midi);

        rig.render (0.2);
        const auto samples = rig.render (0.5);
        EXPECT_NEAR (murlo::test::measuredFrequency (samples.data(), (int) samples.size(), rate) / 400.0, c.ratio, c.ratio * 0.004)
            << c.what;
    }
}

//==============================================================================
TEST (EngineSelector, CrossfadesBetweenEnabledLayers)
{
    // Layers 1, 4 and 6 enabled: 200, 800 and 1200 Hz.
    struct Case { float selector; double a200, a800, a1200; };
    // With three layers enabled, the selector's range is shared among them only: 0, 0.5 and 1 each
    // land fully on one layer, and 0.25 or 0.75 split evenly between neighbours. Each tone's
    // amplitude is divided by the sum of all three, so the overall level and its drift do not
    // matter; the tolerance is 0.03.
    const Case cases[] = {
        { 0.0f, 1.0, 0.0, 0.0 },
        { 0.25f, 0.5, 0.5, 0.0 },
        { 0.5f, 0.0, 1.0, 0.0 },
        { 0.75f, 0.0, 0.5, 0.5 },
        { 1.0f, 0.0, 0.0, 1.0 },
    };

    for (const auto& c : cases)
    {
        // Layers 0, 3 and 5 play 200, 800 and 1200 Hz; layer 1 at 300 Hz is off and provides the
        // silence check below.
        EngineRig rig ({ 200.0, 300.0, 500.0, 800.0, 700.0, 1200.0, 1300.0, 1500.0 });
        enableOnly (rig, { 0, 3, 5 });
        rig.set (P::selector, c.selector);
        rig.render (0.2);
        const auto s = rig.render (0.4);
        const auto n = (int) s.size();

        const double measured[] = { murlo::test::toneAmplitude (s.data(), n, 200.0, rate),
                                    murlo::test::toneAmplitude (s.data(), n, 800.0, rate),
                                    murlo::test::toneAmplitude (s.data(), n, 1200.0, rate) };
        const double expected[] = { c.a200, c.a800, c.a1200 };
        const auto total = measured[0] + measured[1] + measured[2];

        for (int t = 0; t < 3; ++t)
            EXPECT_NEAR (measured[t] / total, expected[t], 0.03) << "selector " << c.selector << " tone " << t;

        // Layers switched off stay silent whatever their gain.
        EXPECT_LT (murlo::test::toneAmplitude (s.data(), n, 300.0, rate), total * 0.005);
    }
}

//==============================================================================
TEST (EngineFilter, TypesAttenuateAsTheyShould)
{
    // Two layers, equal in level at selector 0.5; the ratio of the second tone to the first
    // shows the filter's shape independently of the level drift.
    struct Case { const char* what; int type; double cutoff, low, high; double minRatio, maxRatio; };
    // Filter type is normalised as type / 7. The ratio is the amplitude at "high" divided by the
    // amplitude at "low", with "high" being the tone the filter should cut. At 800 Hz, both 200
    // and 3200 Hz are two octaves away, so a 2-pole slope of about 12 dB per octave gives about
    // -24 dB, roughly 0.063 (bound 0.09), and a 4-pole slope gives about -48 dB, roughly 0.004
    // (bound 0.008). For band-pass, 200 Hz must keep 0.35 to 0.6 of the 800 Hz centre.
    const Case cases[] = {
        { "low-pass 2-pole", 0, 800.0, 200.0, 3200.0, 0.0, 0.09 },
        { "low-pass 4-pole", 1, 800.0, 200.0, 3200.0, 0.0, 0.008 },
        { "high-pass 2-pole", 2, 800.0, 3200.0, 200.0, 0.0, 0.09 },
        { "high-pass 4-pole", 3, 800.0, 3200.0, 200.0, 0.0, 0.008 },
        { "band-pass passes its centre", 4, 800.0, 800.0, 200.0, 0.35, 0.6 },
        { "notch removes its centre", 6, 800.0, 200.0, 800.0, 0.0, 0.05 },
        { "filter off passes both", -1, 800.0, 200.0, 3200.0, 0.9, 1.1 },
    };

    for (const auto& c : cases)
    {
        // The six unused layers get 0 Hz but stay disabled.
        std::vector<double> hz (8, 0.0);
        hz[0] = c.low;
        hz[1] = c.high;
        EngineRig rig (hz);
        enableOnly (rig, { 0, 1 });
        rig.set (P::selector, 0.5f);
        // The crusher is switched off so its added components cannot disturb the two measured
        // tones.
        rig.set (P::crusherEnable, 0.0f);
        rig.set (P::filterCutoff, cutoffNormalised (c.cutoff));
        if (c.type >= 0)
            rig.set (P::filterType, (float) c.type / 7.0f);
        else
            rig.set (P::filterEnable, 0.0f);

        rig.render (0.2);
        const auto s = rig.render (0.4);
        const auto n = (int) s.size();
        const auto ratio = murlo::test::toneAmplitude (s.data(), n, c.high, rate)
                         / murlo::test::toneAmplitude (s.data(), n, c.low, rate);
        EXPECT_GE (ratio, c.minRatio) << c.what;
        EXPECT_LE (ratio, c.maxRatio) << c.what;
    }
}

// Trip at its fastest, with the cutoff fully up, must still leave the first filter stage's cutoff
// target within 20 Hz to 20 kHz after every block.
TEST (EngineFilter, TripModulatedCutoffStaysInsideTheRange)
{
    EngineRig rig;
    rig.set (P::tripEnable, 1.0f);
    rig.set (P::tripSync, 0.0f);
    rig.set (P::tripSpeed, 1.0f);
    rig.set (P::tripCutoff, 1.0f);
    rig.set (P::filterCutoff, 1.0f);

    for (int block = 0; block < 40; ++block)
    {
        rig.process();
        const auto target = rig.processor->filterStages[0].getCutoffTarget();
        EXPECT_GE (target, 20.0f);
        EXPECT_LE (target, 20000.0f);
    }
}

//==============================================================================
TEST (EngineTrip, SyncedDivisionsFollowTempoAndSignature)
{
    struct Case { double bpm; int num, den; int index; double hz; };
    // Trip speed is normalised as index / 22. A 4/4 bar at 120 bpm lasts 2 s, giving 0.5 Hz. A 6/8
    // bar is three quarter notes, which take 1.5 s at 120 bpm, giving 2/3 Hz. A quarter note at 90
    // bpm lasts 2/3 s, giving 1.5 Hz.
    const Case cases[] = {
        { 120.0, 4, 4, 7, 0.5 },             // "1 BAR"
        { 120.0, 6, 8, 7, 2.0 / 3.0 },       // a bar of three beats
        { 90.0, 4, 4, 13, 1.5 },             // "1/4"
    };

    for (const auto& c : cases)
    {
        EngineRig rig;
        murlo::test::TestPlayHead playHead;
        playHead.info.setBpm (c.bpm);
        playHead.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { c.num, c.den });
        playHead.info.setIsPlaying (true);
        // The play head reports playing, with a tempo and time signature, so the synced rate is
        // taken from it in the next block.
        playHead.info.setTimeInSeconds (1.0);
        rig.processor->setPlayHead (&playHead);

        rig.set (P::tripEnable, 1.0f);
        rig.set (P::tripSync, 1.0f);
        rig.set (P::tripSpeed, (float) c.index / 22.0f);
        rig.process();

        EXPECT_NEAR (rig.processor->tripLfo.getFrequency(), c.hz, 1e-9) << c.bpm << " " << c.num << "/" << c.den;
    }
}

TEST (EngineTrip, FreeRateFollowsTripSpeed)
{
    EngineRig rig;
    rig.set (P::tripSync, 0.0f);
    rig.set (P::tripSpeed, 0.5f);
    rig.process();
    // Trip speed 0.5 must give 0.1 Hz in free mode; speed 1.0 gives the 10 Hz the next test relies
    // on.
    EXPECT_NEAR (rig.processor->tripLfo.getFrequency(), 0.1, 1e-5);
}

TEST (EngineTrip, MovesTheSelectorWhileOn)
{
    EngineRig rig;
    rig.set (P::tripEnable, 1.0f);
    rig.set (P::tripSync, 0.0f);
    rig.set (P::tripSpeed, 1.0f);   // 10 Hz

    float lowest = 1.0f, highest = 0.0f;
    // The display value is sampled once per block, and over 60 blocks it must reach both below 0.1
    // and above 0.9.
    for (int block = 0; block < 60; ++block)
    {
        rig.process();
        lowest = std::min (lowest, rig.processor->selectorDisplay.load());
        highest = std::max (highest, rig.processor->selectorDisplay.load());
    }

    EXPECT_LT (lowest, 0.1f);
    EXPECT_GT (highest, 0.9f);
}

//==============================================================================
TEST (EngineOutput, SoftClipBoundsTheOutput)
{
    for (const bool clip : { false, true })
    {
        EngineRig rig;
        rig.set (P::level, 1.0f);
        rig.set (P::outGain, 1.0f);   // +24 dB
        rig.set (P::softClip, clip ? 1.0f : 0.0f);
        rig.render (0.2);

        // Both channels are rendered and checked, because the clipper must bound each of them.
        const auto left = rig.render (0.3, 0), right = rig.render (0.3, 1);
        const auto loudest = std::max (peak (left), peak (right));

        if (clip)
            EXPECT_LE (loudest, 1.00809);
        else
            EXPECT_GT (loudest, 1.1);   // so the bound above is the clipper's doing
    }
}

TEST (EngineOutput, MonoOutputIsTheLeftChannelOfTheStereoRender)
{
    // The two rigs are identical except for their output channel count. Block by block, the mono
    // output must equal the stereo render's left channel exactly.
    EngineRig stereo ({ 200.0, 400.0, 600.0, 800.0, 1000.0, 1200.0, 1400.0, 1600.0 }, rate, 256, 2);
    EngineRig mono ({ 200.0, 400.0, 600.0, 800.0, 1000.0, 1200.0, 1400.0, 1600.0 }, rate, 256, 1);

    ASSERT_EQ (mono.processor->getTotalNumOutputChannels(), 1);

    for (int block = 0; block < 60; ++block)
    {
        auto& s = stereo.process();
        auto& m = mono.process();
        ASSERT_EQ (m.getNumChannels(), 1);

        for (int i = 0; i < s.getNumSamples(); ++i)
            ASSERT_EQ (m.getSample (0, i), s.getSample (0, i)) << "block " << block << " sample " << i;
    }

    // The equality above proves nothing about silence, so the mono output must also be audibly
    // loud.
    EXPECT_GT (peak (mono.render (0.1)), 0.01);
}

// A host may hand over a block still holding anything (its last output, garbage): every
// sample that comes back is the engine's own, at every block length and shape of render.
TEST (EngineOutput, WhatTheBlockHeldNeverShowsInTheOutput)
{
    EngineRig dirty, clean;
    // Junk values cycle through NaN, infinity, a huge number and an ordinary value, shifted by
    // channel and block. Because NaN never compares equal, any junk sample that leaks into the
    // output fails the equality below.
    const float junk[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e30f, -0.5f };
    juce::MidiBuffer midi;
    float loudest = 0.0f;

    // The dirty and clean rigs get the same sequence of block lengths, so they stay in lockstep
    // and their outputs can be compared sample for sample.
    for (const int n : { 256, 31, 1, 600, 64, 256 })
    {
        for (int block = 0; block < 12; ++block)
        {
            juce::AudioBuffer<float> held (2, n), cleared (2, n);
            cleared.clear();

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    held.setSample (c, i, junk[(size_t) (i + c + block) % 4]);

            dirty.processor->processBlock (held, midi);
            clean.processor->processBlock (cleared, midi);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                {
                    ASSERT_EQ (held.getSample (c, i), cleared.getSample (c, i)) << "length " << n << " channel " << c << " sample " << i;
                    loudest = std::max (loudest, std::abs (cleared.getSample (c, i)));
                }
        }
    }

    EXPECT_GT (loudest, 0.01f);
}

TEST (EngineOutput, BlocksLongerThanPreparedAreRenderedWhole)
{
    EngineRig rig;
    rig.render (0.2);
    auto& b = rig.process ({}, 1000);
    ASSERT_EQ (b.getNumSamples(), 1000);

    // Sound reaches the end of the block, not just its first prepared-size piece.
    EXPECT_GT (murlo::test::rms (b.getReadPointer (0, 744), 256), 0.005);
    EXPECT_GT (murlo::test::rms (b.getReadPointer (1, 744), 256), 0.005);
}

TEST (EngineOutput, EmptyBlocksMoveKeyboardMappingsAndGateButNotTheEngine)
{
    EngineRig rig;
    rig.set (P::trigger, 0.0f);
    rig.process();
    ASSERT_EQ (rig.processor->gateState.load(), 0);

    rig.set (P::level, 0.3f);   // a change the engine update has not seen yet
    ASSERT_TRUE (rig.processor->parametersChanged.load());

    // A block of zero samples still handles the note: the gate opens and the keyboard mapping
    // writes the pitch parameter. The pending parameter change stays pending, because the engine
    // update only runs in a block that has samples.
    rig.process (midiOf ({ juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100) }), 0);
    EXPECT_EQ (rig.processor->gateState.load(), 1) << "the note opened the gate";
    EXPECT_FLOAT_EQ (rig.processor->parameters[P::pitch]->getValue(), murlo::midimapping::pitchFor (72.0, 0.0));
    EXPECT_TRUE (rig.processor->parametersChanged.load()) << "the engine update waits for a block with samples";

    rig.process (midiOf ({ juce::MidiMessage::noteOff (1, 72) }), 0);
    EXPECT_EQ (rig.processor->gateState.load(), 0) << "the note-off closed it again";
    EXPECT_FALSE (rig.processor->keyboardState.isAnyNoteOn (1));
}

TEST (EngineOutput, NothingNonFiniteUnderExtremeSettings)
{
    struct Setting { int index; float value; };
    // Each case pushes filter resonance, pitch, the crusher, trip or gain to extremes. The output
    // is then checked for finiteness in every sample of 200 blocks.
    const std::vector<std::vector<Setting>> cases = {
        { { P::filterResonance, 1.0f }, { P::filterCutoff, 0.0f } },
        { { P::filterResonance, 1.0f }, { P::filterCutoff, 1.0f }, { P::filterType, 1.0f / 7.0f } },
        { { P::filterResonance, 1.0f }, { P::filterType, 5.0f / 7.0f }, { P::filterCutoff, 0.5f } },
        { { P::pitch, 1.0f }, { P::layerPitchOf (0), 1.0f }, { P::layerPitchOf (3), 1.0f }, { P::layerPitchOf (4), 1.0f } },
        { { P::pitch, 0.0f }, { P::layerPitchOf (3), 0.0f } },
        { { P::crusherBits, 1.0f }, { P::crusherDownsample, 1.0f }, { P::crusherMix, 1.0f }, { P::routing, 1.0f } },
        { { P::tripEnable, 1.0f }, { P::tripSync, 0.0f }, { P::tripSpeed, 1.0f }, { P::tripFuzzy, 1.0f },
          { P::tripCutoff, 0.0f }, { P::tripResonance, 1.0f }, { P::filterResonance, 1.0f }, { P::filterType, 3.0f / 7.0f } },
        { { P::tripEnable, 1.0f }, { P::tripMode, 1.0f }, { P::tripCutoff, 1.0f }, { P::tripResonance, 0.0f },
          { P::outGain, 1.0f }, { P::level, 1.0f }, { P::softClip, 1.0f } },
        { { P::attack, 0.0f }, { P::release, 0.0f }, { P::outGain, 1.0f }, { P::level, 1.0f } },
    };

    for (size_t c = 0; c < cases.size(); ++c)
    {
        EngineRig rig;
        for (const auto& s : cases[c])
            rig.set (s.index, s.value);

        for (int block = 0; block < 200; ++block)
        {
            auto& b = rig.process();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < b.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (b.getSample (ch, i))) << "case " << c << " block " << block;
        }
    }
}

//==============================================================================
TEST (EngineMidi, MappingsWriteTheirParameters)
{
    // With both mappings on, a note on any channel writes cutoff and pitch. Note 69 gives a cutoff
    // of 0.4475 (440 Hz on the log scale above) and a pitch of 0.5 + 9/72, nine semitones above
    // note 60.
    EngineRig rig;
    rig.processor->midiToCutoff = true;
    rig.processor->midiToSelector = true;
    enableOnly (rig, { 0, 1, 2 });
    rig.process();   // the update counts three enabled layers

    rig.process (midiOf ({ juce::MidiMessage::noteOn (2, 69, (juce::uint8) 100) }));   // any channel maps
    EXPECT_NEAR (rig.processor->parameters[P::filterCutoff]->getValue(), 0.4475f, 1e-3f);
    EXPECT_NEAR (rig.processor->parameters[P::pitch]->getValue(), 0.5f + 9.0f / 72.0f, 1e-4f);

    // With three layers enabled, note 62 puts the selector at 0.5. The black key 61 leaves it
    // where it was.
    rig.process (midiOf ({ juce::MidiMessage::noteOn (2, 62, (juce::uint8) 100) }));
    EXPECT_NEAR (rig.processor->parameters[P::selector]->getValue(), 0.5f, 1e-6f);

    rig.process (midiOf ({ juce::MidiMessage::noteOn (2, 61, (juce::uint8) 100) }));   // black key: unchanged
    EXPECT_NEAR (rig.processor->parameters[P::selector]->getValue(), 0.5f, 1e-6f);

    // The engine update of the same block applies the mapped cutoff.
    rig.process (midiOf ({ juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100) }));
    EXPECT_NEAR (rig.processor->filterStages[0].getCutoffTarget(), 440.0f, 0.5f);
}

TEST (EngineBanks, ForcedReloadRequestsEveryLayerAgain)
{
    EngineRig rig;
    for (auto& layer : rig.processor->layers)
        ASSERT_TRUE (layer.isPlaying());

    rig.processor->forceBankReload = true;
    rig.processor->parametersChanged = true;
    // Calling the update directly, with both flags set, clears the reload flag and puts every
    // layer into load state 1 at once. Two blocks separated by waiting for the loaders bring every
    // layer back to playing.
    rig.processor->updateEngineFromParameters();

    EXPECT_FALSE (rig.processor->forceBankReload.load());
    for (auto& layer : rig.processor->layers)
        EXPECT_EQ (layer.getLoadState(), 1);

    rig.process();
    rig.waitForLoaders();
    rig.process();
    for (auto& layer : rig.processor->layers)
        EXPECT_TRUE (layer.isPlaying());
}


TEST (EngineOutput, NonFiniteSamplesInAFileNeverReachTheOutput)
{
    // The damaged layer alone, and summed before and after a sound one.
    struct Case { int damaged; std::vector<int> enabled; };

    for (const auto& c : { Case { 0, { 0 } }, Case { 0, { 0, 1 } }, Case { 1, { 0, 1 } } })
    {
        SCOPED_TRACE ("damaged layer " + std::to_string (c.damaged) + " of " + std::to_string (c.enabled.size()));
        EngineRig rig ({ 400.0, 600.0 });
        for (int k = 0; k < murlo::numLayers; ++k)
            rig.set (P::layerEnableOf (k), std::find (c.enabled.begin(), c.enabled.end(), k) != c.enabled.end() ? 1.0f : 0.0f);

        // Replace the layer's file with float data holding NaN and infinities, and reload.
        const auto file = rig.banksFolder.getChildFile ("Sines/layer" + juce::String (c.damaged + 1) + ".wav");
        file.deleteFile();
        {
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 1, 32, {}, 0));
            juce::AudioBuffer<float> data (1, 4800);
            // Every 7th sample is NaN and every other 11th is infinite; the rest are 0.25, so the
            // file still holds audible finite samples.
            for (int i = 0; i < data.getNumSamples(); ++i)
                data.setSample (0, i, i % 7 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                      : i % 11 == 0 ? std::numeric_limits<float>::infinity() : 0.25f);
            writer->writeFromAudioSampleBuffer (data, 0, data.getNumSamples());
        }

        rig.processor->forceBankReload = true;
        rig.processor->parametersChanged = true;
        // A one-sample block is enough to run the update that starts the reload; the test then
        // waits for the loaders before listening.
        rig.process ({}, 1);
        rig.waitForLoaders();

        bool heard = false;
        for (int block = 0; block < 100; ++block)
        {
            auto& b = rig.process();
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < b.getNumSamples(); ++i)
                {
                    ASSERT_TRUE (std::isfinite (b.getSample (ch, i))) << "block " << block;
                    heard = heard || std::abs (b.getSample (ch, i)) > 0.01f;
                }
        }

        EXPECT_TRUE (heard);   // the finite samples still play
    }
}

TEST (EngineGate, RisingEdgeRestartsTheLayersOnlyWhenAsked)
{
    for (const bool restart : { false, true })
    {
        EngineRig rig;
        // After the rising edge, a rewound layer has advanced exactly one block from 0, so its
        // position equals blockSize. Without restart, the layer keeps its random start and lands
        // elsewhere.
        rig.processor->restartSampleOnTrigger = restart;
        rig.set (P::trigger, 0.0f);
        rig.process();
        rig.set (P::trigger, 1.0f);
        rig.process();   // the edge acts at the start of this block

        for (auto& layer : rig.processor->layers)
        {
            if (restart)
                EXPECT_DOUBLE_EQ (layer.getPosition (0), (double) rig.blockSize);
            else
                EXPECT_NE (layer.getPosition (0), (double) rig.blockSize);   // its (seeded) random start, not rewound
        }
    }
}

TEST (EngineParameters, BlockReadsFollowEveryChangeOfTheStoredValue)
{
    // The audio thread's kept conversions give the parameter's own normalised value after
    // every change, back to an earlier value too, and for switches and choices as well.
    EngineRig rig;
    namespace P = murlo::param;

    // The list covers continuous parameters, a switch and a choice.
    for (const int index : { (int) P::filterCutoff, (int) P::filterResonance, (int) P::tripCutoff, (int) P::filterEnable, (int) P::filterType })
    {
        // Repeating 0.3, returning to it after 0.7, and jumping to both ends checks that the kept
        // conversion refreshes on each change and never keeps a stale value.
        for (const float normalised : { 0.3f, 0.7f, 0.3f, 0.3f, 0.0f, 1.0f, 0.5f, 0.123f })
        {
            rig.set (index, normalised);
            EXPECT_EQ (rig.processor->blockNormalised (index), rig.processor->parameterNormalised (index))
                << "parameter " << index << " at " << normalised;
        }
    }
}
