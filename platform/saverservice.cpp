// saverservice.cpp - a screen saver's state from its D-Bus service.
#include "platform/saverservice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

SaverService::SaverService(const QString& strConnection, const QString& strService, QObject* pParent)
    : QObject(pParent)
    , m_strConnection(strConnection)
    , m_strService(strService)
    , m_strPath(QLatin1Char('/') + QString(strService).replace(QLatin1Char('.'), QLatin1Char('/')))
{
}

void SaverService::Start()
{
    QDBusConnection bus(m_strConnection);
    if (!bus.isConnected())
        return;
    bus.connect(m_strService, m_strPath, m_strService, QStringLiteral("ActiveChanged"), this, SLOT(OnActiveChanged(bool)));
    // A screen saver that starts (or restarts) later is asked as it comes;
    // one that goes away takes its screen with it.
    m_pWatcher = new QDBusServiceWatcher(m_strService, bus,
                                         QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
                                         this);
    connect(m_pWatcher, &QDBusServiceWatcher::serviceRegistered, this, &SaverService::AskState);
    connect(m_pWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { SetActive(false); });
    AskState();
}

void SaverService::AskState()
{
    QDBusConnection bus(m_strConnection);
    QDBusMessage call = QDBusMessage::createMethodCall(m_strService, m_strPath, m_strService, QStringLiteral("GetActive"));
    // Asking must not start a screen saver the bus knows how to start.
    call.setAutoStartService(false);
    auto* pCall = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(pCall, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* pWatcher) {
        const QDBusPendingReply<bool> reply = *pWatcher;
        // No service, or one that cannot say (GNOME's settings daemon serves
        // this name for the inhibit calls alone and answers NotSupported):
        // the screen counts as seen.
        SetActive(!reply.isError() && reply.value());
        pWatcher->deleteLater();
    });
}

void SaverService::OnActiveChanged(bool bActive) { SetActive(bActive); }

void SaverService::SetActive(bool bActive)
{
    if (bActive == m_bActive)
        return;
    m_bActive = bActive;
    emit activeChanged(bActive);
}
