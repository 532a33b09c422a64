#include "engine/ModulatedDelay.h"

#include "engine/InterleavedGains.h"

namespace orrin
{

void ModulatedDelay::prepare (double newSampleRate) noexcept
{
    wanderHold.valid = false;
    sine.setSampleRate ((float) newSampleRate);
    sine.setFrequency (2.0f);
    sampleRate = newSampleRate;

    // 2 ms with the single-precision constant: 88 samples at 44.1 kHz, 96 at 48 kHz.
    delayScale = (int) ((double) 0.002f * sampleRate);

    rateRamp.reset (sampleRate, 0.01);
    depthRamp.reset (sampleRate, 0.05);
    rateRamp.setTarget (rateHz);
    depthRamp.setTarget (depth);
}

void ModulatedDelay::processBlock (float* left, float* right, int numSamples, float level) noexcept
{
    processBlock (left, right, numSamples, level, nullptr);
}

void ModulatedDelay::processBlock (float* left, float* right, int numSamples, float level, const float* inputGains) noexcept
{
    // The sweep for a chunk first, then its audio: the sweep never looks at the audio, and
    // apart, neither loop keeps state that the other's stores could alias.
    float delays[chunkSize];

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto n = std::min (chunkSize, numSamples - start);
        auto* l = left + start;
        auto* r = right + start;
        const auto* gains = inputGains != nullptr ? inputGains + 2 * start : nullptr;

        if (mixRamp.isRamping() || ! (mixRamp.getTarget() > 0.0f))
        {
            // Fading in or out, or dry: sample by sample.
            if (gains != nullptr)
                murlo::applyInterleavedGains (gains, l, r, n);

            for (int i = 0; i < n; ++i)
                processSample (l[i], r[i]);

            scaleChunk (l, r, n, level);
            continue;
        }

        // Wet throughout at a steady mix: the depth's target is the same for every sample.
        setDepth (0.05f * mixRamp.getTarget());
        sweepChunk (delays, n);
        delaySamples = delays[n - 1];

        if (longestDelay < (float) (ringSize - chunkSize - 8))
        {
            readChunkAfterPushing (l, r, delays, n, level, gains);
        }
        else
        {
            if (gains != nullptr)
                murlo::applyInterleavedGains (gains, l, r, n);

            readChunkInTurn (l, r, delays, n);
            scaleChunk (l, r, n, level);
        }
    }
}

