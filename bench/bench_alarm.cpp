// bench_alarm.cpp - the cost of the once-a-second check pass over 32 alarms
// and 3 chimes, and of the next-alarm search over 32 enabled alarms.
#include "alarm/core/alarm.h"
#include "app/core/snapshot.h"

#include <benchmark/benchmark.h>

namespace {

// 32 enabled alarms of every kind, none due at the benchmark's moments, and
// all three chimes switched on.
void FillTables()
{
    for (int i = 0; i < 32; ++i) {
        AlarmSettings settings;
        settings.Frequency = i % 10;
        settings.Hour = static_cast<std::uint16_t>((i * 5) % 24);
        settings.Minute = static_cast<std::uint16_t>((i * 13 + 1) % 60);
        settings.Year = static_cast<std::uint16_t>(2027 + i % 3);
        settings.Month = static_cast<std::uint16_t>(i % 12 + 1);
        settings.Day = static_cast<std::uint16_t>(i % 28 + 1);
        settings.Reminder = "Reminder";
        CAlarm& alarm = g_aAlarm[static_cast<std::size_t>(i)];
        alarm.SetSettings(settings);
        alarm.Enabled = 1;
    }
    for (int k = 0; k < 3; ++k) {
        AlarmSettings settings;
        settings.Frequency = -1 - k;
        g_aChime[static_cast<std::size_t>(k)].SetSettings(settings);
    }
    g_nChime = 3;
    EnableChimes();
}

void SetSnapshot(int nMinute, int nSecond)
{
    g_nYear = 2026;
    g_nMonth = 12;
    g_nDay = 16;
    g_nHour = 10;
    g_nMinute = nMinute;
    g_nSecond = nSecond;
}

void BM_CheckPass(benchmark::State& state)
{
    FillTables();
    SetSnapshot(7, 0);
    for (auto _ : state) {
        const CheckPassResult result = RunCheckPass(SnapshotNow(), SnapshotNow(), g_aAlarm, g_aChime);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CheckPass);

void BM_FindNextAlarm(benchmark::State& state)
{
    FillTables();
    SetSnapshot(7, 30);
    for (auto _ : state) {
        int nDays = 0;
        benchmark::DoNotOptimize(FindNextAlarm(SnapshotNow(), g_aAlarm, nDays));
        benchmark::DoNotOptimize(nDays);
    }
}
BENCHMARK(BM_FindNextAlarm);

} // namespace
