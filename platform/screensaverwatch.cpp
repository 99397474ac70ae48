// screensaverwatch.cpp - the screen savers and the session's lock, together.
#include "platform/screensaverwatch.h"

#include "platform/busaddress.h"
#include "platform/saverservice.h"
#include "platform/sessionlock.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

namespace {

// Folds several screen states into one. Start opens two private bus connections on a worker
// thread, and when that thread finishes, FollowServices runs back on this object's thread. It
// makes a watcher for each saver name and one for the session lock, as far as their bus is
// connected, and then emits started. Each watcher's change signal leads to Update, which works the
// state out anew from all of them.
const QString kSavers[] = {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver")};

} // namespace

ScreenSaverWatch::ScreenSaverWatch(QObject* pParent)
    : QObject(pParent)
    // Names of this watch's own: another's connections are not its to close.
    , m_strSession(QStringLiteral("tondora-session-%1").arg(reinterpret_cast<quintptr>(this)))
    , m_strSystem(QStringLiteral("tondora-system-%1").arg(reinterpret_cast<quintptr>(this)))
{
}

ScreenSaverWatch::~ScreenSaverWatch()
{
    // A bus that never answered keeps its thread; the program ends without
    // waiting for it.
    constexpr int kWaitMs = 100;
    if (m_pConnecting && !m_pConnecting->wait(QDeadlineTimer(kWaitMs))) {
        // Still a child, the running QThread would be deleted along with this object, and Qt
        // aborts the program for that.
        m_pConnecting->setParent(nullptr);
        return;
    }
    QDBusConnection::disconnectFromBus(m_strSession);
    QDBusConnection::disconnectFromBus(m_strSystem);
}

void ScreenSaverWatch::Start()
{
    // The pointer stays set after the thread has finished, so a later Start never follows the
    // services twice.
    if (m_pConnecting)
        return;
    const QString strSessionAddress = SessionBusAddress();
    const QString strSystemAddress = SystemBusAddress();
    // Local copies keep this out of the thread's lambda, as the thread may outlive the watch.
    const QString strSession = m_strSession;
    const QString strSystem = m_strSystem;
    // Connecting says hello to the bus and waits for its answer.
    m_pConnecting = QThread::create([=] {
        if (!strSessionAddress.isEmpty())
            QDBusConnection::connectToBus(strSessionAddress, strSession);
        if (!strSystemAddress.isEmpty())
            QDBusConnection::connectToBus(strSystemAddress, strSystem);
    });
    m_pConnecting->setParent(this);
    connect(m_pConnecting, &QThread::finished, this, [this, strSessionAddress, strSystemAddress] {
        FollowServices(!strSessionAddress.isEmpty(), !strSystemAddress.isEmpty());
    });
    m_pConnecting->start();
}

void ScreenSaverWatch::FollowServices(bool bSession, bool bSystem)
{
    if (bSession && QDBusConnection(m_strSession).isConnected()) {
        for (const QString& strService : kSavers) {
            auto* pSaver = new SaverService(m_strSession, strService, this);
            connect(pSaver, &SaverService::activeChanged, this, &ScreenSaverWatch::Update);
            m_savers.push_back(pSaver);
            pSaver->Start();
        }
    }
    if (bSystem && QDBusConnection(m_strSystem).isConnected()) {
        m_pLock = new SessionLockWatch(m_strSystem, this);
        connect(m_pLock, &SessionLockWatch::lockedChanged, this, &ScreenSaverWatch::Update);
        m_pLock->Start();
    }
    m_bStarted = true;
    emit started();
}

void ScreenSaverWatch::Update()
{
    // With the lock and a saver both on, the saver going off leaves this true, and nothing is
    // emitted until the lock goes too.
    const bool bActive = (m_pLock && m_pLock->IsLocked())
        || std::any_of(m_savers.begin(), m_savers.end(), [](const SaverService* p) { return p->IsActive(); });
    if (bActive == m_bActive)
        return;
    m_bActive = bActive;
    emit activeChanged(bActive);
}
