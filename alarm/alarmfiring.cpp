// alarmfiring.cpp - the sound and the notification window of a fired entry.
#include "alarm/alarmfiring.h"

#include "alarm/alarmpopupdlg.h"
#include "alarm/alarmringer.h"
#include "alarm/core/alarmtable.h"
#include "base/clocksource.h"
#include "base/strings.h"
#include "platform/soundplayer.h"
#include "platform/windowmanager.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

DateTime WallNow()
{
    const LocalTime now = ReadLocalClock();
    return DateTime {now.nYear, now.nMonth, now.nDay, now.nHour, now.nMinute, now.nSecond};
}

} // namespace

ProgramAlarmFirer::ProgramAlarmFirer(const AlarmTable& table)
    : m_table(table)
    , m_pRinger(std::make_unique<AlarmRinger>([this] { RepeatAlarmSound(); }, WallNow))
{
}

ProgramAlarmFirer::~ProgramAlarmFirer() = default;

void ProgramAlarmFirer::SetRingUntilAnswered(bool bOn)
{
    m_bRingUntilAnswered = bOn;
    // Switched off during a ring: the sound plays no more.
    if (!bOn)
        m_pRinger->Stop();
}

bool ProgramAlarmFirer::IsRingingUntilAnswered() const { return m_pRinger->IsRinging(); }

void ProgramAlarmFirer::CheckRingLimit() { m_pRinger->CheckLimit(); }

bool ProgramAlarmFirer::RangAsItIs(const CAlarm& alarm) const
{
    const auto rang = m_rangAs.constFind(&alarm);
    return rang != m_rangAs.cend() && *rang == alarm.Edits;
}

void ProgramAlarmFirer::EnableSnooze(CAlarmPopupDlg* pPopup)
{
    if (QPushButton* pSnooze = pPopup ? pPopup->SnoozeButton() : nullptr) {
        pSnooze->setEnabled(true);
        pSnooze->setToolTip(QString());
    }
}

void ProgramAlarmFirer::GreySnooze(CAlarmPopupDlg* pPopup, const QString& why)
{
    if (QPushButton* pSnooze = pPopup ? pPopup->SnoozeButton() : nullptr) {
        pSnooze->setEnabled(false);
        pSnooze->setToolTip(why);
    }
}

void ProgramAlarmFirer::FollowEdits()
{
    for (auto it = m_popups.cbegin(); it != m_popups.cend(); ++it) {
        if (!RangAsItIs(*it.key()))
            GreySnooze(PopupOf(*it.key()), QStringLiteral("The alarm has been changed since it rang"));
    }
}

void ProgramAlarmFirer::FollowTimerChange()
{
    GreySnooze(m_pTimerPopup, QStringLiteral("The timer has been started or stopped since it rang"));
}

CAlarmPopupDlg* ProgramAlarmFirer::TimerPopup() const { return m_pTimerPopup; }

CAlarmPopupDlg* ProgramAlarmFirer::PopupOf(const CAlarm& entry) const
{
    return m_popups.value(&entry);
}

