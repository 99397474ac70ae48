// menudlg.cpp - the menu dialog: 25 named pizzas as radio buttons in seven
// coloured sections, with the special of the moment and the weekday lunch sets.
#include "menu/menudlg.h"

#include "base/snapshot.h"
#include "platform/text.h"

#include <QLabel>
#include <QPainter>

#include <array>

namespace {

constexpr int kFirstRadio = CMenuDlg::IDC_FIRST_RADIO;
constexpr int kSpecialRadio = CMenuDlg::IDC_SPECIAL_RADIO;
constexpr int kFirstLunchRadio = CMenuDlg::IDC_FIRST_LUNCH_RADIO;
constexpr int kLastRadio = CMenuDlg::IDC_LAST_RADIO;
constexpr int kSpecialHeading = CMenuDlg::IDC_SPECIAL_HEADING;

// Radios are 110 x 8 dialog units; none starts a group, so all 22 are one group.
#define MENU_RADIO(id, x, y, text) {id, ControlKind::Radio, x, y, 110, 8, text}

constexpr ControlSpec kControls[] = {
    {IDOK, ControlKind::DefPushButton, 130, 175, 55, 14, "OK"},
    {IDCANCEL, ControlKind::PushButton, 190, 175, 55, 14, "CANCEL"},
    {CMenuDlg::IDC_TITLE, ControlKind::StaticCenter, 10, 8, 230, 10, "Menu"},
    {CMenuDlg::IDC_TITLE_FRAME, ControlKind::BlackFrame, 5, 5, 240, 15, "", kHidden},
    {CMenuDlg::IDC_STANDARD_HEADING, ControlKind::BlackFrame, 15, 25, 110, 10, "", kHidden},
    {CMenuDlg::IDC_LIGHT_HEADING, ControlKind::BlackFrame, 15, 95, 110, 10, "", kHidden},
    {CMenuDlg::IDC_SPICY_HEADING, ControlKind::BlackFrame, 15, 145, 110, 10, "", kHidden},
    {CMenuDlg::IDC_SEAFOOD_HEADING, ControlKind::BlackFrame, 135, 25, 110, 10, "", kHidden},
    {CMenuDlg::IDC_JAPANESE_HEADING, ControlKind::BlackFrame, 135, 65, 110, 10, "", kHidden},
    {CMenuDlg::IDC_SPECIAL_HEADING, ControlKind::BlackFrame, 135, 145, 110, 10, "", kHidden},
    {CMenuDlg::IDC_LUNCH_HEADING, ControlKind::BlackFrame, 135, 100, 110, 10, "", kHidden},
    MENU_RADIO(2110, 10, 35, "Radio1"),
    MENU_RADIO(2104, 10, 45, "Radio1"),
    MENU_RADIO(2116, 10, 55, "Radio1"),
    MENU_RADIO(2100, 10, 65, "123456789012345678901234"),
    MENU_RADIO(2106, 10, 75, "Radio1"),
    MENU_RADIO(2102, 10, 85, "Radio1"),
    MENU_RADIO(2112, 10, 105, "Radio1"),
    MENU_RADIO(2107, 10, 115, "Radio1"),
    MENU_RADIO(2105, 10, 125, "Radio1"),
    MENU_RADIO(2103, 10, 135, "Radio1"),
    MENU_RADIO(2101, 10, 155, "Radio1"),
    MENU_RADIO(2108, 10, 165, "Radio1"),
    MENU_RADIO(2117, 10, 175, "Radio1"),
    MENU_RADIO(2111, 130, 35, "Radio1"),
    MENU_RADIO(2114, 130, 45, "Radio1"),
    MENU_RADIO(2109, 130, 55, "Radio1"),
    MENU_RADIO(2113, 130, 75, "Radio1"),
    MENU_RADIO(2115, 130, 85, "Radio1"),
    MENU_RADIO(2119, 130, 110, "Radio1"),
    MENU_RADIO(2120, 130, 120, "Radio1"),
    MENU_RADIO(2121, 130, 130, "Radio1"),
    MENU_RADIO(2118, 130, 155, "???"),
};

#undef MENU_RADIO

constexpr DialogTemplate kTemplate {"Menu", 250, 194, kControls};

struct Heading
{
    int nId;
    const char* pszLabel;
    QRgb colour;
};

// Top to bottom, left column first; the special's label follows the clock.
constexpr std::array<Heading, 7> kHeadings {{
    {CMenuDlg::IDC_STANDARD_HEADING, "Standard", qRgb(0, 255, 0)},
    {CMenuDlg::IDC_LIGHT_HEADING, "Light", qRgb(255, 255, 0)},
    {CMenuDlg::IDC_SPICY_HEADING, "Spicy", qRgb(255, 0, 0)},
    {CMenuDlg::IDC_SEAFOOD_HEADING, "Seafood", qRgb(0, 255, 255)},
    {CMenuDlg::IDC_JAPANESE_HEADING, "Japanese", qRgb(255, 0, 255)},
    {CMenuDlg::IDC_SPECIAL_HEADING, "Special Menu", qRgb(0, 0, 255)},
    {CMenuDlg::IDC_LUNCH_HEADING, "Lunch(Weekday 11:00-16:00)", qRgb(255, 255, 0)},
}};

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
}

