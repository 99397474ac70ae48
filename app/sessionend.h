// sessionend.h - ends the clock cleanly when the desktop session ends or the
// process is asked to stop (SIGTERM, SIGINT, SIGHUP): the settings are written.
#pragma once

#include <QObject>

class CClockDlg;
class QSocketNotifier;

class SessionEndWatcher : public QObject
{
    Q_OBJECT

public:
    explicit SessionEndWatcher(CClockDlg& dlg);
    ~SessionEndWatcher() override;

private:
    void OnSignal();

    CClockDlg& m_dlg;
    QSocketNotifier* m_pNotifier = nullptr;
};
