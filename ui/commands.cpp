// commands.cpp - the main window's menus (menu bar 201, popup menu 202) and
// what each of their commands does.
#include "ui/clockdlg.h"

#include "app/core/appstate.h"
#include "app/core/settingstable.h"
#include "platform/autostart.h"
#include "platform/clientarea.h"
#include "platform/helpviewer.h"
#include "platform/messagebox.h"
#include "res/core/strings.h"

#include "menu/menudlg.h"
#include "menu/orderdlg.h"
#include "alarm/alarmdlg.h"
#include "alarm/chimedlg.h"
#include "ui/optiondlg.h"
#include "ui/aboutdlg.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <span>

namespace {

// A menu item: a command (id and text), a separator (no text) or a popup (children).
struct MenuNode
{
    int nId;
    const char* pszText;
    std::span<const MenuNode> children = {};
};

constexpr MenuNode kSeparator {0, nullptr};

// Menu 201, the menu bar.
constexpr MenuNode kBarOrder[] = {{32771, "&Menu"}, {32772, "Made by &Order"}, kSeparator, {32773, "E&xit"}};
constexpr MenuNode kBarSettings[] = {{32776, "&Alarm"}, {32777, "&Chime"}, kSeparator, {32775, "&Option"}};
constexpr MenuNode kBarHelp[] = {{32786, "&Contents"}, kSeparator, {32774, "&About..."}};
constexpr MenuNode kMenu201[] = {{0, "&Order", kBarOrder}, {0, "&Settings", kBarSettings}, {0, "&Help", kBarHelp}};

// Menu 202, the right-click menu: the items of its one popup "PopUp".
constexpr MenuNode kPopOrder[] = {{32789, "&Menu"}, {32792, "Made by &Order"}};
constexpr MenuNode kPopSettings[] = {{32788, "&Alarm"}, {32785, "&Chime"}, kSeparator, {32783, "&Option"}};
constexpr MenuNode kPopHelp[] = {{32791, "&Content"}, kSeparator, {32790, "&About..."}};
constexpr MenuNode kPopUp[] = {
    {0, "&Order", kPopOrder}, {0, "&Settings", kPopSettings}, {0, "&Help", kPopHelp}, kSeparator, {32784, "E&xit"}};

// Fills a menu or the menu bar from a table; fnConnect wires each command.
template <class Menu, class Connect>
void AddItems(Menu* pMenu, std::span<const MenuNode> nodes, const Connect& fnConnect)
{
    for (const MenuNode& node : nodes) {
        if (!node.pszText) {
            pMenu->addSeparator();
        } else if (!node.children.empty()) {
            QMenu* pPopup = pMenu->addMenu(QString::fromUtf8(node.pszText));
            AddItems(pPopup, node.children, fnConnect);
        } else {
            QAction* pAction = pMenu->addAction(QString::fromUtf8(node.pszText));
            pAction->setData(node.nId);
            fnConnect(pAction, node.nId);
        }
    }
}

} // namespace

void CClockDlg::CreateMenuBar()
{
    m_pMenuBar = new QMenuBar(this);
    // The menu bar belongs inside the window: its height is part of the
    // window's fixed layout.
    m_pMenuBar->setNativeMenuBar(false);
    AddItems(m_pMenuBar, kMenu201, [this](QAction* pAction, int nId) {
        connect(pAction, &QAction::triggered, this, [this, nId] { OnCommand(nId); });
    });

    // F1 opens the help from every window of the program that takes input.
    auto* pHelpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    pHelpKey->setContext(Qt::ApplicationShortcut);
    connect(pHelpKey, &QShortcut::activated, this, &CClockDlg::ShowHelp);
    // A modal dialog shuts the main window's shortcut out; the dialog passes F1 on.
    DialogBase::SetHelpKeyHandler([this] { ShowHelp(); });
}

QMenuBar* CClockDlg::MenuBar()
{
    if (!m_pMenuBar)
        CreateMenuBar();
    return m_pMenuBar;
}

QMenu* CClockDlg::CreatePopupMenu(QWidget* pParent)
{
    auto* pPopup = new QMenu(QStringLiteral("PopUp"), pParent);
    // Like a posted command message: the command runs once the menu has
    // closed and been released, not inside the menu's own loop.
    AddItems(pPopup, kPopUp, [this](QAction* pAction, int nId) {
        connect(pAction, &QAction::triggered, this, [this, nId] {
            QMetaObject::invokeMethod(this, [this, nId] { OnCommand(nId); }, Qt::QueuedConnection);
        });
    });
    return pPopup;
}

