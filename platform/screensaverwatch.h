// screensaverwatch.h - whether the session's screen saver or screen lock is
// on, as the desktop tells it on the session bus (org.freedesktop.ScreenSaver,
// which GNOME and KDE serve). Without a session bus or without the service it
// never says on.
#pragma once

#include <QObject>
#include <QString>

class QDBusServiceWatcher;

class ScreenSaverWatch : public QObject
{
    Q_OBJECT

public:
    explicit ScreenSaverWatch(QObject* pParent = nullptr);
    ~ScreenSaverWatch() override;

    // Connects to the session bus, when there is one, and asks for the state.
    void Start();

signals:
    void activeChanged(bool bActive);

private slots:
    void OnActiveChanged(bool bActive);

private:
    void AskState();
    void SetActive(bool bActive);

    QString m_strConnection;
    QDBusServiceWatcher* m_pWatcher = nullptr;
    bool m_bActive = false;
};
