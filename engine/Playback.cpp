#include "engine/Playback.h"

#include "engine/KxwFormat.h"
#include "engine/SteadyInterpolation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include <emmintrin.h>

namespace orrin
{
namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;
} // namespace

Playback::Playback() = default;

Playback::~Playback() = default;   // the loader member stops its thread first

//==============================================================================
float Playback::getNextSample (int channel) noexcept
{
    if (channel != 0 && channel != 1)
        return 0.0f;

    steadyAgain = false;
    settleSkips();
    driveLoadHandOver();

    if (! playing.load (relaxed))
        return 0.0f;

    if (channel == 0)
    {
        if (crossfadeChanged.load (std::memory_order_acquire))
            retimeCrossfade();

        gainValue = gain.next() * switchFade.next();
    }

    const auto s = readChannel (channel) * gainValue;

    // Channel 1 of the sample that ends a fade-out is weighted 0 as well, so the layer can
    // stop reading right after channel 0.
    if (channel == 0)
        endFadeOutIfDone();

    return s;
}

void Playback::endFadeOutIfDone() noexcept
{
    // A switch's fade-out has reached silence: stop reading the old sample, so the loader's
    // result can take its place.
    if (! switchFade.isRamping() && switchFade.getTarget() == 0.0f)
        playing.store (false, relaxed);
}

void Playback::driveLoadHandOver() noexcept
{
    const auto state = loadState.load (relaxed);

    if (state == 1)
    {
        // An earlier load still running is told to give up; the request goes to the loader
        // once it is idle, and the earlier result is never taken.
        if (! loader.isIdle())
        {
            loader.cancel();
            return;
        }

        appliedPitchRatio.store (pitchNotApplied, relaxed);
        loader.post (requestedPath);
        loadState.store (2, relaxed);
        loadWaitedOut = false;
    }
    else if (state == 2 && loader.isIdle())
    {
        // The loader's release store of "idle" orders everything it wrote before it. The old
        // sound plays on while the loader works, then fades out, and the new one comes in.
        if (! playing.load (relaxed))
            takeOverLoad();
        else if (switchFade.getTarget() != 0.0f)
            switchFade.setTarget (0.0f);
    }
}

void Playback::takeOverLoad() noexcept
{
    steadyAgain = false;
    settleSkips();
    const auto* next = loader.getResult();
    sample = next;
    loader.markInUse (next);
    loadState.store (0, relaxed);

    // Nothing to play: an unreadable file, or a missing one with nothing loaded before.
    if (next == nullptr || next->length <= 0 || next->data.getNumChannels() <= 0)
    {
        loaded.store (false, relaxed);
        length.store (0, relaxed);
        numChannels.store (0, relaxed);
        return;
    }

    const auto len = next->length;
    length.store (len, relaxed);
    numChannels.store (next->numChannels, relaxed);
    fileRate.store (next->fileRate, relaxed);
    loaded.store (true, relaxed);

    if (randomStart)
    {
        heads[0].position = len > 100 ? (double) random.nextInt (juce::Range<int> (1, len - 100)) : 0.0;
        heads[1].position = heads[0].position;
        randomStart = false;
    }

    // Speed and crossfade from the latest inputs: prepare() and setPitchRatio() may have come
    // while the load ran.
    const auto ratio = next->fileRate / hostRate.load (relaxed);
    const auto pitch = (double) (float) pitchRatio.load (relaxed);
    pitchRatio.store (pitch, relaxed);
    appliedPitchRatio.store (pitch, relaxed);
    rateRatio.store (ratio, relaxed);
    speed.store (limitSpeed (ratio * pitch), relaxed);
    retimeCrossfade();

    // A start at or past the loop end is where the head would be had it just crossed the
    // seam: it wraps to start - loopEnd (folded into the loop once more when a crossfade over
    // more than half the file leaves a loop shorter than that), and the tail carries the end
    // on from the start, fading out, while the wrapped head fades in.
    const auto end = (double) loopEnd.load (relaxed);
    const auto hasTail = fadeLength.load (relaxed) > 0;

    for (auto& h : heads)
    {
        if (h.position >= end)
        {
            h.tailPosition = h.position;
            h.position = std::fmod (h.position - end, end);
            h.fadeInValue = hasTail ? 0.0f : 1.0f;
            h.fadeOutValue = 1.0f;
        }
    }

    switchFade.setCurrentAndTarget (0.0f);
    switchFade.setTarget (1.0f);
    playing.store (true, relaxed);
}

