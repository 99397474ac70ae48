// bench_alarm.cpp - the cost of the once-a-second check pass over 32 alarms
// and 3 chimes, and of the next-alarm search over 32 enabled alarms.
#include "alarm/core/alarmtable.h"

#include <benchmark/benchmark.h>

namespace {

// 32 enabled alarms of every kind, none due at the benchmark's moments, and
// all three chimes switched on.
AlarmTable FullTable()
{
    AlarmTable table;
    for (int i = 0; i < 32; ++i) {
        AlarmSettings settings;
        settings.Frequency = i % 10;
        settings.Hour = static_cast<std::uint16_t>((i * 5) % 24);
        settings.Minute = static_cast<std::uint16_t>((i * 13 + 1) % 60);
        settings.Year = static_cast<std::uint16_t>(2027 + i % 3);
        settings.Month = static_cast<std::uint16_t>(i % 12 + 1);
        settings.Day = static_cast<std::uint16_t>(i % 28 + 1);
        settings.Reminder = "Reminder";
        CAlarm& alarm = table.Alarms()[static_cast<std::size_t>(i)];
        alarm.SetSettings(settings);
        alarm.Enabled = true;
    }
    table.SetChimes(3, false);
    return table;
}

DateTime At(int nMinute, int nSecond) { return DateTime {2026, 12, 16, 10, nMinute, nSecond}; }

void BM_CheckPass(benchmark::State& state)
{
    AlarmTable table = FullTable();
    const DateTime now = At(7, 0);
    for (auto _ : state) {
        const CheckPassResult result = table.RunCheckPass(now, Instant {now});
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_CheckPass);

void BM_FindNextAlarm(benchmark::State& state)
{
    const AlarmTable table = FullTable();
    const DateTime now = At(7, 30);
    for (auto _ : state) {
        int nDays = 0;
        benchmark::DoNotOptimize(table.FindNextAlarm(Instant {now}, nDays));
        benchmark::DoNotOptimize(nDays);
    }
}
BENCHMARK(BM_FindNextAlarm);

} // namespace
