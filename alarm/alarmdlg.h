// alarmdlg.h - the alarm setup dialog: edits working copies of the 32 alarms and
// stores them on "OK".
#pragma once

#include "alarm/core/alarm.h"
#include "platform/dialogbase.h"

#include <QFont>

#include <array>

class Announcer;

class CAlarmDlg : public DialogBase
{
    Q_OBJECT

public:
    explicit CAlarmDlg(QWidget* pParent = nullptr);
    ~CAlarmDlg() override;

    // The settings typed into the controls (leading integers, reminder cut to
    // 32 characters, no sound file).
    AlarmSettings ReadControls() const;
    // Checks the typed settings and gives them, with the enabled state, to the
    // selected working entry; invalid input gets a warning and changes nothing.
    void ApplyToSelected(int bEnabled);
    // Rewrites the selected list line from the controls.
    void RefreshSelectedLine();

    void OnSelchangeAlarmList();
    void OnSelchangeFrequency();
    void OnCurrentTime();
    void OnEnableAlarm() { ApplyToSelected(1); }
    void OnDisableAlarm() { ApplyToSelected(0); }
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

    std::array<CAlarm, 32> m_aWork;
    // Entries the user applied a change to with Enable or Disable; only these
    // are copied back on "OK", so alarms that fired meanwhile keep their state.
    std::array<bool, 32> m_aApplied {};
    QFont m_fontTitle;
    // Tells a screen reader of a line that Enable or Disable changed.
    Announcer* m_pAnnouncer = nullptr;
};
