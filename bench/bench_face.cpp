// bench_face.cpp - the cost of the pizza face: composing the pizza with every
// topping, a full repaint, and the once-a-second tick update.
#include "app/core/appstate.h"
#include "app/core/clocksource.h"
#include "app/core/snapshot.h"
#include "menu/core/catalogue.h"
#include "ui/clockdlg.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

LocalTime s_now {2026, 12, 16, 10, 8, 0, 4};
LocalTime FaceClock() { return s_now; }

// A main window with every topping on a made-by-order pizza, shadows and the
// band on, so every step of the face has its work to do.
struct FaceBench
{
    FaceBench()
    {
        SetLocalClock(&FaceClock);
        dlg.InitDialog();
        dlg.KillTimer(1);
        g_bShadow = 1;
        g_bDigital = 1;
        g_bPrice = 1;
        g_nMenu = -1;
        g_aTopping.fill(1);
        std::srand(1);
        dlg.ApplyPizzaChoice();
        dlg.DrawClockFace(1);
    }
    ~FaceBench()
    {
        dlg.EndDialog(IDCANCEL);
        SetLocalClock(nullptr);
    }
    CClockDlg dlg;
};

void BM_ComposeEveryTopping(benchmark::State& state)
{
    FaceBench bench;
    for (auto _ : state)
        bench.dlg.ComposePizzaImage(); // 670 pieces
}
BENCHMARK(BM_ComposeEveryTopping)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state)
{
    FaceBench bench;
    for (auto _ : state)
        bench.dlg.DrawClockFace(1);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_TickUpdate(benchmark::State& state)
{
    FaceBench bench;
    for (auto _ : state) {
        s_now.nSecond = (s_now.nSecond + 1) % 60;
        UpdateClockSnapshot();
        bench.dlg.DrawClockFace(0); // the band and the second hand's boxes
    }
}
BENCHMARK(BM_TickUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
