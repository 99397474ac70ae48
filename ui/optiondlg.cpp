// optiondlg.cpp - the option dialog: date caption, digital time, price, hand
// shadows, always on top, round window, start at login, ring until answered
// (and the hidden Japanese names box).
#include "ui/optiondlg.h"

#include <QCheckBox>

namespace {

constexpr DialogTemplate kTemplate {"Option", 160, 160};

} // namespace

COptionDlg::COptionDlg(const DisplayOptions& options, bool bStartAtLogin, QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_options(options)
    , m_bStartAtLogin(bStartAtLogin)
{
    AddTitle({"title", 10, 8, 140, 10, "Option Settings"});
    AddTitleFrame({"titleFrame", 5, 5, 150, 15, "", kHidden});
    // Top to bottom; the Japanese box stays hidden below the others.
    m_pDate = AddCheckBox({"date", 15, 28, 140, 10, "Display Date at Caption Bar"});
    m_pDigital = AddCheckBox({"digital", 15, 40, 140, 10, "Display Digital Time"});
    m_pPrice = AddCheckBox({"price", 15, 52, 140, 10, "Display a Price"});
    m_pShadow = AddCheckBox({"shadow", 15, 64, 140, 10, "Display Hands with Shadow"});
    m_pTop = AddCheckBox({"top", 15, 76, 140, 10, "Keep Always on Top"});
    m_pRound = AddCheckBox({"round", 15, 88, 140, 10, "Round Window"});
    m_pStartAtLogin = AddCheckBox({"startAtLogin", 15, 100, 140, 10, "Start at &login"});
    m_pRingUntilAnswered = AddCheckBox({"ringUntilAnswered", 15, 112, 140, 10, "Ring until &answered"});
    m_pJapanese = AddCheckBox({"japanese", 15, 124, 140, 10, "Japanese"});
    AddButton({"ok", 50, 140, 50, 14, "OK", kDefault});
    AddButton({"cancel", 105, 140, 50, 14, "CANCEL"});
    connect(m_pRound, &QCheckBox::clicked, this, &COptionDlg::OnRoundWindow);

    DoDataExchange(false);
    m_pJapanese->hide();
    OnRoundWindow();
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

void COptionDlg::accept()
{
    DoDataExchange(true);
    DialogBase::accept();
}

void COptionDlg::OnRoundWindow()
{
    // The round window has no band: digital time and price have nowhere to
    // show. Their check marks stay and are still taken in on OK.
    const bool bRound = m_pRound->isChecked();
    m_pDigital->setEnabled(!bRound);
    m_pPrice->setEnabled(!bRound);
}
