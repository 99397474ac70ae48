// screensaverwatch.cpp - the screen saver's state from its D-Bus service.
#include "platform/screensaverwatch.h"

#include "platform/sessionbus.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusMessage>
#include <QDBusServiceWatcher>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

ScreenSaverWatch::ScreenSaverWatch(QObject* pParent)
    : QObject(pParent)
{
}

ScreenSaverWatch::~ScreenSaverWatch()
{
    if (!m_strConnection.isEmpty())
        QDBusConnection::disconnectFromBus(m_strConnection);
}

void ScreenSaverWatch::Start()
{
    const QString strAddress = SessionBusAddress();
    if (strAddress.isEmpty())
        return;
    m_strConnection = QStringLiteral("tondora-screensaver");
    QDBusConnection bus = QDBusConnection::connectToBus(strAddress, m_strConnection);
    if (!bus.isConnected())
        return;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActiveChanged"), this, SLOT(OnActiveChanged(bool)));
    // A screen saver that starts (or restarts) later is asked as it comes;
    // one that goes away takes its screen with it.
    m_pWatcher = new QDBusServiceWatcher(kService, bus,
                                         QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
                                         this);
    connect(m_pWatcher, &QDBusServiceWatcher::serviceRegistered, this, &ScreenSaverWatch::AskState);
    connect(m_pWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { SetActive(false); });
    AskState();
}

void ScreenSaverWatch::AskState()
{
    QDBusConnection bus(m_strConnection);
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetActive"));
    auto* pCall = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(pCall, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* pWatcher) {
        const QDBusPendingReply<bool> reply = *pWatcher;
        // No service (or one that cannot say): the screen counts as seen.
        if (!reply.isError())
            SetActive(reply.value());
        pWatcher->deleteLater();
    });
}

void ScreenSaverWatch::OnActiveChanged(bool bActive) { SetActive(bActive); }

void ScreenSaverWatch::SetActive(bool bActive)
{
    if (bActive == m_bActive)
        return;
    m_bActive = bActive;
    emit activeChanged(bActive);
}
