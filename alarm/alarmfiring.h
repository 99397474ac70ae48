// alarmfiring.h - what a due alarm or chime does: its sound and its notification window.
#pragma once

#include <QString>

class CAlarm;
class QWidget;

// The process's current directory followed by a '/' (none added when it already
// ends in one, as the root does). False, and strDir untouched, when the
// directory cannot be read.
bool GetWorkingDirectory(QString& strDir);

// The probe: the file exists and can be opened for reading.
bool ProbeSoundFile(const QString& strPath);

// Starts an entry's sound: pszFileName from the working directory when the probe
// finds it, else the built-in sound nResourceId.
void StartEntrySound(const char* pszFileName, int nResourceId);

// The program's firing for CAlarm::Fire: sound, then the notification window
// (alarms with a reminder; chimes when the chime reminder is on), owned by
// pOwner. The main window installs it with itself as the owner.
void InstallAlarmFirer(QWidget* pOwner);

// The built-in sounds.
constexpr int kAlarmSoundId = 9999;
constexpr int kChimeSoundId = 9998;
