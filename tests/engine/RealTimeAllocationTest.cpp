/*
 * Checks that the processor's audio callback makes no heap allocation, thread start, mutex lock or
 * condition wake-up. Outside sanitizer builds, malloc, calloc, realloc, every form of operator new
 * and five pthread calls are replaced by wrappers. Each wrapper bumps a counter when the calling
 * thread's flag is set, then calls the real function. In sanitizer builds only the counters exist
 * and the tests skip. The tests first prove the hooks see known calls, then count the first block,
 * bank switches and a long run of MIDI and parameter changes.
 */
#include <gtest/gtest.h>

#include "EngineTestRig.h"
#include "engine/EngineParameters.h"
#include "support/SanitizerAllocator.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <new>

// Replacing malloc and operator new would blind the sanitizer runtime to every heap error
// (ASan) or crash it before main (TSan), so the hooks and the tests that need them are left
// out of those builds only.
#if ! MURLO_ALLOCATOR_OWNED_BY_SANITIZER
// Counts heap allocations made by this thread while a flag is set. Every allocation path
// ends in malloc, calloc, realloc or an operator new, so these replacements see them all.
// They forward to glibc's own entry points and do nothing else, so they are safe to leave
// active for the whole test binary.
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void* __libc_memalign (size_t, size_t);
extern "C" void __libc_free (void*);

