// processlock.h - a lock on a file that a process holds for as long as it
// lives: the kernel lets it go when the process ends, however it ends (kill -9
// included), so no lock is ever left behind. The file itself stays.
#pragma once

#include <QString>

class ProcessLock
{
public:
    explicit ProcessLock(const QString& strPath);
    ~ProcessLock();
    ProcessLock(const ProcessLock&) = delete;
    ProcessLock& operator=(const ProcessLock&) = delete;

    enum class State
    {
        Held,       // this process holds it now
        Busy,       // another process holds it
        Unavailable // the file cannot be made or opened, or takes no lock
    };
    // Takes the lock without waiting, creating the file (and its folder) as needed.
    State TryLock();
    QString Path() const { return m_strPath; }

private:
    QString m_strPath;
    int m_fd = -1;
};
