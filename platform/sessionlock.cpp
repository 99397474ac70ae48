// sessionlock.cpp - the login session's lock from logind's LockedHint.
#include "platform/sessionlock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <unistd.h>

namespace {

const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// The session logind picks for the caller: its own, else the user's graphical one.
const QString kAutoPath = QStringLiteral("/org/freedesktop/login1/session/auto");
const QString kLockedHint = QStringLiteral("LockedHint");

QDBusMessage ManagerCall(const QString& strMethod, const QVariant& argument)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kLogin, kManagerPath, kManager, strMethod);
    call << argument;
    return call;
}

QDBusMessage PropertyCall(const QString& strPath, const QString& strProperty)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kLogin, strPath, kProperties, QStringLiteral("Get"));
    call << kSession << strProperty;
    return call;
}

// A property's value as Get answers it (a variant) or a signal carries it.
QVariant Unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

QString PathOf(const QDBusMessage& reply)
{
    const QList<QVariant> arguments = reply.arguments();
    return arguments.isEmpty() ? QString() : qvariant_cast<QDBusObjectPath>(arguments.first()).path();
}

QVariant ValueOf(const QDBusMessage& reply)
{
    const QList<QVariant> arguments = reply.arguments();
    return arguments.isEmpty() ? QVariant() : Unwrapped(arguments.first());
}

} // namespace

SessionLockWatch::SessionLockWatch(const QString& strConnection, QObject* pParent)
    : QObject(pParent)
    , m_strConnection(strConnection)
{
}

void SessionLockWatch::Start()
{
    QDBusConnection bus(m_strConnection);
    if (!bus.isConnected())
        return;
    m_pWatcher = new QDBusServiceWatcher(kLogin, bus,
                                         QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
                                         this);
    connect(m_pWatcher, &QDBusServiceWatcher::serviceRegistered, this, &SessionLockWatch::FindSession);
    connect(m_pWatcher, &QDBusServiceWatcher::serviceUnregistered, this, &SessionLockWatch::Forget);
    FindSession();
}

void SessionLockWatch::Call(const QDBusMessage& call, std::function<void(const QDBusMessage&)> onReply,
                            std::function<void()> onError)
{
    const int nSearch = m_nSearch;
    auto* pCall = new QDBusPendingCallWatcher(QDBusConnection(m_strConnection).asyncCall(call), this);
    connect(pCall, &QDBusPendingCallWatcher::finished, this,
            [this, nSearch, onReply = std::move(onReply), onError = std::move(onError)](QDBusPendingCallWatcher* pWatcher) {
                pWatcher->deleteLater();
                if (nSearch != m_nSearch)
                    return;
                const QDBusMessage reply = pWatcher->reply();
                if (reply.type() == QDBusMessage::ReplyMessage)
                    onReply(reply);
                else if (onError)
                    onError();
            });
}

void SessionLockWatch::FindSession()
{
    Forget();
    // A session named in the environment is the one the desktop was started in.
    const QString strId = qEnvironmentVariable("XDG_SESSION_ID");
    if (strId.isEmpty()) {
        FindByProcess();
        return;
    }
    Call(ManagerCall(QStringLiteral("GetSession"), strId), [this](const QDBusMessage& reply) { Follow(PathOf(reply)); },
         [this] { FindByProcess(); });
}

void SessionLockWatch::FindByProcess()
{
    // A program a desktop starts through systemd's user manager belongs to no
    // session; logind's own choice for the caller is asked then.
    Call(ManagerCall(QStringLiteral("GetSessionByPID"), QVariant::fromValue(static_cast<quint32>(getpid()))),
         [this](const QDBusMessage& reply) { Follow(PathOf(reply)); }, [this] { FindAuto(); });
}

void SessionLockWatch::FindAuto()
{
    // Its signals come from the session's own object, found by its id.
    Call(PropertyCall(kAutoPath, QStringLiteral("Id")),
         [this](const QDBusMessage& reply) {
             const QString strId = ValueOf(reply).toString();
             if (!strId.isEmpty())
                 Call(ManagerCall(QStringLiteral("GetSession"), strId),
                      [this](const QDBusMessage& session) { Follow(PathOf(session)); }, nullptr);
         },
         nullptr);
}

void SessionLockWatch::Follow(const QString& strPath)
{
    if (strPath.isEmpty())
        return;
    m_strPath = strPath;
    // Followed before it is asked, so no change falls between the two.
    QDBusConnection(m_strConnection)
        .connect(kLogin, m_strPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                 SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList)));
    AskLocked();
}

void SessionLockWatch::AskLocked()
{
    // An older logind without the hint answers an error: unlocked.
    Call(PropertyCall(m_strPath, kLockedHint), [this](const QDBusMessage& reply) { SetLocked(ValueOf(reply).toBool()); },
         [this] { SetLocked(false); });
}

void SessionLockWatch::OnPropertiesChanged(const QString& strInterface, const QVariantMap& changed,
                                           const QStringList& invalidated)
{
    if (strInterface != kSession)
        return;
    if (const auto it = changed.constFind(kLockedHint); it != changed.cend())
        SetLocked(Unwrapped(*it).toBool());
    else if (invalidated.contains(kLockedHint))
        AskLocked();
}

void SessionLockWatch::Forget()
{
    // A new search: answers still on their way belong to the old one.
    ++m_nSearch;
    if (!m_strPath.isEmpty())
        QDBusConnection(m_strConnection)
            .disconnect(kLogin, m_strPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                        SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList)));
    m_strPath.clear();
    SetLocked(false);
}

void SessionLockWatch::SetLocked(bool bLocked)
{
    if (bLocked == m_bLocked)
        return;
    m_bLocked = bLocked;
    emit lockedChanged(bLocked);
}