Playback::Loop Playback::currentLoop() const noexcept
{
    return { length.load (relaxed), loopEnd.load (relaxed), fadeLength.load (relaxed) > 0,
             fadeStep.load (relaxed), speed.load (relaxed) };
}

template <int numData>
forcedinline void Playback::readHeads (Heads& h, const float* const* data, const Loop& loop, float* out) noexcept
{
    const auto len = loop.length;
    const auto end = loop.loopEnd;

    // Main head.
    const auto p = h.position;
    const auto i = (int) p;
    auto j = i + 1;

    if (j >= end)
        j -= end;

    float s[numData > 0 ? numData : 1];

    if constexpr (numData > 0)
    {
        const auto f = (double) (float) (p - i);

        for (int c = 0; c < numData; ++c)
            s[c] = (float) ((double) data[c][i] * (1.0 - f) + (double) data[c][j] * f);
    }

    auto next = p + loop.speed;
    double t;

    if (next >= end)
    {
        h.tailPosition = next;
        auto wrapped = next - end;

        // A speed above the loop length (tiny file, high pitch) would otherwise leave the
        // head beyond the data.
        if (wrapped >= end)
            wrapped = std::fmod (wrapped, (double) end);

        h.position = wrapped;
        // Without a tail region (0 ms crossfade) the splice plays at full level.
        h.fadeInValue = loop.hasTail ? 0.0f : 1.0f;
        h.fadeOutValue = 1.0f;
        t = next;
    }
    else
    {
        h.position = next;
        t = h.tailPosition;
    }

    if (h.fadeInValue < 1.0f)
    {
        for (int c = 0; c < numData; ++c)
            s[c] *= h.fadeInValue;

        h.fadeInValue = std::min (1.0f, h.fadeInValue + loop.fadeStep);
    }

    // Tail head: carries the end of the data on while the restarted head fades in.
    if (t > 0.0 && t < (double) len)
    {
        const auto w = h.fadeOutValue;
        h.fadeOutValue = std::max (0.0f, h.fadeOutValue - loop.fadeStep);

        const auto nextTail = t + loop.speed;
        h.tailPosition = nextTail >= (double) len ? 0.0 : nextTail;

        if (numData > 0 && w > 0.0f)
        {
            const auto i2 = (int) t;
            auto j2 = i2 + 1;

            if (j2 >= len)
                j2 = (int) h.position;

            const auto f2 = (double) (float) (t - i2);

            for (int c = 0; c < numData; ++c)
                s[c] += w * (float) ((double) data[c][i2] * (1.0 - f2) + (double) data[c][j2] * f2);
        }
    }
    else if (t >= (double) len)
    {
        h.tailPosition = 0.0;
    }

    for (int c = 0; c < numData; ++c)
        out[c] = s[c];
}

namespace
{
/** Exact repeated addition. Within one binade (one power of two to the next) a value that
    steps by x = fl (x + d) moves by the same amount every step, so k steps land exactly on
    x + k * step. steadyStep gives that amount, or 0 when x's next two steps differ (a tie
    rounded to even, which settles after one more step). */
template <typename T>
T steadyStep (T x, T d) noexcept
{
    const T first = (x + d) - x;
    const T y = x + first;
    const T second = (y + d) - y;
    return first == second ? first : T (0);
}

/** The power of two at or below a positive finite x: the start of its binade. */
inline double binadeStart (double x) noexcept
{
    std::uint64_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    bits &= 0x7ff0000000000000ull;
    double start;
    std::memcpy (&start, &bits, sizeof (start));
    return start;
}

inline double binadeStart (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    bits &= 0x7f800000u;
    float start;
    std::memcpy (&start, &bits, sizeof (start));
    return (double) start;
}

/** How many steady steps x can take and stay inside its binade and short of limit (one
    step to spare each), towards limit's side. */
template <typename T>
double stepsWithin (T x, T step, double limit) noexcept
{
    if (step == T (0))
        return 0.0;

    const auto start = binadeStart (x);
    const auto bound = step > T (0) ? std::min (2.0 * start, limit) : std::max (start, limit);
    const auto steps = ((double) bound - (double) x) / (double) step - 2.0;
    return steps >= 1.0 ? (double) (std::int64_t) std::min (steps, 1.0e9) : 0.0;
}
} // namespace

