// singleinstance.cpp - the clock's lock and its local socket: the first start
// holds the lock and listens, a later one finds the lock held and asks the
// running clock to show itself.
#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kWaitMilliseconds = 3000;
// A request carries a timer's reminder: 32 characters of up to four bytes.
constexpr qint64 kLongestRequest = 256;
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShowAnswer = QByteArrayLiteral("shown\n");

// The same file reached through a linked folder is the same clock.
QString CanonicalPath(const QString& strPath)
{
    const QFileInfo info(strPath);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

// Whether the process at the other end of a connected socket runs as this user:
// a socket in the shared temporary folder may belong to anybody.
bool PeerIsThisUser(const QLocalSocket& socket)
{
    ucred peer {};
    socklen_t nSize = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &nSize) == 0
        && peer.uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(const QString& strSettingsPath)
    : m_strName(ServerName(strSettingsPath))
    , m_lock(LockPath(strSettingsPath))
    , m_request(kShowRequest)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName(const QString& strSettingsPath)
{
    const QByteArray hash = QCryptographicHash::hash(CanonicalPath(strSettingsPath).toUtf8(), QCryptographicHash::Sha256);
    const QString strKey = QString::fromLatin1(hash.toHex().left(16));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + QStringLiteral("/tondora-") + strKey;
    // The shared temporary folder: the user's id keeps users apart.
    return QDir::tempPath() + QStringLiteral("/tondora-%1-").arg(::getuid()) + strKey;
}

QString SingleInstance::LockPath(const QString& strSettingsPath)
{
    const QFileInfo info(strSettingsPath);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".running");
}

bool SingleInstance::Claim()
{
    switch (m_lock.TryLock()) {
    case ProcessLock::State::Busy:
        // Another clock runs, whether or not its socket is still there (a
        // cleaner of the temporary folder may have taken it). When nothing
        // answers, the holder may be no clock at all: say who keeps this one
        // from starting.
        if (!AskRunningClock())
            std::fprintf(stderr, "%s: another process holds the lock %s and no clock answers; not starting\n",
                         qPrintable(QCoreApplication::applicationName()), qPrintable(m_lock.Path()));
        return false;
    case ProcessLock::State::Unavailable:
        // No lock in this folder (read-only, or a file system without locks):
        // the socket alone tells, as well as it can.
        if (AskRunningClock())
            return false;
        break;
    case ProcessLock::State::Held:
        break;
    }
    Listen();
    return true;
}

void SingleInstance::Listen()
{
    // A socket left there belongs to a clock that was killed. One that another
    // user has put in its place cannot be removed: this clock then runs
    // without it, and later starts find it by its lock all the same.
    QLocalServer::removeServer(m_strName);
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_pServer->listen(m_strName))
        connect(m_pServer, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
}

bool SingleInstance::AskRunningClock()
{
    QLocalSocket socket;
    socket.connectToServer(m_strName);
    if (!socket.waitForConnected(kWaitMilliseconds))
        return false;
    // Nothing is said to, nor taken from, another user's process.
    if (!PeerIsThisUser(socket))
        return false;
    socket.write(m_request);
    socket.waitForBytesWritten(kWaitMilliseconds);
    // The answer tells that the request has been carried out; a clock too busy
    // to answer still runs, so this start ends either way.
    while (!socket.canReadLine() && socket.bytesAvailable() <= kLongestRequest
           && socket.waitForReadyRead(kWaitMilliseconds)) {
    }
    if (socket.canReadLine())
        m_answer = socket.readLine(kLongestRequest + 1);
    return true;
}

void SingleInstance::OnNewConnection()
{
    while (QLocalSocket* pSocket = m_pServer->nextPendingConnection()) {
        connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket] {
            while (pSocket->canReadLine()) {
                const QByteArray line = pSocket->readLine(kLongestRequest + 1);
                if (line == kShowRequest) {
                    if (onShowRequested)
                        onShowRequested();
                    pSocket->write(kShowAnswer);
                    continue;
                }
                // What changes the clock is taken from this user alone (the
                // socket's own permissions say so too, where they hold).
                if (!onRequest || !PeerIsThisUser(*pSocket))
                    continue;
                if (const std::optional<QByteArray> answer = onRequest(line))
                    pSocket->write(*answer);
            }
            // Nothing longer is ever said here.
            if (pSocket->bytesAvailable() > kLongestRequest)
                pSocket->abort();
        });
    }
}
