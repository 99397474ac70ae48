// orderdlg.cpp - the made-by-order dialog: one check box per offered topping,
// priced toppings in two columns, the unpriced ones in a framed bottom row.
#include "menu/orderdlg.h"

#include "menu/core/catalogue.h"
#include "platform/text.h"

#include <QPainter>

namespace {

constexpr int kFirstBox = COrderDlg::IDC_FIRST_BOX;

#define ORDER_BOX(id, x, y, w) {id, ControlKind::CheckBox, x, y, w, 8, "Check1", kNotify}

constexpr ControlSpec kControls[] = {
    {IDOK, ControlKind::DefPushButton, 120, 180, 50, 14, "OK"},
    {IDCANCEL, ControlKind::PushButton, 175, 180, 50, 14, "CANCEL"},
    {COrderDlg::IDC_TITLE, ControlKind::StaticCenter, 10, 8, 210, 8, "Made-by-Order"},
    {COrderDlg::IDC_TITLE_FRAME, ControlKind::BlackFrame, 5, 5, 220, 15, "", kHidden},
    {COrderDlg::IDC_PLAIN_PIZZA, ControlKind::StaticCenter, 10, 25, 210, 10, "Plain Pizza  $12.00"},
    {1069, ControlKind::WhiteFrame, 5, 155, 220, 15, ""},
    {2010, ControlKind::CheckBox, 10, 40, 110, 8, "Jeo", kNotify},
    ORDER_BOX(2002, 10, 50, 110),
    ORDER_BOX(2001, 10, 60, 110),
    ORDER_BOX(2003, 10, 70, 110),
    ORDER_BOX(2008, 10, 81, 110),
    ORDER_BOX(2004, 10, 90, 110),
    ORDER_BOX(2012, 10, 100, 110),
    ORDER_BOX(2005, 10, 110, 110),
    ORDER_BOX(2014, 10, 121, 110),
    ORDER_BOX(2017, 10, 130, 110),
    ORDER_BOX(2023, 10, 140, 110),
    ORDER_BOX(2000, 120, 40, 110),
    ORDER_BOX(2006, 120, 50, 110),
    ORDER_BOX(2009, 120, 60, 110),
    ORDER_BOX(2007, 120, 70, 110),
    ORDER_BOX(2011, 120, 81, 110),
    ORDER_BOX(2019, 120, 90, 110),
    ORDER_BOX(2013, 120, 100, 110),
    ORDER_BOX(2016, 120, 110, 110),
    ORDER_BOX(2015, 120, 121, 110),
    ORDER_BOX(2018, 120, 130, 110),
    ORDER_BOX(2020, 15, 158, 65),
    ORDER_BOX(2021, 80, 158, 65),
    ORDER_BOX(2022, 150, 158, 65),
};

#undef ORDER_BOX

constexpr DialogTemplate kTemplate {"Made-by-Order", 231, 199, kControls};

// Slots 22 to 30 are not offered; the boxes run on without a gap, so slot 31
// sits on 2022 and slot 32 on 2023.
bool IsOffered(int nSlot) { return nSlot < 22 || nSlot > 30; }

// "%-16s%s" of name and price, padded by characters so that names in any
// language keep the prices in one column of the fixed-pitch font.
QString ToppingCaption(int nSlot, bool bJapanese)
{
    return FromUtf8(ToppingName(nSlot, bJapanese)).leftJustified(16, QLatin1Char(' ')) + FromUtf8(ToppingPriceCaption(nSlot));
}

} // namespace

int COrderDlg::BoxOfSlot(int nSlot)
{
    if (nSlot < 0 || nSlot >= kToppingCount || !IsOffered(nSlot))
        return 0;
    return kFirstBox + (nSlot < 22 ? nSlot : nSlot - 9);
}

COrderDlg::COrderDlg(const PizzaChoice& current, bool bJapanese, QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_aTopping(current.aTopping)
    , m_bJapanese(bJapanese)
{
}

bool COrderDlg::OnInitDialog()
{
    m_fontTitle = MakeBoldTitle(IDC_TITLE);

    SetDlgItemText(IDC_PLAIN_PIZZA, QStringLiteral("Plain Pizza ") + FromUtf8(PriceText(kPlainPizzaPrice)));

    for (int nSlot = 0; nSlot < kToppingCount; ++nSlot) {
        if (const int nBox = BoxOfSlot(nSlot)) {
            SetDlgItemText(nBox, ToppingCaption(nSlot, m_bJapanese));
            CheckDlgButton(nBox, m_aTopping[static_cast<std::size_t>(nSlot)] ? 1 : 0);
        }
    }
    return true;
}

void COrderDlg::OnOK()
{
    // Flags of the slots the dialog does not offer keep their values.
    for (int nSlot = 0; nSlot < kToppingCount; ++nSlot) {
        if (const int nBox = BoxOfSlot(nSlot))
            m_aTopping[static_cast<std::size_t>(nSlot)] = IsDlgButtonChecked(nBox) != 0;
    }
    m_bOrdered = true;
    EndDialog(IDOK);
}

void COrderDlg::OnCancel()
{
    m_bOrdered = false;
    EndDialog(IDCANCEL);
}

void COrderDlg::OnPaint(QPainter& painter)
{
    DrawTitleFrame(painter, IDC_TITLE_FRAME);
}
