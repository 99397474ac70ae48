// menudlg.cpp - the menu dialog: 25 named pizzas as radio buttons in seven
// coloured sections, with the special of the moment and the weekday lunch sets.
#include "menu/menudlg.h"

#include "base/snapshot.h"
#include "platform/text.h"

#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The radios' names: the named pizzas by menu index, the lunch sets A to C.
constexpr std::array<const char*, 18> kPizzaRadios {
    "pizza0",  "pizza1",  "pizza2",  "pizza3",  "pizza4",  "pizza5",  "pizza6",  "pizza7",  "pizza8",
    "pizza9",  "pizza10", "pizza11", "pizza12", "pizza13", "pizza14", "pizza15", "pizza16", "pizza17",
};
constexpr const char* kSpecialRadio = "special";
constexpr std::array<const char*, 3> kLunchRadios {"lunch0", "lunch1", "lunch2"};

// Radios are 110 x 8 dialog units; none starts a group, so all 22 are one group.
constexpr ControlRow MenuRadio(const char* pszName, int x, int y, const char* pszText)
{
    return {pszName, ControlKind::Radio, x, y, 110, 8, pszText};
}

constexpr ControlRow kControls[] = {
    {"ok", ControlKind::DefPushButton, 130, 175, 55, 14, "OK"},
    {"cancel", ControlKind::PushButton, 190, 175, 55, 14, "CANCEL"},
    {"title", ControlKind::StaticCenter, 10, 8, 230, 10, "Menu"},
    {"titleFrame", ControlKind::BlackFrame, 5, 5, 240, 15, "", kHidden},
    {"standardHeading", ControlKind::BlackFrame, 15, 25, 110, 10, "", kHidden},
    {"lightHeading", ControlKind::BlackFrame, 15, 95, 110, 10, "", kHidden},
    {"spicyHeading", ControlKind::BlackFrame, 15, 145, 110, 10, "", kHidden},
    {"seafoodHeading", ControlKind::BlackFrame, 135, 25, 110, 10, "", kHidden},
    {"japaneseHeading", ControlKind::BlackFrame, 135, 65, 110, 10, "", kHidden},
    {"specialHeading", ControlKind::BlackFrame, 135, 145, 110, 10, "", kHidden},
    {"lunchHeading", ControlKind::BlackFrame, 135, 100, 110, 10, "", kHidden},
    MenuRadio(kPizzaRadios[10], 10, 35, "Radio1"),
    MenuRadio(kPizzaRadios[4], 10, 45, "Radio1"),
    MenuRadio(kPizzaRadios[16], 10, 55, "Radio1"),
    MenuRadio(kPizzaRadios[0], 10, 65, "123456789012345678901234"),
    MenuRadio(kPizzaRadios[6], 10, 75, "Radio1"),
    MenuRadio(kPizzaRadios[2], 10, 85, "Radio1"),
    MenuRadio(kPizzaRadios[12], 10, 105, "Radio1"),
    MenuRadio(kPizzaRadios[7], 10, 115, "Radio1"),
    MenuRadio(kPizzaRadios[5], 10, 125, "Radio1"),
    MenuRadio(kPizzaRadios[3], 10, 135, "Radio1"),
    MenuRadio(kPizzaRadios[1], 10, 155, "Radio1"),
    MenuRadio(kPizzaRadios[8], 10, 165, "Radio1"),
    MenuRadio(kPizzaRadios[17], 10, 175, "Radio1"),
    MenuRadio(kPizzaRadios[11], 130, 35, "Radio1"),
    MenuRadio(kPizzaRadios[14], 130, 45, "Radio1"),
    MenuRadio(kPizzaRadios[9], 130, 55, "Radio1"),
    MenuRadio(kPizzaRadios[13], 130, 75, "Radio1"),
    MenuRadio(kPizzaRadios[15], 130, 85, "Radio1"),
    MenuRadio(kLunchRadios[0], 130, 110, "Radio1"),
    MenuRadio(kLunchRadios[1], 130, 120, "Radio1"),
    MenuRadio(kLunchRadios[2], 130, 130, "Radio1"),
    MenuRadio(kSpecialRadio, 130, 155, "???"),
};

constexpr DialogTemplate kTemplate {"Menu", 250, 194, kControls};

struct Heading
{
    const char* pszPlace; // the hidden frame it covers
    const char* pszLabel;
    QRgb colour;
};

// Top to bottom, left column first; the special's label follows the clock.
constexpr std::array<Heading, 7> kHeadings {{
    {"standardHeading", "Standard", qRgb(0, 255, 0)},
    {"lightHeading", "Light", qRgb(255, 255, 0)},
    {"spicyHeading", "Spicy", qRgb(255, 0, 0)},
    {"seafoodHeading", "Seafood", qRgb(0, 255, 255)},
    {"japaneseHeading", "Japanese", qRgb(255, 0, 255)},
    {"specialHeading", "Special Menu", qRgb(0, 0, 255)},
    {"lunchHeading", "Lunch(Weekday 11:00-16:00)", qRgb(255, 255, 0)},
}};
constexpr std::size_t kSpecialHeading = 5;
static_assert(std::string_view(kHeadings[kSpecialHeading].pszPlace) == "specialHeading");

// "%-18s%s" of name and price, padded by characters so that names in any
// language keep the prices in one column of the fixed-pitch font.
QString MenuCaption(int nPizza, bool bJapanese)
{
    return FromUtf8(PizzaName(nPizza, bJapanese)).leftJustified(18, QLatin1Char(' ')) + FromUtf8(PriceText(GetMenuPrice(nPizza)));
}

} // namespace

CMenuDlg::CMenuDlg(const PizzaChoice& current, const ClockSnapshot& snapshot, bool bJapanese, QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_pTitle(Control<QLabel>("title"))
    , m_pTitleFrame(Control<QWidget>("titleFrame"))
    , m_pSpecial(Control<QRadioButton>(kSpecialRadio))
    , m_snapshot(snapshot)
    , m_bJapanese(bJapanese)
    , m_nMenu(current.nMenu)
{
    for (std::size_t i = 0; i < m_apPizza.size(); ++i)
        m_apPizza[i] = Control<QRadioButton>(kPizzaRadios[i]);
    for (std::size_t i = 0; i < m_apLunch.size(); ++i)
        m_apLunch[i] = Control<QRadioButton>(kLunchRadios[i]);
    for (std::size_t i = 0; i < m_apHeadingPlace.size(); ++i)
        m_apHeadingPlace[i] = Control<QWidget>(kHeadings[i].pszPlace);
}

bool CMenuDlg::OnInitDialog()
{
    m_fontTitle = MakeBoldTitle(m_pTitle);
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
    return true;
}

void CMenuDlg::OnOK()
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
    EndDialog(QDialog::Accepted);
}

void CMenuDlg::OnCancel()
{
    m_bOrdered = false;
    EndDialog(QDialog::Rejected);
}

void CMenuDlg::OnPaint(QPainter& painter)
{
    UpdateSpecialHeading();
    DrawTitleFrame(painter, m_pTitleFrame);
}

void CMenuDlg::CreateHeadings()
{
    // The section headings are labels of their own, so screen readers read
    // them too (they tell why the lunch sets may be greyed out).
    for (std::size_t i = 0; i < kHeadings.size(); ++i) {
        auto* pLabel = new QLabel(QString::fromLatin1(kHeadings[i].pszLabel), this);
        pLabel->setTextFormat(Qt::PlainText);
        pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pLabel->setFont(m_fontTitle);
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