void ModulatedDelay::readChunkInTurn (float* l, float* r, const float* delays, int n) noexcept
{
    auto index = writeIndex;

    for (int i = 0; i < n; ++i)
    {
        const auto out = readFrame (readPoint (index, delays[i]));
        pushFrame (index, l[i], r[i]);
        l[i] = _mm_cvtss_f32 (out);
        r[i] = _mm_cvtss_f32 (_mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    writeIndex = index;
}

template <typename Scaled, typename ScaledOne>
void ModulatedDelay::pushChunk (const float* l, const float* r, int n, Scaled&& scaled, ScaledOne&& scaledOne) noexcept
{
    for (int done = 0; done < n;)
    {
        // Up to the ring's end, interleaving four frames at a time.
        const auto run = std::min (n - done, ringSize - writeIndex);
        auto* slot = frames.data() + 2 * writeIndex;
        int i = 0;

        for (; i + 4 <= run; i += 4)
        {
            const auto ls = _mm_loadu_ps (l + done + i);
            const auto rs = _mm_loadu_ps (r + done + i);
            _mm_storeu_ps (slot + 2 * i, scaled (done + i, _mm_unpacklo_ps (ls, rs)));
            _mm_storeu_ps (slot + 2 * i + 4, scaled (done + i + 2, _mm_unpackhi_ps (ls, rs)));
        }

        for (; i < run; ++i)
        {
            slot[2 * i] = scaledOne (2 * (done + i), l[done + i]);
            slot[2 * i + 1] = scaledOne (2 * (done + i) + 1, r[done + i]);
        }

        done += run;
        writeIndex += run;

        if (writeIndex == ringSize)
            writeIndex = 0;
    }
}

void ModulatedDelay::readChunkAfterPushing (float* l, float* r, const float* delays, int n, float level,
                                           const float* gains) noexcept
{
    // The chunk's frames overwrite the ring's oldest: nothing a read asks for while every delay
    // of the chunk stays well short of the ring's length minus the chunk's. So push them all
    // first, then read: the reads no longer wait on the pushes, and go two frames at a time.
    const auto firstIndex = writeIndex;

    if (gains != nullptr)
        pushChunk (l, r, n, [gains] (int i, __m128 frames) { return _mm_mul_ps (frames, _mm_loadu_ps (gains + 2 * i)); },
                   [gains] (int i, float x) { return x * gains[i]; });
    else
        pushChunk (l, r, n, [] (int, __m128 frames) { return frames; }, [] (int, float x) { return x; });

    // The copies of the first three slots after the end follow them.
    _mm_storeu_ps (frames.data() + 2 * ringSize, _mm_load_ps (frames.data()));
    _mm_storel_pi ((__m64*) (frames.data() + 2 * ringSize + 4), _mm_loadl_pi (_mm_setzero_ps(), (const __m64*) (frames.data() + 4)));

    // Every read's slot and fraction, four at a time, as readPoint() computes them.
    alignas (16) int slots[chunkSize];
    alignas (16) float fractions[chunkSize];
    {
        const auto size = _mm_set1_ps ((float) ringSize);
        const auto sizeInt = _mm_set1_epi32 (ringSize);
        int i = 0;

        for (; i + 4 <= n; i += 4)
        {
            // The write index of each frame, wrapped.
            auto at = _mm_add_epi32 (_mm_set1_epi32 (firstIndex + i), _mm_set_epi32 (3, 2, 1, 0));
            at = _mm_sub_epi32 (at, _mm_and_si128 (_mm_cmpgt_epi32 (at, _mm_set1_epi32 (ringSize - 1)), sizeInt));

            auto pos = _mm_sub_ps (_mm_cvtepi32_ps (_mm_sub_epi32 (at, _mm_set1_epi32 (1))), _mm_loadu_ps (delays + i));
            pos = _mm_add_ps (pos, _mm_and_ps (_mm_cmplt_ps (pos, _mm_setzero_ps()), size));
            pos = _mm_sub_ps (pos, _mm_and_ps (_mm_cmpge_ps (pos, size), size));

            const auto slot = _mm_cvttps_epi32 (pos);
            _mm_store_si128 ((__m128i*) (slots + i), slot);
            _mm_store_ps (fractions + i, _mm_sub_ps (pos, _mm_cvtepi32_ps (slot)));
        }

        for (; i < n; ++i)
        {
            const auto p = readPoint ((firstIndex + i) % ringSize, delays[i]);
            slots[i] = p.index;
            fractions[i] = p.fraction;
        }
    }

    const auto scale = _mm_set1_ps (level);
    int i = 0;

    for (; i + 2 <= n; i += 2)
    {
        // Lanes: left and right of frame i, then of frame i + 1.
        auto points = [this] (int slotA, int slotB, int offset)
        {
            const auto* frameA = frames.data() + 2 * slotA + offset;
            const auto* frameB = frames.data() + 2 * slotB + offset;
            return _mm_loadh_pi (_mm_loadl_pi (_mm_setzero_ps(), (const __m64*) frameA), (const __m64*) frameB);
        };

        const auto ym1 = points (slots[i], slots[i + 1], 0);
        const auto y0 = points (slots[i], slots[i + 1], 2);
        const auto y1 = points (slots[i], slots[i + 1], 4);
        const auto y2 = points (slots[i], slots[i + 1], 6);
        const auto t = _mm_loadl_pi (_mm_setzero_ps(), (const __m64*) (fractions + i));
        const auto both = cubic (ym1, y0, y1, y2, _mm_unpacklo_ps (t, t));

        // [left i, left i + 1, right i, right i + 1]
        const auto byChannel = _mm_mul_ps (_mm_mul_ps (_mm_shuffle_ps (both, both, _MM_SHUFFLE (3, 1, 2, 0)), scale), scale);
        _mm_storel_pi ((__m64*) (l + i), byChannel);
        _mm_storeh_pi ((__m64*) (r + i), byChannel);
    }

    if (i < n)
    {
        const auto out = _mm_mul_ps (_mm_mul_ps (readFrame ({ slots[i], fractions[i] }), scale), scale);
        l[i] = _mm_cvtss_f32 (out);
        r[i] = _mm_cvtss_f32 (_mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
    }
}

void ModulatedDelay::sweepChunk (float* delays, int n) noexcept
{
    float rates[chunkSize], phases[chunkSize], depths[chunkSize];
    float steadyWander = 0.0f;
    const bool wanderIsSteady = wander.nextSteadyUnipolarRandomValue (steadyWander, n, wanderRuns, wanderHold);

    if (! wanderIsSteady)
        wander.nextUnipolarRandomValues (rates, n);

    // The recurrences first (the rate's ramp, the phase, the depth's ramp), with the
    // oscillator and the ramps in locals, stored back after the loop ...
    // Nearly always the wandering rate has settled and asks for the rate the ramp already
    // holds: then setting it changes nothing, and the sine's step stays.
    if (! rateRamp.isRamping() && ! depthRamp.isRamping())
    {
        const auto held = rateRamp.getTarget();
        int differing = 0;

        if (wanderIsSteady)
        {
            differing = steadyWander + 0.2f != held ? 1 : 0;
        }
        else
        {
            int i = 0;

            for (; i + 4 <= n; i += 4)
                differing |= _mm_movemask_ps (_mm_cmpneq_ps (_mm_add_ps (_mm_loadu_ps (rates + i), _mm_set1_ps (0.2f)), _mm_set1_ps (held)));

            for (; i < n; ++i)
                differing |= rates[i] + 0.2f != held ? 1 : 0;
        }

        const bool steady = differing == 0;

        if (steady)
        {
            rateHz = held;
            sine.nextPhases (phases, n, sineRuns);
            delaysFrom (phases, depthRamp.getTarget(), delays, n);
            return;
        }
    }

    if (wanderIsSteady)
        std::fill (rates, rates + n, steadyWander);

    auto rate = rateRamp;
    auto depthNow = depthRamp;
    auto oscillator = sine;
    float hz = rateHz;

    for (int i = 0; i < n; ++i)
    {
        hz = rates[i] + 0.2f;
        rate.setTarget (hz);

        if (rate.isRamping())
            oscillator.setFrequency (rate.next());

        phases[i] = oscillator.nextPhase();
        depths[i] = depthNow.next();
    }

    rateRamp = rate;
    depthRamp = depthNow;
    sine = oscillator;
    rateHz = hz;

    delaysFrom (phases, depths, delays, n);
}

void ModulatedDelay::delaysFrom (const float* phases, const float* depths, float* delays, int n) noexcept
{
    delaysFromDepths (phases, [depths] (int i) { return _mm_loadu_ps (depths + i); }, [depths] (int i) { return depths[i]; },
                      delays, n);
}

void ModulatedDelay::delaysFrom (const float* phases, float depth, float* delays, int n) noexcept
{
    const auto steady = _mm_set1_ps (depth);
    delaysFromDepths (phases, [steady] (int) { return steady; }, [depth] (int) { return depth; }, delays, n);
}

// The depths come four at a time from fourDepthsAt (i) (lanes: samples i .. i + 3), and one
// at a time from depthAt (i).
template <typename FourDepthsAt, typename DepthAt>
void ModulatedDelay::delaysFromDepths (const float* phases, FourDepthsAt&& fourDepthsAt, DepthAt&& depthAt, float* delays, int n) noexcept
{
    // What each sample makes of its phase and depth, several samples at a time.
    float values[chunkSize];
    SineLfo::unipolarValues (phases, values, n);
    if (n > 0)
        lastLfo = values[n - 1];

    const auto scale = (float) delayScale;
    auto longest = _mm_setzero_ps();
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        auto delay = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (scale), _mm_mul_ps (_mm_loadu_ps (values + i), fourDepthsAt (i))),
                                 _mm_set1_ps (3.0f));
        delay = _mm_max_ps (delay, _mm_set1_ps (3.0f));   // NaN, too, gives the second operand
        delay = _mm_min_ps (delay, _mm_set1_ps ((float) (ringSize - 1)));
        longest = _mm_max_ps (longest, delay);
        _mm_storeu_ps (delays + i, delay);
    }

    longest = _mm_max_ps (longest, _mm_movehl_ps (longest, longest));
    longestDelay = _mm_cvtss_f32 (_mm_max_ss (longest, _mm_shuffle_ps (longest, longest, _MM_SHUFFLE (1, 1, 1, 1))));

    for (; i < n; ++i)
    {
        float delay = scale * (values[i] * depthAt (i)) + 3.0f;

        if (! (delay >= 3.0f))
            delay = 3.0f;

        delays[i] = std::min (delay, (float) (ringSize - 1));
        longestDelay = std::max (longestDelay, delays[i]);
    }
}

} // namespace orrin
