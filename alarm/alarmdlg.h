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
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class UpDownControl;

class CAlarmDlg : public DialogBase
{
    Q_OBJECT

public:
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
    void OnPaint(QPainter& painter) override;

private:
    int SelectedLine() const;

    QWidget* m_pTitleFrame;
    QLabel* m_pTitle;
    QListWidget* m_pAlarmList;
    QComboBox* m_pFrequency;
    QLineEdit* m_pHour;
    UpDownControl* m_pHourSpin;
    QLineEdit* m_pMinute;
    UpDownControl* m_pMinuteSpin;
    QLineEdit* m_pMonth;
    UpDownControl* m_pMonthSpin;
    QLineEdit* m_pDay;
    UpDownControl* m_pDaySpin;
    QLineEdit* m_pYear;
    UpDownControl* m_pYearSpin;
    QLineEdit* m_pReminder;
    QPushButton* m_pCurrentTime;
    QPushButton* m_pEnable;
    QPushButton* m_pDisable;
    // Hidden: the selected line's enabled state while it is edited.
    QCheckBox* m_pEnabledState;
    QPushButton* m_pSave;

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
