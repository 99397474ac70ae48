// alarmdlg.h - the alarm setup dialog: edits working copies of the 32 alarms and
// hands back those the user applied a change to.
#pragma once

#include "alarm/core/alarm.h"
#include "platform/dialogbase.h"

#include <array>
#include <span>

class Announcer;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class SoundRow;
class SpinField;
class UpDownControl;

class CAlarmDlg : public DialogBase
{
    Q_OBJECT

public:
    // Edits copies of the alarms; opens on the next one to ring after now.
    // The sound row's file chooser opens in strSoundFolder.
    CAlarmDlg(std::span<const CAlarm, kAlarmCount> alarms, const Instant& now, const QString& strSoundFolder,
              QWidget* pParent = nullptr);

    // What OK confirmed: the working copies, and which of them the user
    // applied a change to (Enable or Disable). Only those go back: the others
    // keep their live state, since an alarm may have fired (and a one-time
    // alarm switched itself off) while the dialog was open.
    const std::array<CAlarm, kAlarmCount>& Alarms() const { return m_aWork; }
    const std::array<bool, kAlarmCount>& Applied() const { return m_aApplied; }
    // The alarms whose sound the user chose anew (their ChosenSound in
    // Alarms()): a sound changes nothing else of its alarm.
    const std::array<bool, kAlarmCount>& SoundsChosen() const { return m_aSoundChosen; }
    // The folder a sound file was last chosen in (kept whatever closed the dialog).
    QString SoundFolder() const;

    // The settings typed into the controls (leading integers, reminder cut to
    // 32 characters, no sound).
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
    // The dialog's OK: confirms the working copies and closes.
    void OnSave();

protected:
    // Enter presses the hidden default button "motoOK": nothing happens.
    void accept() override {}

private:
    int SelectedLine() const;

    QListWidget* m_pAlarmList;
    QComboBox* m_pFrequency;
    SpinField* m_pHour;
    UpDownControl* m_pHourSpin;
    SpinField* m_pMinute;
    UpDownControl* m_pMinuteSpin;
    SpinField* m_pMonth;
    UpDownControl* m_pMonthSpin;
    SpinField* m_pDay;
    UpDownControl* m_pDaySpin;
    SpinField* m_pYear;
    UpDownControl* m_pYearSpin;
    QLineEdit* m_pReminder;
    QPushButton* m_pCurrentTime;
    QLabel* m_pSoundName;
    QPushButton* m_pChooseSound;
    QPushButton* m_pPlaySound;
    SoundRow* m_pSoundRow;
    QPushButton* m_pEnable;
    QPushButton* m_pDisable;
    // Hidden: the selected line's enabled state while it is edited.
    QCheckBox* m_pEnabledState;
    QPushButton* m_pSave;

    std::array<CAlarm, kAlarmCount> m_aWork;
    std::array<bool, kAlarmCount> m_aApplied {};
    std::array<bool, kAlarmCount> m_aSoundChosen {};
    // Tells a screen reader of a line that Enable or Disable changed.
    Announcer* m_pAnnouncer = nullptr;
};
