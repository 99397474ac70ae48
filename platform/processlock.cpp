// processlock.cpp - the lock as flock(2) on an open file.
#include "platform/processlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

ProcessLock::ProcessLock(const QString& strPath)
    : m_strPath(strPath)
{
}

ProcessLock::~ProcessLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

ProcessLock::State ProcessLock::TryLock()
{
    if (m_fd < 0) {
        QDir().mkpath(QFileInfo(m_strPath).path());
        const QByteArray path = QFile::encodeName(m_strPath);
        // Not handed on to programs this one starts: they would hold the lock
        // after it has ended. A file that exists in a folder that has become
        // read-only still takes a lock when opened for reading. Whatever else
        // is at the path (a FIFO), opening it does not wait.
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
        if (m_fd < 0)
            m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0)
            return State::Unavailable;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return State::Held;
    return errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
}
