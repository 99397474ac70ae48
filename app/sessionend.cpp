// sessionend.cpp - signals and session management end the clock through its
// normal close, so the settings are written exactly once.
#include "app/sessionend.h"

#include "ui/clockdlg.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int s_aSignalPipe[2] = {-1, -1};

// Only async-signal-safe work here: wake the event loop.
void HandleSignal(int nSignal)
{
    const char c = static_cast<char>(nSignal);
    [[maybe_unused]] const ssize_t n = ::write(s_aSignalPipe[0], &c, 1);
}

} // namespace

SessionEndWatcher::SessionEndWatcher(CClockDlg& dlg)
    : m_dlg(dlg)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_aSignalPipe) == 0) {
        m_pNotifier = new QSocketNotifier(s_aSignalPipe[1], QSocketNotifier::Read, this);
        connect(m_pNotifier, &QSocketNotifier::activated, this, &SessionEndWatcher::OnSignal);
        struct sigaction action {};
        action.sa_handler = &HandleSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int nSignal : {SIGTERM, SIGINT, SIGHUP})
            ::sigaction(nSignal, &action, nullptr);
    }
    // The desktop session ends: write the settings while the window still lives.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { m_dlg.OnEndSession(true); });
}

SessionEndWatcher::~SessionEndWatcher()
{
    for (const int nSignal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(nSignal, SIG_DFL);
    delete m_pNotifier;
    m_pNotifier = nullptr;
    for (int& fd : s_aSignalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void SessionEndWatcher::OnSignal()
{
    char c = 0;
    [[maybe_unused]] const ssize_t n = ::read(s_aSignalPipe[1], &c, 1);
    // The normal close: OnDestroy writes the settings, the program exits with 0.
    m_dlg.EndDialog(IDCANCEL);
}
