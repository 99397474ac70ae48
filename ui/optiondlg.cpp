// optiondlg.cpp - the option dialog: date caption, digital time, price, hand
// shadows, always on top, round window, start at login, ring until answered
// (and the hidden Japanese names box).
#include "ui/optiondlg.h"

#include <QPainter>

namespace {

// Top to bottom: date, digital time, price, shadow, on top, round window,
// start at login, ring until answered; the Japanese box stays hidden below them.
constexpr ControlSpec kControls[] = {
    {COptionDlg::IDC_TITLE, ControlKind::StaticCenter, 10, 8, 140, 10, "Option Settings"},
    {COptionDlg::IDC_TITLE_FRAME, ControlKind::BlackFrame, 5, 5, 150, 15, "", kHidden},
    {COptionDlg::IDC_DATE, ControlKind::CheckBox, 15, 28, 140, 10, "Display Date at Caption Bar"},
    {COptionDlg::IDC_DIGITAL, ControlKind::CheckBox, 15, 40, 140, 10, "Display Digital Time"},
    {COptionDlg::IDC_PRICE, ControlKind::CheckBox, 15, 52, 140, 10, "Display a Price"},
    {COptionDlg::IDC_SHADOW, ControlKind::CheckBox, 15, 64, 140, 10, "Display Hands with Shadow"},
    {COptionDlg::IDC_TOP, ControlKind::CheckBox, 15, 76, 140, 10, "Keep Always on Top"},
    {COptionDlg::IDC_ROUND, ControlKind::CheckBox, 15, 88, 140, 10, "Round Window"},
    {COptionDlg::IDC_START_AT_LOGIN, ControlKind::CheckBox, 15, 100, 140, 10, "Start at &login"},
    {COptionDlg::IDC_RING_UNTIL_ANSWERED, ControlKind::CheckBox, 15, 112, 140, 10, "Ring until &answered"},
    {COptionDlg::IDC_JAPANESE, ControlKind::CheckBox, 15, 124, 140, 10, "Japanese"},
    {IDOK, ControlKind::DefPushButton, 50, 140, 50, 14, "OK"},
    {IDCANCEL, ControlKind::PushButton, 105, 140, 50, 14, "CANCEL"},
};

constexpr DialogTemplate kTemplate {"Option", 160, 160, kControls};

} // namespace

COptionDlg::COptionDlg(const DisplayOptions& options, bool bStartAtLogin, QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_options(options)
    , m_bStartAtLogin(bStartAtLogin)
{
}

void COptionDlg::DoDataExchange(bool bSave)
{
    const auto exchange = [this, bSave](int nId, bool& bValue) {
        if (bSave)
            bValue = IsDlgButtonChecked(nId) != 0;
        else
            CheckDlgButton(nId, bValue ? 1 : 0);
    };
    exchange(IDC_DIGITAL, m_options.bDigital);
    exchange(IDC_PRICE, m_options.bPrice);
    exchange(IDC_SHADOW, m_options.bShadow);
    exchange(IDC_TOP, m_options.bTop);
    exchange(IDC_ROUND, m_options.bRound);
    exchange(IDC_DATE, m_options.bDate);
    exchange(IDC_JAPANESE, m_options.bJapanese);
    exchange(IDC_START_AT_LOGIN, m_bStartAtLogin);
    exchange(IDC_RING_UNTIL_ANSWERED, m_options.bRingUntilAnswered);
}

bool COptionDlg::OnInitDialog()
{
    DoDataExchange(false);

    m_fontTitle = MakeBoldTitle(IDC_TITLE);

    ShowDlgItem(IDC_JAPANESE, false);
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
    if (nId == IDC_ROUND)
        OnRoundWindow();
}

void COptionDlg::OnRoundWindow()
{
    // The round window has no band: digital time and price have nowhere to
    // show. Their check marks stay and are still taken in on OK.
    const bool bRound = IsDlgButtonChecked(IDC_ROUND) != 0;
    EnableDlgItem(IDC_DIGITAL, !bRound);
    EnableDlgItem(IDC_PRICE, !bRound);
}

void COptionDlg::OnPaint(QPainter& painter)
{
    DrawTitleFrame(painter, IDC_TITLE_FRAME);
}
