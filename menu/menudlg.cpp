// menudlg.cpp - the menu dialog: 25 named pizzas as radio buttons in seven
// coloured sections, with the special of the moment and the weekday lunch sets.
#include "menu/menudlg.h"

#include "base/snapshot.h"
#include "platform/text.h"

#include <QLabel>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

constexpr DialogTemplate kTemplate {"Menu", 250, 194};

struct Heading
{
    ControlRow place; // the hidden frame it covers
    const char* pszLabel;
    QRgb colour;
};

// Top to bottom, left column first; the special's label follows the clock.
constexpr std::array<Heading, 7> kHeadings {{
    {{"standardHeading", 15, 25, 110, 10, "", kHidden}, "Standard", qRgb(0, 255, 0)},
    {{"lightHeading", 15, 95, 110, 10, "", kHidden}, "Light", qRgb(255, 255, 0)},
    {{"spicyHeading", 15, 145, 110, 10, "", kHidden}, "Spicy", qRgb(255, 0, 0)},
    {{"seafoodHeading", 135, 25, 110, 10, "", kHidden}, "Seafood", qRgb(0, 255, 255)},
    {{"japaneseHeading", 135, 65, 110, 10, "", kHidden}, "Japanese", qRgb(255, 0, 255)},
    {{"specialHeading", 135, 145, 110, 10, "", kHidden}, "Special Menu", qRgb(0, 0, 255)},
    {{"lunchHeading", 135, 100, 110, 10, "", kHidden}, "Lunch(Weekday 11:00-16:00)", qRgb(255, 255, 0)},
}};
constexpr std::size_t kSpecialHeading = 5;
static_assert(std::string_view(kHeadings[kSpecialHeading].place.pszName) == "specialHeading");

// A radio's row: 110 x 8 dialog units; none starts a group, so all 22 are one group.
constexpr ControlRow MenuRadio(const char* pszName, int x, int y, const char* pszText = "Radio1")
{
    return {pszName, x, y, 110, 8, pszText};
}

// "%-18s%s" of name and price, padded by characters so that names in any
// language keep the prices in one column of the fixed-pitch font.
QString MenuCaption(int nPizza, bool bJapanese)
{
    return FromUtf8(PizzaName(nPizza, bJapanese)).leftJustified(18, QLatin1Char(' ')) + FromUtf8(PriceText(GetMenuPrice(nPizza)));
}

} // namespace

