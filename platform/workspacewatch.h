// workspacewatch.h - whether the window manager shows a window: on the
// workspace it shows (or on all of them) and not iconic. Followed from the X
// server's property events of the window and of the root window, each
// property read once when it changes; never asked again and again. Where the
// program does not run on X11 the window always counts as shown.
#pragma once

#include "base/windowrules.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

#include <cstdint>

class QWindow;

class WorkspaceWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Follows the window from now on (it need not be created or shown yet).
    explicit WorkspaceWatch(QWindow* pWindow, QObject* pParent = nullptr);
    ~WorkspaceWatch() override;

    bool IsShown() const { return IsOnShownWorkspace(m_state); }
    const WorkspaceState& State() const { return m_state; }

signals:
    void shownChanged(bool bShown);

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* pMessage, qintptr* pResult) override;

private:
    // Reads the properties named: one event names one, a new window all.
    void Read(bool bWindowDesktop, bool bCurrentDesktop, bool bWmState);
    void ReadAll() { Read(true, true, true); }

    QPointer<QWindow> m_pWindow;
    // The X window read last: a window made anew is read afresh.
    std::uint32_t m_window = 0;
    std::uint32_t m_root = 0;
    std::uint32_t m_atomWindowDesktop = 0;
    std::uint32_t m_atomCurrentDesktop = 0;
    std::uint32_t m_atomWmState = 0;
    WorkspaceState m_state;
};
