// settingstable.cpp - the sections and keys of the stored settings with their
// defaults and load rules.
#include "state/core/settingstable.h"

#include "base/clocksource.h"
#include "base/settingsrules.h"
#include "base/strings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

// How a stored integer becomes the program's value.
enum class Rule
{
    AsStored,       // any 32-bit value
    Flag,           // 0 stays 0, anything else is on (1)
    InRange,        // within [nLow, nHigh], else the default
    Clamped,        // clamped into [nLow, nHigh]
    AlwaysZero,     // never read; written as 0
};

// Who writes a key.
enum class Writer { Closing, ChimeDialog };

// A stored integer and where it goes: a number of the settings, or one of
// the display options (a flag).
struct IntKey
{
    const char* pszSection;
    const char* pszKey;
    int nDefault;
    Rule rule;
    int nLow;
    int nHigh;
    int StoredSettings::*pField = nullptr;  // null for a flag or a key that is only written
    bool DisplayOptions::*pOption = nullptr;
    bool StoredSettings::*pFlag = nullptr;
    Writer writer = Writer::Closing;

    int Read(const StoredSettings& settings) const
    {
        if (pOption)
            return settings.options.*pOption ? 1 : 0;
        if (pFlag)
            return settings.*pFlag ? 1 : 0;
        return pField ? settings.*pField : 0;
    }
    void Write(StoredSettings& settings, int nValue) const
    {
        if (pOption)
            settings.options.*pOption = nValue != 0;
        else if (pFlag)
            settings.*pFlag = nValue != 0;
        else if (pField)
            settings.*pField = nValue;
    }
};

// A period outside 1..1000 ms would spin, never run the rings down, or skip
// whole minutes. A menu index outside -1..32 would leave the face without a
// pizza. Chime modes above 3 chime like 3 and below 0 like 0. The display
// options are tested both as "non-zero" and as "exactly 1", so they are 0 or 1.
constexpr IntKey kIntKeys[] = {
    {"TIMER", "Interval", 100, Rule::InRange, 1, 1000, &StoredSettings::nInterval},
    {"POSITION", "Left", 0, Rule::AsStored, 0, 0, &StoredSettings::nLeft},
    {"POSITION", "Top", 0, Rule::AsStored, 0, 0, &StoredSettings::nTop},
    {"OPTION", "Date", 0, Rule::Flag, 0, 0, nullptr, &DisplayOptions::bDate},
    {"OPTION", "Digital", 0, Rule::Flag, 0, 0, nullptr, &DisplayOptions::bDigital},
    {"OPTION", "Price", 1, Rule::Flag, 0, 0, nullptr, &DisplayOptions::bPrice},
    {"OPTION", "Shadow", 1, Rule::Flag, 0, 0, nullptr, &DisplayOptions::bShadow},
    {"OPTION", "Top", 0, Rule::Flag, 0, 0, nullptr, &DisplayOptions::bTop},
    {"OPTION", "Round", 0, Rule::Flag, 0, 0, nullptr, &DisplayOptions::bRound},
    {"OPTION", "RingUntilAnswered", 0, Rule::Flag, 0, 0, nullptr, &DisplayOptions::bRingUntilAnswered},
    {"OPTION", "Local", 0, Rule::AlwaysZero, 0, 0},
    {"CHIME", "When", 0, Rule::Clamped, 0, 3, &StoredSettings::nChime, nullptr, nullptr, Writer::ChimeDialog},
    {"CHIME", "Rem", 0, Rule::Flag, 0, 0, nullptr, nullptr, &StoredSettings::bChimeReminder, Writer::ChimeDialog},
    {"ORDER", "Menu", 0, Rule::InRange, -1, kMenuCount - 1, &StoredSettings::nMenu},
};

constexpr const char* kItemSection = "ORDER";
constexpr const char* kItemKey = "Item";
constexpr const char* kLastRunSection = "TIMER";
constexpr const char* kLastRunKey = "LastRun";
constexpr const char* kLastRunFormat = "%04d-%02d-%02d %02d:%02d:%02d";
// A snoozed ring, in an alarm's section; written only while one is pending,
// so a clock that never snoozes keeps its sections as they always were. Its
// moment reads as the wall clock showed it, with the offset that tells which
// moment it is (on the night the clocks go back, 02:05 comes twice).
constexpr const char* kSnoozeKey = "Snooze";
constexpr const char* kSnoozeFormat = "%04d-%02d-%02d %02d:%02d:%02d %c%02d:%02d";
// A chosen sound file, in an alarm's section, in CHIME and in the timer's
// section; written only where one is chosen (or was), so a clock whose sounds
// are as they come keeps its sections as they always were.
constexpr const char* kSoundKey = "Sound";
constexpr const char* kChimeSection = "CHIME";
// Where the sound file chooser last opened; written once there is one.
constexpr const char* kSoundFolderSection = "OPTION";
constexpr const char* kSoundFolderKey = "SoundFolder";
// The timer: [TIMER] is the tick's, so the timer's section is named for what
// it does.
constexpr const char* kTimerSection = "COUNTDOWN";
constexpr const char* kTimerEndKey = "End";
constexpr const char* kTimerReminderKey = "Rem";
constexpr const char* kTimerLengthKey = "Length";

