// alarmfiring.cpp - the sound and the notification window of a fired entry.
#include "alarm/alarmfiring.h"

#include "alarm/alarmpopupdlg.h"
#include "alarm/core/alarm.h"
#include "app/core/snapshot.h"
#include "platform/soundplayer.h"
#include "res/core/strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

struct PopupTexts
{
    QString strCaption;
    QString strTimeLine;
    QString strMessage;
};

// The entry's window, showing the texts: the open one brought to the front, or
// a new one. Null when no window could be made; the sound has played and the
// entry counts as fired. An alarm's window takes the keyboard, it must be
// noticed; a chime's only shows, up to four times an hour, and keys typed
// elsewhere stay there.
CAlarmPopupDlg* ShowPopup(QWidget* pOwner, CAlarm& alarm, int nTimerId, bool bActivate, const PopupTexts& texts)
{
    if (alarm.Popup) {
        alarm.Popup->SetTexts(texts.strCaption, texts.strTimeLine, texts.strMessage);
        alarm.Popup->show();
        alarm.Popup->raise();
        if (bActivate)
            alarm.Popup->activateWindow();
        alarm.Popup->Announce();
        return alarm.Popup;
    }
    try {
        auto* pPopup = new CAlarmPopupDlg(pOwner);
        // Mapped with a user time of 0, which tells the window manager not to
        // give it the focus.
        pPopup->setAttribute(Qt::WA_ShowWithoutActivating, !bActivate);
        pPopup->m_nTimerId = nTimerId;
        pPopup->m_pAlarm = &alarm;
        pPopup->SetTexts(texts.strCaption, texts.strTimeLine, texts.strMessage);
        // A warning box inside the creation runs its own loop; the window may be
        // gone when it returns. The entry learns of the window only once it exists.
        QPointer<CAlarmPopupDlg> guard(pPopup);
        pPopup->Create(pOwner);
        if (!guard)
            return nullptr;
        alarm.Popup = pPopup;
        return pPopup;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void FireAlarm(QWidget* pOwner, CAlarm& alarm)
{
    StartEntrySound("alarm.wav", kAlarmSoundId);
    if (alarm.Reminder.empty())
        return;
    ShowPopup(pOwner, alarm, 0, true,
              {QStringLiteral("Alarm - TONDORA"), QString::fromStdString(alarm.TimeText()),
               QString::fromStdString(alarm.Reminder)});
}

void FireChime(QWidget* pOwner, CAlarm& alarm)
{
    StartEntrySound("chime.wav", kChimeSoundId);
    if (g_bChimeReminder == 0)
        return;
    // Our own table's sentences, with exactly the arguments given here.
    const std::string strFormat(alarm.Frequency == kFreqHourlyChime ? LoadMessage(10030) : LoadMessage(10031));
    const std::string strSentence = alarm.Frequency == kFreqHourlyChime
        ? FormatText(strFormat.c_str(), g_nHour)
        : FormatText(strFormat.c_str(), g_nHour, g_nMinute);
    ShowPopup(pOwner, alarm, 1 - alarm.Frequency, false,
              {QStringLiteral("Chime - TONDORA"), QString::fromStdString(FormatText("%.2d:%.2d", g_nHour, g_nMinute)),
               QString::fromStdString(strSentence)});
}

class ProgramAlarmFirer final : public AlarmFirer
{
public:
    void SetOwner(QWidget* pOwner) { m_pOwner = pOwner; }

    void Fire(CAlarm& alarm) override
    {
        // A warning box inside a firing runs its own loop, whose ticks may test the
        // same entry again before its latch is set: that entry is still firing.
        if (std::find(m_firing.begin(), m_firing.end(), &alarm) != m_firing.end())
            return;
        m_firing.push_back(&alarm);
        if (IsChimeCode(alarm.Frequency))
            FireChime(m_pOwner, alarm);
        else
            FireAlarm(m_pOwner, alarm);
        m_firing.erase(std::find(m_firing.begin(), m_firing.end(), &alarm));
    }

private:
    QPointer<QWidget> m_pOwner;
    std::vector<const CAlarm*> m_firing;
};

} // namespace

bool GetWorkingDirectory(QString& strDir)
{
    const QString strCurrent = QDir::currentPath();
    if (strCurrent.isEmpty())
        return false;
    strDir = strCurrent.endsWith(QLatin1Char('/')) ? strCurrent : strCurrent + QLatin1Char('/');
    return true;
}

bool ProbeSoundFile(const QString& strPath)
{
    if (!QFileInfo(strPath).isFile())
        return false;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

void StartEntrySound(const char* pszFileName, int nResourceId)
{
    QString strDir;
    GetWorkingDirectory(strDir);
    const QString strPath = strDir + QString::fromLatin1(pszFileName);
    if (ProbeSoundFile(strPath))
        SoundPlayer::PlayFile(strPath, nResourceId);
    else
        SoundPlayer::PlayResource(nResourceId);
}

void InstallAlarmFirer(QWidget* pOwner)
{
    static ProgramAlarmFirer s_firer;
    s_firer.SetOwner(pOwner);
    SetAlarmFirer(&s_firer);
}
