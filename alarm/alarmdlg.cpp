// alarmdlg.cpp - the alarm setup dialog.
#include "alarm/alarmdlg.h"

#include "alarm/alarmfiring.h"
#include "alarm/soundrow.h"
#include "base/calendar.h"
#include "base/clocksource.h"
#include "base/settingsrules.h"
#include "base/strings.h"
#include "platform/announcer.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "platform/updown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kFrequencyCount = 10;

constexpr DialogTemplate kTemplate {"Alarm", 249, 208};

// A list line shows the entry's line; a screen reader says it in words.
void ShowLine(QListWidgetItem* pItem, const CAlarm& alarm)
{
    std::string line;
    alarm.FormatLine(line);
    pItem->setText(QString::fromStdString(line));
    pItem->setData(Qt::AccessibleTextRole, QString::fromStdString(alarm.SpokenLine()));
}

bool IsValidAlarmTime(const AlarmSettings& s)
{
    return IsValidDateTime(DateTime {s.Year, s.Month, s.Day, s.Hour, s.Minute, 0});
}

// A one-time alarm for a minute that is already over would ring at once, or
// never when it was meant for now; the current minute itself still counts.
bool IsPastMinute(const AlarmSettings& s)
{
    const LocalTime clock = ReadLocalClock();
    const DateTime now {clock.nYear, clock.nMonth, clock.nDay, clock.nHour, clock.nMinute, 0};
    return IsEarlier(DateTime {s.Year, s.Month, s.Day, s.Hour, s.Minute, 0}, now);
}

} // namespace

