#pragma once

#include "engine/FixedPath.h"
#include "engine/SampleLoader.h"
#include "processor/LinearRamp.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>

namespace orrin
{

/** One sample layer: a loader that decodes a whole file into memory on its own thread, and
    an audio-thread reader that loops it at a pitch, hides the loop seam with a crossfade and
    follows "Bypass" with a 10 ms gain ramp.

    Threads and hand-over
    - The engine calls everything but the getters on the host's audio thread; prepare() also
      comes from the host's prepare call (while no block runs) and setCrossfadeTime() from
      the message thread or the state loader.
    - The loader thread ("FilePlaybackThread", see SampleLoader) lives as long as the layer.
      requestLoad() only marks the request; the next getNextSample() or block hands it to the
      loader once no earlier load is running (an earlier one is told to give up), and takes
      the decoded sample over once the loader has finished. The audio thread so never starts
      a thread, allocates, locks or makes a system call, at a bank switch or ever; only while
      the host renders offline does it wake the loader and wait for it (waitForPendingLoad).
    - Decoded samples are immutable and shared (see DecodedSample); this side holds a plain
      pointer, the loader holds the ownership and frees a sample only after this side has
      said it stopped reading it.
    - Scalars touched by more than one thread are relaxed atomics (torn-free). The play heads
      (positions, tail heads, seam fades) belong to the audio thread alone; a crossfade
      change from another thread is only noted and applied by the audio thread.

    Switching
    The sound that plays goes on while the loader works. Once the new sound is there the old
    one fades out over the gain ramp's length (10 ms) and the new one fades in over the same
    length, from the very next sample. A switch so never clicks, never leaves a gap of
    silence for the loading time, and never plays two files at once.

    Seam
    The main head wraps at loopEnd = length - fadeLength and fades in from the start of the
    data, while a tail head carries on through the last fadeLength samples and fades out.
    With a crossfade of 0 ms (or one too short to span a single source sample) there is no
    tail region: the loop is a plain splice and the first sample after the wrap plays at full
    level; muting it would put a one-sample dropout, an audible tick, on every loop.

    Failure rules: a missing file keeps the previous sound (the sample loaded before plays
    again); an unreadable, damaged, empty or absurdly large file leaves the layer silent
    until the next request. Files longer than SampleDecoder::maximumLength frames are
    refused and counted (getTooLongRefusals) for whoever tells the user.
*/
class Playback
{
public:
    Playback();

    /** Stops the loader (see SampleLoader: at most SampleLoader::stopWaitMs). */
    ~Playback();

    //==============================================================================
    // Audio thread

    /** Drives the load hand-over, then returns the next output sample of channel 0 or 1.
        Call it for channel 0 and then channel 1 once per output sample; the gain ramp and
        any pending crossfade change advance on the channel-0 call. */
    float getNextSample (int channel) noexcept;

    /** Renders the next numSamples output samples of both channels into left and right:
        the samples that as many getNextSample (0), getNextSample (1) pairs would give. The
        load hand-over and a pending crossfade change are looked at once, before the first
        sample, so a loader that ends during the block is taken over with the next block. */
    void renderStereo (float* left, float* right, int numSamples) noexcept
    {
        // Nearly every block of a sounding layer goes on inside the steady stretch the last
        // block read in, with nothing changed since: it reads straight on from there. A
        // crossfade change may come from another thread at any time, so it is asked anew.
        if (steadyAgain && numSamples > 0 && numSamples <= plans[0].steps && numSamples <= steadyPiece
            && ! crossfadeChanged.load (std::memory_order_acquire) && loadState.load (std::memory_order_relaxed) <= 0)
            renderSteadilyAgain (left, right, numSamples);
        else
            renderAnyhow (left, right, numSamples);
    }

    /** For a caller that will weight all of the next numSamples samples by zero: moves the
        layer on exactly as renderStereo would (hand-over, heads, seam fades, gain ramp). The
        samples themselves are only computed, into left and right, when the layer cannot vouch
        that they are finite (0 x infinity would be NaN, not 0); returns whether they were. */
    bool advanceStereo (float* left, float* right, int numSamples) noexcept;