bool CMenuDlg::OnInitDialog()
{
    m_fontTitle = MakeBoldTitle(IDC_TITLE);
    CreateHeadings();

    const MenuMoment now = CurrentMenuMoment(m_snapshot);
    const int nSpecial = GetSpecialMenu(now);
    int k = 0;
    for (int nPizza = 0; nPizza < kMenuCount; ++nPizza) {
        if (nPizza >= 18 && nPizza <= 25)
            continue;
        if (nPizza >= 26 && nPizza <= 29 && nPizza != nSpecial)
            continue;
        if (nPizza == 30)
            k = kFirstLunchRadio - kFirstRadio; // the lunch sets always sit on 2119..2121
        SetDlgItemText(kFirstRadio + k, MenuCaption(nPizza, m_bJapanese));
        ++k;
    }

    if (nSpecial == -1)
        ShowDlgItem(kSpecialRadio, false);
    const bool bLunch = IsLunchTime(now);
    if (!bLunch) {
        for (int nId = kFirstLunchRadio; nId <= kLastRadio; ++nId)
            EnableDlgItem(nId, false);
    }

    // Made by order, a special or lunch set no longer offered, and any value
    // outside the menu all start on the first pizza.
    int nCheck = kFirstRadio;
    if (m_nMenu >= 0 && m_nMenu <= 17)
        nCheck = kFirstRadio + m_nMenu;
    else if (m_nMenu >= 26 && m_nMenu <= 29 && m_nMenu == nSpecial)
        nCheck = kSpecialRadio;
    else if (m_nMenu >= 30 && m_nMenu <= 32 && bLunch)
        nCheck = kFirstLunchRadio - 30 + m_nMenu;
    CheckDlgButton(nCheck, 1);
    return true;
}

void CMenuDlg::OnOK()
{
    for (int nId = kFirstRadio; nId <= kLastRadio; ++nId) {
        if (!IsDlgButtonChecked(nId))
            continue;
        if (nId < kSpecialRadio) {
            m_nMenu = nId - kFirstRadio;
        } else if (nId == kSpecialRadio) {
            // The special may have ended while the dialog was open.
            const int nSpecial = GetSpecialMenu(CurrentMenuMoment(m_snapshot));
            m_nMenu = nSpecial != -1 ? nSpecial : 1;
        } else {
            m_nMenu = nId - kFirstLunchRadio + 30;
        }
        break;
    }
    m_bOrdered = true;
    EndDialog(IDOK);
}

void CMenuDlg::OnCancel()
{
    m_bOrdered = false;
    EndDialog(IDCANCEL);
}

void CMenuDlg::OnPaint(QPainter& painter) { DrawTitleFrame(painter, IDC_TITLE_FRAME); }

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
        pLabel->setGeometry(DlgItemRect(kHeadings[i].nId));
        pLabel->show();
        m_headings[i] = pLabel;
    }
    UpdateSpecialHeading();
}

void CMenuDlg::UpdateSpecialHeading()
{
    for (std::size_t i = 0; i < kHeadings.size(); ++i) {
        if (kHeadings[i].nId != kSpecialHeading || !m_headings[i])
            continue;
        // Twelve spaces keep the heading's place when no special is offered.
        const QString label = GetSpecialMenu(CurrentMenuMoment(m_snapshot)) != -1
            ? QString::fromLatin1(kHeadings[i].pszLabel)
            : QString(12, QLatin1Char(' '));
        if (m_headings[i]->text() != label)
            m_headings[i]->setText(label);
    }
}
