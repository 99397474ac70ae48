// test_tickheap.cpp - the clock ticks ten times a second all day: a tick within
// the same second must not touch the heap.
//
// This file counts heap allocations of the whole test program: its malloc,
// calloc and realloc stand in for the C library's (an executable's definition
// wins over a shared library's) and count while counting is on.
#include "support/testenv.h"

#include "ui/runningclock.h"

#include <QByteArray>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t nSize);
void* __libc_calloc(std::size_t nCount, std::size_t nSize);
void* __libc_realloc(void* pBlock, std::size_t nSize);
}

namespace {

std::atomic<bool> s_bCounting {false};
std::atomic<long> s_nAllocations {0};

void Count()
{
    if (s_bCounting.load(std::memory_order_relaxed))
        s_nAllocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

extern "C" {
void* malloc(std::size_t nSize)
{
    Count();
    return __libc_malloc(nSize);
}

void* calloc(std::size_t nCount, std::size_t nSize)
{
    Count();
    return __libc_calloc(nCount, nSize);
}

void* realloc(void* pBlock, std::size_t nSize)
{
    Count();
    return __libc_realloc(pBlock, nSize);
}
}

namespace {

using TickHeapTest = AppTest;

TEST_F(TickHeapTest, TicksWithinASecondAllocateNothing)
{
    for (int bRound : {0, 1}) {
        FakeClock::Set(2026, 12, 16, 10, 0, 0);
        RunningClock& clock = OpenClock();
        DisplayOptions options = clock.state.options.Values();
        options.bRound = bRound != 0;
        clock.state.options.Set(options);
        FakeClock::Set(2026, 12, 16, 10, 0, 1);
        clock.controller.Tick(); // a new second: the face is drawn

        // The counter itself works...
        s_nAllocations = 0;
        s_bCounting = true;
        { const QByteArray probe(16, 'x'); }
        s_bCounting = false;
        ASSERT_EQ(s_nAllocations, 1);

        // ...and nine ticks of the same second take nothing.
        s_nAllocations = 0;
        s_bCounting = true;
        for (int i = 0; i < 9; ++i)
            clock.controller.Tick();
        s_bCounting = false;
        EXPECT_EQ(s_nAllocations, 0) << "round " << bRound;
        EXPECT_EQ(clock.controller.Counters().nSecondChanges, 1);
    }
}

} // namespace
