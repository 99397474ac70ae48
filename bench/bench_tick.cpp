// bench_tick.cpp - the cost of the clock's wake-ups: one that finds the same
// second (during a ring), one that finds a new second, and arming the next.
#include "base/clocksource.h"
#include "base/tickschedule.h"
#include "bench/benchclock.h"

#include <QObject>
#include <benchmark/benchmark.h>

namespace {

LocalTime s_now {2026, 12, 16, 10, 0, 0, 4};
LocalTime FakeLocal() { return s_now; }

void BM_TickIdle(benchmark::State& state)
{
    SetLocalClock(&FakeLocal);
    {
        BenchClock bench;
        ClockController& controller = bench.clock.controller;
        controller.StartTicking();
        controller.Tick();
        for (auto _ : state)
            controller.Tick(); // same second: snapshot, comparisons, the next wake-up armed
    }
    SetLocalClock(nullptr);
}
BENCHMARK(BM_TickIdle);

void BM_TickNewSecond(benchmark::State& state)
{
    SetLocalClock(&FakeLocal);
    {
        BenchClock bench;
        ClockController& controller = bench.clock.controller;
        controller.StartTicking();
        for (auto _ : state) {
            s_now.nSecond = (s_now.nSecond + 1) % 60;
            controller.Tick(); // caption, tick repaint of the face, 35 due checks, re-arming
        }
    }
    SetLocalClock(nullptr);
}
BENCHMARK(BM_TickNewSecond);

// Reading the wall clock (the real one) for the milliseconds to the next second.
void BM_ReadWallClock(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLocalClock().nMillisecond);
}
BENCHMARK(BM_ReadWallClock);

// Arming the next wake-up: the delay to the next second and a precise timer.
void BM_ArmNextWakeUp(benchmark::State& state)
{
    QObject owner;
    int nTimer = 0;
    int nMillisecond = 0;
    for (auto _ : state) {
        nMillisecond = (nMillisecond + 7) % 1000;
        if (nTimer != 0)
            owner.killTimer(nTimer);
        nTimer = owner.startTimer(NextTickDelay(false, 100, nMillisecond), Qt::PreciseTimer);
    }
}
BENCHMARK(BM_ArmNextWakeUp);

} // namespace