    /** For a caller that weights the next numSamples samples by zero: when that needs no
        sample computed and no load is on its way, moves the layer on exactly as
        advanceStereo would and returns true; otherwise does nothing and returns false.
        The heads' move is only noted (a layer left silent for many small blocks would
        otherwise work out the same steady stretch again every block) and carried out at
        once before anything reads or changes the heads or the loop: a render or sample
        pull, a pitch, rate or crossfade change, a load, a restart, a position getter, or
        once the noted frames reach maximumOwedFrames. The heads land exactly where the
        skips one by one would have put them. */
    bool skipSilently (int numSamples) noexcept
    {
        if (! canSkipSilently())
            return false;

        skipKnownSilently (numSamples);
        return true;
    }

    /** Whether skipSilently would move the layer on now. Nothing but a new request (which
        only the engine update makes, between blocks), a new gain target or a prepare changes
        that (a render leaves it true once it is), so a caller may gather a block's silent
        stretches and skip them at once later. */
    bool canSkipSilently() const noexcept
    {
        // Only this thread starts loads, so with none on its way none can arrive meanwhile.
        if (loadState.load (std::memory_order_relaxed) > 0)
            return false;

        if (! playing.load (std::memory_order_relaxed))
            return true;

        return sample->samplesBounded && ! gain.isRamping() && ! switchFade.isRamping() && switchFade.getTarget() == 1.0f;
    }

    /** skipSilently for a caller that knows canSkipSilently() holds (it asked since the last
        request, gain target or prepare): the same move, without asking again. Layers that
        sit silent call by call cost the engine next to nothing this way. */
    void skipKnownSilently (int numSamples) noexcept
    {
        jassert (canSkipSilently());

        if (! playing.load (std::memory_order_relaxed))
            return;

        // A crossfade change lands between the frames owed so far and these, as it would
        // had each skip been carried out at once.
        if (crossfadeChanged.load (std::memory_order_acquire))
            retimeCrossfade();

        if (numSamples > 0)
        {
            steadyAgain = false;
            owedFrames += numSamples;

            if (owedFrames >= maximumOwedFrames)
                settleOwedFrames();
        }

        gainValue = gain.getTarget();
    }

    /** Asks for a new file; the loader gets the request on the next getNextSample() or block.
        The sound that plays goes on until the new one is there, then fades out; the new
        sound fades in at a random position. */
    void requestLoad (const juce::File& fileToLoad) noexcept;

    /** Host sample rate: re-derives the speed, re-times the crossfade and the 10 ms gain ramp.
        A rate that is not a positive number is ignored. */
    void prepare (double newHostRate) noexcept;

    /** Pitch as a frequency ratio; speed = fileRate / hostRate x ratio, at least minimumSpeed.
        Re-times the crossfade only when the ratio changed or force is set. */
    void setPitchRatio (double ratio, bool force) noexcept;

    /** 1.0 plays, 0.0 mutes; changes ramp over 10 ms. */
    void setGainTarget (float target) noexcept;

    /** Both heads back to the start of the data (the trigger's restart option); a seam
        crossfade that was running ends there. */
    void restart() noexcept;

    //==============================================================================
    // Audio thread, only while the host renders offline: these wake the loader and wait for
    // it, which real-time processing must never do.

    /** Hands a pending request to the loader now rather than at the next pull, and wakes it,
        so that the layers load side by side. */
    void startPendingLoad();

    /** Waits until the pending request's sample is there for the next pull to take over, or
        until the deadline (a juce::Time::getMillisecondCounter() time). A load that outlasts
        its deadline is not waited for again: the layer plays what it has until the sample
        arrives, as it would in real time. */
    void waitForPendingLoad (juce::uint32 deadlineMs);

    //==============================================================================
    // Other threads

    /** Asks the loader to stop without waiting (the first half of a shut-down that stops
        several layers at once). */
    void stopLoader() noexcept { loader.requestStop(); }