CAlarmPopupDlg* ProgramAlarmFirer::ShowPopup(CAlarmPopupDlg* pOpen, int nTimerId, bool bActivate,
                                             const PopupTexts& texts, std::function<void()> snooze)
{
    // The entry's window, showing the texts: the open one brought to the
    // front, or a new one. Null when no window could be made; the sound has
    // played and the entry counts as fired. An alarm's window takes the
    // keyboard, it must be noticed; a chime's only shows, up to four times an
    // hour, and keys typed elsewhere stay there.
    if (pOpen) {
        pOpen->SetTexts(texts.strCaption, texts.strTimeLine, texts.strMessage);
        // Left open on another workspace, it comes to the user's.
        BringToCurrentWorkspace(pOpen);
        pOpen->show();
        pOpen->raise();
        if (bActivate)
            pOpen->activateWindow();
        pOpen->Announce();
        return pOpen;
    }
    try {
        const bool bSnooze = static_cast<bool>(snooze);
        auto* pPopup = new CAlarmPopupDlg(m_pOwner, bSnooze);
        if (bSnooze)
            QObject::connect(pPopup, &CAlarmPopupDlg::snoozed, pPopup, std::move(snooze));
        // Mapped with a user time of 0, which tells the window manager not to
        // give it the focus.
        pPopup->setAttribute(Qt::WA_ShowWithoutActivating, !bActivate);
        pPopup->m_nTimerId = nTimerId;
        pPopup->SetTexts(texts.strCaption, texts.strTimeLine, texts.strMessage);
        // A warning box inside the showing runs its own loop; the window may be
        // gone when it returns. The entry's window is known only once it shows.
        QPointer<CAlarmPopupDlg> guard(pPopup);
        if (!pPopup->ShowCentred() || !guard)
            return nullptr;
        return pPopup;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CAlarmPopupDlg* ProgramAlarmFirer::ShowEntryPopup(const CAlarm& entry, int nTimerId, bool bActivate,
                                                  const PopupTexts& texts, std::function<void()> snooze)
{
    CAlarmPopupDlg* pOpen = PopupOf(entry);
    CAlarmPopupDlg* pPopup = ShowPopup(pOpen, nTimerId, bActivate, texts, std::move(snooze));
    if (!pPopup || pPopup == pOpen)
        return pPopup;
    m_popups.insert(&entry, pPopup);
    // Answered, it is the entry's window no more.
    QObject::connect(pPopup, &QDialog::finished, pPopup, [this, pEntry = &entry] { m_popups.remove(pEntry); });
    return pPopup;
}

unsigned ProgramAlarmFirer::StartAlarmSound(const std::string& strChosen)
{
    m_strRingSound = strChosen;
    return StartEntrySound(strChosen, "alarm.wav", kAlarmSoundId);
}

void ProgramAlarmFirer::RepeatAlarmSound() { StartEntrySound(m_strRingSound, "alarm.wav", kAlarmSoundId, 0, true); }

void ProgramAlarmFirer::StopSoundWhenAnswered(CAlarmPopupDlg* pPopup, std::function<unsigned()> ringSound)
{
    // Answered, the window stops its ring's sound at once, a long file too,
    // unless another sound has taken its place. (A ring until answered stops
    // when its ringer says.)
    QObject::connect(pPopup, &QDialog::finished, pPopup, [this, ringSound = std::move(ringSound)] {
        if (!m_pRinger->IsRinging() && SoundPlayer::IsCurrent(ringSound()))
            SoundPlayer::Stop();
    });
}

void ProgramAlarmFirer::FireAlarm(CAlarm& alarm)
{
    const unsigned nSound = StartAlarmSound(alarm.ChosenSound);
    if (alarm.Reminder.empty())
        return;
    m_rangAs.insert(&alarm, alarm.Edits);
    m_soundOf.insert(&alarm, nSound);
    const bool bNewWindow = PopupOf(alarm) == nullptr;
    // Read once: a box opened inside the creation must not change the window
    // half-way.
    const bool bUntilAnswered = m_bRingUntilAnswered;
    std::function<void()> snooze;
    if (bUntilAnswered) {
        // The entry outlives its window: the table holds it.
        snooze = [this, pEntry = &alarm] {
            // An alarm edited since it rang is another alarm now: its window
            // snoozes nothing, rather than ring the new one.
            if (onSnooze && RangAsItIs(*pEntry))
                onSnooze(*pEntry);
        };
    }
    CAlarmPopupDlg* pPopup = ShowEntryPopup(alarm, 0, true,
                                            {QStringLiteral("Alarm - TONDORA"), QString::fromStdString(alarm.TimeText()),
                                             QString::fromStdString(alarm.Reminder)},
                                            std::move(snooze));
    // Without a window there is nothing to answer: the sound plays once.
    if (!pPopup)
        return;
    if (bNewWindow)
        StopSoundWhenAnswered(pPopup, [this, pEntry = &alarm] { return m_soundOf.value(pEntry); });
    // A window still open from before the alarm was edited stands for it again.
    EnableSnooze(pPopup);
    if (bUntilAnswered)
        m_pRinger->Ring(pPopup);
}

void ProgramAlarmFirer::FireTimer(const Countdown& timer, const DateTime&)
{
    // The sound of an alarm, by the same rules.
    m_nTimerSound = StartAlarmSound(timer.ChosenSound);
    const bool bUntilAnswered = m_bRingUntilAnswered;
    std::function<void()> snooze;
    if (bUntilAnswered) {
        snooze = [this] {
            if (onSnoozeTimer)
                onSnoozeTimer();
        };
    }
    CAlarmPopupDlg* pOpen = m_pTimerPopup;
    CAlarmPopupDlg* pPopup = ShowPopup(pOpen, 0, true,
                                       {QStringLiteral("Timer - TONDORA"), QString::fromStdString(timer.TimeText()),
                                        QString::fromStdString(timer.Reminder)},
                                       std::move(snooze));
    if (!pPopup)
        return;
    if (pPopup != pOpen)
        StopSoundWhenAnswered(pPopup, [this] { return m_nTimerSound; });
    m_pTimerPopup = pPopup;
    EnableSnooze(pPopup);
    if (bUntilAnswered)
        m_pRinger->Ring(pPopup);
}

void ProgramAlarmFirer::FireChime(CAlarm& chime, const DateTime& now)
{
    m_pRinger->SoundReplaced();
    StartEntrySound(m_table.ChimeSound(), "chime.wav", kChimeSoundId, kLongestChimeSeconds);
    if (!m_table.ChimeReminder())
        return;
    // Our own table's sentences, with exactly the arguments given here.
    const std::string strFormat(chime.Frequency == kFreqHourlyChime ? LoadMessage(kMsgHourChime) : LoadMessage(kMsgQuarterChime));
    const std::string strSentence = chime.Frequency == kFreqHourlyChime
        ? FormatText(strFormat.c_str(), now.nHour)
        : FormatText(strFormat.c_str(), now.nHour, now.nMinute);
    ShowEntryPopup(chime, 1 - chime.Frequency, false,
                   {QStringLiteral("Chime - TONDORA"),
                    QString::fromStdString(FormatText("%.2d:%.2d", now.nHour, now.nMinute)),
                    QString::fromStdString(strSentence)});
}

void ProgramAlarmFirer::Fire(CAlarm& entry, const DateTime& now)
{
    // A warning box inside a firing runs its own loop, whose ticks may fire the
    // same entry again: that entry is still firing.
    if (std::find(m_firing.begin(), m_firing.end(), &entry) != m_firing.end())
        return;
    m_firing.push_back(&entry);
    if (IsChimeCode(entry.Frequency))
        FireChime(entry, now);
    else
        FireAlarm(entry);
    m_firing.erase(std::find(m_firing.begin(), m_firing.end(), &entry));
}

bool GetWorkingDirectory(QString& strDir)
{
    const QString strCurrent = QDir::currentPath();
    if (strCurrent.isEmpty())
        return false;
    strDir = strCurrent.endsWith(QLatin1Char('/')) ? strCurrent : strCurrent + QLatin1Char('/');
    return true;
}

unsigned StartEntrySound(const std::string& strChosen, const char* pszFileName, int nResourceId, int nLongestSeconds,
                         bool bAgain)
{
    // The working directory is read here; its file is looked at on the
    // player's own thread, as the chosen one is.
    QString strDir;
    GetWorkingDirectory(strDir);
    SoundChoice choice;
    choice.strChosen = QString::fromStdString(strChosen);
    choice.strDescribed = strDir + QString::fromLatin1(pszFileName);
    choice.nBuiltinId = nResourceId;
    choice.nLongestSeconds = nLongestSeconds;
    return SoundPlayer::Start(choice, bAgain ? SoundPlayer::Play::Again : SoundPlayer::Play::First);
}
