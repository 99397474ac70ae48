// optiondlg.cpp - the option dialog: date caption, digital time, price, hand
// shadows, always on top, round window, start at login (and the hidden
// Japanese names box).
#include "ui/optiondlg.h"

#include "app/core/appstate.h"

#include <QPainter>

namespace {

constexpr int kRoundWindowBox = 1012;
constexpr int kStartAtLoginBox = 1013;
constexpr int kJapaneseBox = 1097;

// Top to bottom: date, digital time, price, shadow, on top, round window,
// start at login; the Japanese box stays hidden below them.
constexpr ControlSpec kControls[] = {
    {1099, ControlKind::StaticCenter, 10, 8, 140, 10, "Option Settings"},
    {1098, ControlKind::BlackFrame, 5, 5, 150, 15, "", kHidden},
    {1048, ControlKind::CheckBox, 15, 28, 140, 10, "Display Date at Caption Bar", kTabStop},
    {1008, ControlKind::CheckBox, 15, 40, 140, 10, "Display Digital Time", kTabStop},
    {1009, ControlKind::CheckBox, 15, 52, 140, 10, "Display a Price", kTabStop},
    {1010, ControlKind::CheckBox, 15, 64, 140, 10, "Display Hands with Shadow", kTabStop},
    {1011, ControlKind::CheckBox, 15, 76, 140, 10, "Keep Always on Top", kTabStop},
    {kRoundWindowBox, ControlKind::CheckBox, 15, 88, 140, 10, "Round Window", kTabStop},
    {kStartAtLoginBox, ControlKind::CheckBox, 15, 100, 140, 10, "Start at &login", kTabStop},
    {kJapaneseBox, ControlKind::CheckBox, 15, 112, 140, 10, "Japanese", kTabStop},
    {IDOK, ControlKind::DefPushButton, 50, 128, 50, 14, "OK", kTabStop},
    {IDCANCEL, ControlKind::PushButton, 105, 128, 50, 14, "CANCEL", kTabStop},
};

constexpr DialogTemplate kTemplate {"Option", 160, 148, kControls};

} // namespace

COptionDlg::COptionDlg(QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_bDigital(g_bDigital)
    , m_bPrice(g_bPrice)
    , m_bShadow(g_bShadow)
    , m_bTop(g_bTop)
    , m_bRound(g_bRound)
    , m_bDate(g_bDate)
    , m_bJapanese(g_bJapanese)
{
}

void COptionDlg::DoDataExchange(bool bSave)
{
    const auto exchange = [this, bSave](int nId, int& nValue) {
        if (bSave)
            nValue = IsDlgButtonChecked(nId);
        else
            CheckDlgButton(nId, nValue != 0 ? 1 : 0);
    };
    exchange(1008, m_bDigital);
    exchange(1009, m_bPrice);
    exchange(1010, m_bShadow);
    exchange(1011, m_bTop);
    exchange(kRoundWindowBox, m_bRound);
    exchange(1048, m_bDate);
    exchange(kJapaneseBox, m_bJapanese);
    exchange(kStartAtLoginBox, m_bStartAtLogin);
}

bool COptionDlg::OnInitDialog()
{
    DoDataExchange(false);

    m_fontTitle = MakeBoldTitle(1099);

    ShowDlgItem(kJapaneseBox, false);
    OnRoundWindow();
    return true;
}

void COptionDlg::OnOK()
{
    DoDataExchange(true);
    EndDialog(IDOK);
}

void COptionDlg::OnCommand(int nId)
{
    if (nId == kRoundWindowBox)
        OnRoundWindow();
}

void COptionDlg::OnRoundWindow()
{
    // The round window has no band: digital time and price have nowhere to
    // show. Their check marks stay and are still taken in on OK.
    const bool bRound = IsDlgButtonChecked(kRoundWindowBox) != 0;
    EnableDlgItem(1008, !bRound);
    EnableDlgItem(1009, !bRound);
}

void COptionDlg::OnPaint(QPainter& painter)
{
    DrawTitleFrame(painter, 1098);
}