CAlarmDlg::CAlarmDlg(std::span<const CAlarm, kAlarmCount> alarms, const Instant& now, const QString& strSoundFolder,
                     QWidget* pParent)
    : DialogBase(kTemplate, pParent)
{
    AddTitleFrame({"titleFrame", 5, 5, 240, 15, "", kHidden});
    AddTitle({"title", 10, 8, 230, 10, "Alarms Setup"});
    m_pAlarmList = AddList({"alarmList", 5, 30, 240, 65});
    m_pFrequency = AddCombo({"frequency", 5, 105, 60, 60});
    m_pHour = AddSpinField({"hour", 75, 105, 25, 12});
    m_pHourSpin = AddSpin({"hourSpin", 85, 100, 9, 20}, m_pHour);
    AddStatic({"colon", 100, 105, 8, 15, ":", kCentred});
    m_pMinute = AddSpinField({"minute", 111, 105, 25, 12});
    m_pMinuteSpin = AddSpin({"minuteSpin", 120, 100, 9, 20}, m_pMinute);
    m_pMonth = AddSpinField({"month", 145, 105, 25, 12});
    m_pMonthSpin = AddSpin({"monthSpin", 156, 100, 9, 20}, m_pMonth);
    AddStatic({"slash1", 171, 105, 8, 15, "/", kCentred});
    m_pDay = AddSpinField({"day", 181, 105, 25, 12});
    m_pDaySpin = AddSpin({"daySpin", 191, 100, 9, 20}, m_pDay);
    AddStatic({"slash2", 205, 105, 8, 15, "/", kCentred});
    m_pYear = AddSpinField({"year", 215, 105, 30, 12});
    m_pYearSpin = AddSpin({"yearSpin", 220, 100, 9, 20}, m_pYear);
    AddStatic({"reminderLabel", 5, 126, 35, 15, "Reminder:"});
    m_pReminder = AddEdit({"reminder", 45, 126, 135, 12});
    m_pCurrentTime = AddButton({"currentTime", 190, 126, 55, 14, "Current Time"});
    // The sound row under the reminder; what lies below it moved down by its height.
    AddStatic({"soundLabel", 5, 148, 35, 10, "Sound:"});
    m_pSoundName = AddStatic({"soundName", 45, 148, 85, 10});
    m_pChooseSound = AddButton({"chooseSound", 135, 145, 50, 14, "So&und..."});
    m_pPlaySound = AddButton({"playSound", 190, 145, 55, 14, "&Play"});
    m_pEnable = AddButton({"enable", 5, 164, 115, 15, "Enable This Alarm"});
    m_pDisable = AddButton({"disable", 130, 164, 115, 15, "Disable This Alarm"});
    m_pEnabledState = AddCheckBox({"enabledState", 115, 164, 10, 10, "", kHidden});
    // The hidden default button: Enter presses it and nothing happens.
    AddButton({"ok", 115, 169, 50, 15, "motoOK", kHidden | kDefault});
    m_pSave = AddButton({"save", 140, 189, 50, 15, "OK"});
    AddButton({"cancel", 195, 189, 50, 15, "CANCEL"});
    m_pSoundRow = new SoundRow(this, {m_pSoundName, m_pChooseSound, m_pPlaySound}, {"alarm.wav", kAlarmSoundId, 0},
                               QStringLiteral("Sound for the Alarm"), strSoundFolder);

    // Each spin control takes the right end of its field, as an up-down control
    // aligned to its buddy does, so the digits are never hidden under it.
    for (UpDownControl* pSpin : {m_pHourSpin, m_pMinuteSpin, m_pMonthSpin, m_pDaySpin, m_pYearSpin})
        pSpin->AlignToBuddyRight();
    // What a screen reader says for the controls without a label of their own.
    const struct
    {
        QWidget* pControl;
        const char* pszName;
    } names[] = {
        {m_pAlarmList, "Alarms"}, {m_pFrequency, "Frequency"}, {m_pHour, "Hour"},
        {m_pMinute, "Minute"},    {m_pMonth, "Month"},         {m_pDay, "Day"},
        {m_pYear, "Year"},        {m_pEnabledState, "Enabled"},
    };
    for (const auto& name : names)
        SetControlName(name.pControl, QString::fromLatin1(name.pszName));
    m_pAnnouncer = new Announcer(this);

    connect(m_pAlarmList, &QListWidget::currentRowChanged, this, &CAlarmDlg::OnSelchangeAlarmList);
    connect(m_pFrequency, &QComboBox::activated, this, &CAlarmDlg::OnSelchangeFrequency);
    connect(m_pCurrentTime, &QPushButton::clicked, this, &CAlarmDlg::OnCurrentTime);
    connect(m_pEnable, &QPushButton::clicked, this, &CAlarmDlg::OnEnableAlarm);
    connect(m_pDisable, &QPushButton::clicked, this, &CAlarmDlg::OnDisableAlarm);
    connect(m_pSave, &QPushButton::clicked, this, &CAlarmDlg::OnSave);
    connect(m_pSoundRow, &SoundRow::changed, this, [this] {
        // The selected alarm's sound; nothing else of it changes.
        const int nLine = SelectedLine();
        if (nLine < 0)
            return;
        m_aWork[static_cast<std::size_t>(nLine)].ChosenSound = m_pSoundRow->Sound();
        m_aSoundChosen[static_cast<std::size_t>(nLine)] = true;
    });
    // Closed whatever way, the dialog takes its sound with it.
    connect(this, &QDialog::finished, m_pSoundRow, &SoundRow::StopPlaying);

    // Combo index = frequency code.
    for (int nCode = 0; nCode < kFrequencyCount; ++nCode)
        m_pFrequency->addItem(FromUtf8(FrequencyName(nCode)));

    std::copy(alarms.begin(), alarms.end(), m_aWork.begin());
    for (const CAlarm& alarm : m_aWork)
        ShowLine(new QListWidgetItem(m_pAlarmList), alarm);

    const struct
    {
        UpDownControl* pSpin;
        int nLower;
        int nUpper;
    } ranges[] = {
        {m_pHourSpin, 0, 23}, {m_pMinuteSpin, 0, 59}, {m_pMonthSpin, 1, 12},
        {m_pDaySpin, 1, 31},  {m_pYearSpin, 0, 9999},
    };
    for (const auto& range : ranges)
        range.pSpin->SetRange(range.nLower, range.nUpper);

    // The next alarm to ring after now, else the first line.
    int nDays = 0;
    const int nNext = FindNextAlarm(now, m_aWork, nDays);
    m_pAlarmList->setCurrentRow(nNext >= 0 ? nNext : 0);

    OnSelchangeAlarmList();
}

int CAlarmDlg::SelectedLine() const
{
    const int nLine = m_pAlarmList->currentRow();
    return nLine >= 0 && nLine < static_cast<int>(m_aWork.size()) ? nLine : -1;
}

