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
    if (nIndex < 0) {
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
    SetIconName(m_pAlarmIcon, AlarmIconName(nIndex >= 0, lines));

    if (target.devicePixelRatio() != 1.0) {
        for (const auto& [rect, text] : {std::pair {kUpperLine, lines.strUpper}, std::pair {kLowerLine, lines.strLower}})
            DrawSmoothText(target, rect, QString::fromStdString(text), m_fontSmall, TextAlign::Center,
                           qRgb(255, 255, 255), qRgb(0, 0, 0));
    } else if (!target.isNull()) {
        Surface surface(target);
        surface.DrawText(kUpperLine, QString::fromStdString(lines.strUpper), m_fontSmall, TextAlign::Center,
                         qRgb(255, 255, 255), qRgb(0, 0, 0));
        surface.DrawText(kLowerLine, QString::fromStdString(lines.strLower), m_fontSmall, TextAlign::Center,
                         qRgb(255, 255, 255), qRgb(0, 0, 0));
    }
    return {kUpperLine, kLowerLine};
}

void AlarmIndicator::ShowBlink(RingKind kind, bool bOn)
{
    if (kind == RingKind::Alarm)
        m_pAlarmIcon->setPixmap(bOn ? m_bmpAlarmOn : m_bmpIndicatorOff);
    else
        m_pChimeIcon->setPixmap(bOn ? m_bmpChimeOn : m_bmpIndicatorOff);
}