    /** Waits for the loader to end until a juce::Time::getMillisecondCounter() deadline. */
    void waitForLoader (juce::uint32 deadlineMs) { loader.waitUntil (deadlineMs); }

    /** Lets the loader look at a request now instead of at its next poll (tests, tools). */
    void wakeLoader() { loader.wake(); }

    /** Files longer than this many frames are refused from the next request on (fuzzing). */
    void setLengthLimit (juce::int64 frames) noexcept { loader.setLengthLimit (frames); }

    /** Loop crossfade in milliseconds (negative counts as 0). Safe from any thread: the
        audio thread applies it on its next sample, cutting a running seam crossfade. */
    void setCrossfadeTime (double milliseconds) noexcept;

    //==============================================================================
    // Read-only views for the editor and the tests. The play-head values are only
    // meaningful on the audio thread (or while it is not running).
    bool isPlaying() const noexcept         { return playing.load (std::memory_order_relaxed); }
    bool isLoading() const noexcept         { const auto s = getLoadState(); return s == 1 || s == 2; }

    /** The loader thread is working on a request (what a thread of its own that ran only
        while loading would show): from the hand-over to the loader until its result is in. */
    bool isLoaderBusy() const noexcept      { return getLoadState() == 2 && ! loader.isIdle(); }
    int getTooLongRefusals() const noexcept { return loader.getTooLongRefusals(); }

    /** The latest refused file (not on the audio thread: it takes the loader's record lock). */
    SampleLoader::TooLongRefusal getLastTooLongRefusal() const { return loader.getLastTooLongRefusal(); }
    bool isLoaded() const noexcept          { return loaded.load (std::memory_order_relaxed); }
    int getLoadState() const noexcept       { return loadState.load (std::memory_order_relaxed); }
    int getNumChannels() const noexcept     { return numChannels.load (std::memory_order_relaxed); }
    int getLength() const noexcept          { return length.load (std::memory_order_relaxed); }
    int getFadeLength() const noexcept      { return fadeLength.load (std::memory_order_relaxed); }
    int getLoopEnd() const noexcept         { return loopEnd.load (std::memory_order_relaxed); }
    float getFadeStep() const noexcept      { return fadeStep.load (std::memory_order_relaxed); }
    double getSpeed() const noexcept        { return speed.load (std::memory_order_relaxed); }
    double getPitchRatio() const noexcept   { return pitchRatio.load (std::memory_order_relaxed); }
    double getHostRate() const noexcept     { return hostRate.load (std::memory_order_relaxed); }
    double getFileRate() const noexcept     { return fileRate.load (std::memory_order_relaxed); }
    double getCrossfadeTime() const noexcept { return crossfadeMs.load (std::memory_order_relaxed); }
    double getPosition (int channel) const noexcept     { return settledHeads (channel).position; }
    double getTailPosition (int channel) const noexcept { return settledHeads (channel).tailPosition; }
    float getGain() const noexcept          { return gain.getCurrent(); }
    bool isSwitchFading() const noexcept    { return switchFade.isRamping(); }
    const DecodedSample* getDecodedSample() const noexcept { return sample; }

    /** The loader has finished the request: the next pull takes it over once the old sound
        has faded out. */
    bool hasLoadResult() const noexcept     { return getLoadState() == 2 && loader.isIdle(); }

    /** Makes the random start positions repeatable (tests); call while nothing loads. */
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    static constexpr double minimumSpeed = 0.001;

    /** Upper bound on speed: keeps the play heads finite whatever rate a file claims. */
    static constexpr double maximumSpeed = 65536.0;

    /** Files longer than this (samples per channel, about 46 minutes at 48 kHz) are refused
        rather than allocated; so are files claiming a rate outside (0, maximumFileRate]. */
    static constexpr juce::int64 maximumLength = SampleDecoder::maximumLength;
    static constexpr double maximumFileRate = SampleDecoder::maximumFileRate;

    /** Frames skipSilently may leave owed before it carries them out (about a second and a
        half at 44.1 kHz): keeps the work of any one call bounded. */
    static constexpr int maximumOwedFrames = 1 << 16;

