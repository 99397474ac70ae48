// orderdlg.cpp - the made-by-order dialog: one check box per offered topping,
// priced toppings in two columns, the unpriced ones in a framed bottom row.
#include "menu/orderdlg.h"

#include "menu/core/catalogue.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>

#include <array>

namespace {

// The boxes' names by topping slot; slots 22 to 30 are not offered.
constexpr std::array<const char*, kToppingCount> kBoxNames {
    "topping0",  "topping1",  "topping2",  "topping3",  "topping4",  "topping5",  "topping6",
    "topping7",  "topping8",  "topping9",  "topping10", "topping11", "topping12", "topping13",
    "topping14", "topping15", "topping16", "topping17", "topping18", "topping19", "topping20",
    "topping21", nullptr,     nullptr,     nullptr,     nullptr,     nullptr,     nullptr,
    nullptr,     nullptr,     nullptr,     "topping31", "topping32",
};

constexpr ControlRow ToppingBox(int nSlot, int x, int y, int w, const char* pszText = "Check1")
{
    return {kBoxNames[static_cast<std::size_t>(nSlot)], ControlKind::CheckBox, x, y, w, 8, pszText, kNotify};
}

constexpr ControlRow kControls[] = {
    {"ok", ControlKind::DefPushButton, 120, 180, 50, 14, "OK"},
    {"cancel", ControlKind::PushButton, 175, 180, 50, 14, "CANCEL"},
    {"title", ControlKind::StaticCenter, 10, 8, 210, 8, "Made-by-Order"},
    {"titleFrame", ControlKind::BlackFrame, 5, 5, 220, 15, "", kHidden},
    {"plainPizza", ControlKind::StaticCenter, 10, 25, 210, 10, "Plain Pizza  $12.00"},
    {"bottomRowFrame", ControlKind::WhiteFrame, 5, 155, 220, 15, ""},
    ToppingBox(10, 10, 40, 110, "Jeo"),
    ToppingBox(2, 10, 50, 110),
    ToppingBox(1, 10, 60, 110),
    ToppingBox(3, 10, 70, 110),
    ToppingBox(8, 10, 81, 110),
    ToppingBox(4, 10, 90, 110),
    ToppingBox(12, 10, 100, 110),
    ToppingBox(5, 10, 110, 110),
    ToppingBox(14, 10, 121, 110),
    ToppingBox(17, 10, 130, 110),
    ToppingBox(32, 10, 140, 110),
    ToppingBox(0, 120, 40, 110),
    ToppingBox(6, 120, 50, 110),
    ToppingBox(9, 120, 60, 110),
    ToppingBox(7, 120, 70, 110),
    ToppingBox(11, 120, 81, 110),
    ToppingBox(19, 120, 90, 110),
    ToppingBox(13, 120, 100, 110),
    ToppingBox(16, 120, 110, 110),
    ToppingBox(15, 120, 121, 110),
    ToppingBox(18, 120, 130, 110),
    ToppingBox(20, 15, 158, 65),
    ToppingBox(21, 80, 158, 65),
    ToppingBox(31, 150, 158, 65),
};

constexpr DialogTemplate kTemplate {"Made-by-Order", 231, 199, kControls};

// "%-16s%s" of name and price, padded by characters so that names in any
// language keep the prices in one column of the fixed-pitch font.
QString ToppingCaption(int nSlot, bool bJapanese)
{
    return FromUtf8(ToppingName(nSlot, bJapanese)).leftJustified(16, QLatin1Char(' ')) + FromUtf8(ToppingPriceCaption(nSlot));
}

} // namespace

const char* COrderDlg::BoxName(int nSlot)
{
    return nSlot >= 0 && nSlot < kToppingCount ? kBoxNames[static_cast<std::size_t>(nSlot)] : nullptr;
}

COrderDlg::COrderDlg(const PizzaChoice& current, bool bJapanese, QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_pTitle(Control<QLabel>("title"))
    , m_pTitleFrame(Control<QWidget>("titleFrame"))
    , m_pPlainPizza(Control<QLabel>("plainPizza"))
    , m_aTopping(current.aTopping)
    , m_bJapanese(bJapanese)
{
    for (int nSlot = 0; nSlot < kToppingCount; ++nSlot) {
        if (const char* pszName = BoxName(nSlot))
            m_apBox[static_cast<std::size_t>(nSlot)] = Control<QCheckBox>(pszName);
    }
}

bool COrderDlg::OnInitDialog()
{
    m_fontTitle = MakeBoldTitle(m_pTitle);

    m_pPlainPizza->setText(QStringLiteral("Plain Pizza ") + FromUtf8(PriceText(kPlainPizzaPrice)));

    for (std::size_t i = 0; i < m_apBox.size(); ++i) {
        if (QCheckBox* pBox = m_apBox[i]) {
            pBox->setText(ToppingCaption(static_cast<int>(i), m_bJapanese));
            pBox->setChecked(m_aTopping[i]);
        }
    }
    return true;
}

void COrderDlg::OnOK()
{
    // Flags of the slots the dialog does not offer keep their values.
    for (std::size_t i = 0; i < m_apBox.size(); ++i) {
        if (const QCheckBox* pBox = m_apBox[i])
            m_aTopping[i] = pBox->isChecked();
    }
    m_bOrdered = true;
    EndDialog(QDialog::Accepted);
}

void COrderDlg::OnCancel()
{
    m_bOrdered = false;
    EndDialog(QDialog::Rejected);
}

void COrderDlg::OnPaint(QPainter& painter)
{
    DrawTitleFrame(painter, m_pTitleFrame);
}