// The keys of an alarm section, in the order they are written.
enum class AlarmField { Enabled, Frequency, Hour, Minute, Month, Day, Year, Reminder, SoundFile };

struct AlarmKey
{
    const char* pszKey;
    AlarmField field;
    int nDefault;
};

constexpr AlarmKey kAlarmKeys[] = {
    {"Enabled", AlarmField::Enabled, 0},
    {"Freq", AlarmField::Frequency, kFreqOneTime},
    {"Hour", AlarmField::Hour, 0},
    {"Minute", AlarmField::Minute, 0},
    {"Month", AlarmField::Month, 1},
    {"Day", AlarmField::Day, 1},
    {"Year", AlarmField::Year, 1900},
    {"Rem", AlarmField::Reminder, 0},
    {"Wav", AlarmField::SoundFile, 0},
};

std::string AlarmSection(std::size_t nIndex) { return FormatText("ALARM%.2d", static_cast<int>(nIndex)); }

int ApplyRule(const IntKey& key, int nStored)
{
    switch (key.rule) {
    case Rule::Flag: return NormaliseFlag(nStored);
    case Rule::InRange: return nStored >= key.nLow && nStored <= key.nHigh ? nStored : key.nDefault;
    case Rule::Clamped: return std::clamp(nStored, key.nLow, key.nHigh);
    case Rule::AlwaysZero: return 0;
    case Rule::AsStored: break;
    }
    return nStored;
}

// A date or time field is kept as its low 16 bits, unsigned, as the entry holds it.
std::uint16_t* TimeField(AlarmSettings& s, AlarmField field)
{
    switch (field) {
    case AlarmField::Hour: return &s.Hour;
    case AlarmField::Minute: return &s.Minute;
    case AlarmField::Month: return &s.Month;
    case AlarmField::Day: return &s.Day;
    case AlarmField::Year: return &s.Year;
    default: return nullptr;
    }
}

DateTime ParseDateTime(const std::string& text);
Instant ParseSnooze(const std::string& text);

StoredAlarm LoadAlarm(const ProfileStore& store, const std::string& section)
{
    const char* pszSection = section.c_str();
    StoredAlarm alarm;
    AlarmSettings& s = alarm.settings;
    for (const AlarmKey& key : kAlarmKeys) {
        switch (key.field) {
        case AlarmField::Enabled:
            alarm.Enabled = store.ReadInt(pszSection, key.pszKey, key.nDefault) != 0;
            break;
        case AlarmField::Frequency:
            s.Frequency = store.ReadInt(pszSection, key.pszKey, key.nDefault);
            break;
        case AlarmField::Reminder:
            s.Reminder = CutToChars(store.ReadString(pszSection, key.pszKey, {}), kReminderChars);
            break;
        case AlarmField::SoundFile:
            s.SoundFile = CutToChars(store.ReadString(pszSection, key.pszKey, {}), kSoundFileChars);
            break;
        default:
            *TimeField(s, key.field) = static_cast<std::uint16_t>(store.ReadInt(pszSection, key.pszKey, key.nDefault));
            break;
        }
    }
    // Only alarm codes belong here: a chime code or any other number would turn
    // the entry into a chime or a date far off the calendar.
    if (s.Frequency < kFreqOneTime || s.Frequency > kFreqSaturday) {
        s.Frequency = kFreqOneTime;
        alarm.Enabled = false;
    }
    // The entry's own rules clamp the fields and take only a real path.
    s.ChosenSound = store.ReadString(pszSection, kSoundKey, {});
    CAlarm entry;
    entry.SetSettings(s);
    s = entry.GetSettings();
    alarm.snoozed = ParseSnooze(store.ReadString(pszSection, kSnoozeKey, {}));
    return alarm;
}

std::string FormatDateTime(const DateTime& when)
{
    return FormatText(kLastRunFormat, when.nYear, when.nMonth, when.nDay, when.nHour, when.nMinute, when.nSecond);
}

