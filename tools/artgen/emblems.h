// emblems.h - the small pictures: the About logo, the indicator icons and the application icon.
#pragma once

#include <QByteArray>
#include <QImage>

namespace artgen {

// 96 x 96 logo with a 16-colour table.
QImage RenderLogo();

// 16 x 16 indicator icons with the 16-colour VGA table: sound waves, bell, all black.
QImage RenderAlarmIndicator();
QImage RenderChimeIndicator();
QImage RenderIndicatorOff();
// 16 x 16, the same table: an hourglass, for the timer in the alarm's place.
QImage RenderTimerIndicator();

// The indicator icons drawn nScale times as large (16 * nScale square), in true
// colour, from the same design.
QImage RenderAlarmIndicatorScaled(int nScale);
QImage RenderChimeIndicatorScaled(int nScale);
QImage RenderIndicatorOffScaled(int nScale);
QImage RenderTimerIndicatorScaled(int nScale);

// Application icon, a pizza with clock hands on a transparent background.
QImage RenderAppIcon(int nSize);

// The same icon as a scalable SVG document, for the hicolor theme's scalable size.
QByteArray RenderAppIconSvg();

} // namespace artgen