Playback::SteadyPlan Playback::planSteadily (const Heads& h, const Loop& loop) noexcept
{
    // A stretch of reads in which the main head neither wraps nor reads across the loop
    // end, the tail neither starts, stops nor reads past the data, and neither fade reaches
    // its bound: every value then moves by a constant, exact step (see steadyStep), so the
    // k-th read of the stretch follows directly from its start.
    SteadyPlan plan;
    plan.at = h;
    plan.speed = loop.speed;
    plan.fadeStep = loop.fadeStep;
    plan.loopEnd = loop.loopEnd;
    plan.length = loop.length;

    const auto len = (double) loop.length;
    const auto t = h.tailPosition;
    plan.tailRuns = t > 0.0 && t < len;
    plan.tailReads = plan.tailRuns && h.fadeOutValue > 0.0f;
    plan.fadingIn = h.fadeInValue < 1.0f;
    const auto tailIdle = ! (t > 0.0) && ! (t >= len);

    if (! plan.tailRuns && ! tailIdle)
        return plan;

    plan.dp = steadyStep (h.position, loop.speed);
    auto steps = stepsWithin (h.position, plan.dp, (double) (loop.loopEnd - 1));

    if (plan.tailRuns)
    {
        plan.dt = steadyStep (t, loop.speed);
        steps = std::min (steps, stepsWithin (t, plan.dt, len - 1.0));
    }

    if (plan.tailReads)
    {
        plan.dfo = steadyStep (h.fadeOutValue, -loop.fadeStep);
        steps = std::min (steps, stepsWithin (h.fadeOutValue, plan.dfo, 0.0));
    }

    if (plan.fadingIn)
    {
        plan.dfi = steadyStep (h.fadeInValue, loop.fadeStep);
        steps = std::min (steps, stepsWithin (h.fadeInValue, plan.dfi, 1.0));
    }

    plan.steps = steps >= 1.0 ? (int) std::min (steps, 1.0e9) : 0;

    // Whole positions stepping by one stay whole for the whole stretch (each step is exact).
    plan.wholeSteps = readsWholeSamples (h.position, plan.dp) && (! plan.tailReads || readsWholeSamples (t, plan.dt));
    return plan;
}

void Playback::stepSteadily (Heads& h, SteadyPlan& plan, int k) noexcept
{
    h.position += (double) k * plan.dp;

    if (plan.tailRuns)
        h.tailPosition += (double) k * plan.dt;

    if (plan.tailReads)
        h.fadeOutValue += (float) k * plan.dfo;

    if (plan.fadingIn)
        h.fadeInValue += (float) k * plan.dfi;

    // The plan goes on from here: the same deltas, k steps fewer (each jump lands on the
    // value the stepping would, so the rest of the stretch is still steady).
    plan.at = h;
    plan.steps -= k;
}

void Playback::skipHeads (Heads& h, SteadyPlan& plan, const Loop& loop, int numSamples) noexcept
{
    // The heads land exactly where as many single steps would put them (anything else
    // would change the layer's later sound by rounding, which a bit crusher downstream
    // can turn into whole quantisation steps): jumps over the steady stretches, single
    // steps where none is steady (at a seam, a fade's end or a binade edge).
    for (int left = numSamples; left > 0;)
    {
        if (! plan.fits (h, loop))
            plan = planSteadily (h, loop);

        if (plan.steps > 0)
        {
            const auto k = std::min (left, plan.steps);
            stepSteadily (h, plan, k);
            left -= k;
        }
        else
        {
            readHeads<0> (h, nullptr, loop, nullptr);
            --left;
        }
    }
}

