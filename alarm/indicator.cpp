// indicator.cpp - the next-alarm indicator in the face's upper corners: the chime
// and alarm icons and, under the alarm icon, the next alarm's time and date.
#include "ui/clockdlg.h"

#include "alarm/core/alarm.h"
#include "alarm/core/calendar.h"
#include "app/core/snapshot.h"
#include "platform/clientarea.h"
#include "platform/surface.h"
#include "res/core/strings.h"

#include <QLabel>

#include <string>

namespace {

constexpr Rect kUpperLine {286, 42, 335, 59};
constexpr Rect kLowerLine {286, 55, 335, 72};
// Drawn on its own black box, eleven spaces cover what an earlier call drew.
constexpr const char* kBlankLine = "           ";
// From this many days on, month and day alone could be taken for a date within the coming year, so
// the year is shown too.
constexpr int kDaysForYearLine = 365;

struct IndicatorLines
{
    std::string strUpper = kBlankLine;
    std::string strLower = kBlankLine;
};

// QRect takes a width and a height, not the far corner: the upper line becomes 49 wide and 17
// high.
QRect ToQRect(const Rect& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

} // namespace

void CClockDlg::UpdateAlarmIndicator()
{
    // A negative index means no alarm is due; otherwise nDays holds the days from today to the
    // alarm.
    int nDays = -1;
    const int nIndex = FindNextAlarm(nDays);

    Indicator(1061)->setPixmap(g_nChime > 0 ? m_bmpChimeOn : m_bmpIndicatorOff);

    IndicatorLines lines;
    if (nIndex < 0) {
        Indicator(1060)->setPixmap(m_bmpIndicatorOff);
    } else {
        const AlarmSettings settings = g_aAlarm[static_cast<std::size_t>(nIndex)].GetSettings();
        lines.strUpper = FormatText("%.2d:%.2d", settings.Hour, settings.Minute);
        Indicator(1060)->setPixmap(m_bmpAlarmOn);
        // AddDays carries over month and year ends: 3 days after 30 December is 2 January.
        const DateTime date = AddDays(DateTime {g_nYear, g_nMonth, g_nDay, 0, 0, 0}, nDays);
        // Today's alarm shows its time alone, one 1 to 364 days off its time above the date, and a
        // later one its date above the year, without the time.
        if (nDays >= kDaysForYearLine) {
            lines.strUpper = FormatText("%.2d/%.2d", date.nMonth, date.nDay);
            lines.strLower = FormatText("%.4d", date.nYear);
        } else if (nDays >= 1) {
            lines.strLower = FormatText("%.2d/%.2d", date.nMonth, date.nDay);
        }
    }

    // The icons are labels and are set by now; without an image only the two text lines are left
    // out.
    QImage& image = ClientImage();
    if (image.isNull())
        return;
    Surface surface(image);
    surface.DrawText(kUpperLine, QString::fromStdString(lines.strUpper), m_fontSmall, TextAlign::Center,
                     qRgb(255, 255, 255), qRgb(0, 0, 0));
    surface.DrawText(kLowerLine, QString::fromStdString(lines.strLower), m_fontSmall, TextAlign::Center,
                     qRgb(255, 255, 255), qRgb(0, 0, 0));
    // Drawing changes only the image, so the widget is asked to repaint both areas.
    Client()->update(ToQRect(kUpperLine));
    Client()->update(ToQRect(kLowerLine));
}
