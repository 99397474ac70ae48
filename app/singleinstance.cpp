// singleinstance.cpp - the clock's local socket: the first start listens, a
// later one asks it to show itself.
#include "app/singleinstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace {

constexpr int kWaitMilliseconds = 3000;
constexpr qint64 kLongestRequest = 64;
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
const QByteArray kShowAnswer = QByteArrayLiteral("shown\n");

// The same file reached through a linked folder is the same clock.
QString CanonicalPath(const QString& strPath)
{
    const QFileInfo info(strPath);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

} // namespace

SingleInstance::SingleInstance(const QString& strSettingsPath)
    : m_strName(ServerName(strSettingsPath))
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

bool SingleInstance::Claim()
{
    // Two clocks starting at the same moment take turns: the second finds the
    // first listening. A lock of a process that has died counts as free.
    QLockFile lock(m_strName + QStringLiteral(".lock"));
    lock.tryLock(kWaitMilliseconds);

    if (AskRunningClock())
        return false;

    // Nobody answers: a socket left there belongs to a clock that was killed.
    QLocalServer::removeServer(m_strName);
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    // Without a socket this clock still runs, only unguarded.
    if (m_pServer->listen(m_strName))
        connect(m_pServer, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
    return true;
}

bool SingleInstance::AskRunningClock() const
{
    QLocalSocket socket;
    socket.connectToServer(m_strName);
    if (!socket.waitForConnected(kWaitMilliseconds))
        return false;
    socket.write(kShowRequest);
    socket.waitForBytesWritten(kWaitMilliseconds);
    // The answer tells that the request has been carried out; a clock too busy
    // to answer still runs, so this start ends either way.
    socket.waitForReadyRead(kWaitMilliseconds);
    return true;
}

void SingleInstance::OnNewConnection()
{
    while (QLocalSocket* pSocket = m_pServer->nextPendingConnection()) {
        connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
        connect(pSocket, &QLocalSocket::readyRead, this, [this, pSocket] {
            while (pSocket->canReadLine()) {
                if (pSocket->readLine(kLongestRequest) == kShowRequest) {
                    if (onShowRequested)
                        onShowRequested();
                    pSocket->write(kShowAnswer);
                }
            }
            // Nothing else is ever said here.
            if (pSocket->bytesAvailable() > kLongestRequest)
                pSocket->abort();
        });
    }
}
