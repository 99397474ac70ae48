// bench_tick.cpp - the cost of the main window's wake-ups: one that finds the
// same second (during a ring), one that finds a new second, and arming the next.
#include "app/core/clocksource.h"
#include "app/core/tickschedule.h"
#include "ui/clockdlg.h"

#include <benchmark/benchmark.h>

namespace {

LocalTime s_now {2026, 12, 16, 10, 0, 0, 4};
LocalTime BenchClock() { return s_now; }

void BM_TickIdle(benchmark::State& state)
{
    SetLocalClock(&BenchClock);
    CClockDlg dlg;
    dlg.InitDialog();
    dlg.OnTimer(1);
    for (auto _ : state)
        dlg.OnTimer(1); // same second: snapshot, comparisons, the next wake-up armed
    dlg.EndDialog(IDCANCEL);
    SetLocalClock(nullptr);
}
BENCHMARK(BM_TickIdle);

void BM_TickNewSecond(benchmark::State& state)
{
    SetLocalClock(&BenchClock);
    CClockDlg dlg;
    dlg.InitDialog();
    for (auto _ : state) {
        s_now.nSecond = (s_now.nSecond + 1) % 60;
        dlg.OnTimer(1); // caption, tick repaint of the face, 35 due checks, re-arming
    }
    dlg.EndDialog(IDCANCEL);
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
    CClockDlg dlg;
    int nMillisecond = 0;
    for (auto _ : state) {
        nMillisecond = (nMillisecond + 7) % 1000;
        dlg.SetTimer(CClockDlg::kTimerClock, NextTickDelay(false, 100, nMillisecond), DialogBase::TimerKind::Precise);
    }
    dlg.KillTimer(CClockDlg::kTimerClock);
}
BENCHMARK(BM_ArmNextWakeUp);

} // namespace
