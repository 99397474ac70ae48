// optiondlg.cpp - the option dialog: date caption, digital time, price, hand
// shadows, always on top, round window, start at login, ring until answered
// (and the hidden Japanese names box).
#include "ui/optiondlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>

namespace {

// Top to bottom: date, digital time, price, shadow, on top, round window,
// start at login, ring until answered; the Japanese box stays hidden below them.
constexpr ControlRow kControls[] = {
    {"title", ControlKind::StaticCenter, 10, 8, 140, 10, "Option Settings"},
    {"titleFrame", ControlKind::BlackFrame, 5, 5, 150, 15, "", kHidden},
    {"date", ControlKind::CheckBox, 15, 28, 140, 10, "Display Date at Caption Bar"},
    {"digital", ControlKind::CheckBox, 15, 40, 140, 10, "Display Digital Time"},
    {"price", ControlKind::CheckBox, 15, 52, 140, 10, "Display a Price"},
    {"shadow", ControlKind::CheckBox, 15, 64, 140, 10, "Display Hands with Shadow"},
    {"top", ControlKind::CheckBox, 15, 76, 140, 10, "Keep Always on Top"},
    {"round", ControlKind::CheckBox, 15, 88, 140, 10, "Round Window"},
    {"startAtLogin", ControlKind::CheckBox, 15, 100, 140, 10, "Start at &login"},
    {"ringUntilAnswered", ControlKind::CheckBox, 15, 112, 140, 10, "Ring until &answered"},
    {"japanese", ControlKind::CheckBox, 15, 124, 140, 10, "Japanese"},
    {"ok", ControlKind::DefPushButton, 50, 140, 50, 14, "OK"},
    {"cancel", ControlKind::PushButton, 105, 140, 50, 14, "CANCEL"},
};

constexpr DialogTemplate kTemplate {"Option", 160, 160, kControls};

} // namespace

COptionDlg::COptionDlg(const DisplayOptions& options, bool bStartAtLogin, QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_pTitle(Control<QLabel>("title"))
    , m_pTitleFrame(Control<QWidget>("titleFrame"))
    , m_pDate(Control<QCheckBox>("date"))
    , m_pDigital(Control<QCheckBox>("digital"))
    , m_pPrice(Control<QCheckBox>("price"))
    , m_pShadow(Control<QCheckBox>("shadow"))
    , m_pTop(Control<QCheckBox>("top"))
    , m_pRound(Control<QCheckBox>("round"))
    , m_pStartAtLogin(Control<QCheckBox>("startAtLogin"))
    , m_pRingUntilAnswered(Control<QCheckBox>("ringUntilAnswered"))
    , m_pJapanese(Control<QCheckBox>("japanese"))
    , m_options(options)
    , m_bStartAtLogin(bStartAtLogin)
{
    connect(m_pRound, &QCheckBox::clicked, this, &COptionDlg::OnRoundWindow);
}

void COptionDlg::DoDataExchange(bool bSave)
{
    const auto exchange = [bSave](QCheckBox* pBox, bool& bValue) {
        if (bSave)
            bValue = pBox->isChecked();
        else
            pBox->setChecked(bValue);
    };
    exchange(m_pDigital, m_options.bDigital);
    exchange(m_pPrice, m_options.bPrice);
    exchange(m_pShadow, m_options.bShadow);
    exchange(m_pTop, m_options.bTop);
    exchange(m_pRound, m_options.bRound);
    exchange(m_pDate, m_options.bDate);
    exchange(m_pJapanese, m_options.bJapanese);
    exchange(m_pStartAtLogin, m_bStartAtLogin);
    exchange(m_pRingUntilAnswered, m_options.bRingUntilAnswered);
}

bool COptionDlg::OnInitDialog()
{
    DoDataExchange(false);

    m_fontTitle = MakeBoldTitle(m_pTitle);

    m_pJapanese->hide();
    OnRoundWindow();
    return true;
}

void COptionDlg::OnOK()
{
    DoDataExchange(true);
    EndDialog(QDialog::Accepted);
}

void COptionDlg::OnRoundWindow()
{
    // The round window has no band: digital time and price have nowhere to
    // show. Their check marks stay and are still taken in on OK.
    const bool bRound = m_pRound->isChecked();
    m_pDigital->setEnabled(!bRound);
    m_pPrice->setEnabled(!bRound);
}

void COptionDlg::OnPaint(QPainter& painter)
{
    DrawTitleFrame(painter, m_pTitleFrame);
}
