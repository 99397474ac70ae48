// bench_tick.cpp - the cost of the main window's timer tick: the nine idle ticks
// of every second and the one that finds a new second.
#include "app/core/clocksource.h"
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
        dlg.OnTimer(1); // same second: snapshot and comparisons only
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
        dlg.OnTimer(1); // caption, tick repaint of the face, 35 due checks
    }
    dlg.EndDialog(IDCANCEL);
    SetLocalClock(nullptr);
}
BENCHMARK(BM_TickNewSecond);

} // namespace
