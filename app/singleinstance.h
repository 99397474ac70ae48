// singleinstance.h - one clock per user and settings file. A lock held for the
// clock's lifetime in the user's own settings folder decides which clock runs;
// the first start also answers on a local socket named after its settings
// file, through which a later start asks it to come to the front, or hands it
// a request of the command line (a timer), and ends.
#pragma once

#include "platform/processlock.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString& strSettingsPath);
    ~SingleInstance() override;

    // What Claim asks a running clock: to show itself (the default), or a
    // request line of the command line's.
    void SetRequest(const QByteArray& request) { m_request = request; }

    // True when this process is the clock of its settings file and now answers
    // later starts; false when another clock runs, which has been asked to
    // show itself (or handed the request) when its socket can still be
    // reached.
    bool Claim();
    // The line the running clock answered to the request (its end
    // included); nothing when none answered.
    const std::optional<QByteArray>& Answer() const { return m_answer; }

    // What this clock does when a later start asks for it to show itself.
    std::function<void()> onShowRequested;
    // What it does with any other request line of a later start of the same
    // user: the answer line, or nothing for a request it does not know.
    std::function<std::optional<QByteArray>(const QByteArray& line)> onRequest;

    // The socket of the clock of a settings file: in XDG_RUNTIME_DIR (else the
    // temporary folder), named after a hash of the file's path.
    static QString ServerName(const QString& strSettingsPath);
    // The lock of the clock of a settings file: beside the file, named after it
    // ("tondora.running" beside "tondora.conf").
    static QString LockPath(const QString& strSettingsPath);

private:
    bool AskRunningClock();
    void Listen();
    void OnNewConnection();

    QString m_strName;
    ProcessLock m_lock;
    QByteArray m_request;
    std::optional<QByteArray> m_answer;
    QLocalServer* m_pServer = nullptr;
};
