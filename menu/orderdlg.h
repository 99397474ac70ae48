// orderdlg.h - the made-by-order dialog: compose a pizza from single toppings.
#pragma once

#include "menu/core/catalogue.h"
#include "platform/dialogbase.h"

#include <QFont>

class COrderDlg : public DialogBase
{
    Q_OBJECT

public:
    // Control ids: the topping boxes run from IDC_FIRST_BOX to IDC_LAST_BOX
    // over the offered slots in slot order; the plain pizza's line, the title
    // and its frame.
    enum : int
    {
        IDC_FIRST_BOX = 2000,
        IDC_LAST_BOX = 2023,
        IDC_PLAIN_PIZZA = 1063,
        IDC_TITLE = 1062,
        IDC_TITLE_FRAME = 1061,
    };

    // Opens with the toppings of current, named in the language of bJapanese.
    COrderDlg(const PizzaChoice& current, bool bJapanese, QWidget* pParent = nullptr);

    // True once OK closed the dialog (Choice() then holds the made-by-order
    // pizza), false once Cancel did. The caller applies it.
    bool m_bOrdered = false;
    PizzaChoice Choice() const { return MadeByOrderChoice(m_aTopping); }

    // The box of a topping slot, 0 for a slot the dialog does not offer.
    static int BoxOfSlot(int nSlot);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint(QPainter& painter) override;

private:
    ToppingFlags m_aTopping;
    const bool m_bJapanese;
    QFont m_fontTitle;
};
