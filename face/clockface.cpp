// clockface.cpp - the face renderer: pizza image, band texts, shadows and hands.
#include "ui/clockdlg.h"

#include "platform/clientarea.h"

#include <QPainter>

void CClockDlg::DrawClockFace(int bFullRepaint)
{
    QImage& client = ClientImage();
    QPainter painter(&client);
    painter.drawImage(0, 0, m_dcMem);
    if (bFullRepaint)
        UpdateAlarmIndicator();
    Client()->update();
}
