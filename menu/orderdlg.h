// orderdlg.h - the made-by-order dialog: compose a pizza from single toppings.
#pragma once

#include "menu/core/catalogue.h"
#include "platform/dialogbase.h"

#include <QFont>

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
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint(QPainter& painter) override;

private:
    QLabel* m_pTitle;
    QWidget* m_pTitleFrame;
    QLabel* m_pPlainPizza;
    // The box of each topping slot, null for the slots not offered.
    std::array<QCheckBox*, kToppingCount> m_apBox {};

    ToppingFlags m_aTopping;
    const bool m_bJapanese;
    QFont m_fontTitle;
};