    /** The value of appliedPitchRatio that means "speed not computed yet". */
    static constexpr double pitchNotApplied = 0.0123456;

private:
    /** One output channel's view of the loop: main head, tail head and their seam fades. */
    struct Heads
    {
        double position = 0.0;
        double tailPosition = 0.0;   // 0: no tail running
        float fadeInValue = 1.0f;
        float fadeOutValue = 1.0f;

        bool operator== (const Heads& other) const noexcept
        {
            return position == other.position && tailPosition == other.tailPosition
                && fadeInValue == other.fadeInValue && fadeOutValue == other.fadeOutValue;
        }
    };

    /** The loop's shape as one read needs it. While the layer plays only the audio thread
        writes these, so a copy taken at the start of a block stays true for all of it. */
    struct Loop
    {
        int length;
        int loopEnd;
        bool hasTail;   // fadeLength > 0
        float fadeStep;
        double speed;
    };

    /** A steady stretch worked out for one set of heads (see renderSteadily): from the state
        `at` on, with the same loop, `steps` more reads keep every moving value on a constant,
        exact step (deltas dp, dt, dfi, dfo), so neither a read nor a skip needs to work it out
        again while the heads go on from where the last one left them. steps 0: none. */
    struct SteadyPlan
    {
        Heads at;
        double speed = 0.0;
        float fadeStep = 0.0f;
        int loopEnd = 0, length = 0;
        double dp = 0.0, dt = 0.0;
        float dfi = 0.0f, dfo = 0.0f;
        int steps = 0;
        bool tailRuns = false, tailReads = false, fadingIn = false;

        // The heads that read stand on whole samples and step by exactly one (a file at the
        // host's rate, unpitched): every read of the stretch has fraction 0.
        bool wholeSteps = false;

        bool fits (const Heads& h, const Loop& loop) const noexcept
        {
            return steps > 0 && h == at && loop.speed == speed && loop.fadeStep == fadeStep
                && loop.loopEnd == loopEnd && loop.length == length;
        }
    };

    /** The most reads renderSteadily works out in one piece (its scratch arrays' size). */
    static constexpr int steadyPiece = 64;

    /** The plan from h on (steps 0 when the next read is not steady). */
    static SteadyPlan planSteadily (const Heads& h, const Loop& loop) noexcept;

    /** Moves h on by k steps of its fitting plan, exactly as k reads would, and the plan with it. */
    static void stepSteadily (Heads& h, SteadyPlan& plan, int k) noexcept;

    /** Moves both sets of heads on by numSamples as that many reads would (equal heads once). */
    static void skipBothHeads (Heads* hs, SteadyPlan* ps, const Loop& loop, int numSamples) noexcept;

    /** Carries out the frames skipSilently left owed; every path that reads or changes the
        heads or the loop calls it first. */
    void settleSkips() noexcept
    {
        if (owedFrames > 0)
            settleOwedFrames();
    }

    void settleOwedFrames() noexcept;

    /** One channel's heads as they stand with the owed frames carried out (for the getters). */
    Heads settledHeads (int channel) const noexcept;

    void driveLoadHandOver() noexcept;
    void takeOverLoad() noexcept;

    /** After a block or sample: a finished fade-out stops reading the old sample. */
    void endFadeOutIfDone() noexcept;

    /** Fade length, loop end and fade step from crossfadeMs, speed, hostRate and length. */
    void computeCrossfade() noexcept;

    /** Audio-thread re-time: new crossfade and a cut of any running seam crossfade. */
    void retimeCrossfade() noexcept;

    /** Re-times now when the audio thread owns the heads (playing), else leaves it to the
        take-over, which always re-times. */
    void retimeIfPlaying() noexcept;

    static double limitSpeed (double s) noexcept;
    float readChannel (int channel) noexcept;
    Loop currentLoop() const noexcept;

    /** One output sample from one set of heads, read from numData source channels. With
        numData 0 the heads move exactly as for a read, but nothing is read. */
    template <int numData>
    static void readHeads (Heads& h, const float* const* data, const Loop& loop, float* out) noexcept;

