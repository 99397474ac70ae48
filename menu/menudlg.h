// menudlg.h - the menu dialog: pick one named pizza from the sectioned menu.
#pragma once

#include "menu/core/catalogue.h"
#include "platform/dialogbase.h"

#include <QFont>

#include <array>

class ClockSnapshot;
class QLabel;

class CMenuDlg : public DialogBase
{
    Q_OBJECT

public:
    // Control ids: the radios of the named pizzas (2100 + index for 0..17),
    // the special's radio and the three lunch sets; the title and its frame.
    enum : int
    {
        IDC_FIRST_RADIO = 2100,
        IDC_SPECIAL_RADIO = 2118,
        IDC_FIRST_LUNCH_RADIO = 2119,
        IDC_LAST_RADIO = 2121,
        IDC_TITLE = 1096,
        IDC_TITLE_FRAME = 1070,
        // The places of the section headings.
        IDC_STANDARD_HEADING = 1090,
        IDC_LIGHT_HEADING = 1091,
        IDC_SPICY_HEADING = 1092,
        IDC_SEAFOOD_HEADING = 1093,
        IDC_JAPANESE_HEADING = 1094,
        IDC_SPECIAL_HEADING = 1095,
        IDC_LUNCH_HEADING = 1097,
    };

    // Opens on the pizza of current; the special and the lunch sets follow
    // the clock's snapshot, names the language of bJapanese.
    CMenuDlg(const PizzaChoice& current, const ClockSnapshot& snapshot, bool bJapanese, QWidget* pParent = nullptr);

    // True once OK closed the dialog (Choice() then holds the new pizza),
    // false once Cancel did. The caller applies the choice.
    bool m_bOrdered = false;
    PizzaChoice Choice() const { return MenuPizzaChoice(m_nMenu); }

    // The special's heading goes when the special does: the clock calls this
    // when its time moves on.
    void UpdateSpecialHeading();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint(QPainter& painter) override;

private:
    void CreateHeadings();

    const ClockSnapshot& m_snapshot;
    const bool m_bJapanese;
    int m_nMenu;
    QFont m_fontTitle;
    std::array<QLabel*, 7> m_headings {};
};
