// alarmclock.h - a main window for the alarm tests, driven tick by tick on the
// fake clock, and the notification windows it opens.
#pragma once

#include "support/testenv.h"

#include "alarm/alarmpopupdlg.h"
#include "alarm/core/alarm.h"
#include "platform/soundplayer.h"
#include "ui/runningclock.h"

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

// A main window after its initialisation at the fake clock's time, without its
// real timer: the tests deliver every tick themselves.
class AlarmClockTest : public AppTest
{
protected:
    void TearDown() override
    {
        CloseClock(); // takes its notification windows with it
        m_pDlg = nullptr;
        m_pClock = nullptr;
        FlushDeletes();
        SoundPlayer::Stop(); // a ring's sound never outlasts its test
        AppTest::TearDown();
    }

    CClockDlg& OpenAlarmClock()
    {
        m_pClock = &OpenClock();
        m_pDlg = &m_pClock->window;
        return *m_pDlg;
    }

    // The open clock's alarms; without one, those the dialogs of the test edit.
    AlarmSchedule& Schedule() { return m_pClock ? m_pClock->state.alarms : State().state.alarms; }
    CAlarm& Alarm(int nIndex) { return AlarmScheduleTestAccess::Table(Schedule()).Alarms()[static_cast<std::size_t>(nIndex)]; }
    CAlarm& Chime(int nIndex) { return AlarmScheduleTestAccess::Table(Schedule()).Chimes()[static_cast<std::size_t>(nIndex)]; }

    // Alarm nIndex, switched on, as the alarm dialog's OK sets it.
    void SetAlarm(int nIndex, const AlarmSettings& settings)
    {
        CAlarm alarm;
        alarm.SetSettings(settings);
        alarm.Enabled = true;
        Schedule().SetAlarm(static_cast<std::size_t>(nIndex), alarm);
    }

    // The entry's notification window while it is open.
    CAlarmPopupDlg* PopupOf(const CAlarm& entry) const { return m_pClock->firer.PopupOf(entry); }

    // The option "Ring until answered" of the open clock, as the option dialog's OK sets it.
    void SetRingUntilAnswered(bool bOn)
    {
        DisplayOptions options = m_pClock->state.options.Values();
        options.bRingUntilAnswered = bOn;
        m_pClock->state.options.Set(options);
    }

    // One wake-up, a timer period after the previous one.
    void Tick(int nCount = 1)
    {
        for (int i = 0; i < nCount; ++i) {
            m_clock.Advance(m_pClock->controller.Interval());
            m_pClock->controller.Tick();
        }
    }

    // Ticks at least once, until the snapshot reads the given time of day.
    void TickTo(int nHour, int nMinute, int nSecond)
    {
        for (int i = 0; i < 864000; ++i) {
            Tick();
            const ClockSnapshot& now = m_pClock->controller.Snapshot();
            if (now.Hour() == nHour && now.Minute() == nMinute && now.Second() == nSecond)
                return;
        }
        FAIL() << "the clock never reached the time";
    }

    TickDriver m_clock;
    RunningClock* m_pClock = nullptr;
    CClockDlg* m_pDlg = nullptr;
};

} // namespace alarmtest
