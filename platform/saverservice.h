// saverservice.h - one screen saver's service on the session bus and whether
// it says its screen is on: asked as the service appears, then followed by its
// ActiveChanged signal. org.freedesktop.ScreenSaver (KDE's locker, xscreensaver
// and others) and org.gnome.ScreenSaver (GNOME Shell) speak alike.
#pragma once

#include <QObject>
#include <QString>

class QDBusServiceWatcher;

class SaverService : public QObject
{
    Q_OBJECT

public:
    // The service's bus name on the connection of that name; its object and
    // interface are named after it (org.gnome.ScreenSaver at /org/gnome/ScreenSaver).
    SaverService(const QString& strConnection, const QString& strService, QObject* pParent = nullptr);

    // Follows the service, there or not yet, and asks it for its state.
    void Start();
    bool IsActive() const { return m_bActive; }

signals:
    void activeChanged(bool bActive);

private slots:
    void OnActiveChanged(bool bActive);

private:
    void AskState();
    void SetActive(bool bActive);

    QString m_strConnection;
    QString m_strService;
    QString m_strPath;
    QDBusServiceWatcher* m_pWatcher = nullptr;
    bool m_bActive = false;
};