void CAlarmDlg::OnSelchangeAlarmList()
{
    const int nLine = SelectedLine();
    if (nLine < 0)
        return;
    const CAlarm& alarm = m_aWork[static_cast<std::size_t>(nLine)];
    m_pEnabledState->setChecked(alarm.Enabled);

    const AlarmSettings s = alarm.GetSettings();
    // A code without a line in the combo box (never one of the user's alarms)
    // leaves it without a selection; it then reads as "One-Time".
    m_pFrequency->setCurrentIndex(s.Frequency >= 0 && s.Frequency < kFrequencyCount ? s.Frequency : -1);
    m_pHour->setText(QString::number(s.Hour));
    m_pMinute->setText(QString::number(s.Minute));
    m_pMonth->setText(QString::number(s.Month));
    m_pDay->setText(QString::number(s.Day));
    m_pYear->setText(QString::number(s.Year));
    m_pReminder->setText(QString::fromStdString(s.Reminder));
    m_pSoundRow->Show(s.ChosenSound);
    OnSelchangeFrequency();
}

void CAlarmDlg::OnSelchangeFrequency()
{
    // Only a one-time alarm reads its date; the spin controls stay enabled.
    const bool bOneTime = m_pFrequency->currentIndex() == kFreqOneTime;
    for (QLineEdit* pField : {m_pMonth, m_pDay, m_pYear})
        pField->setEnabled(bOneTime);
}

void CAlarmDlg::OnCurrentTime()
{
    // The clock itself, not the snapshot of the last tick.
    const LocalTime now = ReadLocalClock();
    m_pHour->setText(QString::number(now.nHour));
    m_pMinute->setText(QString::number(now.nMinute));
    m_pMonth->setText(QString::number(now.nMonth));
    m_pDay->setText(QString::number(now.nDay));
    m_pYear->setText(QString::number(now.nYear));
}

AlarmSettings CAlarmDlg::ReadControls() const
{
    auto field = [](const QLineEdit* pField) {
        return static_cast<std::uint16_t>(LeadingInteger16(pField->text().toStdString()));
    };
    AlarmSettings s;
    s.Frequency = std::max(m_pFrequency->currentIndex(), 0);
    s.Hour = field(m_pHour);
    s.Minute = field(m_pMinute);
    s.Month = field(m_pMonth);
    s.Day = field(m_pDay);
    s.Year = field(m_pYear);
    s.Reminder = CutToChars(m_pReminder->text().toStdString(), kReminderChars);
    return s; // SoundFile stays empty
}

void CAlarmDlg::ApplyToSelected(bool bEnabled)
{
    const int nLine = SelectedLine();
    if (nLine < 0)
        return;
    AlarmSettings s = ReadControls();
    if (!IsValidAlarmTime(s)) {
        if (s.Frequency == kFreqOneTime) {
            ShowWarning(this, LoadMessage(kMsgInvalidTime));
            return;
        }
        // A repeating alarm reads no date: an unusable one becomes 1900-01-01.
        s.Year = 1900;
        s.Month = 1;
        s.Day = 1;
        if (!IsValidAlarmTime(s)) {
            ShowWarning(this, LoadMessage(kMsgInvalidTime));
            return;
        }
    }
    if (bEnabled && s.Frequency == kFreqOneTime && IsPastMinute(s)) {
        ShowWarning(this, LoadMessage(kMsgInvalidTime));
        return;
    }
    CAlarm& alarm = m_aWork[static_cast<std::size_t>(nLine)];
    s.ChosenSound = alarm.ChosenSound; // the sound row's, chosen apart from the buttons
    alarm.Enabled = bEnabled;
    m_pEnabledState->setChecked(bEnabled);
    alarm.SetSettings(s);
    m_aApplied[static_cast<std::size_t>(nLine)] = true;
    RefreshSelectedLine();
    // The focus is on the button: a screen reader hears the line's new state.
    m_pAnnouncer->Say(QString::fromStdString(alarm.SpokenLine()));
}

void CAlarmDlg::RefreshSelectedLine()
{
    const int nLine = SelectedLine();
    if (nLine < 0)
        return;
    CAlarm fresh;
    fresh.SetSettings(ReadControls());
    fresh.Enabled = m_pEnabledState->isChecked();
    // The line's text is replaced in place: removing and re-inserting it would
    // move the selection and reload the controls on the way.
    ShowLine(m_pAlarmList->item(nLine), fresh);
    m_pAlarmList->setCurrentRow(nLine);
}

void CAlarmDlg::OnSave() { DialogBase::accept(); }

QString CAlarmDlg::SoundFolder() const { return m_pSoundRow->Folder(); }