QPoint CClockDlg::KeyboardPopupPosition() const
{
    // Over the clock means over what shows of it: the disc of the round
    // window, the menu bar and face of the rectangular one.
    const QPoint cursor = QCursor::pos();
    const QPoint local = mapFromGlobal(cursor);
    const bool bOverClock = rect().contains(local) && (mask().isEmpty() || mask().contains(local));
    if (bOverClock)
        return cursor;
    return Client()->mapToGlobal(QPoint(m_nFaceWidth / 2, m_nFaceWidth / 2));
}

void CClockDlg::keyPressEvent(QKeyEvent* pEvent)
{
    // Shift+F10 is the keyboard's right click, the only way to the commands
    // of the round window without a mouse.
    if (pEvent->key() == Qt::Key_F10 && pEvent->modifiers() == Qt::ShiftModifier) {
        TrackPopupMenu(KeyboardPopupPosition());
        return;
    }
    DialogBase::keyPressEvent(pEvent);
}

void CClockDlg::contextMenuEvent(QContextMenuEvent* pEvent)
{
    // The Menu key; a right click has opened the menu on its press already.
    if (pEvent->reason() == QContextMenuEvent::Keyboard) {
        pEvent->accept();
        TrackPopupMenu(KeyboardPopupPosition());
        return;
    }
    DialogBase::contextMenuEvent(pEvent);
}

void CClockDlg::ShowHelp()
{
    // The help file is named after the executable, with ".HLP" appended.
    const QString path = FindHelpFile(QCoreApplication::applicationFilePath());
    if (!ShowHelpContents(path, this))
        ShowWarning(this, "Failed to launch help.");
}

void CClockDlg::OnCommand(int nId)
{
    // Every dialog is modal, belongs to this window and lives on this stack.
    // What the pizza and option dialogs confirm with OK is written at once, as
    // the alarm and chime dialogs write theirs, so a crash loses none of it.
    switch (nId) {
    case 32771: // Order > Menu
    case 32789: {
        CMenuDlg dlg(this);
        dlg.DoModal();
        if (dlg.m_bOrdered) {
            ApplyPizzaChoice();
            DrawClockFace(1);
            SaveConfirmedSettings();
        }
        break;
    }
    case 32772: // Order > Made by Order
    case 32792: {
        COrderDlg dlg(this);
        dlg.DoModal();
        if (dlg.m_bOrdered) {
            ApplyPizzaChoice();
            DrawClockFace(1);
            SaveConfirmedSettings();
        }
        break;
    }
    case 32773: // Exit
    case 32784:
        OnCancel();
        break;
    case 32776: // Settings > Alarm
    case 32788: {
        CAlarmDlg dlg(this);
        dlg.DoModal();
        UpdateAlarmIndicator();
        break;
    }
    case 32777: // Settings > Chime
    case 32785: {
        CChimeDlg dlg(this);
        dlg.DoModal();
        UpdateAlarmIndicator();
        break;
    }
    case 32775: // Settings > Option
    case 32783: {
        // Whatever closed the dialog, its seven values are copied back; after
        // Cancel they still hold what they started with.
        COptionDlg dlg(this);
        const AutostartEntry autostart = AutostartEntry::ForThisProgram();
        dlg.m_bStartAtLogin = autostart.IsOn() ? 1 : 0;
        const int nResult = dlg.DoModal();
        g_bDate = dlg.m_bDate;
        g_bDigital = dlg.m_bDigital;
        g_bPrice = dlg.m_bPrice;
        g_bShadow = dlg.m_bShadow;
        g_bTop = dlg.m_bTop;
        g_bRound = dlg.m_bRound;
        g_bJapanese = dlg.m_bJapanese;
        ApplyWindowOptions(1);
        if (nResult == IDOK) {
            SaveConfirmedSettings();
            if (!autostart.Set(dlg.m_bStartAtLogin != 0))
                ShowWarning(this, LoadMessage(kMsgSettingsNotSaved));
        }
        break;
    }
    case 32786: // Help > Contents
    case 32791:
        ShowHelp();
        break;
    case 32774: // Help > About
    case 32790: {
        CAboutDlg dlg(this);
        dlg.DoModal();
        break;
    }
    default:
        break;
    }
}