namespace
{
/** A steady piece's seam fades (start and step) and gain. */
struct SteadyFades
{
    float fadeIn, dfi, fadeOut, dfo, gain;
};

/** A steady piece's output: each read k weighted by its seam fades and the gain,
    (read x (fadeIn + k dfi) + (fadeOut + k dfo) x tail) x gain, or read x (fadeIn + k dfi) x gain
    without a tail, stored in out (and twin). Four at a time, with the same products as one
    at a time; the outputs never overlap the reads, so the loop needs no run-time checks.

    wholeSteps: reads and tails point into the source at the heads' whole-sample positions,
    which step by exactly one sample, and the reads are taken right here, as
    interpolateSteadily takes them for such heads (fraction 0: d[i] + d[i + 1] x 0), instead
    of from values it stored first. */
template <bool withTail, bool withTwin, bool wholeSteps = false>
forcedinline void weightSteadily (const SteadyFades& f, const float* reads, const float* tails, float* out, float* twin, int m) noexcept
{
    auto read4 = [] (const float* from, int k)
    {
        if constexpr (wholeSteps)
            return wholeSampleReads (from + k);
        else
            return _mm_loadu_ps (from + k);
    };
    auto read1 = [] (const float* from, int k)
    {
        if constexpr (wholeSteps)
            return wholeSampleRead (from + k);
        else
            return from[k];
    };

    const auto fadeIn = _mm_set1_ps (f.fadeIn), dfi = _mm_set1_ps (f.dfi);
    const auto fadeOut = _mm_set1_ps (f.fadeOut), dfo = _mm_set1_ps (f.dfo), gain = _mm_set1_ps (f.gain);
    auto ks = _mm_setr_ps (0.0f, 1.0f, 2.0f, 3.0f);   // whole numbers: exact as floats
    int k = 0;

    for (; k + 4 <= m; k += 4)
    {
        auto v = _mm_mul_ps (read4 (reads, k), _mm_add_ps (fadeIn, _mm_mul_ps (ks, dfi)));

        if constexpr (withTail)
            v = _mm_add_ps (v, _mm_mul_ps (_mm_add_ps (fadeOut, _mm_mul_ps (ks, dfo)), read4 (tails, k)));

        v = _mm_mul_ps (v, gain);
        _mm_storeu_ps (out + k, v);

        if constexpr (withTwin)
            _mm_storeu_ps (twin + k, v);

        ks = _mm_add_ps (ks, _mm_set1_ps (4.0f));
    }

    for (; k < m; ++k)
    {
        auto v = read1 (reads, k) * (f.fadeIn + (float) k * f.dfi);

        if constexpr (withTail)
            v = v + (f.fadeOut + (float) k * f.dfo) * read1 (tails, k);

        v = v * f.gain;
        out[k] = v;

        if constexpr (withTwin)
            twin[k] = v;
    }
}
} // namespace

template <int numData>
void Playback::renderSteadily (Heads& h, SteadyPlan& plan, const float* const* data, const Loop& loop, float g,
                               float* left, float* right, int numSamples) noexcept
{
    for (int done = 0; done < numSamples;)
    {
        if (! plan.fits (h, loop))
            plan = planSteadily (h, loop);

        if (plan.steps < 1)
        {
            float s[numData];
            readHeads<numData> (h, data, loop, s);
            left[done] = s[0] * g;
            right[done] = s[numData - 1] * g;
            ++done;
            continue;
        }

        const auto m = std::min ({ numSamples - done, steadyPiece, plan.steps });
        renderSteadyPiece<numData> (h, plan, data, g, left + done, right + done, m);
        done += m;
    }
}

