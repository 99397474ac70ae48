// alarmringer.cpp - the repeated sound of an alarm that rings until answered.
#include "alarm/alarmringer.h"

#include "alarm/alarmpopupdlg.h"
#include "platform/soundplayer.h"

#include <algorithm>

namespace {

// The sound player tells one listener; the clock has one ringer. Of ringers
// that overlap (a clock made while the old one still goes), the newest listens.
AlarmRinger* s_pListening = nullptr;

} // namespace

AlarmRinger::AlarmRinger(std::function<void()> playSound, std::function<DateTime()> wallNow, QObject* pParent)
    : QObject(pParent)
    , m_playSound(std::move(playSound))
    , m_wallNow(std::move(wallNow))
{
    m_steady.start();
    m_pause.setSingleShot(true);
    m_pause.setInterval(RingRepeat::kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &AlarmRinger::OnPauseOver);
    s_pListening = this;
    SoundPlayer::SetEndedHandler([] {
        if (s_pListening)
            s_pListening->OnSoundEnded();
    });
}

AlarmRinger::~AlarmRinger()
{
    if (s_pListening != this)
        return;
    s_pListening = nullptr;
    SoundPlayer::SetEndedHandler(nullptr);
}

void AlarmRinger::Ring(CAlarmPopupDlg* pWindow)
{
    if (!pWindow)
        return;
    m_repeat.Start(m_steady.elapsed(), m_wallNow());
    m_pause.stop();
    if (std::find(m_windows.begin(), m_windows.end(), pWindow) == m_windows.end()) {
        m_windows.emplace_back(pWindow);
        connect(pWindow, &QDialog::finished, this, [this, pWindow] { OnWindowEnded(pWindow); });
    }
}

void AlarmRinger::Stop()
{
    const bool bWasRinging = m_repeat.IsRinging();
    m_repeat.Stop();
    m_pause.stop();
    m_windows.clear();
    if (bWasRinging)
        SoundPlayer::Stop();
}

bool AlarmRinger::AnyWindowOpen()
{
    std::erase_if(m_windows, [](const QPointer<CAlarmPopupDlg>& p) { return p.isNull(); });
    return !m_windows.empty();
}

void AlarmRinger::OnWindowEnded(CAlarmPopupDlg* pWindow)
{
    // The window goes now: it rings no more.
    std::erase(m_windows, pWindow);
    if (!AnyWindowOpen())
        Stop();
}

void AlarmRinger::OnSoundEnded()
{
    // Also the end of a chime that sounded over the ring: the alarm's sound
    // comes back after the pause.
    if (m_repeat.IsRinging() && AnyWindowOpen())
        m_pause.start();
}

void AlarmRinger::OnPauseOver()
{
    if (!AnyWindowOpen()) {
        Stop();
        return;
    }
    // Past five minutes the ring ends; the window stays.
    if (m_repeat.MayPlayAgain(m_steady.elapsed(), m_wallNow()))
        m_playSound();
}
