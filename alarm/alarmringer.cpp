// alarmringer.cpp - the repeated sound of an alarm that rings until answered.
#include "alarm/alarmringer.h"

#include "alarm/alarmpopupdlg.h"
#include "platform/soundplayer.h"

#include <algorithm>
#include <limits>

namespace {

// The sound player tells one listener; the clock has one ringer. Of ringers
// that overlap (a clock made while the old one still goes), the newest listens.
AlarmRinger* s_pListening = nullptr;

} // namespace

AlarmRinger::AlarmRinger(std::function<void()> playAgain, std::function<DateTime()> wallNow, QObject* pParent)
    : QObject(pParent)
    , m_playAgain(std::move(playAgain))
    , m_wallNow(std::move(wallNow))
{
    m_steady.start();
    m_pause.setSingleShot(true);
    m_pause.setInterval(RingRepeat::kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &AlarmRinger::OnPauseOver);
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, &AlarmRinger::KeepGoing);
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
    auto found = std::find_if(m_windows.begin(), m_windows.end(), [pWindow](const Window& w) { return w.pWindow == pWindow; });
    if (found == m_windows.end()) {
        const int nRing = ++m_nLastRing;
        m_windows.push_back(Window {pWindow, nRing});
        found = std::prev(m_windows.end());
        connect(pWindow, &QDialog::finished, this, [this, nRing] {
            // The window goes now; it is hidden already when this is told.
            m_repeat.End(nRing);
            KeepGoing();
        });
    }
    m_repeat.Start(found->nRing, m_steady.elapsed(), m_wallNow());
    m_bPlaying = true;
    m_pause.stop();
    ArmLimit();
}

void AlarmRinger::Stop()
{
    m_repeat.Stop();
    m_pause.stop();
    m_limit.stop();
    m_windows.clear();
    if (m_bPlaying)
        SoundPlayer::Stop();
    m_bPlaying = false;
}

bool AlarmRinger::KeepGoing()
{
    std::erase_if(m_windows, [this](const Window& w) {
        const bool bGone = !w.pWindow || !w.pWindow->isVisible();
        if (bGone)
            m_repeat.End(w.nRing);
        return bGone;
    });
    // Past five minutes a ring is over; its window stays, and keeps nothing going.
    if (m_windows.empty() || !m_repeat.MayPlayAgain(m_steady.elapsed(), m_wallNow())) {
        Stop();
        return false;
    }
    ArmLimit();
    return true;
}

void AlarmRinger::ArmLimit()
{
    const std::optional<std::int64_t> nToLimit = m_repeat.MsToLastLimit(m_steady.elapsed());
    if (!nToLimit) {
        m_limit.stop();
        return;
    }
    // A whole millisecond past the limit, where the ring is surely over.
    m_limit.start(static_cast<int>(std::min<std::int64_t>(*nToLimit + 1, std::numeric_limits<int>::max())));
}

void AlarmRinger::OnSoundEnded()
{
    // Also the end of a chime that sounded over the ring: the alarm's sound
    // comes back after the pause.
    m_bPlaying = false;
    if (m_repeat.IsRinging())
        m_pause.start();
}

void AlarmRinger::OnPauseOver()
{
    if (!KeepGoing())
        return;
    m_bPlaying = true;
    m_playAgain();
}
