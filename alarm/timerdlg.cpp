// timerdlg.cpp - the timer dialog.
#include "alarm/timerdlg.h"

#include "alarm/alarmfiring.h"
#include "alarm/core/countdown.h"
#include "alarm/soundrow.h"
#include "base/clocksource.h"
#include "base/settingsrules.h"
#include "base/strings.h"
#include "base/tickschedule.h"
#include "platform/messagebox.h"
#include "platform/updown.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr DialogTemplate kTemplate {"Timer", 190, 115};

// 59999 / 60 gives 999, the whole minutes of the longest timer.
constexpr int kMostMinutes = kLongestTimer / 60;

// A field's whole number within [nLow, nHigh]; nothing for anything else.
std::optional<int> FieldNumber(const QLineEdit* pField, int nLow, int nHigh)
{
    const std::optional<int> nValue = ParseStoredInt(pField->text().toStdString());
    if (!nValue || *nValue < nLow || *nValue > nHigh)
        return std::nullopt;
    return nValue;
}

} // namespace

CTimerDlg::CTimerDlg(int nLength, const std::string& reminder, const std::string& strSound,
                     const QString& strSoundFolder, std::optional<Instant> runningEnd, QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_strSound(strSound)
{
    AddTitleFrame({"titleFrame", 5, 5, 180, 15, "", kHidden});
    AddTitle({"title", 10, 8, 170, 10, "Timer"});
    AddStatic({"ringIn", 5, 28, 34, 10, "Ring in"});
    m_pMinutes = AddSpinField({"minutes", 40, 26, 32, 12});
    m_pMinutesSpin = AddSpin({"minutesSpin", 63, 26, 9, 12}, m_pMinutes);
    AddStatic({"colon", 72, 27, 6, 10, ":", kCentred});
    m_pSeconds = AddSpinField({"seconds", 78, 26, 26, 12});
    m_pSecondsSpin = AddSpin({"secondsSpin", 95, 26, 9, 12}, m_pSeconds);
    AddStatic({"units", 108, 28, 37, 10, "min:sec"});
    AddStatic({"reminderLabel", 5, 45, 35, 10, "Reminder:"});
    m_pReminder = AddEdit({"reminder", 45, 44, 140, 12});
    AddStatic({"soundLabel", 5, 62, 35, 10, "Sound:"});
    QLabel* pSoundName = AddStatic({"soundName", 45, 62, 70, 10});
    QPushButton* pChooseSound = AddButton({"chooseSound", 117, 59, 40, 14, "So&und..."});
    QPushButton* pPlaySound = AddButton({"playSound", 160, 59, 25, 14, "&Play"});
    m_pTimeLeft = AddStatic({"timeLeft", 5, 78, 180, 10, "", kCentred | kHidden});
    m_pStop = AddButton({"stop", 5, 94, 45, 15, "S&top", kHidden});
    m_pStart = AddButton({"ok", 92, 94, 45, 15, "&Start", kDefault});
    AddButton({"cancel", 140, 94, 45, 15, "Cancel"});

    // Each spin control takes the right end of its field, so the digits are
    // never hidden under it.
    for (UpDownControl* pSpin : {m_pMinutesSpin, m_pSecondsSpin})
        pSpin->AlignToBuddyRight();
    // The two ranges still allow 0:00, which is no timer's length; FieldsLength refuses it when
    // the dialog is confirmed.
    m_pMinutesSpin->SetRange(0, kMostMinutes);
    m_pSecondsSpin->SetRange(0, 59);
    SetControlName(m_pMinutes, QStringLiteral("Minutes"));
    SetControlName(m_pSeconds, QStringLiteral("Seconds"));
    m_pReminder->setMaxLength(static_cast<int>(kReminderChars));

    // A length of 605 seconds fills the fields with 10 and 5.
    m_pMinutes->setText(QString::number(nLength / 60));
    SetSeconds(nLength % 60);
    m_pReminder->setText(QString::fromStdString(reminder));

    // It rings as an alarm does, so its sound is an alarm's.
    m_pSoundRow = new SoundRow(this, {pSoundName, pChooseSound, pPlaySound}, {"alarm.wav", kAlarmSoundId, 0},
                               QStringLiteral("Sound for the Timer"), strSoundFolder);
    m_pSoundRow->Show(m_strSound);
    // Closed whatever way, the dialog takes its sound with it.
    connect(this, &QDialog::finished, m_pSoundRow, &SoundRow::StopPlaying);

    // textEdited comes from typing and not from setText, so filling the field from code leaves the
    // seconds alone.
    connect(m_pMinutes, &QLineEdit::textEdited, this, &CTimerDlg::OnMinutesTyped);
    // The seconds are set once the person sets them: typed, or stepped.
    connect(m_pSeconds, &QLineEdit::textChanged, this, [this] {
        if (!m_bFillingSeconds)
            m_bSecondsSet = true;
    });
    connect(m_pStop, &QPushButton::clicked, this, &CTimerDlg::OnStop);
    // Each tick arms the next with a freshly computed delay, so a late tick does not shift those
    // after it.
    m_tick.setSingleShot(true);
    // Qt's default coarse timers may be off by about 5 percent, enough to fire before the second
    // has turned.
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        UpdateTimeLeft();
        ArmTick();
    });

    // This needs the buttons, the time label and the tick's connection, so it follows all of them.
    ShowRunning(runningEnd);
    // "Ctrl+T, 10, Enter": the number typed replaces the minutes.
    m_pMinutes->setFocus();
    m_pMinutes->selectAll();
}

