// sessionlock.h - whether the login session the clock runs in is locked, as
// logind tells it on the system bus (the session's LockedHint, which GNOME and
// KDE set while their lock screen is up). Found through the session of this
// process, else $XDG_SESSION_ID's, else logind's own choice for the caller (its
// "auto" session); followed by the session's PropertiesChanged signal. Every
// call is asynchronous; a logind that is not there or answers an error leaves
// the session unlocked.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QDBusMessage;
class QDBusServiceWatcher;

class SessionLockWatch : public QObject
{
    Q_OBJECT

public:
    // Talks on the connection of that name (the system bus).
    explicit SessionLockWatch(const QString& strConnection, QObject* pParent = nullptr);

    // Finds the session, now and whenever logind (re)starts.
    void Start();
    bool IsLocked() const { return m_bLocked; }
    // The session's object followed; empty until it is found.
    const QString& SessionPath() const { return m_strPath; }

signals:
    void lockedChanged(bool bLocked);

private slots:
    void OnPropertiesChanged(const QString& strInterface, const QVariantMap& changed, const QStringList& invalidated);

private:
    // One asynchronous call; its reply or its failure is told only while the
    // search it belongs to is the latest.
    void Call(const QDBusMessage& call, std::function<void(const QDBusMessage&)> onReply, std::function<void()> onError);
    void FindSession();
    void FindByProcess();
    void FindAuto();
    void Follow(const QString& strPath);
    void AskLocked();
    void Forget();
    void SetLocked(bool bLocked);

    QString m_strConnection;
    QString m_strPath;
    QDBusServiceWatcher* m_pWatcher = nullptr;
    // Counts the searches: answers to an older one are dropped.
    int m_nSearch = 0;
    bool m_bLocked = false;
};
