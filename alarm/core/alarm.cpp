// alarm.cpp - alarm entries (placeholder until the schedule rules land).
#include "alarm/core/alarm.h"

std::array<CAlarm, 32> g_aAlarm;
std::array<CAlarm, 3> g_aChime;
int g_nChime = 0;
int g_bChimeReminder = 0;

namespace { AlarmFirer* s_pFirer = nullptr; }
void SetAlarmFirer(AlarmFirer* pFirer) { s_pFirer = pFirer; }

CAlarm::CAlarm(const CAlarm& other) { *this = other; }
CAlarm& CAlarm::operator=(const CAlarm& other)
{
    if (this != &other) {
        Enabled = other.Enabled;
        Fired = other.Fired;
        SetSettings(other.GetSettings());
        Fired = other.Fired;
    }
    return *this;
}
CAlarm::~CAlarm() { Popup = nullptr; }
void CAlarm::SetSettings(const AlarmSettings& s)
{
    Frequency = s.Frequency; Year = s.Year; Month = s.Month; Day = s.Day; Hour = s.Hour; Minute = s.Minute;
    Reminder = s.Reminder; SoundFile = s.SoundFile; Fired = 0;
}
AlarmSettings CAlarm::GetSettings() const
{
    return AlarmSettings {Frequency, Year, Month, Day, Hour, Minute, Reminder, SoundFile};
}
int CAlarm::CheckDue() { return 0; }
void CAlarm::Fire() { if (s_pFirer) s_pFirer->Fire(*this); }
void CAlarm::FormatLine(std::string& strLine) const { strLine = "  | "; }
int ClampAlarmField(int nValue, int) { return nValue; }
int FindNextAlarm(int& nDays) { nDays = -1; return -1; }
std::string_view FrequencyName(int) { return {}; }
void EnableChimes()
{
    for (int k = 0; k < 3; ++k)
        g_aChime[static_cast<std::size_t>(k)].Enabled = g_nChime > k ? 1 : 0;
}
CheckPassResult RunCheckPass() { return {}; }