    /** Renders numSamples reads of one set of heads at a settled gain g into left and right
        (numData 1: a mono file, both outputs alike): the stretches where every moving value
        keeps a constant step (no seam, no fade clamp) are read in pieces at once, the samples
        in between one at a time. */
    template <int numData>
    static void renderSteadily (Heads& h, SteadyPlan& plan, const float* const* data, const Loop& loop, float g,
                                float* left, float* right, int numSamples) noexcept;

    /** One piece of renderSteadily: m reads (at most steadyPiece, at most plan.steps) of a
        fitting plan, weighted and stored, and h and the plan moved on past them. */
    template <int numData>
    static void renderSteadyPiece (Heads& h, SteadyPlan& plan, const float* const* data, float g,
                                   float* left, float* right, int m) noexcept;

    /** renderStereo while steadyAgain holds and the block fits in what is left of the plan:
        exactly what the general path would do there, without working any of it out again. */
    void renderSteadilyAgain (float* left, float* right, int numSamples) noexcept;

    /** renderStereo's general path. */
    void renderAnyhow (float* left, float* right, int numSamples) noexcept;

    /** Moves one set of heads on by numSamples as that many reads would, in a few jumps. */
    static void skipHeads (Heads& h, SteadyPlan& plan, const Loop& loop, int numSamples) noexcept;

    /** renderStereo after its hand-over; outputs are only written when render is set. */
    template <bool render>
    void renderPlaying (float* left, float* right, int numSamples) noexcept;

    /** renderStereo (mayLeaveOut false) or advanceStereo (true): the block cut into pieces
        at a switch's take-over. Returns whether the samples were written. */
    template <bool mayLeaveOut>
    bool renderSegments (float* left, float* right, int numSamples) noexcept;

    /** renderPlaying while a switch fade runs: the general per-channel loop. */
    template <bool render>
    void renderFading (float* left, float* right, int numSamples, const Loop& loop,
                       const float* const* data) noexcept;

    // Play heads and gain: audio thread only (prepare() runs while no block does).
    Heads heads[2];
    SteadyPlan plans[2];   // for heads[0] and heads[1]
    int owedFrames = 0;    // skipped but not yet carried out (see skipSilently)

    // The last block was read in one steady stretch with both channels' heads equal, the
    // gain and switch fade settled, playing, no load on its way, nothing owed: while it
    // holds, plans[0] fits heads[0] under the current loop and gainValue is the gain's
    // target. Everything else that reads or changes any of that clears it first.
    bool steadyAgain = false;
    bool randomStart = false;
    bool loadWaitedOut = false;   // an offline render gave up waiting for the loader's job
    juce::Random random;
    PlainLinearRamp gain { 44100.0, 1.0f, 1.0f, 441 };
    PlainLinearRamp switchFade { 44100.0, 1.0f, 1.0f, 441 };   // out at a request, in at a take-over
    float gainValue = 1.0f;   // the gain of the current output sample, for both channels
    const DecodedSample* sample = nullptr;   // what the heads read; only while playing

    // Shared scalars.
    std::atomic<double> speed { 1.0 };
    std::atomic<double> pitchRatio { 1.0 };
    std::atomic<double> appliedPitchRatio { pitchNotApplied };
    std::atomic<double> hostRate { 44100.0 };
    std::atomic<double> fileRate { 44100.0 };
    std::atomic<double> rateRatio { 1.0 };
    std::atomic<int> numChannels { 0 };
    std::atomic<int> length { 0 };
    std::atomic<int> loadState { -1 };   // -1 never requested, 1 requested, 2 with the loader, 0 taken over
    std::atomic<double> crossfadeMs { 0.0 };
    std::atomic<int> fadeLength { 1 };
    std::atomic<int> loopEnd { 1 };
    std::atomic<float> fadeStep { 0.01f };
    std::atomic<bool> crossfadeChanged { false };
    std::atomic<bool> playing { false };
    std::atomic<bool> loaded { false };

    FixedPath requestedPath;   // audio thread
    SampleLoader loader;       // last: its thread ends before anything above goes

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Playback)
};

} // namespace orrin
