// indicator.cpp - the next-alarm indicator in the face's upper corners.
#include "ui/clockdlg.h"

void CClockDlg::UpdateAlarmIndicator() {}
