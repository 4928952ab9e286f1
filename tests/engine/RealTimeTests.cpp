// processBlock must not allocate, free or lock. This file replaces the global allocation
// functions (operator new/delete and malloc's family) and pthread_mutex_lock with counting
// versions; they count only on the thread that armed them, and only while armed.
#include "PlayingProcessor.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <mutex>
#include <cstdlib>
#include <new>

// A sanitizer brings its own allocator, which these replacements would bypass: under one, the
// counting build is left out and the tests report themselves skipped.
#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
extern "C"
{
    // Glibc's own allocation entry points, declared by hand so the replacements below can reach
    // the real allocator; calling malloc from inside the replaced malloc would recurse forever.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
// Constant-initialised thread-locals live in the static TLS block: reading them never allocates.
thread_local bool counting = false;
// Shared by all threads, but only a thread whose own counting flag is set adds to them; the tests
// read them on that same thread, so relaxed increments are enough.
std::atomic<int> allocations { 0 };
std::atomic<int> frees { 0 };
std::atomic<int> locks { 0 };

using MutexLock = int (*) (pthread_mutex_t*);
// Filled on the first lock through dlsym with RTLD_NEXT, which finds the next definition of
// pthread_mutex_lock after this one, the library's real function.
MutexLock realMutexLock = nullptr;

void noteAllocation() noexcept
{
    if (counting)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

void noteFree (void* p) noexcept
{
    // A null pointer is not counted, so matched new and delete give equal counts: one new and one
    // delete read 1 and 1.
    if (counting && p != nullptr)
        frees.fetch_add (1, std::memory_order_relaxed);
}

void* allocateOrThrow (size_t size)
{
    noteAllocation();
    // A zero-byte request becomes one byte so operator new still returns a distinct non-null
    // pointer; a null from malloc then means the memory is exhausted, and the throwing forms
    // report it with bad_alloc.
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (size_t size, std::align_val_t alignment)
{
    noteAllocation();
    // memalign takes the alignment first; std::align_val_t is cast back to the plain size it
    // wraps.
    if (void* p = __libc_memalign (static_cast<size_t> (alignment), size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

/** Counts what happens on this thread while it lives. */
struct CountingScope
{
    CountingScope()
    {
        // The counters are zeroed before arming so a scope sees only its own events; since the
        // counters are shared, two scopes on different threads at once would reset each other's
        // counts.
        allocations = 0;
        frees = 0;
        locks = 0;
        counting = true;
    }
    // Only the flag is cleared: the counts stay readable, though the tests read them inside the
    // scope.
    ~CountingScope() { counting = false; }
};
} // namespace

extern "C"
{
    // Each C allocation call is counted first, then passed unchanged to the glibc entry point;
    // realloc counts as one allocation whatever it does to the block.
    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, size_t size)
    {
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void free (void* p)
    {
        noteFree (p);
        __libc_free (p);
    }

    // The lock is counted before the real call, so a lock that blocks or fails is still seen.
    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        if (counting)
            locks.fetch_add (1, std::memory_order_relaxed);
        if (realMutexLock == nullptr)
            realMutexLock = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        return realMutexLock (mutex);
    }
}

// The throwing forms share allocateOrThrow, while the nothrow forms below return null instead of
// throwing; every delete form, sized or aligned, frees through __libc_free and is counted once.
void* operator new (size_t size) { return allocateOrThrow (size); }
void* operator new[] (size_t size) { return allocateOrThrow (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new (size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void operator delete (void* p) noexcept
{
    noteFree (p);
    __libc_free (p);
}
void operator delete[] (void* p) noexcept
{
    noteFree (p);
    __libc_free (p);
}
void operator delete (void* p, size_t) noexcept
{
    noteFree (p);
    __libc_free (p);
}
void operator delete[] (void* p, size_t) noexcept
{
    noteFree (p);
    __libc_free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    noteFree (p);
    __libc_free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    noteFree (p);
    __libc_free (p);
}
void operator delete (void* p, size_t, std::align_val_t) noexcept
{
    noteFree (p);
    __libc_free (p);
}
void operator delete[] (void* p, size_t, std::align_val_t) noexcept
{
    noteFree (p);
    __libc_free (p);
}

using namespace enginetest;

TEST (RealTime, TheCountersSeeAllocationsAndLocks)
{
    // Without this the test below could pass because nothing is counted at all.
    std::mutex mutex;
    {
        CountingScope scope;
        auto* p = new int (3);
        delete p;
        void* q = std::malloc (16);
        std::free (q);
        mutex.lock();
        mutex.unlock();
        // new int and std::malloc give two allocations; std::mutex locks through
        // pthread_mutex_lock on this platform, so the replaced function sees exactly one lock.
        EXPECT_EQ (allocations.load(), 2);
        EXPECT_EQ (frees.load(), 2);
        EXPECT_EQ (locks.load(), 1);
    }
}

TEST (RealTime, ProcessBlockNeitherAllocatesNorLocks)
{
    // A block size of 1 runs processBlock's per-block work once per sample, 512 the fewest times.
    for (int blockSize : { 1, 64, 512 })
    {
        SCOPED_TRACE ("blocks of " + juce::String (blockSize));
        PlayingProcessor player (48000.0, blockSize);
        auto& vary = player.processor->getVary();
        // Setting a nonzero range on every entry turns on per-note variation, so its code runs
        // inside the counted window too.
        for (int i = 0; i < vary.numEntries(); ++i)
            vary.setRange (i, 0.3f);

        std::vector<TimedEvent> events;
        // Fourteen notes on channels 1 to 14, 37 samples apart, with velocities from 60 to 112;
        // with twelve voices, the last two must take voices over.
        for (int i = 0; i < 14; ++i)
            events.push_back (on (200 + 37 * i, 40 + 3 * i, 60 + 4 * i, 1 + i));
        // Pedal down, a note-off under the pedal, pedal up, then controllers 123 and 120 each
        // followed by a new note: all of it falls inside the 9600 samples rendered.
        events.push_back (cc (3000, 64, 127));
        events.push_back (off (3500, 43));
        events.push_back (cc (4000, 64, 0));
        events.push_back (on (4500, 40, 100));
        events.push_back (cc (6000, 123, 0));
        events.push_back (on (6500, 90, 100));
        events.push_back (cc (8000, 120, 0));
        events.push_back (on (8200, 60, 100));

        juce::Random random (7);
        int counted = 0, lockCount = 0;
        int64_t position = 0;
        while (position < 9600)
        {
            // Automation between blocks, on this thread but outside the counted window.
            for (auto* parameter : player.processor->getParameters())
                parameter->setValueNotifyingHost (random.nextFloat());

            // The MIDI buffer is filled before counting starts; only processBlock is counted.
            const int n = static_cast<int> (std::min<int64_t> (blockSize, 9600 - position));
            // The last argument keeps the buffer's memory when it shrinks, and the resizing
            // happens before counting starts.
            player.block.setSize (2, n, false, false, true);
            player.midi.clear();
            for (const auto& e : events)
                if (e.position >= position && e.position < position + n)
                    player.midi.addEvent (e.message, static_cast<int> (e.position - position));

            {
                // The counts are loaded before the scope ends, so only what processBlock did is
                // added up for this block.
                CountingScope scope;
                player.processor->processBlock (player.block, player.midi);
                counted += allocations.load() + frees.load();
                lockCount += locks.load();
            }
            position += n;
        }

        EXPECT_EQ (counted, 0) << "allocations and frees inside processBlock";
        EXPECT_EQ (lockCount, 0) << "mutex locks inside processBlock";
    }
}
#else
TEST (RealTime, ProcessBlockNeitherAllocatesNorLocks)
{
    GTEST_SKIP() << "the allocation counters cannot replace a sanitizer's allocator";
}
#endif