template <int numData>
forcedinline void Playback::renderSteadyPiece (Heads& h, SteadyPlan& plan, const float* const* data, float g,
                                               float* left, float* right, int m) noexcept
{
    // A fade at 1 multiplies by 1, which leaves a sample as it is, like not fading.
    // A mono file's samples go to both outputs in the same pass.
    constexpr bool mono = numData == 1;
    const SteadyFades fades { h.fadeInValue, plan.dfi, h.fadeOutValue, plan.dfo, g };

    // Heads on whole samples stepping by one (a file at the host's rate, unpitched): every
    // read has fraction 0, so the reads are taken in the weighting pass itself.
    if (plan.wholeSteps)
    {
        const auto i = (int) h.position;
        const auto t = plan.tailReads ? (int) h.tailPosition : 0;

        for (int c = 0; c < numData; ++c)
        {
            auto* out = c == 0 ? left : right;

            if (plan.tailReads)
                weightSteadily<true, mono, true> (fades, data[c] + i, data[c] + t, out, right, m);
            else
                weightSteadily<false, mono, true> (fades, data[c] + i, nullptr, out, right, m);
        }

        stepSteadily (h, plan, m);
        return;
    }

    float mainValues[numData][steadyPiece], tailValues[numData][steadyPiece];

    for (int c = 0; c < numData; ++c)
    {
        interpolateSteadily (data[c], h.position, plan.dp, mainValues[c], m);

        if (plan.tailReads)
            interpolateSteadily (data[c], h.tailPosition, plan.dt, tailValues[c], m);
    }

    for (int c = 0; c < numData; ++c)
    {
        auto* out = c == 0 ? left : right;

        if (plan.tailReads)
            weightSteadily<true, mono> (fades, mainValues[c], tailValues[c], out, right, m);
        else
            weightSteadily<false, mono> (fades, mainValues[c], nullptr, out, right, m);
    }

    stepSteadily (h, plan, m);
}

void Playback::renderSteadilyAgain (float* left, float* right, int numSamples) noexcept
{
    // What renderSegments, renderPlaying and renderSteadily come to here: one piece read
    // from heads[0] on with its plan, the other channel's heads kept equal, the gain as it
    // was (steadyAgain vouches for all of that).
    jassert (steadyAgain && owedFrames == 0 && numSamples > 0 && numSamples <= plans[0].steps);
    const float* const data[] = { sample->channel (0), sample->channel (1) };
    auto& h = heads[0];

    if (data[0] == data[1])
        renderSteadyPiece<1> (h, plans[0], data, gainValue, left, right, numSamples);
    else
        renderSteadyPiece<2> (h, plans[0], data, gainValue, left, right, numSamples);

    heads[1] = h;
}

float Playback::readChannel (int channel) noexcept
{
    // A mono file feeds both outputs; a file with more channels was read as its first two.
    const float* const data = sample->channel (channel);
    float s;
    readHeads<1> (heads[channel], &data, currentLoop(), &s);
    return s;
}

void Playback::renderAnyhow (float* left, float* right, int numSamples) noexcept
{
    renderSegments<false> (left, right, numSamples);
}

bool Playback::advanceStereo (float* left, float* right, int numSamples) noexcept
{
    return renderSegments<true> (left, right, numSamples);
}

void Playback::skipBothHeads (Heads* hs, SteadyPlan* ps, const Loop& loop, int numSamples) noexcept
{
    const auto same = hs[0] == hs[1];

    // Mostly the heads go on together inside a stretch planned before: one jump.
    if (same && ps[0].steps >= numSamples && ps[0].fits (hs[0], loop))
        stepSteadily (hs[0], ps[0], numSamples);
    else
        skipHeads (hs[0], ps[0], loop, numSamples);

    if (same)
        hs[1] = hs[0];
    else
        skipHeads (hs[1], ps[1], loop, numSamples);
}

void Playback::settleOwedFrames() noexcept
{
    // Every change of the loop's shape settles first, so the loop is still the one the
    // frames were owed under.
    steadyAgain = false;
    const auto n = owedFrames;
    owedFrames = 0;
    skipBothHeads (heads, plans, currentLoop(), n);
}

