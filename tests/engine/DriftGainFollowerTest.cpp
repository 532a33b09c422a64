#include <gtest/gtest.h>

#include "engine/DriftGainFollower.h"
#include "DspTestSignals.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using murlo::StereoTargetFollower;
using murlo::TargetFollower;

// Targets like the drift's (a new one nearly every sample), with runs of repeats, a NaN and a
// jump, so the rare paths (a target set again, a countdown running out) come up as well.
std::vector<float> driftLikeTargets (int count, unsigned seed)
{
    orrin::test::Noise noise;
    noise.state = seed;
    std::vector<float> targets;

    for (int i = 0; i < count; ++i)
    {
        if (i % 97 >= 90 && ! targets.empty())
            targets.push_back (targets.back());   // the same target again
        else
            targets.push_back (1.0f - 0.05f * (noise.next() + 1.0f));
    }

    targets[(size_t) count / 2] = std::numeric_limits<float>::quiet_NaN();
    targets[(size_t) count / 2 + 1] = 0.5f;
    return targets;
}

orrin::PlainLinearRamp rampOf (int length)
{
    orrin::PlainLinearRamp ramp { 48000.0, 0.9f, 0.9f, length };
    ramp.setLength (length);
    return ramp;
}

// The follower is setTarget() then next() on the ramp, except that the step multiplies by the
// length's reciprocal: the same within a last bit per step, and the same countdown.
TEST (DriftGainFollower, FollowsAsTheRampWouldWithinALastBitPerStep)
{
    for (const int length : { 0, 1, 2, 3, 441, 30000 })
    {
        auto ramp = rampOf (length);
        TargetFollower follower (ramp);
        const auto targets = driftLikeTargets (3000, 7u + (unsigned) length);
        float worst = 0.0f;

        for (size_t i = 0; i < targets.size(); ++i)
        {
            ramp.setTarget (targets[i]);
            const auto expected = ramp.next();
            const auto got = follower.follow (targets[i]);

            ASSERT_EQ (std::isnan (got), std::isnan (expected)) << length << ", sample " << i;
            if (std::isnan (expected))
            {
                ramp.setCurrentAndTarget (0.5f);   // both start over from the same value
                follower.current = follower.target = 0.5f;
                follower.countdown = -1;
                continue;
            }

            worst = std::max (worst, std::abs (got - expected));
            ASSERT_EQ (follower.countdown, ramp.countdown) << length << ", sample " << i;
            ASSERT_EQ (follower.target, ramp.target) << length << ", sample " << i;
        }

        EXPECT_LE (worst, 1.0e-6f) << length;   // a few last bits of a gain near 1
    }
}

// Both gains side by side give bit for bit what the two scalar followers give, in blocks of
// odd sizes, through repeats and both lengths short or long; so does the form that asks for
// each sample's targets as it goes, which must ask once per sample, in order.
TEST (DriftGainFollower, StereoMatchesTwoScalarFollowers)
{
    for (const auto& lengths : { std::pair<int, int> { 30000, 27000 }, { 441, 1 }, { 2, 2 }, { 0, 500 } })
    {
        auto rampLeft = rampOf (lengths.first), rampRight = rampOf (lengths.second);
        TargetFollower scalarLeft (rampLeft), scalarRight (rampRight);
        TargetFollower left (rampLeft), right (rampRight);
        TargetFollower askingLeft (rampLeft), askingRight (rampRight);

        const auto targetsLeft = driftLikeTargets (4000, 3u), targetsRight = driftLikeTargets (4000, 11u);
        int done = 0;

        for (const int size : { 1, 7, 33, 64, 64, 5, 63, 64 })
        {
            for (int block = 0; block < 6 && done + size <= 4000; ++block)
            {
                std::vector<float> targets ((size_t) (2 * size)), gains ((size_t) (2 * size));
                for (int i = 0; i < size; ++i)
                {
                    targets[(size_t) (2 * i)] = targetsLeft[(size_t) (done + i)];
                    targets[(size_t) (2 * i + 1)] = targetsRight[(size_t) (done + i)];
                }

                StereoTargetFollower (left, right).follow (targets.data(), gains.data(), size);

                std::vector<float> askedGains ((size_t) (2 * size));
                int asked = 0;
                StereoTargetFollower (askingLeft, askingRight).followFrom ([&] (int i)
                {
                    EXPECT_EQ (i, asked++);
                    return _mm_setr_ps (targets[(size_t) (2 * i)], targets[(size_t) (2 * i + 1)], 1.0f, 1.0f);
                }, askedGains.data(), size);
                ASSERT_EQ (asked, size);
                ASSERT_EQ (std::memcmp (askedGains.data(), gains.data(), gains.size() * sizeof (float)), 0) << done;

                for (int i = 0; i < size; ++i)
                {
                    const auto expectedLeft = scalarLeft.follow (targetsLeft[(size_t) (done + i)]);
                    const auto expectedRight = scalarRight.follow (targetsRight[(size_t) (done + i)]);
                    ASSERT_EQ (std::memcmp (&gains[(size_t) (2 * i)], &expectedLeft, sizeof (float)), 0) << done + i;
                    ASSERT_EQ (std::memcmp (&gains[(size_t) (2 * i + 1)], &expectedRight, sizeof (float)), 0) << done + i;
                }

                ASSERT_EQ (left.countdown, scalarLeft.countdown) << done;
                ASSERT_EQ (askingLeft.countdown, scalarLeft.countdown) << done;
                ASSERT_EQ (askingRight.countdown, scalarRight.countdown) << done;
                ASSERT_EQ (right.countdown, scalarRight.countdown) << done;
                done += size;
            }
        }
    }
}

} // namespace
