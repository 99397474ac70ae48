// singleinstance.h - one clock per user and settings file: the first start
// answers on a local socket named after its settings file; a later start asks
// it to come to the front and ends.
#pragma once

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
    // show itself. A socket left behind by a clock that was killed is taken over.
    bool Claim();

    // What this clock does when a later start asks for it.
    std::function<void()> onShowRequested;

    // The socket of the clock of a settings file: in XDG_RUNTIME_DIR (else the
    // temporary folder), named after a hash of the file's path.
    static QString ServerName(const QString& strSettingsPath);

private:
    bool AskRunningClock() const;
    void OnNewConnection();

    QString m_strName;
    QLocalServer* m_pServer = nullptr;
};