namespace
{
// The flag is per thread, so only the thread that raises it is counted. Loader threads, and
// threads started while counting, start with it false. The counter is one shared atomic, read only
// after the flag is lowered, so relaxed adds are enough.
thread_local bool countingAllocations = false;
std::atomic<int> allocationCount { 0 };

inline void noteAllocation() noexcept
{
    if (countingAllocations)
        allocationCount.fetch_add (1, std::memory_order_relaxed);
}

void* allocate (size_t size)
{
    noteAllocation();
    // A zero-size request becomes one byte, so new never returns null for size zero. A null result
    // throws std::bad_alloc.
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (size_t size, std::align_val_t alignment)
{
    noteAllocation();
    // memalign takes the alignment first, as a plain size taken from the enum.
    if (auto* p = __libc_memalign ((size_t) alignment, size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

// malloc, calloc and realloc count the call and forward it unchanged. free is not counted, because
// only acquisitions are checked.
extern "C" void* malloc (size_t size)              { noteAllocation(); return __libc_malloc (size); }
extern "C" void* calloc (size_t n, size_t size)    { noteAllocation(); return __libc_calloc (n, size); }
extern "C" void* realloc (void* p, size_t size)    { noteAllocation(); return __libc_realloc (p, size); }
extern "C" void free (void* p)                     { __libc_free (p); }

// The throwing forms of new call __libc_malloc directly rather than the malloc wrapper, so each
// new counts once, not twice.
void* operator new (size_t size)                                          { return allocate (size); }
void* operator new[] (size_t size)                                        { return allocate (size); }
// The nothrow forms count as well but return null on failure instead of throwing.
void* operator new (size_t size, const std::nothrow_t&) noexcept          { noteAllocation(); return __libc_malloc (size == 0 ? 1 : size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept        { noteAllocation(); return __libc_malloc (size == 0 ? 1 : size); }
void* operator new (size_t size, std::align_val_t a)                      { return allocateAligned (size, a); }
void* operator new[] (size_t size, std::align_val_t a)                    { return allocateAligned (size, a); }
// Every delete form ends in __libc_free, matching the glibc entry points the new forms allocate
// from.
void operator delete (void* p) noexcept                                   { __libc_free (p); }
void operator delete[] (void* p) noexcept                                 { __libc_free (p); }
void operator delete (void* p, size_t) noexcept                           { __libc_free (p); }
void operator delete[] (void* p, size_t) noexcept                         { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept                 { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept               { __libc_free (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept         { __libc_free (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept       { __libc_free (p); }
// Thread starts, mutex locks and condition-variable wake-ups made by this thread while the
// same flag is set. The real functions are found with dlsym once, before any counting.
#include <dlfcn.h>
#include <pthread.h>

namespace
{
std::atomic<int> threadStartCount { 0 };
std::atomic<int> lockCount { 0 };
std::atomic<int> wakeCount { 0 };

template <typename Function>
Function realFunction (const char* name)
{
    // RTLD_NEXT finds the next definition of the name after this binary's, which is the library
    // function the wrapper shadows. The cast gives that address the wrapper's exact signature.
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

inline void noteIf (std::atomic<int>& counter) noexcept
{
    if (countingAllocations)
        counter.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

extern "C" int pthread_create (pthread_t* thread, const pthread_attr_t* attributes, void* (*start) (void*), void* argument)
{
    using Create = int (*) (pthread_t*, const pthread_attr_t*, void* (*) (void*), void*);
    static const auto real = realFunction<Create> ("pthread_create");
    // Only the creating thread's flag decides, and the start is counted before the real creation
    // runs.
    noteIf (threadStartCount);
    return real (thread, attributes, start, argument);
}

extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    static const auto real = realFunction<int (*) (pthread_mutex_t*)> ("pthread_mutex_lock");
    noteIf (lockCount);
    return real (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    static const auto real = realFunction<int (*) (pthread_mutex_t*)> ("pthread_mutex_trylock");
    // A trylock counts as a lock too, so a callback that only tries a mutex still shows up.
    noteIf (lockCount);
    return real (mutex);
}

extern "C" int pthread_cond_signal (pthread_cond_t* condition)
{
    static const auto real = realFunction<int (*) (pthread_cond_t*)> ("pthread_cond_signal");
    // Signal and broadcast share one counter of wake-ups.
    noteIf (wakeCount);
    return real (condition);
}

extern "C" int pthread_cond_broadcast (pthread_cond_t* condition)
{
    static const auto real = realFunction<int (*) (pthread_cond_t*)> ("pthread_cond_broadcast");
    noteIf (wakeCount);
    return real (condition);
}
#else
namespace
{
// In these builds nothing ever increments the counters. They exist so the tests compile, and each
// test skips before counting.
thread_local bool countingAllocations = false;
std::atomic<int> allocationCount { 0 };
std::atomic<int> threadStartCount { 0 };
std::atomic<int> lockCount { 0 };
std::atomic<int> wakeCount { 0 };
} // namespace
#endif

// Skips at run time rather than compiling the tests out; each test uses it as its first statement.
#define MURLO_SKIP_WHEN_SANITIZER_OWNS_ALLOCATOR()                                   \
    if (MURLO_ALLOCATOR_OWNED_BY_SANITIZER)                                         \
        GTEST_SKIP() << "the sanitizer runtime owns the allocator in this build"

namespace
{
namespace P = murlo::param;

/** Counts the allocations of one processBlock call. */
int allocationsDuring (murlo::test::EngineRig& rig, juce::MidiBuffer& midi)
{
    // The counter is reset before the flag goes up, so the count covers only this processBlock
    // call on this thread.
    allocationCount = 0;
    countingAllocations = true;
    rig.processor->processBlock (rig.buffer, midi);
    countingAllocations = false;
    return allocationCount.load();
}

/** What one thread did while counting. */
struct Counts
{
    int allocations = 0, threadStarts = 0, locks = 0, wakes = 0;

    Counts& operator+= (const Counts& other)
    {
        allocations += other.allocations;
        threadStarts += other.threadStarts;
        locks += other.locks;
        wakes += other.wakes;
        return *this;
    }
};

template <typename Body>
Counts countDuring (Body&& body)
{
    // All four counters are zeroed, and the flag stays up for exactly the body's duration on the
    // calling thread. A nested countDuring would reset the totals and lower the flag early.
    allocationCount = 0;
    threadStartCount = 0;
    lockCount = 0;
    wakeCount = 0;
    countingAllocations = true;
    body();
    countingAllocations = false;
    return { allocationCount.load(), threadStartCount.load(), lockCount.load(), wakeCount.load() };
}

void expectNothing (const Counts& counts, const char* where)
{
    // Each kind is checked separately, so a failure names both the kind and where it happened.
    EXPECT_EQ (counts.allocations, 0) << where;
    EXPECT_EQ (counts.threadStarts, 0) << where;
    EXPECT_EQ (counts.locks, 0) << where;
    EXPECT_EQ (counts.wakes, 0) << where;
}
} // namespace

TEST (RealTimeSafety, AllocationHooksSeeAllocations)
{
    MURLO_SKIP_WHEN_SANITIZER_OWNS_ALLOCATOR();
    // One new and one malloc are counted, giving 2. The delete and free come after the flag is
    // lowered.
    allocationCount = 0;
    countingAllocations = true;
    auto* p = new int (3);
    void* q = std::malloc (16);
    countingAllocations = false;
    delete p;
    std::free (q);
    EXPECT_EQ (allocationCount.load(), 2);
}

TEST (RealTimeSafety, HooksSeeThreadStartsLocksAndWakes)
{
    MURLO_SKIP_WHEN_SANITIZER_OWNS_ALLOCATOR();
    std::mutex mutex;
    std::condition_variable condition;
    std::thread thread;

    // Starting a std::thread, taking a lock_guard and calling notify_one go through
    // pthread_create, pthread_mutex_lock and pthread_cond_signal. That gives one of each. The
    // thread start also allocates, but only the three counts are checked.
    const auto counts = countDuring ([&]
    {
        thread = std::thread ([] {});
        { std::lock_guard<std::mutex> lock (mutex); }
        condition.notify_one();
    });

    // The join comes after counting has stopped, so any lock it takes is not counted.
    thread.join();
    EXPECT_EQ (counts.threadStarts, 1);
    EXPECT_EQ (counts.locks, 1);
    EXPECT_EQ (counts.wakes, 1);
}

/** The first block after prepare and blocks across bank switches, with the loaders busy:
    the audio thread posts the requests and takes the results over, and does nothing else. */
TEST (RealTimeSafety, FirstBlockAndBankSwitchesStartNoThreadAllocateOrLock)
{
    MURLO_SKIP_WHEN_SANITIZER_OWNS_ALLOCATOR();
    murlo::test::ScratchHome home;
    juce::File banks;
    {
        // A throwaway processor is built only to find the samples folder, so the banks are written
        // where the tested processor will look.
        MurloProcessor probe;
        banks = probe.settings.getSamplesFolder();
    }

    // Bank A holds layers at 220, 330 and 440 Hz and bank B at 550, 660 and 770 Hz, so each bank's
    // layers differ.
    const double tones[2][3] = { { 220.0, 330.0, 440.0 }, { 550.0, 660.0, 770.0 } };
    for (int b = 0; b < 2; ++b)
    {
        const auto bank = banks.getChildFile (b == 0 ? "A" : "B");
        bank.createDirectory();
        for (int k = 0; k < 3; ++k)
            murlo::test::writeSine (bank.getChildFile ("layer" + juce::String (k + 1) + ".wav"), tones[b][k]);
    }

    MurloProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    auto block = [&] { processor.processBlock (buffer, midi); };
    auto layersBusy = [&]
    {
        for (auto& layer : processor.layers)
            if (layer.isLoading())
                return true;
        return false;
    };

    // The first block after prepare is counted on its own and must be empty of all four kinds.
    expectNothing (countDuring (block), "first block");

    Counts total;
    for (int round = 0; round < 3; ++round)
    {
        for (const auto bank : { 1, 0, 1, 0 })
        {
            // Each value in the sequence 1, 0, 1, 0 differs from the one before, so every pass of
            // the inner loop follows a change of this parameter.
            processor.parameters[P::noise]->setValue ((float) bank / 199.0f);

            // The switch block, the fade-out, the hand-over to the loaders and the take-over.
            for (int i = 0; i < 4000 && (i < 8 || layersBusy()); ++i)
            {
                total += countDuring (block);

                if (layersBusy())
                    juce::Thread::sleep (1);
            }

            // Each switch must finish loading within the block limit.
            EXPECT_FALSE (layersBusy());
        }
    }

    expectNothing (total, "bank switches");
}

TEST (RealTimeSafety, ProcessBlockAllocatesNothing)
{
    MURLO_SKIP_WHEN_SANITIZER_OWNS_ALLOCATOR();
    murlo::test::EngineRig rig;
    murlo::test::TestPlayHead playHead;
    playHead.info.setBpm (128.0);
    playHead.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 7, 8 });
    playHead.info.setIsPlaying (true);
    rig.processor->setPlayHead (&playHead);
    rig.processor->midiToCutoff = true;
    rig.processor->midiToSelector = true;
    rig.buffer.setSize (2, rig.blockSize);

    // Room for this test's events, so filling the MIDI buffer is not what we count.
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    const juce::uint8 longSysex[40] = {};
    int total = 0;

    for (int block = 0; block < 400; ++block)
    {
        // Ten cycles of 40 blocks. The phase picks which event or change lands in a block; block
        // 83 is phase 3, which gets none.
        const auto phase = block % 40;
        midi.clear();

        // The events sit at different sample offsets within the block.
        if (phase == 0)  midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 3);
        if (phase == 1)  midi.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 10);
        if (phase == 2)  midi.addEvent (juce::MidiMessage::createSysExMessage (longSysex, (int) sizeof (longSysex)), 5);
        if (phase == 5)  midi.addEvent (juce::MidiMessage::noteOff (1, 62), 0);
        if (phase == 6)  midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);

        // Parameter changes from the host, raising the flag the block answers.
        if (phase == 7)  rig.set (P::tripEnable, 1.0f);
        if (phase == 8)  rig.set (P::tripFuzzy, 0.7f);
        if (phase == 9)  rig.set (P::tripCutoff, 0.9f);
        if (phase == 10) rig.set (P::filterType, 3.0f / 7.0f);
        if (phase == 11) rig.set (P::crusherBits, 0.8f);
        if (phase == 12) rig.set (P::tripMode, 1.0f);
        if (phase == 13) rig.set (P::sync, 1.0f);
        if (phase == 15) playHead.info.setIsPlaying (false);
        if (phase == 18) playHead.info.setIsPlaying (true);
        if (phase == 20) rig.set (P::tripSync, 0.0f);
        if (phase == 22) rig.set (P::tripEnable, 0.0f);
        if (phase == 23) rig.set (P::sync, 0.0f);
        if (phase == 24) rig.set (P::trigger, 0.0f);
        if (phase == 26) rig.set (P::trigger, 1.0f);
        if (phase == 27) rig.set (P::softClip, 1.0f);
        // block / 40 % 2 alternates between cycles, so blocks 28 and 68 set 0 and 1, and both
        // states are rendered.
        if (phase == 28) rig.set (P::routing, (float) (block / 40 % 2));
        if (phase == 30) rig.set (P::layerEnableOf (2), (float) (block / 40 % 2));
        if (phase == 31) rig.set (P::tripSync, 1.0f);

        // The play-head time follows the rendered blocks: block × blockSize / sampleRate.
        playHead.info.setTimeInSeconds (block * rig.blockSize / rig.sampleRate);
        total += allocationsDuring (rig, midi);
    }

    // A block longer than prepared is rendered in pieces, still without allocating.
    rig.buffer.setSize (2, rig.blockSize * 3 + 17);
    midi.clear();
    total += allocationsDuring (rig, midi);

    // All 401 blocks feed one total, so a single allocation in any block fails the test.
    EXPECT_EQ (total, 0);
}