Playback::Heads Playback::settledHeads (int channel) const noexcept
{
    if (owedFrames <= 0)
        return heads[channel & 1];

    Heads hs[2] = { heads[0], heads[1] };
    SteadyPlan ps[2] = { plans[0], plans[1] };
    skipBothHeads (hs, ps, currentLoop(), owedFrames);
    return hs[channel & 1];
}

template <bool mayLeaveOut>
bool Playback::renderSegments (float* left, float* right, int numSamples) noexcept
{
    // A block is cut where a switch's fade-out ends, so the new sound comes in right there,
    // as it would sample by sample, instead of leaving the rest of the block silent.
    // Only the steady path below may vouch for the next block again.
    steadyAgain = false;
    settleSkips();
    auto written = ! mayLeaveOut;
    int done = 0;

    while (done < numSamples)
    {
        // Only a request on its way (states 1 and 2) gives the hand-over anything to do.
        if (loadState.load (relaxed) > 0)
            driveLoadHandOver();

        if (! playing.load (relaxed))
        {
            // A silent layer renders zeros, which any weight leaves at zero.
            if (written)
            {
                std::fill (left + done, left + numSamples, 0.0f);
                std::fill (right + done, right + numSamples, 0.0f);
            }

            break;
        }

        auto n = numSamples - done;

        if (switchFade.isRamping() && switchFade.getTarget() == 0.0f)
            n = std::min (n, (int) switchFade.countdown);

        // The sample says whether its reads are always finite; only then may the samples of
        // a layer weighted by zero be left out.
        if (! mayLeaveOut || ! sample->samplesBounded)
        {
            if (! written)
            {
                std::fill (left, left + done, 0.0f);
                std::fill (right, right + done, 0.0f);
                written = true;
            }

            renderPlaying<true> (left + done, right + done, n);
        }
        else
        {
            renderPlaying<false> (left + done, right + done, n);
        }

        endFadeOutIfDone();
        done += n;
    }

    return mayLeaveOut && written;
}

template <bool render>
void Playback::renderPlaying (float* left, float* right, int numSamples) noexcept
{
    if (crossfadeChanged.load (std::memory_order_acquire))
        retimeCrossfade();

    // Nothing below can change the loop's shape before the next block: only this thread
    // writes it while the layer plays.
    const auto loop = currentLoop();
    const float* const data[] = { sample->channel (0), sample->channel (1) };

    // While a switch fades, the fade and the gain make one ramp per sample; otherwise the
    // fade stands at 1 and is left out.
    if (switchFade.isRamping() || switchFade.getTarget() != 1.0f)
    {
        renderFading<render> (left, right, numSamples, loop, data);
        return;
    }

    // A layer weighted by zero with its gain settled only has to move on: its heads jump
    // the whole block at once (between seams) instead of stepping sample by sample.
    if constexpr (! render)
    {
        if (! gain.isRamping())
        {
            skipHeads (heads[0], plans[0], loop, numSamples);

            if (heads[1] == heads[0] || numSamples == 0)
                heads[1] = heads[0];
            else
                skipHeads (heads[1], plans[1], loop, numSamples);

            gainValue = gain.getTarget();
            return;
        }
    }

    // With the gain settled, one set of heads reads in steady stretches.
    if constexpr (render)
    {
        if (! gain.isRamping() && heads[0] == heads[1])
        {
            const auto g = gain.getTarget();
            auto h = heads[0];

            if (data[0] == data[1])
                renderSteadily<1> (h, plans[0], data, loop, g, left, right, numSamples);
            else
                renderSteadily<2> (h, plans[0], data, loop, g, left, right, numSamples);

            heads[0] = heads[1] = h;

            if (numSamples > 0)
            {
                gainValue = g;

                // The next block may go straight on from here (see renderStereo). Only
                // this thread starts loads, and a load on its way must be looked at.
                steadyAgain = plans[0].fits (h, loop) && loadState.load (relaxed) <= 0;
            }

            return;
        }
    }

    // Local copies stay in registers through the loop; they are written back at the end.
    auto ramp = gain;
    auto g = gainValue;

    if (heads[0] == heads[1])
    {
        // Both channels' heads are set together and move by the same speed, so they stay
        // equal: one set of heads serves both, reading two source channels at the same
        // places, or one when the file is mono and both outputs get the same samples.
        auto h = heads[0];

        if constexpr (! render)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                readHeads<0> (h, data, loop, nullptr);
                g = ramp.next();
            }
        }
        else if (data[0] == data[1])
        {
            for (int i = 0; i < numSamples; ++i)
            {
                float s;
                readHeads<1> (h, data, loop, &s);
                g = ramp.next();
                left[i] = right[i] = s * g;
            }
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
            {
                float s[2];
                readHeads<2> (h, data, loop, s);
                g = ramp.next();
                left[i] = s[0] * g;
                right[i] = s[1] * g;
            }
        }

        heads[0] = heads[1] = h;
    }
    else
    {
        auto h0 = heads[0], h1 = heads[1];

        for (int i = 0; i < numSamples; ++i)
        {
            if constexpr (render)
            {
                float s0, s1;
                readHeads<1> (h0, data, loop, &s0);
                readHeads<1> (h1, data + 1, loop, &s1);
                g = ramp.next();
                left[i] = s0 * g;
                right[i] = s1 * g;
            }
            else
            {
                readHeads<0> (h0, data, loop, nullptr);
                readHeads<0> (h1, data + 1, loop, nullptr);
                g = ramp.next();
            }
        }

        heads[0] = h0;
        heads[1] = h1;
    }

    gain = ramp;
    gainValue = g;
}

