// alarmindicator.cpp - the next-alarm indicator and the ring's blinking icons.
#include "alarm/alarmindicator.h"

#include "base/strings.h"
#include "platform/scaledart.h"
#include "platform/surface.h"

#include <QImage>
#include <QLabel>

#include <string>

namespace {

constexpr Rect kUpperLine {286, 42, 335, 59};
constexpr Rect kLowerLine {286, 55, 335, 72};
// Drawn on its own black box, eleven spaces cover what an earlier call drew.
constexpr const char* kBlankLine = "           ";
// The timer's time left changes its width ("100:00", "99:59"): the whole width
// of its line is cleared first, as far as the line's rectangle clips it.
constexpr const char* kWideBlank = "                    ";
constexpr int kDaysForYearLine = 365;

struct IndicatorLines
{
    std::string strUpper = kBlankLine;
    std::string strLower = kBlankLine;
};

// A screen reader hears of a changed name: set it only when it changes.
void SetIconName(QLabel* pIcon, const QString& name)
{
    if (pIcon->accessibleName() != name)
        pIcon->setAccessibleName(name);
}

// The alarm icon's name carries the lines drawn under it ("Alarm set: 07:30
// 12/17"), which no screen reader could read otherwise.
QString AlarmIconName(bool bSet, const IndicatorLines& lines)
{
    if (!bSet)
        return QStringLiteral("No alarm");
    return (QStringLiteral("Alarm set: ") + QString::fromStdString(lines.strUpper) + QLatin1Char(' ')
            + QString::fromStdString(lines.strLower))
        .simplified();
}

} // namespace

void AlarmIndicator::CreateIcons(QWidget* pClient)
{
    m_pAlarmIcon = new QLabel(pClient);
    m_pAlarmIcon->setObjectName(QStringLiteral("alarmIcon"));
    m_pChimeIcon = new QLabel(pClient);
    m_pChimeIcon->setObjectName(QStringLiteral("chimeIcon"));
    for (QLabel* pIcon : {m_pAlarmIcon, m_pChimeIcon})
        pIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AlarmIndicator::LoadBitmaps(double dDevicePixelRatio)
{
    m_pAlarmIcon->setGeometry(302, 24, 16, 16);
    m_pChimeIcon->setGeometry(23, 24, 16, 16);
    const QSize icon(16, 16);
    m_bmpIndicatorOff = QPixmap::fromImage(PictureForRatio(303, icon, dDevicePixelRatio));
    m_bmpAlarmOn = QPixmap::fromImage(PictureForRatio(301, icon, dDevicePixelRatio));
    m_bmpChimeOn = QPixmap::fromImage(PictureForRatio(302, icon, dDevicePixelRatio));
    m_bmpTimerOn = QPixmap::fromImage(PictureForRatio(304, icon, dDevicePixelRatio));
    m_pAlarmIcon->setPixmap(m_bmpAlarmOn);
    m_pChimeIcon->setPixmap(m_bmpChimeOn);
    m_fontSmall = FaceFont(10, QFont::Normal);
}

std::array<Rect, 2> AlarmIndicator::UpdateAlarmIndicator(QImage& target, const Instant& moment, const AlarmTable& table)
{
    const DateTime& now = moment.local;
    const NextAlarm next = FindNext(moment, table.Alarms());
    const int nIndex = next.nIndex;
    const int nDays = next.nDays;
    const int nChime = table.ChimeMode();

    m_pChimeIcon->setPixmap(nChime > 0 ? m_bmpChimeOn : m_bmpIndicatorOff);
    SetIconName(m_pChimeIcon, nChime > 0 ? QStringLiteral("Chimes on") : QStringLiteral("Chimes off"));

    IndicatorLines lines;
    const bool bShowedTimer = m_bShowsTimer;
    m_bShowsTimer = TimerComesFirst(table.Timer(), next, moment);
    if (m_bShowsTimer) {
        // The hourglass and the time left, counting down each second.
        lines.strUpper = MinutesSecondsText(table.Timer().SecondsLeft(moment));
        m_pAlarmIcon->setPixmap(m_bmpTimerOn);
    } else if (nIndex < 0) {
        m_pAlarmIcon->setPixmap(m_bmpIndicatorOff);
    } else {
        // The minute it rings: the alarm's own, or a snoozed ring's.
        lines.strUpper = FormatText("%.2d:%.2d", next.when.nHour, next.when.nMinute);
        m_pAlarmIcon->setPixmap(m_bmpAlarmOn);
        const DateTime date = AddDays(DateTime {now.nYear, now.nMonth, now.nDay, 0, 0, 0}, nDays);
        if (nDays >= kDaysForYearLine) {
            lines.strUpper = FormatText("%.2d/%.2d", date.nMonth, date.nDay);
            lines.strLower = FormatText("%.4d", date.nYear);
        } else if (nDays >= 1) {
            lines.strLower = FormatText("%.2d/%.2d", date.nMonth, date.nDay);
        }
    }
    // Named once for the running timer, not each second: a screen reader
    // hears of a changed name.
    SetIconName(m_pAlarmIcon, m_bShowsTimer ? QStringLiteral("Timer running") : AlarmIconName(nIndex >= 0, lines));

    if (m_bShowsTimer || bShowedTimer)
        DrawLine(target, kUpperLine, kWideBlank);
    DrawLine(target, kUpperLine, lines.strUpper);
    DrawLine(target, kLowerLine, lines.strLower);
    return {kUpperLine, kLowerLine};
}

std::optional<Rect> AlarmIndicator::UpdateTimerLine(QImage& target, const Instant& now, const AlarmTable& table)
{
    if (!m_bShowsTimer || !table.Timer().IsRunning())
        return std::nullopt;
    DrawLine(target, kUpperLine, kWideBlank);
    DrawLine(target, kUpperLine, MinutesSecondsText(table.Timer().SecondsLeft(now)));
    return kUpperLine;
}

void AlarmIndicator::DrawLine(QImage& target, const Rect& rect, const std::string& text) const
{
    if (target.devicePixelRatio() != 1.0) {
        DrawSmoothText(target, rect, QString::fromStdString(text), m_fontSmall, TextAlign::Center, qRgb(255, 255, 255),
                       qRgb(0, 0, 0));
    } else if (!target.isNull()) {
        Surface surface(target);
        surface.DrawText(rect, QString::fromStdString(text), m_fontSmall, TextAlign::Center, qRgb(255, 255, 255),
                         qRgb(0, 0, 0));
    }
}

void AlarmIndicator::ShowBlink(RingKind kind, bool bOn)
{
    if (kind == RingKind::Alarm)
        m_pAlarmIcon->setPixmap(bOn ? m_bmpAlarmOn : m_bmpIndicatorOff);
    else
        m_pChimeIcon->setPixmap(bOn ? m_bmpChimeOn : m_bmpIndicatorOff);
}
