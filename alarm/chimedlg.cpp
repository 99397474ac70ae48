// chimedlg.cpp - the chime setup dialog (dialog 404).
#include "alarm/chimedlg.h"

#include "alarm/core/alarm.h"
#include "app/core/settingstable.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"
#include "res/core/strings.h"

#include <QPainter>

#include <algorithm>

namespace {

enum : int
{
    IDC_NO_CHIMES = 1900, // + mode 0..3
    IDC_REMINDER = 1049,
    IDC_TITLE = 1103,
    IDC_TITLE_FRAME = 1102,
};

constexpr int kModeCount = 4;

// The four radios are children of the dialog alone, so they form one group.
constexpr ControlSpec kControls[] = {
    {IDOK, ControlKind::DefPushButton, 55, 80, 50, 14, "OK"},
    {IDCANCEL, ControlKind::PushButton, 110, 80, 50, 14, "CANCEL"},
    {IDC_NO_CHIMES + 0, ControlKind::Radio, 5, 25, 85, 10, "No Chimes"},
    {IDC_NO_CHIMES + 1, ControlKind::Radio, 5, 40, 85, 10, "Every 1 Hour"},
    {IDC_NO_CHIMES + 2, ControlKind::Radio, 5, 50, 80, 10, "Every 30 Minutes"},
    {IDC_NO_CHIMES + 3, ControlKind::Radio, 5, 60, 85, 10, "Every 15 Minutes"},
    {IDC_REMINDER, ControlKind::CheckBox, 95, 25, 65, 10, "Reminder", kTabStop},
    {IDC_TITLE, ControlKind::StaticCenter, 10, 8, 145, 10, "Chimes Setup"},
    {IDC_TITLE_FRAME, ControlKind::BlackFrame, 5, 5, 155, 15, "", kHidden},
};

constexpr DialogTemplate kTemplate {"Chime", 163, 99, kControls};

} // namespace

CChimeDlg::CChimeDlg(QWidget* pParent)
    : DialogBase(kTemplate, pParent)
{
}

CChimeDlg::~CChimeDlg() = default;

bool CChimeDlg::OnInitDialog()
{
    m_fontTitle = MakeBoldTitle(IDC_TITLE);
    // A stored mode outside 0-3 checks the radio that chimes the same way:
    // the entries follow "mode > k", so a larger mode chimes every quarter
    // hour and a negative one never.
    CheckDlgButton(IDC_NO_CHIMES + std::clamp(g_nChime, 0, kModeCount - 1), 1);
    CheckDlgButton(IDC_REMINDER, g_bChimeReminder != 0 ? 1 : 0);
    return true;
}

void CChimeDlg::OnOK()
{
    for (int nMode = 0; nMode < kModeCount; ++nMode) {
        if (IsDlgButtonChecked(IDC_NO_CHIMES + nMode)) {
            g_nChime = nMode;
            break;
        }
    }
    g_bChimeReminder = IsDlgButtonChecked(IDC_REMINDER);

    SettingsStore& store = SettingsStore::Profile();
    SaveChimeSettings(store, g_nChime, g_bChimeReminder);
    // The choice holds for this run all the same.
    if (!store.Flush())
        ShowWarning(this, LoadMessage(kMsgSettingsNotSaved));

    EnableChimes();
    EndDialog(IDOK);
}

void CChimeDlg::OnPaint(QPainter& painter)
{
    DrawTitleFrame(painter, IDC_TITLE_FRAME);
}