template <bool render>
void Playback::renderFading (float* left, float* right, int numSamples, const Loop& loop,
                             const float* const* data) noexcept
{
    auto ramp = gain;
    auto fade = switchFade;
    auto g = gainValue;
    auto h0 = heads[0], h1 = heads[1];

    for (int i = 0; i < numSamples; ++i)
    {
        if constexpr (render)
        {
            float s0, s1;
            readHeads<1> (h0, data, loop, &s0);
            readHeads<1> (h1, data + 1, loop, &s1);
            g = ramp.next() * fade.next();
            left[i] = s0 * g;
            right[i] = s1 * g;
        }
        else
        {
            readHeads<0> (h0, data, loop, nullptr);
            readHeads<0> (h1, data + 1, loop, nullptr);
            g = ramp.next() * fade.next();
        }
    }

    heads[0] = h0;
    heads[1] = h1;
    gain = ramp;
    switchFade = fade;
    gainValue = g;
}

//==============================================================================
void Playback::requestLoad (const juce::File& fileToLoad) noexcept
{
    steadyAgain = false;
    settleSkips();
    requestedPath.assign (fileToLoad);
    randomStart = true;
    loadState.store (1, relaxed);
    loaded.store (false, relaxed);
}

void Playback::prepare (double newHostRate) noexcept
{
    if (! (newHostRate > 0.0) || ! std::isfinite (newHostRate))
        return;

    steadyAgain = false;
    settleSkips();

    const auto ratio = (double) (float) pitchRatio.load (relaxed);
    pitchRatio.store (ratio, relaxed);
    appliedPitchRatio.store (ratio, relaxed);
    hostRate.store (newHostRate, relaxed);

    const auto newRateRatio = fileRate.load (relaxed) / newHostRate;
    rateRatio.store (newRateRatio, relaxed);
    speed.store (limitSpeed (newRateRatio * ratio), relaxed);

    if (length.load (relaxed) > 0)
        retimeIfPlaying();

    gain.reset (newHostRate, 0.01);
    gainValue = gain.getCurrent();

    // The switch fades follow the gain ramp's length; one that runs keeps its course.
    switchFade.setLength (gain.getLength());
}

void Playback::setPitchRatio (double ratio, bool force) noexcept
{
    pitchRatio.store (ratio, relaxed);

    if (ratio != appliedPitchRatio.load (relaxed) || force)
    {
        steadyAgain = false;
        settleSkips();
        appliedPitchRatio.store (ratio, relaxed);
        speed.store (limitSpeed (rateRatio.load (relaxed) * ratio), relaxed);

        if (length.load (relaxed) > 0)
            retimeIfPlaying();
    }
}

