// sessionend.cpp - signals and session management end the clock through its
// normal close, so the settings are written exactly once, whatever dialog or
// menu is open at the time.
#include "app/sessionend.h"

#include "ui/runningclock.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int s_aSignalPipe[2] = {-1, -1};

// Every popup menu and modal dialog runs a loop of its own inside the clock's:
// the clock can only end once they have ended. They close innermost first,
// as Escape would close them, so none of them commits anything.
void CloseMenusAndDialogs()
{
    // Each round closes one window; a bound in case one refuses to go.
    constexpr int kMostWindows = 64;
    for (int n = 0; n < kMostWindows; ++n) {
        if (QWidget* pPopup = QApplication::activePopupWidget()) {
            pPopup->close();
            continue;
        }
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal)
            return;
        if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->reject(); // a dialog of the program, or a message box
        else
            pModal->close();
        // Hidden, a modal window ends its loop whatever it would rather do.
        if (QApplication::activeModalWidget() == pModal)
            pModal->hide();
    }
}

// Only async-signal-safe work here: wake the event loop.
void HandleSignal(int nSignal)
{
    const char c = static_cast<char>(nSignal);
    [[maybe_unused]] const ssize_t n = ::write(s_aSignalPipe[0], &c, 1);
}

} // namespace

SessionEndWatcher::SessionEndWatcher(RunningClock& clock)
    : m_clock(clock)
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
            [this](QSessionManager&) { m_clock.KeepSettings(); });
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
    // The normal close: the clock's run ends and writes the settings, the
    // program exits with 0.
    CloseMenusAndDialogs();
    m_clock.window.close();
}
