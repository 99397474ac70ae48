// bench_face.cpp - the cost of the pizza face: composing the pizza with every
// topping, a full repaint, and the once-a-second tick update.
#include "base/clocksource.h"
#include "bench/benchclock.h"
#include "menu/core/catalogue.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

LocalTime s_now {2026, 12, 16, 10, 8, 0, 4};
LocalTime FaceClock() { return s_now; }

// A main window showing a made-by-order pizza with every topping, hands with
// shadows, and the band as the default settings have it (price and name) or
// with the running time as well.
struct FaceBench
{
    explicit FaceBench(bool bDigital = false)
        : clockSet((SetLocalClock(&FaceClock), true))
    {
        DisplayOptions options;
        options.bShadow = true;
        options.bDigital = bDigital;
        options.bPrice = true;
        clock.state.options.Set(options);
        aEvery.fill(true);
        dlg.Face().Random().Seed(1);
        clock.state.pizza.Set(MadeByOrderChoice(aEvery));
        dlg.DrawClockFace(true);
    }
    ~FaceBench() { SetLocalClock(nullptr); }
    void NextSecond()
    {
        s_now.nSecond = (s_now.nSecond + 1) % 60;
        clock.controller.ReadClock();
    }
    bool clockSet;
    BenchClock bench;
    RunningClock& clock = bench.clock;
    CClockDlg& dlg = clock.window;
    ToppingFlags aEvery {};
};

void BM_ComposeEveryTopping(benchmark::State& state)
{
    FaceBench bench;
    for (auto _ : state)
        bench.dlg.Face().ComposePizzaImage(bench.aEvery); // 670 pieces
}
BENCHMARK(BM_ComposeEveryTopping)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state)
{
    FaceBench bench;
    for (auto _ : state)
        bench.dlg.DrawClockFace(true);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_TickUpdate(benchmark::State& state)
{
    FaceBench bench;
    for (auto _ : state) {
        bench.NextSecond();
        bench.dlg.DrawClockFace(false); // the second hand's boxes; name and price stay
    }
}
BENCHMARK(BM_TickUpdate)->Unit(benchmark::kMicrosecond);

void BM_TickUpdateWithDigitalTime(benchmark::State& state)
{
    FaceBench bench(true);
    for (auto _ : state) {
        bench.NextSecond();
        bench.dlg.DrawClockFace(false); // a new time text every second
    }
}
BENCHMARK(BM_TickUpdateWithDigitalTime)->Unit(benchmark::kMicrosecond);

// The full repaint and the tick with the window shown, so the cost includes the
// paint that copies the repainted rectangles from the client image to the window.
void BM_FullRepaintShown(benchmark::State& state)
{
    FaceBench bench;
    bench.dlg.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        bench.dlg.DrawClockFace(true);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FullRepaintShown)->Unit(benchmark::kMicrosecond);

void BM_TickUpdateShown(benchmark::State& state)
{
    FaceBench bench;
    bench.dlg.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        bench.NextSecond();
        bench.dlg.DrawClockFace(false);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TickUpdateShown)->Unit(benchmark::kMicrosecond);

} // namespace
