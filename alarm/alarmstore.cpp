// alarmstore.cpp - loading and saving the alarm sections of the settings store.
#include "alarm/alarmstore.h"

#include "alarm/core/alarm.h"
#include "app/core/settingsrules.h"
#include "platform/settingsstore.h"
#include "res/core/strings.h"

#include <cstdint>

namespace {

std::string SectionName(std::size_t nIndex) { return FormatText("ALARM%.2d", static_cast<int>(nIndex)); }

// A stored date or time field: its low 16 bits, unsigned, as the entry holds it.
std::uint16_t Field(const SettingsStore& store, const char* pszSection, const char* pszKey, int nDefault)
{
    return static_cast<std::uint16_t>(store.GetProfileInt(pszSection, pszKey, nDefault));
}

} // namespace

void LoadAlarmSections(SettingsStore& store)
{
    for (std::size_t i = 0; i < g_aAlarm.size(); ++i) {
        const std::string section = SectionName(i);
        const char* pszSection = section.c_str();
        CAlarm& alarm = g_aAlarm[i];
        alarm.Enabled = NormaliseFlag(store.GetProfileInt(pszSection, "Enabled", 0));

        AlarmSettings settings;
        settings.Frequency = store.GetProfileInt(pszSection, "Freq", kFreqOneTime);
        // Only alarm codes belong here: a chime code or any other number
        // would turn the entry into a chime or a date far off the calendar.
        if (settings.Frequency < kFreqOneTime || settings.Frequency > kFreqSaturday) {
            settings.Frequency = kFreqOneTime;
            alarm.Enabled = 0;
        }
        settings.Hour = Field(store, pszSection, "Hour", 0);
        settings.Minute = Field(store, pszSection, "Minute", 0);
        settings.Month = Field(store, pszSection, "Month", 1);
        settings.Day = Field(store, pszSection, "Day", 1);
        settings.Year = Field(store, pszSection, "Year", 1900);
        settings.Reminder = CutToChars(store.GetProfileString(pszSection, "Rem", {}), kReminderChars);
        settings.SoundFile = CutToChars(store.GetProfileString(pszSection, "Wav", {}), kSoundFileChars);
        alarm.SetSettings(settings); // clamps the fields and clears the latch
    }
}

void SaveAlarmSections(SettingsStore& store)
{
    for (std::size_t i = 0; i < g_aAlarm.size(); ++i) {
        const std::string section = SectionName(i);
        const char* pszSection = section.c_str();
        const CAlarm& alarm = g_aAlarm[i];
        const AlarmSettings settings = alarm.GetSettings();
        store.WriteProfileInt(pszSection, "Enabled", alarm.Enabled);
        store.WriteProfileInt(pszSection, "Freq", settings.Frequency);
        store.WriteProfileInt(pszSection, "Hour", settings.Hour);
        store.WriteProfileInt(pszSection, "Minute", settings.Minute);
        store.WriteProfileInt(pszSection, "Month", settings.Month);
        store.WriteProfileInt(pszSection, "Day", settings.Day);
        store.WriteProfileInt(pszSection, "Year", settings.Year);
        store.WriteProfileString(pszSection, "Rem", settings.Reminder);
        store.WriteProfileString(pszSection, "Wav", settings.SoundFile);
    }
}
