// clockwindow.cpp - the main window's shapes, position and caption.
#include "ui/clockdlg.h"

#include "app/core/appstate.h"
#include "platform/clientarea.h"

void CClockDlg::ApplyWindowOptions(int nMode)
{
    const int nBand = IsBandShown();
    Client()->setGeometry(0, 0, m_nWindowWidth, m_nWindowHeight + 25 * nBand);
    setFixedSize(m_nWindowWidth, m_nWindowHeight + 25 * nBand);
    if (nMode == 0)
        move(m_nSavedLeft, m_nSavedTop);
    UpdateCaption();
}

void CClockDlg::UpdateCaption()
{
    const QString text = QStringLiteral("TONDORA");
    if (windowTitle() != text)
        setWindowTitle(text);
}

void CClockDlg::OnLButtonDown(QMouseEvent*) {}
void CClockDlg::OnLButtonUp(QMouseEvent*) {}
void CClockDlg::OnMouseMove(QMouseEvent*) {}
void CClockDlg::OnRButtonDown(QMouseEvent*) {}
