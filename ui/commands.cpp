// commands.cpp - the main window's menu commands.
#include "ui/clockdlg.h"

void CClockDlg::OnCommand(int nId)
{
    switch (nId) {
    case 32773: // Exit
    case 32784:
        OnCancel();
        break;
    default:
        break;
    }
}

void CClockDlg::CreateMenuBar() {}
