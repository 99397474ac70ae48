// alarmclock.h - a main window for the alarm tests, driven tick by tick on the
// fake clock, and the notification windows it opens.
#pragma once

#include "support/testenv.h"

#include "alarm/alarmpopupdlg.h"
#include "alarm/core/alarm.h"
#include "alarm/core/blinkphase.h"
#include "platform/soundplayer.h"
#include "ui/clockdlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <memory>
#include <string>

namespace alarmtest {

// The local time of the fake clock to the millisecond; every tick moves it on by
// the timer period and the tick count with it.
class TickDriver
{
public:
    void SetTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond, int nMillisecond = 0)
    {
        using namespace std::chrono;
        const sys_days date = year {nYear} / month {static_cast<unsigned>(nMonth)} / day {static_cast<unsigned>(nDay)};
        m_now = date + hours {nHour} + minutes {nMinute} + seconds {nSecond} + milliseconds {nMillisecond};
        Publish();
    }

    void Advance(int nMilliseconds)
    {
        m_now += std::chrono::milliseconds {nMilliseconds};
        FakeClock::ticks += static_cast<std::uint32_t>(nMilliseconds);
        Publish();
    }

private:
    void Publish() const
    {
        using namespace std::chrono;
        const sys_days date = floor<days>(m_now);
        const year_month_day ymd {date};
        const hh_mm_ss time {floor<seconds>(m_now - date)};
        FakeClock::Set(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                       static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(time.hours().count()),
                       static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
        FakeClock::now.nMillisecond = static_cast<int>((m_now - floor<seconds>(m_now)).count());
    }

    std::chrono::sys_time<std::chrono::milliseconds> m_now;
};

// The notification windows on screen.
inline QList<CAlarmPopupDlg*> OpenPopups()
{
    QList<CAlarmPopupDlg*> popups;
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (auto* pPopup = qobject_cast<CAlarmPopupDlg*>(pWidget); pPopup && pPopup->isVisible())
            popups << pPopup;
    return popups;
}

// Lets windows that closed themselves finish deleting themselves.
inline void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

inline AlarmSettings Daily(int nHour, int nMinute, std::string strReminder = {})
{
    AlarmSettings settings;
    settings.Frequency = kFreqDaily;
    settings.Hour = static_cast<std::uint16_t>(nHour);
    settings.Minute = static_cast<std::uint16_t>(nMinute);
    settings.Reminder = std::move(strReminder);
    return settings;
}

inline AlarmSettings OneTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, std::string strReminder = {})
{
    AlarmSettings settings = Daily(nHour, nMinute, std::move(strReminder));
    settings.Frequency = kFreqOneTime;
    settings.Year = static_cast<std::uint16_t>(nYear);
    settings.Month = static_cast<std::uint16_t>(nMonth);
    settings.Day = static_cast<std::uint16_t>(nDay);
    return settings;
}

inline void SetAlarm(int nIndex, const AlarmSettings& settings)
{
    CAlarm& alarm = g_aAlarm[static_cast<std::size_t>(nIndex)];
    alarm.SetSettings(settings);
    alarm.Enabled = 1;
}

inline void ClearAlarms()
{
    for (CAlarm& alarm : g_aAlarm) {
        alarm.SetSettings(AlarmSettings {});
        alarm.Enabled = 0;
    }
}

// A main window after its initialisation at the fake clock's time, without its
// real timer: the tests deliver every tick themselves.
class AlarmClockTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ResetBlinkPhase();
    }

    void TearDown() override
    {
        m_pDlg.reset(); // takes its notification windows with it
        FlushDeletes();
        SoundPlayer::Stop(); // a ring's sound never outlasts its test
        AppTest::TearDown();
    }

    CClockDlg& OpenClock()
    {
        m_pDlg = std::make_unique<CClockDlg>();
        m_pDlg->InitDialog();
        m_pDlg->KillTimer(1);
        ClearAlarms();
        g_nChime = 0;
        g_bChimeReminder = 0;
        EnableChimes();
        return *m_pDlg;
    }

    // One tick of timer 1, a timer period after the previous one.
    void Tick(int nCount = 1)
    {
        for (int i = 0; i < nCount; ++i) {
            m_clock.Advance(m_pDlg->Interval());
            m_pDlg->OnTimer(1);
        }
    }

    TickDriver m_clock;
    std::unique_ptr<CClockDlg> m_pDlg;
};

} // namespace alarmtest
