// alarmdlg.cpp - the alarm setup dialog (dialog 403).
#include "alarm/alarmdlg.h"

#include "base/calendar.h"
#include "base/clocksource.h"
#include "base/settingsrules.h"
#include "base/snapshot.h"
#include "base/strings.h"
#include "platform/announcer.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "platform/updown.h"
#include "state/alarmschedule.h"
#include "state/core/settingstable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

#include <algorithm>

namespace {

// The controls' ids, for the tables below.
using Id = CAlarmDlg;

constexpr int kMsgInvalidTime = 10020;
constexpr int kFrequencyCount = 10;

constexpr ControlSpec kControls[] = {
    {Id::IDC_TITLE_FRAME, ControlKind::BlackFrame, 5, 5, 240, 15, "", kHidden},
    {Id::IDC_TITLE, ControlKind::StaticCenter, 10, 8, 230, 10, "Alarms Setup"},
    {Id::IDC_ALARM_LIST, ControlKind::ListBox, 5, 30, 240, 65, ""},
    {Id::IDC_FREQUENCY, ControlKind::ComboList, 5, 105, 60, 60, ""},
    {Id::IDC_HOUR, ControlKind::Edit, 75, 105, 25, 12, ""},
    {Id::IDC_HOUR_SPIN, ControlKind::Spin, 85, 100, 9, 20, ""},
    {-1, ControlKind::StaticCenter, 100, 105, 8, 15, ":"},
    {Id::IDC_MINUTE, ControlKind::Edit, 111, 105, 25, 12, ""},
    {Id::IDC_MINUTE_SPIN, ControlKind::Spin, 120, 100, 9, 20, ""},
    {Id::IDC_MONTH, ControlKind::Edit, 145, 105, 25, 12, ""},
    {Id::IDC_MONTH_SPIN, ControlKind::Spin, 156, 100, 9, 20, ""},
    {1051, ControlKind::StaticCenter, 171, 105, 8, 15, "/"},
    {Id::IDC_DAY, ControlKind::Edit, 181, 105, 25, 12, ""},
    {Id::IDC_DAY_SPIN, ControlKind::Spin, 191, 100, 9, 20, ""},
    {1052, ControlKind::StaticCenter, 205, 105, 8, 15, "/"},
    {Id::IDC_YEAR, ControlKind::Edit, 215, 105, 30, 12, ""},
    {Id::IDC_YEAR_SPIN, ControlKind::Spin, 220, 100, 9, 20, ""},
    {-1, ControlKind::Static, 5, 126, 35, 15, "Reminder:"},
    {Id::IDC_REMINDER, ControlKind::Edit, 45, 126, 135, 12, ""},
    {Id::IDC_CURRENT_TIME, ControlKind::PushButton, 190, 126, 55, 14, "Current Time"},
    {Id::IDC_ENABLE, ControlKind::PushButton, 5, 145, 115, 15, "Enable This Alarm"},
    {Id::IDC_DISABLE, ControlKind::PushButton, 130, 145, 115, 15, "Disable This Alarm"},
    {Id::IDC_ENABLED_STATE, ControlKind::CheckBox, 115, 145, 10, 10, "", kHidden},
    {IDOK, ControlKind::DefPushButton, 115, 150, 50, 15, "motoOK", kHidden},
    {Id::IDC_SAVE, ControlKind::PushButton, 140, 170, 50, 15, "OK"},
    {IDCANCEL, ControlKind::PushButton, 195, 170, 50, 15, "CANCEL"},
};

constexpr DialogTemplate kTemplate {"Alarm", 249, 189, kControls};

struct SpinRange
{
    int nSpinId;
    int nLower;
    int nUpper;
};
constexpr SpinRange kSpinRanges[] = {
    {Id::IDC_HOUR_SPIN, 0, 23},
    {Id::IDC_MINUTE_SPIN, 0, 59},
    {Id::IDC_MONTH_SPIN, 1, 12},
    {Id::IDC_DAY_SPIN, 1, 31},
    {Id::IDC_YEAR_SPIN, 0, 9999},
};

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

CAlarmDlg::CAlarmDlg(AlarmSchedule& alarms, const ClockSnapshot& snapshot, QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_alarms(alarms)
    , m_snapshot(snapshot)
{
    // Each spin control takes the right end of its field, as an up-down control
    // aligned to its buddy does, so the digits are never hidden under it.
    for (const SpinRange& range : kSpinRanges) {
        if (auto* pSpin = DlgItem<UpDownControl>(range.nSpinId))
            pSpin->AlignToBuddyRight();
    }
    // What a screen reader says for the controls without a label of their own.
    const struct
    {
        int nId;
        const char* pszName;
    } names[] = {
        {IDC_ALARM_LIST, "Alarms"}, {IDC_FREQUENCY, "Frequency"}, {IDC_HOUR, "Hour"},
        {IDC_MINUTE, "Minute"},     {IDC_MONTH, "Month"},         {IDC_DAY, "Day"},
        {IDC_YEAR, "Year"},         {IDC_ENABLED_STATE, "Enabled"},
    };
    for (const auto& name : names)
        SetControlName(name.nId, QString::fromLatin1(name.pszName));
    m_pAnnouncer = new Announcer(this);
}

CAlarmDlg::~CAlarmDlg() = default;

bool CAlarmDlg::OnInitDialog()
{
    m_fontTitle = MakeBoldTitle(IDC_TITLE);

    // Combo index = frequency code.
    auto* pCombo = DlgItem<QComboBox>(IDC_FREQUENCY);
    for (int nCode = 0; nCode < kFrequencyCount; ++nCode)
        pCombo->addItem(FromUtf8(FrequencyName(nCode)));

    auto* pList = DlgItem<QListWidget>(IDC_ALARM_LIST);
    for (std::size_t i = 0; i < m_aWork.size(); ++i) {
        m_aWork[i] = m_alarms.Table().Alarms()[i];
        ShowLine(new QListWidgetItem(pList), m_aWork[i]);
    }

    for (const SpinRange& range : kSpinRanges)
        DlgItem<UpDownControl>(range.nSpinId)->SetRange(range.nLower, range.nUpper);

    int nDays = 0;
    const int nNext = m_alarms.Table().FindNextAlarm(m_snapshot.Now(), nDays);
    pList->setCurrentRow(nNext >= 0 ? nNext : 0);

    OnSelchangeAlarmList();
    return true;
}

void CAlarmDlg::OnCommand(int nId)
{
    switch (nId) {
    case IDC_CURRENT_TIME:
        OnCurrentTime();
        break;
    case IDC_ENABLE:
        OnEnableAlarm();
        break;
    case IDC_DISABLE:
        OnDisableAlarm();
        break;
    case IDC_SAVE:
        OnSave();
        break;
    default:
        break;
    }
}

void CAlarmDlg::OnSelChange(int nId)
{
    if (nId == IDC_ALARM_LIST)
        OnSelchangeAlarmList();
    else if (nId == IDC_FREQUENCY)
        OnSelchangeFrequency();
}

int CAlarmDlg::SelectedLine() const
{
    const auto* pList = DlgItem<QListWidget>(IDC_ALARM_LIST);
    const int nLine = pList ? pList->currentRow() : -1;
    return nLine >= 0 && nLine < static_cast<int>(m_aWork.size()) ? nLine : -1;
}

void CAlarmDlg::OnSelchangeAlarmList()
{
    const int nLine = SelectedLine();
    if (nLine < 0)
        return;
    const CAlarm& alarm = m_aWork[static_cast<std::size_t>(nLine)];
    CheckDlgButton(IDC_ENABLED_STATE, alarm.Enabled ? 1 : 0);

    const AlarmSettings s = alarm.GetSettings();
    // A code without a line in the combo box (never one of the user's alarms)
    // leaves it without a selection; it then reads as "One-Time".
    DlgItem<QComboBox>(IDC_FREQUENCY)->setCurrentIndex(s.Frequency >= 0 && s.Frequency < kFrequencyCount ? s.Frequency : -1);
    SetDlgItemText(IDC_HOUR, QString::number(s.Hour));
    SetDlgItemText(IDC_MINUTE, QString::number(s.Minute));
    SetDlgItemText(IDC_MONTH, QString::number(s.Month));
    SetDlgItemText(IDC_DAY, QString::number(s.Day));
    SetDlgItemText(IDC_YEAR, QString::number(s.Year));
    SetDlgItemText(IDC_REMINDER, QString::fromStdString(s.Reminder));
    OnSelchangeFrequency();
}

void CAlarmDlg::OnSelchangeFrequency()
{
    // Only a one-time alarm reads its date; the spin controls stay enabled.
    const bool bOneTime = DlgItem<QComboBox>(IDC_FREQUENCY)->currentIndex() == kFreqOneTime;
    for (const int nId : {IDC_MONTH, IDC_DAY, IDC_YEAR})
        EnableDlgItem(nId, bOneTime);
}

void CAlarmDlg::OnCurrentTime()
{
    // The clock itself, not the snapshot of the last tick.
    const LocalTime now = ReadLocalClock();
    SetDlgItemText(IDC_HOUR, QString::number(now.nHour));
    SetDlgItemText(IDC_MINUTE, QString::number(now.nMinute));
    SetDlgItemText(IDC_MONTH, QString::number(now.nMonth));
    SetDlgItemText(IDC_DAY, QString::number(now.nDay));
    SetDlgItemText(IDC_YEAR, QString::number(now.nYear));
}

AlarmSettings CAlarmDlg::ReadControls() const
{
    auto field = [this](int nId) {
        return static_cast<std::uint16_t>(LeadingInteger16(GetDlgItemText(nId).toStdString()));
    };
    AlarmSettings s;
    s.Frequency = std::max(DlgItem<QComboBox>(IDC_FREQUENCY)->currentIndex(), 0);
    s.Hour = field(IDC_HOUR);
    s.Minute = field(IDC_MINUTE);
    s.Month = field(IDC_MONTH);
    s.Day = field(IDC_DAY);
    s.Year = field(IDC_YEAR);
    s.Reminder = CutToChars(GetDlgItemText(IDC_REMINDER).toStdString(), kReminderChars);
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
    alarm.Enabled = bEnabled;
    CheckDlgButton(IDC_ENABLED_STATE, bEnabled ? 1 : 0);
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
    fresh.Enabled = IsDlgButtonChecked(IDC_ENABLED_STATE) != 0;
    // The line's text is replaced in place: removing and re-inserting it would
    // move the selection and reload the controls on the way.
    auto* pList = DlgItem<QListWidget>(IDC_ALARM_LIST);
    ShowLine(pList->item(nLine), fresh);
    pList->setCurrentRow(nLine);
}

void CAlarmDlg::OnSave()
{
    // Only the entries changed here go back. The others keep their live state:
    // an alarm may have fired (and a one-time alarm switched itself off) while
    // the dialog was open, and its old working copy must not undo that.
    m_alarms.SetAlarms(m_aWork, m_aApplied);
    EndDialog(IDOK);
}

void CAlarmDlg::OnPaint(QPainter& painter)
{
    DrawTitleFrame(painter, IDC_TITLE_FRAME);
}