// "YYYY-MM-DD HH:MM:SS" exactly as the clock writes it; anything else, or no
// real date-time, gives an invalid one.
DateTime ParseDateTime(const std::string& text)
{
    DateTime when;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &when.nYear, &when.nMonth, &when.nDay, &when.nHour,
                    &when.nMinute, &when.nSecond)
            != 6
        || FormatText(kLastRunFormat, when.nYear, when.nMonth, when.nDay, when.nHour, when.nMinute, when.nSecond) != text
        || !IsValidDateTime(when))
        return DateTime {};
    return when;
}

// A text that is empty by default, kept where it is set or was.
void SaveOptionalString(ProfileStore& store, const char* pszSection, const char* pszKey, const std::string& strValue)
{
    if (!strValue.empty() || !store.ReadString(pszSection, pszKey, {}).empty())
        store.WriteString(pszSection, pszKey, strValue);
}

std::string FormatSnooze(const Instant& when)
{
    const int nOffset = when.nUtcOffset < 0 ? -when.nUtcOffset : when.nUtcOffset;
    const DateTime& t = when.local;
    return FormatText(kSnoozeFormat, t.nYear, t.nMonth, t.nDay, t.nHour, t.nMinute, t.nSecond,
                      when.nUtcOffset < 0 ? '-' : '+', nOffset / 3600, nOffset % 3600 / 60);
}

// "YYYY-MM-DD HH:MM:SS +HH:MM" exactly as the clock writes it, or the local
// time alone as older versions wrote it (taken as the system's zone reads it
// now); anything else gives an invalid instant.
Instant ParseSnooze(const std::string& text)
{
    if (const DateTime local = ParseDateTime(text); IsValidDateTime(local)) {
        const std::optional<std::int64_t> nEpoch = EpochOfLocalTime(local);
        return nEpoch ? LocalInstantAt(*nEpoch) : Instant {};
    }
    Instant when;
    DateTime& t = when.local;
    char cSign = 0;
    int nHours = 0;
    int nMinutes = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d %c%d:%d", &t.nYear, &t.nMonth, &t.nDay, &t.nHour, &t.nMinute,
                    &t.nSecond, &cSign, &nHours, &nMinutes)
            != 9
        || (cSign != '+' && cSign != '-') || nMinutes < 0 || nMinutes > 59 || nHours < 0 || nHours > 18)
        return Instant {};
    when.nUtcOffset = (cSign == '-' ? -1 : 1) * (nHours * 3600 + nMinutes * 60);
    if (!IsValidInstant(when) || FormatSnooze(when) != text)
        return Instant {};
    return when;
}

Countdown LoadTimer(const ProfileStore& store)
{
    Countdown timer;
    timer.End = ParseSnooze(store.ReadString(kTimerSection, kTimerEndKey, {}));
    timer.Reminder = TimerReminder(store.ReadString(kTimerSection, kTimerReminderKey, {}));
    const ParsedDuration length = ParseDuration(store.ReadString(kTimerSection, kTimerLengthKey, {}));
    if (length.fault == ParsedDuration::Fault::None)
        timer.Length = length.nSeconds;
    const std::string strSound = store.ReadString(kTimerSection, kSoundKey, {});
    timer.ChosenSound = IsChosenSoundPath(strSound) ? strSound : std::string {};
    return timer;
}

void SaveLastRun(ProfileStore& store, const DateTime& when)
{
    if (IsValidDateTime(when))
        store.WriteString(kLastRunSection, kLastRunKey, FormatDateTime(when));
}

void SaveAlarm(ProfileStore& store, const std::string& section, const StoredAlarm& alarm)
{
    const char* pszSection = section.c_str();
    AlarmSettings s = alarm.settings;
    for (const AlarmKey& key : kAlarmKeys) {
        switch (key.field) {
        case AlarmField::Enabled: store.WriteInt(pszSection, key.pszKey, alarm.Enabled ? 1 : 0); break;
        case AlarmField::Frequency: store.WriteInt(pszSection, key.pszKey, s.Frequency); break;
        case AlarmField::Reminder: store.WriteString(pszSection, key.pszKey, s.Reminder); break;
        case AlarmField::SoundFile: store.WriteString(pszSection, key.pszKey, s.SoundFile); break;
        default: store.WriteInt(pszSection, key.pszKey, *TimeField(s, key.field)); break;
        }
    }
    SaveOptionalString(store, pszSection, kSoundKey, s.ChosenSound);
    // A snooze that is over leaves an empty value where one was kept.
    SaveOptionalString(store, pszSection, kSnoozeKey,
                       IsValidInstant(alarm.snoozed) ? FormatSnooze(alarm.snoozed) : std::string {});
}

} // namespace