CMenuDlg::CMenuDlg(const PizzaChoice& current, const ClockSnapshot& snapshot, bool bJapanese, QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_snapshot(snapshot)
    , m_bJapanese(bJapanese)
    , m_nMenu(current.nMenu)
{
    AddButton({"ok", 130, 175, 55, 14, "OK", kDefault});
    AddButton({"cancel", 190, 175, 55, 14, "CANCEL"});
    AddTitle({"title", 10, 8, 230, 10, "Menu"});
    AddTitleFrame({"titleFrame", 5, 5, 240, 15, "", kHidden});
    for (std::size_t i = 0; i < kHeadings.size(); ++i)
        m_apHeadingPlace[i] = AddFrame(kHeadings[i].place);
    // The named pizzas by menu index, section by section as the headings go.
    const auto pizza = [this](int nMenu, int x, int y, const char* pszText = "Radio1") {
        const std::string name = "pizza" + std::to_string(nMenu);
        m_apPizza[static_cast<std::size_t>(nMenu)] = AddRadio(MenuRadio(name.c_str(), x, y, pszText));
    };
    pizza(10, 10, 35);
    pizza(4, 10, 45);
    pizza(16, 10, 55);
    pizza(0, 10, 65, "123456789012345678901234");
    pizza(6, 10, 75);
    pizza(2, 10, 85);
    pizza(12, 10, 105);
    pizza(7, 10, 115);
    pizza(5, 10, 125);
    pizza(3, 10, 135);
    pizza(1, 10, 155);
    pizza(8, 10, 165);
    pizza(17, 10, 175);
    pizza(11, 130, 35);
    pizza(14, 130, 45);
    pizza(9, 130, 55);
    pizza(13, 130, 75);
    pizza(15, 130, 85);
    m_apLunch[0] = AddRadio(MenuRadio("lunch0", 130, 110));
    m_apLunch[1] = AddRadio(MenuRadio("lunch1", 130, 120));
    m_apLunch[2] = AddRadio(MenuRadio("lunch2", 130, 130));
    m_pSpecial = AddRadio(MenuRadio("special", 130, 155, "???"));
    CreateHeadings();

    const MenuMoment now = CurrentMenuMoment(m_snapshot);
    const int nSpecial = GetSpecialMenu(now);
    for (std::size_t i = 0; i < m_apPizza.size(); ++i)
        m_apPizza[i]->setText(MenuCaption(static_cast<int>(i), m_bJapanese));
    if (nSpecial != -1)
        m_pSpecial->setText(MenuCaption(nSpecial, m_bJapanese));
    for (std::size_t i = 0; i < m_apLunch.size(); ++i)
        m_apLunch[i]->setText(MenuCaption(30 + static_cast<int>(i), m_bJapanese));

    if (nSpecial == -1)
        m_pSpecial->hide();
    const bool bLunch = IsLunchTime(now);
    if (!bLunch) {
        for (QRadioButton* pRadio : m_apLunch)
            pRadio->setEnabled(false);
    }

    // Made by order, a special or lunch set no longer offered, and any value
    // outside the menu all start on the first pizza.
    QRadioButton* pCheck = m_apPizza[0];
    if (m_nMenu >= 0 && m_nMenu <= 17)
        pCheck = m_apPizza[static_cast<std::size_t>(m_nMenu)];
    else if (m_nMenu >= 26 && m_nMenu <= 29 && m_nMenu == nSpecial)
        pCheck = m_pSpecial;
    else if (m_nMenu >= 30 && m_nMenu <= 32 && bLunch)
        pCheck = m_apLunch[static_cast<std::size_t>(m_nMenu - 30)];
    pCheck->setChecked(true);
}

void CMenuDlg::accept()
{
    const auto checked = [](const QRadioButton* pRadio) { return pRadio->isChecked(); };
    if (const auto it = std::ranges::find_if(m_apPizza, checked); it != m_apPizza.end()) {
        m_nMenu = static_cast<int>(it - m_apPizza.begin());
    } else if (m_pSpecial->isChecked()) {
        // The special may have ended while the dialog was open.
        const int nSpecial = GetSpecialMenu(CurrentMenuMoment(m_snapshot));
        m_nMenu = nSpecial != -1 ? nSpecial : 1;
    } else if (const auto lunch = std::ranges::find_if(m_apLunch, checked); lunch != m_apLunch.end()) {
        m_nMenu = 30 + static_cast<int>(lunch - m_apLunch.begin());
    }
    m_bOrdered = true;
    DialogBase::accept();
}

void CMenuDlg::reject()
{
    m_bOrdered = false;
    DialogBase::reject();
}

void CMenuDlg::OnPaint(QPainter&) { UpdateSpecialHeading(); }

void CMenuDlg::CreateHeadings()
{
    // The section headings are labels of their own, so screen readers read
    // them too (they tell why the lunch sets may be greyed out).
    for (std::size_t i = 0; i < kHeadings.size(); ++i) {
        auto* pLabel = new QLabel(QString::fromLatin1(kHeadings[i].pszLabel), this);
        pLabel->setTextFormat(Qt::PlainText);
        pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pLabel->setFont(TitleFont());
        QPalette palette = pLabel->palette();
        palette.setColor(QPalette::WindowText, QColor(kHeadings[i].colour));
        pLabel->setPalette(palette);
        pLabel->setGeometry(m_apHeadingPlace[i]->geometry());
        pLabel->show();
        m_headings[i] = pLabel;
    }
    UpdateSpecialHeading();
}

void CMenuDlg::UpdateSpecialHeading()
{
    QLabel* pHeading = m_headings[kSpecialHeading];
    if (!pHeading)
        return;
    // Twelve spaces keep the heading's place when no special is offered.
    const QString label = GetSpecialMenu(CurrentMenuMoment(m_snapshot)) != -1
        ? QString::fromLatin1(kHeadings[kSpecialHeading].pszLabel)
        : QString(12, QLatin1Char(' '));
    if (pHeading->text() != label)
        pHeading->setText(label);
}
