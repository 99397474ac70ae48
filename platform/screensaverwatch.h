// screensaverwatch.h - whether a screen saver or the session's lock covers the
// screen, by every way the desktops tell it: org.freedesktop.ScreenSaver (KDE
// and others) and org.gnome.ScreenSaver (GNOME Shell) on the session bus, and
// logind's lock of the login session on the system bus. Any of them on is
// enough. Without a bus, or without the services, it never says on; a service
// that answers an error or not at all holds up nothing.
#pragma once

#include <QObject>
#include <QString>

#include <vector>

class QThread;
class SaverService;
class SessionLockWatch;

class ScreenSaverWatch : public QObject
{
    Q_OBJECT

public:
    explicit ScreenSaverWatch(QObject* pParent = nullptr);
    ~ScreenSaverWatch() override;

    // Connects to the buses that are there, on a thread of its own (a bus
    // that does not answer holds up neither the start nor the clock), then
    // follows every service on them.
    void Start();
    bool IsActive() const { return m_bActive; }
    // Every service is followed (or there was no bus to follow them on).
    bool IsStarted() const { return m_bStarted; }

signals:
    void activeChanged(bool bActive);
    // The buses are connected and every service followed.
    void started();

private:
    void FollowServices(bool bSession, bool bSystem);
    void Update();

    QString m_strSession;
    QString m_strSystem;
    QThread* m_pConnecting = nullptr;
    std::vector<SaverService*> m_savers;
    SessionLockWatch* m_pLock = nullptr;
    bool m_bActive = false;
    bool m_bStarted = false;
};
