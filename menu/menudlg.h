// menudlg.h - the menu dialog: pick one named pizza from the sectioned menu.
#pragma once

#include "menu/core/catalogue.h"
#include "platform/dialogbase.h"

#include <array>

class ClockSnapshot;
class QLabel;
class QRadioButton;

class CMenuDlg : public DialogBase
{
    Q_OBJECT

public:
    // Opens on the pizza of current; the special and the lunch sets follow
    // the clock's snapshot, names the language of bJapanese.
    CMenuDlg(const PizzaChoice& current, const ClockSnapshot& snapshot, bool bJapanese, QWidget* pParent = nullptr);

    // True once OK closed the dialog (Choice() then holds the new pizza),
    // false once Cancel did. The caller applies the choice.
    bool m_bOrdered = false;
    PizzaChoice Choice() const { return MenuPizzaChoice(m_nMenu); }

protected:
    void accept() override;
    void reject() override;
    void OnPaint(QPainter& painter) override;

private:
    void CreateHeadings();
    // The special's heading says "Special Menu" while a special is offered at
    // the snapshot's time and is blank otherwise; decided at every paint, so
    // it goes when the special does (the radio stays as it opened).
    void UpdateSpecialHeading();

    // The radios of the named pizzas 0 to 17, of the special of the moment
    // and of the lunch sets A to C.
    std::array<QRadioButton*, 18> m_apPizza {};
    QRadioButton* m_pSpecial = nullptr;
    std::array<QRadioButton*, 3> m_apLunch {};
    // Where the section headings go, and the headings themselves.
    std::array<QWidget*, 7> m_apHeadingPlace {};
    std::array<QLabel*, 7> m_headings {};

    const ClockSnapshot& m_snapshot;
    const bool m_bJapanese;
    int m_nMenu;
};
