#include <gtest/gtest.h>

#include "engine/TripPositions.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using orrin::Lfo;
using orrin::WavetableLfo;

// The three oscillators behind the "Trip" sweep, set up alike in every copy.
struct TripOscillators
{
    TripOscillators (int waveform, float fuzzRateHz)
    {
        fuzzRate.setSeed (23);
        fuzz.setSeed (29);
        trip.setRandomSeed (31);

        for (auto* lfo : { &fuzzRate, &fuzz })
            lfo->prepare (44100.0);

        trip.prepare (44100.0);
        trip.setWaveform (waveform);
        trip.setFrequency (3.7);
        fuzzRate.setRate (fuzzRateHz);
        fuzz.setRate (5.0f);
        fuzzRate.setAmount (1.0f);
        fuzz.setAmount (0.25f);
    }

    // One sample the way the engine took it before the oscillators ran side by side.
    float nextPosition()
    {
        fuzz.setRate (2.0f * fuzzRate.nextBipolarValue (WavetableLfo::random) + 3.0f);
        const auto fuzzValue = fuzz.nextBipolarValue (WavetableLfo::sine);
        return 0.5f * trip.nextValue() + 0.5f + fuzzValue;
    }

    WavetableLfo fuzzRate, fuzz;
    Lfo trip;
};

struct TripCase
{
    std::string name;
    int waveform;
    float fuzzRateHz;   // 2.2 Hz holds its level for most of a half cycle; 300 Hz crosses halves often
};

// Failures name the case rather than print its bytes.
void PrintTo (const TripCase& c, std::ostream* os) { *os << c.name; }

class TripPositions : public ::testing::TestWithParam<TripCase> {};

// The positions of one loop over all three against the per-sample calls, bit for bit, over
// odd block sizes, a fuzz amount ramp, a "Trip" frequency glide and several seconds: levels
// held and left mid-block, table redraws and wraps. The oscillators' states must end alike.
TEST_P (TripPositions, MatchTheOscillatorsOneSampleAtATime)
{
    // Heap: each oscillator holds several tables.
    auto oneByOne = std::make_unique<TripOscillators> (GetParam().waveform, GetParam().fuzzRateHz);
    auto together = std::make_unique<TripOscillators> (GetParam().waveform, GetParam().fuzzRateHz);
    const int sizes[] = { 1, 7, 33, 64, 256, 5, 64, 3 };
    int n = 0;

    for (int round = 0; n < 4 * 44100; ++round)
    {
        const auto size = sizes[round % 8];

        if (round == 40 || round == 300)
        {
            for (auto* o : { oneByOne.get(), together.get() })
            {
                o->fuzz.setAmount (round == 40 ? 0.05f : 0.3f);
                o->fuzzRate.setAmount (round == 40 ? 0.5f : 1.0f);
                o->trip.setFrequency (round == 40 ? 11.0 : 0.4);
            }
        }

        std::vector<float> positions ((size_t) size);
        murlo::nextTripPositions (together->trip, together->fuzz, together->fuzzRate, positions.data(), size);

        for (int i = 0; i < size; ++i)
            ASSERT_EQ (positions[(size_t) i], oneByOne->nextPosition()) << "sample " << n + i;

        n += size;
        ASSERT_EQ (together->fuzzRate.getPhase(), oneByOne->fuzzRate.getPhase()) << n;
        ASSERT_EQ (together->fuzz.getPhase(), oneByOne->fuzz.getPhase()) << n;
        ASSERT_EQ (together->fuzz.getRate(), oneByOne->fuzz.getRate()) << n;
        ASSERT_EQ (together->trip.getPhase(), oneByOne->trip.getPhase()) << n;
    }
}

// With other work in the loop: the same positions and states, and the other work done once
// for every sample, in order, whichever way the chunk is taken (held or moving fuzz rate,
// steady or ramping amounts, wraps inside the chunk or not).
TEST_P (TripPositions, TakeOtherWorkOncePerSampleBesideTheSameValues)
{
    auto oneByOne = std::make_unique<TripOscillators> (GetParam().waveform, GetParam().fuzzRateHz);
    auto together = std::make_unique<TripOscillators> (GetParam().waveform, GetParam().fuzzRateHz);
    const int sizes[] = { 64, 1, 7, 33, 64, 5, 64, 3 };
    int n = 0;

    for (int round = 0; n < 3 * 44100; ++round)
    {
        const auto size = sizes[round % 8];

        if (round == 60 || round == 500)
        {
            for (auto* o : { oneByOne.get(), together.get() })
            {
                o->fuzz.setAmount (round == 60 ? 0.05f : 0.3f);
                o->trip.setFrequency (round == 60 ? 11.0 : 0.4);
            }
        }

        std::vector<float> positions ((size_t) size);
        std::vector<int> visits;
        murlo::nextTripPositionsBeside (together->trip, together->fuzz, together->fuzzRate, positions.data(), size,
                                        [&] (int i) { visits.push_back (i); });

        ASSERT_EQ ((int) visits.size(), size) << "round " << round;

        for (int i = 0; i < size; ++i)
        {
            ASSERT_EQ (visits[(size_t) i], i) << "round " << round;
            ASSERT_EQ (positions[(size_t) i], oneByOne->nextPosition()) << "sample " << n + i;
        }

        n += size;
        ASSERT_EQ (together->fuzzRate.getPhase(), oneByOne->fuzzRate.getPhase()) << n;
        ASSERT_EQ (together->fuzz.getPhase(), oneByOne->fuzz.getPhase()) << n;
        ASSERT_EQ (together->trip.getPhase(), oneByOne->trip.getPhase()) << n;
    }
}

INSTANTIATE_TEST_SUITE_P (Waveforms, TripPositions, ::testing::Values (
    TripCase { "TriangleSlowFuzzRate", Lfo::triangle, 2.2f },
    TripCase { "TriangleFastFuzzRate", Lfo::triangle, 300.0f },
    TripCase { "SampleAndHold", Lfo::sampleAndHold, 2.2f }),
    [] (const ::testing::TestParamInfo<TripCase>& info) { return info.param.name; });

} // namespace
