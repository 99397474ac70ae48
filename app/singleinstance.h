// singleinstance.h - one clock per user and settings file. A lock held for the
// clock's lifetime in the user's own settings folder decides which clock runs;
// the first start also answers on a local socket named after its settings
// file, through which a later start asks it to come to the front and ends.
#pragma once

#include "platform/processlock.h"

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString& strSettingsPath);
    ~SingleInstance() override;

    // True when this process is the clock of its settings file and now answers
    // later starts; false when another clock runs, which has been asked to
    // show itself when its socket can still be reached.
    bool Claim();

    // What this clock does when a later start asks for it.
    std::function<void()> onShowRequested;

    // The socket of the clock of a settings file: in XDG_RUNTIME_DIR (else the
    // temporary folder), named after a hash of the file's path.
    static QString ServerName(const QString& strSettingsPath);
    // The lock of the clock of a settings file: beside the file, named after it
    // ("tondora.running" beside "tondora.conf").
    static QString LockPath(const QString& strSettingsPath);

private:
    bool AskRunningClock() const;
    void Listen();
    void OnNewConnection();

    QString m_strName;
    ProcessLock m_lock;
    QLocalServer* m_pServer = nullptr;
};