void CTimerDlg::ShowRunning(std::optional<Instant> runningEnd)
{
    // Stored first, because UpdateTimeLeft reads it below.
    m_runningEnd = runningEnd;
    const bool bRunning = runningEnd.has_value();
    m_pStop->setVisible(bRunning);
    m_pTimeLeft->setVisible(bRunning);
    m_pStart->setText(bRunning ? QStringLiteral("&Restart") : QStringLiteral("&Start"));
    UpdateTimeLeft();
    // Starting a timer that is already pending restarts it, so repeated calls still leave a single
    // tick under way.
    if (bRunning)
        ArmTick();
    else
        m_tick.stop();
}

void CTimerDlg::UpdateTimeLeft()
{
    if (!m_runningEnd) {
        m_pTimeLeft->clear();
        return;
    }
    // An end already past gives a negative number, which MinutesSecondsText shows as "00:00".
    const std::int64_t nLeft = DiffSeconds(*m_runningEnd, InstantOf(ReadLocalClock()));
    const QString text = QStringLiteral("Time left: ") + QString::fromStdString(MinutesSecondsText(nLeft));
    if (m_pTimeLeft->text() != text)
        m_pTimeLeft->setText(text);
}

// isVisibleTo asks whether the label would show with the dialog, so the text can be read even
// before the dialog itself is on screen.
QString CTimerDlg::TimeLeftText() const { return m_pTimeLeft->isVisibleTo(this) ? m_pTimeLeft->text() : QString(); }

void CTimerDlg::ArmTick() { m_tick.start(NextTickDelay(false, 0, ReadLocalClock().nMillisecond)); }

void CTimerDlg::SetSeconds(int nSeconds)
{
    // setText emits textChanged before it returns, so the flag covers just this change and
    // m_bSecondsSet stays as it was.
    m_bFillingSeconds = true;
    m_pSeconds->setText(QString::number(nSeconds));
    m_bFillingSeconds = false;
}

void CTimerDlg::OnMinutesTyped()
{
    // With 5:30 offered, typing 10 gives 10:00. Once the person has set the seconds to 30, typing
    // 10 gives 10:30, and that holds until the dialog is gone.
    if (!m_bSecondsSet)
        SetSeconds(0);
}

std::optional<int> CTimerDlg::FieldsLength() const
{
    const std::optional<int> nMinutes = FieldNumber(m_pMinutes, 0, kMostMinutes);
    const std::optional<int> nSeconds = FieldNumber(m_pSeconds, 0, 59);
    // Both fields are within their ranges here, so the sum is at most 999 * 60 + 59 and only 0:00
    // is left to refuse.
    if (!nMinutes || !nSeconds || !IsTimerLength(*nMinutes * 60 + *nSeconds))
        return std::nullopt;
    return *nMinutes * 60 + *nSeconds;
}

void CTimerDlg::accept()
{
    const std::optional<int> nLength = FieldsLength();
    // Returning without DialogBase::accept keeps the dialog open, with m_choice still None and the
    // results untouched.
    if (!nLength) {
        ShowWarning(this, LoadMessage(kMsgInvalidTime));
        m_pMinutes->setFocus();
        m_pMinutes->selectAll();
        return;
    }
    // The results are filled in only once the length has passed. Cancel leaves Chosen() at None,
    // which is how the caller tells that nothing was confirmed.
    m_choice = Choice::Start;
    m_nLength = *nLength;
    m_reminder = TimerReminder(m_pReminder->text().toStdString());
    m_strSound = m_pSoundRow->Sound();
    DialogBase::accept();
}

void CTimerDlg::OnStop()
{
    // The fields are not checked, so a bad length does not keep the timer from being stopped.
    // Length() and Reminder() stay at 0 and empty.
    m_choice = Choice::Stop;
    m_strSound = m_pSoundRow->Sound();
    // The base's accept is called directly: this class's own would check the fields and turn the
    // choice into Start.
    DialogBase::accept();
}

// Asked of the row itself instead of being copied on confirming, so a folder picked before Cancel
// is still reported.
QString CTimerDlg::SoundFolder() const { return m_pSoundRow->Folder(); }