std::string ToppingItemText(std::span<const bool> aTopping)
{
    std::string item;
    for (const bool bFlag : aTopping)
        item += bFlag ? '1' : '0';
    return item;
}

ToppingFlags ParseToppingItem(std::string_view text)
{
    ToppingFlags aTopping {};
    for (std::size_t i = 0; i < aTopping.size() && i < text.size(); ++i)
        aTopping[i] = text[i] >= '1' && text[i] <= '9';
    return aTopping;
}

StoredAlarm ToStoredAlarm(const CAlarm& alarm) { return StoredAlarm {alarm.Enabled, alarm.GetSettings(), alarm.Snoozed}; }

StoredSettings LoadStoredSettings(const ProfileStore& store)
{
    StoredSettings settings;
    for (const IntKey& key : kIntKeys)
        key.Write(settings, ApplyRule(key, store.ReadInt(key.pszSection, key.pszKey, key.nDefault)));
    settings.aTopping = ParseToppingItem(
        store.ReadString(kItemSection, kItemKey, std::string(kToppingCount, '0')));
    for (std::size_t i = 0; i < settings.aAlarm.size(); ++i)
        settings.aAlarm[i] = LoadAlarm(store, AlarmSection(i));
    settings.lastRun = ParseDateTime(store.ReadString(kLastRunSection, kLastRunKey, {}));
    const std::string strChimeSound = store.ReadString(kChimeSection, kSoundKey, {});
    settings.strChimeSound = IsChosenSoundPath(strChimeSound) ? strChimeSound : std::string {};
    // A folder as a path is one: absolute, one line.
    const std::string strSoundFolder = store.ReadString(kSoundFolderSection, kSoundFolderKey, {});
    settings.strSoundFolder = IsChosenSoundPath(strSoundFolder) ? strSoundFolder : std::string {};
    settings.timer = LoadTimer(store);
    return settings;
}

void SaveTimerSection(ProfileStore& store, const Countdown& timer)
{
    const Countdown unused;
    const bool bUsed = timer.IsRunning() || timer.Length != unused.Length || timer.Reminder != unused.Reminder
        || !timer.ChosenSound.empty() || !store.ReadString(kTimerSection, kTimerLengthKey, {}).empty();
    if (!bUsed)
        return;
    store.WriteString(kTimerSection, kTimerEndKey, timer.IsRunning() ? FormatSnooze(timer.End) : std::string());
    store.WriteString(kTimerSection, kTimerReminderKey, timer.Reminder);
    store.WriteString(kTimerSection, kTimerLengthKey, MinutesSecondsText(timer.Length));
    SaveOptionalString(store, kTimerSection, kSoundKey, timer.ChosenSound);
}

void SaveClosingSettings(ProfileStore& store, const StoredSettings& settings)
{
    for (const IntKey& key : kIntKeys) {
        if (key.writer == Writer::Closing)
            store.WriteInt(key.pszSection, key.pszKey, key.Read(settings));
    }
    store.WriteString(kItemSection, kItemKey, ToppingItemText(settings.aTopping));
    SaveOptionalString(store, kSoundFolderSection, kSoundFolderKey, settings.strSoundFolder);
    for (std::size_t i = 0; i < settings.aAlarm.size(); ++i)
        SaveAlarm(store, AlarmSection(i), settings.aAlarm[i]);
    SaveLastRun(store, settings.lastRun);
    SaveTimerSection(store, settings.timer);
}

void SaveChimeSettings(ProfileStore& store, int nChime, bool bChimeReminder, const std::string& strChimeSound)
{
    StoredSettings settings;
    settings.nChime = nChime;
    settings.bChimeReminder = bChimeReminder;
    for (const IntKey& key : kIntKeys) {
        if (key.writer == Writer::ChimeDialog)
            store.WriteInt(key.pszSection, key.pszKey, key.Read(settings));
    }
    SaveOptionalString(store, kChimeSection, kSoundKey, strChimeSound);
}

void SaveAlarmSections(ProfileStore& store, std::span<const CAlarm> alarms)
{
    for (std::size_t i = 0; i < alarms.size(); ++i)
        SaveAlarm(store, AlarmSection(i), ToStoredAlarm(alarms[i]));
}

void SaveRingSettings(ProfileStore& store, const DateTime& lastRun, std::span<const CAlarm> alarms,
                      const Countdown& timer)
{
    SaveLastRun(store, lastRun);
    SaveAlarmSections(store, alarms);
    SaveTimerSection(store, timer);
}
