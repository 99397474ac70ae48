// orderdlg.h - the made-by-order dialog: compose a pizza from single toppings.
#pragma once

#include "menu/core/catalogue.h"
#include "platform/dialogbase.h"

#include <array>

class QCheckBox;
class QLabel;

class COrderDlg : public DialogBase
{
    Q_OBJECT

public:
    // Opens with the toppings of current, named in the language of bJapanese.
    COrderDlg(const PizzaChoice& current, bool bJapanese, QWidget* pParent = nullptr);

    // True once OK closed the dialog (Choice() then holds the made-by-order
    // pizza), false once Cancel did. The caller applies it.
    bool m_bOrdered = false;
    PizzaChoice Choice() const { return MadeByOrderChoice(m_aTopping); }

    // The name of a topping slot's box ("topping10"), null for a slot the
    // dialog does not offer.
    static const char* BoxName(int nSlot);

protected:
    void accept() override;
    void reject() override;

private:
    // The box of a topping slot, at its place; the caption is the topping's.
    void AddToppingBox(int nSlot, int x, int y, int w, const char* pszText = "Check1");

    QLabel* m_pPlainPizza;
    // The box of each topping slot, null for the slots not offered.
    std::array<QCheckBox*, kToppingCount> m_apBox {};

    ToppingFlags m_aTopping;
    const bool m_bJapanese;
};