void Playback::setGainTarget (float target) noexcept
{
    steadyAgain = false;
    gain.setTarget (target);
}

void Playback::setCrossfadeTime (double milliseconds) noexcept
{
    crossfadeMs.store (milliseconds > 0.0 ? milliseconds : 0.0, relaxed);   // NaN counts as 0 too
    crossfadeChanged.store (true, std::memory_order_release);
}

void Playback::restart() noexcept
{
    // At the start of the data no seam is being crossed: a seam fade-in left running would
    // play the restarted sound at part level for up to the whole crossfade time. Frames
    // still owed would only have moved heads that are set anew here.
    steadyAgain = false;
    owedFrames = 0;

    for (auto& h : heads)
    {
        h.position = h.tailPosition = 0.0;
        h.fadeInValue = 1.0f;
        h.fadeOutValue = 0.0f;
    }
}

//==============================================================================
void Playback::startPendingLoad()
{
    if (loadWaitedOut)
        return;

    // An earlier job still running is only told to give up here; the wait starts the request.
    if (loadState.load (relaxed) == 1)
        driveLoadHandOver();

    if (loadState.load (relaxed) == 2 && ! loader.isIdle())
        loader.wake();
}

void Playback::waitForPendingLoad (juce::uint32 deadlineMs)
{
    while (! loadWaitedOut)
    {
        const auto state = loadState.load (relaxed);

        if (state <= 0)
            return;

        if (loader.isIdle())
        {
            // State 2: the result is in. State 1: the loader is free for the request (an earlier
            // job, told to give up, has ended), which starts now.
            if (state == 2)
                return;

            driveLoadHandOver();
            loader.wake();
        }
        else if (! loader.waitUntilIdle (deadlineMs))
        {
            loadWaitedOut = true;
        }
    }
}

//==============================================================================
double Playback::limitSpeed (double s) noexcept
{
    if (! (s > minimumSpeed))
        return minimumSpeed;

    return std::min (s, maximumSpeed);
}

void Playback::computeCrossfade() noexcept
{
    const auto len = length.load (relaxed);

    if (len <= 0)
        return;

    const auto ms = crossfadeMs.load (relaxed);
    const auto sp = speed.load (relaxed);
    const auto rate = hostRate.load (relaxed);

    // The fade lasts the crossfade time of output, or less when the tail moves faster than
    // real time and crosses the fade region sooner.
    const auto fadeMs = sp > 1.0 ? ms / sp : ms;

    // Compared in double before the cast, so an absurd crossfade time cannot overflow.
    const auto fadeSamples = ms / 1000.0 * rate;
    const auto newFadeLength = fadeSamples >= (double) len ? len / 2 : (int) fadeSamples;

    fadeLength.store (newFadeLength, relaxed);
    loopEnd.store (len - newFadeLength, relaxed);

    // A fade shorter than one output sample completes in one sample; capping the step at 1
    // gives the same output as the unbounded step without carrying infinities around.
    const auto fadeOutputSamples = (float) fadeMs / 1000.0f * (float) rate;
    fadeStep.store (fadeOutputSamples > 1.0f ? 1.0f / fadeOutputSamples : 1.0f, relaxed);
}

void Playback::retimeCrossfade() noexcept
{
    steadyAgain = false;
    settleSkips();
    crossfadeChanged.store (false, relaxed);

    if (length.load (relaxed) <= 0)
        return;

    computeCrossfade();

    // The tail keeps running from the main head's place with weight 0 until it leaves the
    // data; a running seam crossfade is cut off.
    for (auto& h : heads)
    {
        h.tailPosition = h.position;
        h.fadeInValue = 1.0f;
        h.fadeOutValue = 0.0f;
    }
}

void Playback::retimeIfPlaying() noexcept
{
    // While a load is pending the take-over re-times from the latest values anyway, and the
    // sound fading out keeps its seam: cutting it there would click.
    if (playing.load (relaxed) && loadState.load (relaxed) <= 0)
        retimeCrossfade();
}

} // namespace orrin
