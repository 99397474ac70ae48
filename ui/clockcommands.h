// clockcommands.h - what the clock's commands do with what a dialog confirms.
#pragma once

class AlarmSchedule;
class CAlarmDlg;
class CChimeDlg;

// The alarm and chime dialogs' OK keeps their values in the schedule the
// moment it confirms them, the dialog still open: a warning that they could
// not be written shows in front of it.
void KeepWhenConfirmed(CAlarmDlg& dlg, AlarmSchedule& alarms);
void KeepWhenConfirmed(CChimeDlg& dlg, AlarmSchedule& alarms);
