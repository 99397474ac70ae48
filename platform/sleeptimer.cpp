// sleeptimer.cpp - the sleeping clock's timer as a timerfd that nobody polls:
// it wakes the event loop only when it goes off.
#include "platform/sleeptimer.h"

#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

// Where the system keeps its zone: tools like timedatectl replace the link
// rather than write the file, so the folder is what changes.
constexpr const char* kZoneFolder = "/etc";

// Without a moment to wake for, the timer is still armed (a year ahead): only
// an armed timer hears of a setting of the clock.
constexpr std::int64_t kFarAheadMs = 366LL * 24 * 3600 * 1000;

} // namespace

SleepTimer::SleepTimer(QObject* pParent)
    : QObject(pParent)
    , m_fd(::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK))
{
    if (m_fd >= 0) {
        m_pNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        m_pNotifier->setEnabled(false);
        connect(m_pNotifier, &QSocketNotifier::activated, this, &SleepTimer::OnTimer);
    }
}

SleepTimer::~SleepTimer()
{
    delete m_pNotifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void SleepTimer::Arm(std::optional<std::int64_t> nDelay)
{
    m_bArmed = true;
    m_armedDelay = nDelay;
    if (!m_pZoneWatch) {
        m_pZoneWatch = new QFileSystemWatcher(this);
        connect(m_pZoneWatch, &QFileSystemWatcher::directoryChanged, this, &SleepTimer::OnZoneFolderChanged);
    }
    if (m_pZoneWatch->directories().isEmpty())
        m_pZoneWatch->addPath(QString::fromLatin1(kZoneFolder));
    if (m_fd < 0)
        return;
    // Absolute on the wall clock, read now: a suspend does not stop it, and a
    // setting of the clock cancels it (the read then fails with ECANCELED).
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t nMs = nDelay ? *nDelay : kFarAheadMs;
    itimerspec when {};
    const std::int64_t nNs = std::int64_t {now.tv_nsec} + (nMs % 1000) * 1000000;
    when.it_value.tv_sec = now.tv_sec + static_cast<std::time_t>(nMs / 1000 + nNs / 1000000000);
    when.it_value.tv_nsec = static_cast<long>(nNs % 1000000000);
    ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
    m_pNotifier->setEnabled(true);
}

void SleepTimer::Disarm()
{
    m_bArmed = false;
    m_armedDelay.reset();
    if (m_pZoneWatch && !m_pZoneWatch->directories().isEmpty())
        m_pZoneWatch->removePaths(m_pZoneWatch->directories());
    if (m_fd < 0)
        return;
    const itimerspec off {};
    ::timerfd_settime(m_fd, 0, &off, nullptr);
    m_pNotifier->setEnabled(false);
}

void SleepTimer::OnTimer()
{
    // Expired, or cancelled by a setting of the clock: either way it is read
    // empty, so that it stays quiet until armed again.
    std::uint64_t nExpirations = 0;
    const ssize_t nRead = ::read(m_fd, &nExpirations, sizeof nExpirations);
    if (nRead < 0 && errno == EAGAIN)
        return;
    m_pNotifier->setEnabled(false);
    if (m_bArmed)
        emit wokeUp();
}

void SleepTimer::OnZoneFolderChanged()
{
    if (m_bArmed)
        emit wokeUp();
}
