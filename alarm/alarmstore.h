// alarmstore.h - the 32 alarm sections "ALARM00".."ALARM31" of the settings store.
#pragma once

class SettingsStore;

// Reads every alarm entry of g_aAlarm from its section, with the load rules:
// out-of-range fields clamped, over-long texts cut, unknown codes switched off.
void LoadAlarmSections(SettingsStore& store);

// Writes every alarm entry of g_aAlarm to its section (Enabled, Freq, Hour,
// Minute, Month, Day, Year, Rem, Wav). The caller commits with store.Flush().
void SaveAlarmSections(SettingsStore& store);
