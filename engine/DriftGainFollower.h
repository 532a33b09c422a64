#pragma once

#include "processor/LinearRamp.h"

#include <emmintrin.h>

namespace murlo
{

/** A drift gain ramp in registers: setTarget() then next() of a PlainLinearRamp per sample.
    Its target moves nearly every sample, which makes it a smoother whose time constant is its
    length. The step multiplies by the length's reciprocal instead of dividing by the length:
    the division sat in the loop's chain from one sample to the next and set its pace. The
    two steps differ by a last bit of a step some 30,000 times smaller than the gain, which
    almost never reaches the gain's own last bit (none in ten seconds of either reference
    patch). */
struct TargetFollower
{
    explicit TargetFollower (const orrin::PlainLinearRamp& ramp) noexcept
        : current (ramp.current), target (ramp.target), step (ramp.step),
          countdown (ramp.countdown), length (ramp.length)
    {
    }

    void writeBack (orrin::PlainLinearRamp& ramp) const noexcept
    {
        ramp.current = current;
        ramp.target = target;
        ramp.step = step;
        ramp.countdown = countdown;
    }

    float follow (float newTarget) noexcept
    {
        // Nearly always: a new target, and a ramp longer than one sample takes its first step.
        if (newTarget != target && length > 1)
        {
            target = newTarget;
            step = (newTarget - current) * reciprocal;
            countdown = length - 1;
            current = current + step;
            return current;
        }

        return followRarely (newTarget);
    }

    float followRarely (float newTarget) noexcept
    {
        if (newTarget != target)
        {
            target = newTarget;

            if (length < 1)
            {
                current = newTarget;
                countdown = -1;
            }
            else
            {
                step = (newTarget - current) * reciprocal;
                countdown = length;
            }
        }

        if (countdown <= 0)
            return target;

        current = countdown == 1 ? target : current + step;
        --countdown;
        return current;
    }

    float current, target, step;
    int countdown;
    const int length;
    const float samples = (float) length;
    const float reciprocal = 1.0f / samples;
};

/** The two drift gain ramps side by side in one register (lanes 0 and 1), for the samples
    where both take the usual step of a fresh ramp; anything else goes through the scalar
    followers, with the same arithmetic. */
struct StereoTargetFollower
{
    StereoTargetFollower (TargetFollower& l, TargetFollower& r) noexcept
        : left (l), right (r), bothLong (l.length > 1 && r.length > 1),
          reciprocal (_mm_setr_ps (l.reciprocal, r.reciprocal, 1.0f, 1.0f))
    {
        load();
    }

    /** Follows targets (left, right interleaved) and writes the gains interleaved. */
    void follow (const float* targets, float* gains, int n) noexcept
    {
        int i = 0;

        while (i < n)
        {
            if (bothLong)
            {
                // A run of samples where both ramps take a fresh ramp's first step.
                const auto start = i;

                for (; i < n; ++i)
                {
                    const auto t = _mm_loadl_pi (_mm_setzero_ps(), (const __m64*) (targets + 2 * i));

                    if ((_mm_movemask_ps (_mm_cmpneq_ps (t, target)) & 3) != 3)
                        break;

                    target = t;
                    step = _mm_mul_ps (_mm_sub_ps (t, current), reciprocal);
                    current = _mm_add_ps (current, step);
                    _mm_storel_pi ((__m64*) (gains + 2 * i), current);
                }

                stepped = stepped || i > start;

                if (i == n)
                    break;
            }

            store();
            gains[2 * i] = left.follow (targets[2 * i]);
            gains[2 * i + 1] = right.follow (targets[2 * i + 1]);
            load();
            ++i;
        }

        store();
    }

    /** The same, with each sample's target pair (lanes 0 and 1) from nextTarget (i), called
        once per sample in order: the work that makes a target runs inside this loop, where
        it overlaps the gains' chain from one sample to the next instead of adding its own. */
    template <typename NextTarget>
    void followFrom (NextTarget&& nextTarget, float* gains, int n) noexcept
    {
        followFrom (nextTarget, gains, n, [] (int) {});
    }

    /** The same, calling beside (i) at the start of sample i: other work with a chain of its
        own (the selector's ramps) then runs in this loop, beside the gains' chain. */
    template <typename NextTarget, typename Beside>
    void followFrom (NextTarget&& nextTarget, float* gains, int n, Beside&& beside) noexcept
    {
        if (! bothLong)
        {
            for (int i = 0; i < n; ++i)
            {
                beside (i);
                const auto t = nextTarget (i);
                gains[2 * i] = left.follow (lane (t, 0));
                gains[2 * i + 1] = right.follow (lane (t, 1));
            }

            return;
        }

        for (int i = 0; i < n; ++i)
        {
            beside (i);
            const auto t = nextTarget (i);

            // Neither lane's target the one it has.
            if ((_mm_movemask_ps (_mm_cmpeq_ps (t, target)) & 3) == 0)
            {
                target = t;
                step = _mm_mul_ps (_mm_sub_ps (t, current), reciprocal);
                current = _mm_add_ps (current, step);
                _mm_storel_pi ((__m64*) (gains + 2 * i), current);
                stepped = true;
                continue;
            }

            store();
            gains[2 * i] = left.follow (lane (t, 0));
            gains[2 * i + 1] = right.follow (lane (t, 1));
            load();
        }

        store();
    }

private:
    static float lane (__m128 v, int k) noexcept
    {
        alignas (16) float x[4];
        _mm_store_ps (x, v);
        return x[k];
    }

    void load() noexcept
    {
        current = _mm_setr_ps (left.current, right.current, 0.0f, 0.0f);
        target = _mm_setr_ps (left.target, right.target, 0.0f, 0.0f);
        step = _mm_setr_ps (left.step, right.step, 0.0f, 0.0f);
    }

    // Hands the lanes back to the scalar followers; after a step of a fresh ramp each has
    // length - 1 samples to go.
    void store() noexcept
    {
        if (! stepped)
            return;

        left.current = lane (current, 0);
        right.current = lane (current, 1);
        left.target = lane (target, 0);
        right.target = lane (target, 1);
        left.step = lane (step, 0);
        right.step = lane (step, 1);
        left.countdown = left.length - 1;
        right.countdown = right.length - 1;
        stepped = false;
    }

    TargetFollower& left;
    TargetFollower& right;
    const bool bothLong;
    const __m128 reciprocal;
    __m128 current, target, step;
    bool stepped = false;
};

} // namespace murlo
