// alarmdlg.h - the alarm setup dialog: edits working copies of the 32 alarms and
// stores them on "OK".
#pragma once

#include "alarm/core/alarm.h"
#include "platform/dialogbase.h"

#include <QFont>

#include <array>

class AlarmSchedule;
class ClockSnapshot;

class Announcer;

class CAlarmDlg : public DialogBase
{
    Q_OBJECT

public:
    // Control ids.
    enum : int
    {
        IDC_TITLE_FRAME = 1100,
        IDC_TITLE = 1101,
        IDC_ALARM_LIST = 1500,
        IDC_FREQUENCY = 1037,
        IDC_HOUR = 1013,
        IDC_HOUR_SPIN = 1600,
        IDC_MINUTE = 1016,
        IDC_MINUTE_SPIN = 1601,
        IDC_MONTH = 1033,
        IDC_MONTH_SPIN = 1602,
        IDC_DAY = 1035,
        IDC_DAY_SPIN = 1603,
        IDC_YEAR = 1050,
        IDC_YEAR_SPIN = 1604,
        IDC_REMINDER = 1039,
        IDC_CURRENT_TIME = 1045,
        IDC_ENABLE = 1046,
        IDC_DISABLE = 1047,
        IDC_ENABLED_STATE = 1007,
        IDC_SAVE = 1002,
    };

    // Edits copies of the schedule's alarms; opens on the next one to ring
    // after the snapshot's time. "OK" gives the changed entries back.
    CAlarmDlg(AlarmSchedule& alarms, const ClockSnapshot& snapshot, QWidget* pParent = nullptr);
    ~CAlarmDlg() override;

    // The settings typed into the controls (leading integers, reminder cut to
    // 32 characters, no sound file).
    AlarmSettings ReadControls() const;
    // Checks the typed settings and gives them, with the enabled state, to the
    // selected working entry; invalid input gets a warning and changes nothing.
    void ApplyToSelected(bool bEnabled);
    // Rewrites the selected list line from the controls.
    void RefreshSelectedLine();

    void OnSelchangeAlarmList();
    void OnSelchangeFrequency();
    void OnCurrentTime();
    void OnEnableAlarm() { ApplyToSelected(true); }
    void OnDisableAlarm() { ApplyToSelected(false); }
    void OnSave();

protected:
    bool OnInitDialog() override;
    // Enter presses the hidden default button "motoOK": nothing happens.
    void OnOK() override {}
    void OnCommand(int nId) override;
    void OnSelChange(int nId) override;
    void OnPaint(QPainter& painter) override;

private:
    int SelectedLine() const;

    AlarmSchedule& m_alarms;
    const ClockSnapshot& m_snapshot;
    std::array<CAlarm, kAlarmCount> m_aWork;
    // Entries the user applied a change to with Enable or Disable; only these
    // are copied back on "OK", so alarms that fired meanwhile keep their state.
    std::array<bool, kAlarmCount> m_aApplied {};
    QFont m_fontTitle;
    // Tells a screen reader of a line that Enable or Disable changed.
    Announcer* m_pAnnouncer = nullptr;
};
