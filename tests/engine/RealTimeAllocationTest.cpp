#include <gtest/gtest.h>

#include "EngineTestRig.h"
#include "engine/EngineParameters.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Under AddressSanitizer or ThreadSanitizer the sanitizer runtime owns malloc and operator new:
// replacing them would blind it to every heap error (ASan) or crash it before main (TSan), so
// the hooks and the tests that need them are left out of those builds only.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define MURLO_ALLOCATOR_OWNED_BY_SANITIZER 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer)
  #define MURLO_ALLOCATOR_OWNED_BY_SANITIZER 1
 #endif
#endif
#ifndef MURLO_ALLOCATOR_OWNED_BY_SANITIZER
 #define MURLO_ALLOCATOR_OWNED_BY_SANITIZER 0
#endif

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
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (size_t size, std::align_val_t alignment)
{
    noteAllocation();
    if (auto* p = __libc_memalign ((size_t) alignment, size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

extern "C" void* malloc (size_t size)              { noteAllocation(); return __libc_malloc (size); }
extern "C" void* calloc (size_t n, size_t size)    { noteAllocation(); return __libc_calloc (n, size); }
extern "C" void* realloc (void* p, size_t size)    { noteAllocation(); return __libc_realloc (p, size); }
extern "C" void free (void* p)                     { __libc_free (p); }

void* operator new (size_t size)                                          { return allocate (size); }
void* operator new[] (size_t size)                                        { return allocate (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept          { noteAllocation(); return __libc_malloc (size == 0 ? 1 : size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept        { noteAllocation(); return __libc_malloc (size == 0 ? 1 : size); }
void* operator new (size_t size, std::align_val_t a)                      { return allocateAligned (size, a); }
void* operator new[] (size_t size, std::align_val_t a)                    { return allocateAligned (size, a); }
void operator delete (void* p) noexcept                                   { __libc_free (p); }
void operator delete[] (void* p) noexcept                                 { __libc_free (p); }
void operator delete (void* p, size_t) noexcept                           { __libc_free (p); }
void operator delete[] (void* p, size_t) noexcept                         { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept                 { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept               { __libc_free (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept         { __libc_free (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept       { __libc_free (p); }
#else
namespace
{
thread_local bool countingAllocations = false;
std::atomic<int> allocationCount { 0 };
} // namespace
#endif

#define MURLO_SKIP_WHEN_SANITIZER_OWNS_ALLOCATOR()                                   \
    if (MURLO_ALLOCATOR_OWNED_BY_SANITIZER)                                         \
        GTEST_SKIP() << "the sanitizer runtime owns the allocator in this build"

namespace
{
namespace P = murlo::param;

/** Counts the allocations of one processBlock call. */
int allocationsDuring (murlo::test::EngineRig& rig, juce::MidiBuffer& midi)
{
    allocationCount = 0;
    countingAllocations = true;
    rig.processor->processBlock (rig.buffer, midi);
    countingAllocations = false;
    return allocationCount.load();
}
} // namespace

TEST (RealTimeSafety, AllocationHooksSeeAllocations)
{
    MURLO_SKIP_WHEN_SANITIZER_OWNS_ALLOCATOR();
    allocationCount = 0;
    countingAllocations = true;
    auto* p = new int (3);
    void* q = std::malloc (16);
    countingAllocations = false;
    delete p;
    std::free (q);
    EXPECT_EQ (allocationCount.load(), 2);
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
        const auto phase = block % 40;
        midi.clear();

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
        if (phase == 28) rig.set (P::routing, (float) (block / 40 % 2));
        if (phase == 30) rig.set (P::layerEnableOf (2), (float) (block / 40 % 2));
        if (phase == 31) rig.set (P::tripSync, 1.0f);

        playHead.info.setTimeInSeconds (block * rig.blockSize / rig.sampleRate);
        total += allocationsDuring (rig, midi);
    }

    // A block longer than prepared is rendered in pieces, still without allocating.
    rig.buffer.setSize (2, rig.blockSize * 3 + 17);
    midi.clear();
    total += allocationsDuring (rig, midi);

    EXPECT_EQ (total, 0);
}
