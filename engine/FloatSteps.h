#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace orrin
{

/** Runs of a float recurrence x += step, jumped over instead of added one by one.

    Inside one binade [2^(e-1), 2^e) every float is a whole number of ulps u, so x + step
    rounds to x plus step rounded to a multiple of u: the same jump every time, unless step
    lies exactly halfway between two multiples (then ties go to even and alternate). So as
    long as the sums stay inside the binade, k additions land exactly on x + k * jump, which
    double holds exactly. Phases and table positions then advance a chunk at once, bit for
    bit as the additions would, without a chain of dependent additions.
*/
struct FloatSteps
{
    /** How many of the next additions (at most limit) are known to give x + k * jump for
        every k up to that count; 0 when none is (x below 2^-100, a step that is not positive and
        below x, a halfway step, or x at the binade's top). */
    static int exactRun (float x, float step, int limit, double& jump) noexcept
    {
        if (! (x >= 0x1p-100f && step > 0.0f && step < x && x < 0x1p100f) || limit <= 0)
            return 0;

        const int e = binadeTop (x);                 // x in [2^(e-1), 2^e)
        const double ulp = powerOfTwo (e - 24);
        const double top = powerOfTwo (e);
        const double inUlps = (double) step * powerOfTwo (24 - e);   // step / ulp, exact: a power-of-two scaling
        const double whole = std::floor (inUlps);

        if (inUlps - whole == 0.5)
            return 0;

        jump = (inUlps - whole < 0.5 ? whole : whole + 1.0) * ulp;

        // Addition k (from x + (k - 1) jump) is safe while its exact sum stays at least an
        // ulp below the top; the margin covers the rounding of this bound itself.
        const double last = top - 2.0 * ulp - (double) step;   // the highest start of a safe addition

        if ((double) x > last)
            return 0;

        // Nearly always the whole limit stays inside: no division needed to count the run.
        if (jump == 0.0 || (double) x + (limit - 1) * jump <= last)
            return limit;

        double k = std::floor ((last - (double) x) / jump) + 1.0;   // starts x .. x + (k - 1) jump

        while (k > 0.0 && (double) x + (k - 1.0) * jump > last)
            k -= 1.0;

        while (k < (double) limit && (double) x + k * jump <= last)
            k += 1.0;

        return (int) std::min (k, (double) limit);
    }

    /** frexp()'s exponent of a normal float, read from its bits: the chunk's set-up runs
        this a few times per call, where the library's calls showed. */
    static int binadeTop (float x) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof (bits));
        return (int) ((bits >> 23) & 0xffu) - 126;
    }

    /** 2^e for an e that a normal double holds, built from its bits. */
    static double powerOfTwo (int e) noexcept
    {
        const auto bits = (std::uint64_t) (e + 1023) << 52;
        double result;
        std::memcpy (&result, &bits, sizeof (result));
        return result;
    }

    /** Additions of step to x while x < end, at most limit of them: the count made. */
    static int advanceWhileBelow (float& x, float step, float end, int limit) noexcept
    {
        int done = 0;

        while (done < limit && x < end)
        {
            double jump = 0.0;
            const auto run = exactRun (x, step, limit - done, jump);

            if (run <= 1)
            {
                x += step;
                ++done;
                continue;
            }

            // Of the run's starts x + j jump (j < run), those below end are taken: all of them
            // when the last is.
            int taken = run;

            if (jump > 0.0 && (double) x + (run - 1) * jump >= (double) end)
            {
                const double below = std::ceil (((double) end - (double) x) / jump);   // starts below end, roughly
                taken = (int) std::min ((double) run, std::max (1.0, below));

                while (taken > 1 && (double) x + (taken - 1) * jump >= (double) end)
                    --taken;

                while (taken < run && (double) x + taken * jump < (double) end)
                    ++taken;
            }

            x = (float) ((double) x + taken * jump);
            done += taken;
        }

        return done;
    }
};

/** exactRun() asked again and again with one step and starts in one binade (a slow
    oscillator's position, chunk after chunk): what depends only on the binade and the step
    (the jump, the highest safe start, whether the step is halfway) is worked out once and
    kept, so a question costs a few comparisons. */
class ExactRuns
{
public:
    /** Whether exactRun (x, step, limit, jump) would give the whole limit, with its jump. A
        false may also mean this cannot tell cheaply (a step of half the binade or more): the
        caller then takes the general path. */
    bool whole (float x, float step, int limit, double& jump) noexcept
    {
        const auto e = FloatSteps::binadeTop (x);

        if (e != binade || ! (step == rememberedStep))
            remember (e, step);

        if (! usable || ! (x > 0.0f) || limit <= 0)
            return false;

        jump = rememberedJump;
        return (double) x <= last && (double) x + (limit - 1) * rememberedJump <= last;
    }

    /** The highest start whole() takes in a run (with the binade and step last asked about). */
    double lastStart() const noexcept { return last; }

private:
    void remember (int e, float step) noexcept
    {
        binade = e;
        rememberedStep = step;

        // Starts of 2^-100 .. 2^100 (negative ones are turned away per question); a step
        // below every start of the binade, so exactRun's step < x holds for all of them.
        usable = e >= -99 && e <= 100 && step > 0.0f && (double) step < FloatSteps::powerOfTwo (e - 1);

        if (! usable)
            return;

        const double ulp = FloatSteps::powerOfTwo (e - 24);
        const double inUlps = (double) step * FloatSteps::powerOfTwo (24 - e);
        const double wholeUlps = std::floor (inUlps);

        if (inUlps - wholeUlps == 0.5)
        {
            usable = false;
            return;
        }

        rememberedJump = (inUlps - wholeUlps < 0.5 ? wholeUlps : wholeUlps + 1.0) * ulp;
        last = FloatSteps::powerOfTwo (e) - 2.0 * ulp - (double) step;
    }

    int binade = 0;
    float rememberedStep = -1.0f;
    bool usable = false;
    double rememberedJump = 0.0, last = 0.0;
};

} // namespace orrin
