// clockcommands.cpp - the main window's commands: the actions, the menu bar
// and the right-click menu made of them, and what each command does.
#include "ui/clockcommands.h"
#include "ui/clockdlg.h"

#include "alarm/alarmdlg.h"
#include "alarm/chimedlg.h"
#include "base/strings.h"
#include "clock/clockcontroller.h"
#include "menu/menudlg.h"
#include "menu/orderdlg.h"
#include "platform/autostart.h"
#include "platform/clientarea.h"
#include "platform/helpviewer.h"
#include "platform/dialogbase.h"
#include "platform/messagebox.h"
#include "state/clockstate.h"
#include "ui/aboutdlg.h"
#include "ui/optiondlg.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <span>

namespace {

// The actions: their names, texts and what they do.
struct ActionRow
{
    QAction* ClockActions::*pAction;
    const char* pszName;
    const char* pszText;
    void (CClockDlg::*pfnCommand)();
};

// A menu item: an action, a separator (neither) or a popup (children).
struct MenuNode
{
    QAction* ClockActions::*pAction;
    const char* pszPopup;
    std::span<const MenuNode> children = {};
};

constexpr MenuNode kSeparator {nullptr, nullptr};

// The menu bar.
constexpr MenuNode kBarOrder[] = {{&ClockActions::pMenu, nullptr}, {&ClockActions::pMadeByOrder, nullptr},
                                  kSeparator, {&ClockActions::pExit, nullptr}};
constexpr MenuNode kBarSettings[] = {{&ClockActions::pAlarm, nullptr}, {&ClockActions::pChime, nullptr}, kSeparator,
                                     {&ClockActions::pOption, nullptr}};
constexpr MenuNode kBarHelp[] = {{&ClockActions::pContents, nullptr}, kSeparator, {&ClockActions::pAbout, nullptr}};
constexpr MenuNode kMenuBar[] = {
    {nullptr, "&Order", kBarOrder}, {nullptr, "&Settings", kBarSettings}, {nullptr, "&Help", kBarHelp}};

// The right-click menu: the items of its one popup "PopUp".
constexpr MenuNode kPopOrder[] = {{&ClockActions::pMenu, nullptr}, {&ClockActions::pMadeByOrder, nullptr}};
constexpr MenuNode kPopHelp[] = {{&ClockActions::pContents, nullptr}, kSeparator, {&ClockActions::pAbout, nullptr}};
constexpr MenuNode kPopUp[] = {{nullptr, "&Order", kPopOrder}, {nullptr, "&Settings", kBarSettings},
                               {nullptr, "&Help", kPopHelp}, kSeparator, {&ClockActions::pExit, nullptr}};

// Fills a menu or the menu bar from a table.
template <class Menu>
void AddItems(Menu* pMenu, std::span<const MenuNode> nodes, const ClockActions& actions)
{
    for (const MenuNode& node : nodes) {
        if (node.pAction)
            pMenu->addAction(actions.*node.pAction);
        else if (node.pszPopup)
            AddItems(pMenu->addMenu(QString::fromUtf8(node.pszPopup)), node.children, actions);
        else
            pMenu->addSeparator();
    }
}

} // namespace

void CClockDlg::CreateActions()
{
    static constexpr ActionRow kActions[] = {
        {&ClockActions::pMenu, "actionMenu", "&Menu", &CClockDlg::OnOrderMenu},
        {&ClockActions::pMadeByOrder, "actionMadeByOrder", "Made by &Order", &CClockDlg::OnMadeByOrder},
        {&ClockActions::pExit, "actionExit", "E&xit", &CClockDlg::OnExit},
        {&ClockActions::pAlarm, "actionAlarm", "&Alarm", &CClockDlg::OnAlarmSetup},
        {&ClockActions::pChime, "actionChime", "&Chime", &CClockDlg::OnChimeSetup},
        {&ClockActions::pOption, "actionOption", "&Option", &CClockDlg::OnOptions},
        {&ClockActions::pContents, "actionContents", "&Contents", &CClockDlg::OnHelpContents},
        {&ClockActions::pAbout, "actionAbout", "&About...", &CClockDlg::OnAbout},
    };
    for (const ActionRow& row : kActions) {
        auto* pAction = new QAction(QString::fromUtf8(row.pszText), this);
        pAction->setObjectName(QLatin1String(row.pszName));
        m_actions.*row.pAction = pAction;
        connect(pAction, &QAction::triggered, this, [this, pfn = row.pfnCommand] { RunCommand(pfn); });
    }
}

void CClockDlg::CreateMenuBar()
{
    m_pMenuBar = new QMenuBar(this);
    // The menu bar belongs inside the window: its height is part of the
    // window's fixed layout.
    m_pMenuBar->setNativeMenuBar(false);
    AddItems(m_pMenuBar, kMenuBar, m_actions);

    // F1 opens the help from every window of the program that takes input.
    qApp->installEventFilter(this);
}

bool CClockDlg::IsHelpKey(QObject* pObject, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress)
        return false;
    const auto* pKey = static_cast<QKeyEvent*>(pEvent);
    if (pKey->key() != Qt::Key_F1 || pKey->modifiers() != Qt::NoModifier || !pObject->isWidgetType())
        return false;
    // A modal window closes the others to input; of the modal ones only the
    // program's dialogs offer the help (a message box, or the help window
    // over a dialog, does not).
    const QWidget* pModal = QApplication::activeModalWidget();
    return !pModal || (static_cast<QWidget*>(pObject)->window() == pModal && qobject_cast<const DialogBase*>(pModal));
}

QMenu* CClockDlg::CreatePopupMenu(QWidget* pParent)
{
    auto* pPopup = new QMenu(QStringLiteral("PopUp"), pParent);
    AddItems(pPopup, kPopUp, m_actions);
    // The popup menu names the help command "Content": the action carries that
    // text while the popup exists, which takes the pointer and the keyboard
    // from the menu bar meanwhile.
    QAction* pContents = m_actions.pContents;
    pContents->setText(QStringLiteral("&Content"));
    connect(pPopup, &QObject::destroyed, pContents, [pContents] { pContents->setText(QStringLiteral("&Contents")); });
    return pPopup;
}

void CClockDlg::RunCommand(void (CClockDlg::*pfnCommand)())
{
    // Like a posted command message: a command chosen in the popup menu runs
    // once the menu has closed and been released, not inside its own loop.
    if (m_bTrackingPopup) {
        QMetaObject::invokeMethod(this, [this, pfnCommand] { (this->*pfnCommand)(); }, Qt::QueuedConnection);
        return;
    }
    (this->*pfnCommand)();
}

void CClockDlg::ShowPopupMenu(QPoint at)
{
    // The menu takes the pointer: a drag under way ends here, or the window
    // would follow the pointer after the menu with no button held.
    EndDrag();
    QMenu* pMenu = CreatePopupMenu(this);
    m_bTrackingPopup = true;
    pMenu->exec(at);
    m_bTrackingPopup = false;
    delete pMenu;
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
        ShowPopupMenu(KeyboardPopupPosition());
        return;
    }
    // Escape ends the clock, as Exit does.
    if (pEvent->matches(QKeySequence::Cancel)) {
        close();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

void CClockDlg::contextMenuEvent(QContextMenuEvent* pEvent)
{
    // The Menu key; a right click has opened the menu on its press already.
    if (pEvent->reason() == QContextMenuEvent::Keyboard) {
        pEvent->accept();
        ShowPopupMenu(KeyboardPopupPosition());
        return;
    }
    QWidget::contextMenuEvent(pEvent);
}

// Every dialog is modal, belongs to this window and lives on this stack: it
// opens on the values it edits, and what it confirms goes into the state,
// where the settings file keeps it at once, so a crash loses none of it.

void KeepWhenConfirmed(CAlarmDlg& dlg, AlarmSchedule& alarms)
{
    QObject::connect(&dlg, &DialogBase::confirmed, &alarms, [&dlg, &alarms] { alarms.SetAlarms(dlg.Alarms(), dlg.Applied()); });
}

void KeepWhenConfirmed(CChimeDlg& dlg, AlarmSchedule& alarms)
{
    QObject::connect(&dlg, &DialogBase::confirmed, &alarms, [&dlg, &alarms] { alarms.SetChimes(dlg.ChimeMode(), dlg.Reminder()); });
}

void CClockDlg::OnOrderMenu()
{
    CMenuDlg dlg(m_state.pizza.Choice(), m_controller.Snapshot(), m_state.options.Values().bJapanese, this);
    dlg.exec();
    if (dlg.m_bOrdered)
        m_state.pizza.Set(dlg.Choice());
}

void CClockDlg::OnMadeByOrder()
{
    COrderDlg dlg(m_state.pizza.Choice(), m_state.options.Values().bJapanese, this);
    dlg.exec();
    if (dlg.m_bOrdered)
        m_state.pizza.Set(dlg.Choice());
}

void CClockDlg::OnAlarmSetup()
{
    CAlarmDlg dlg(m_state.alarms.Table().Alarms(), m_controller.Snapshot().Now(), this);
    KeepWhenConfirmed(dlg, m_state.alarms);
    dlg.exec();
}

void CClockDlg::OnChimeSetup()
{
    const AlarmTable& table = m_state.alarms.Table();
    CChimeDlg dlg(table.ChimeMode(), table.ChimeReminder(), this);
    KeepWhenConfirmed(dlg, m_state.alarms);
    dlg.exec();
}

void CClockDlg::OnOptions()
{
    // Start at login is the autostart entry's, not a setting.
    const AutostartEntry autostart = AutostartEntry::ForThisProgram();
    COptionDlg dlg(m_state.options.Values(), autostart.IsOn(), this);
    if (dlg.exec() != QDialog::Accepted) {
        // Whatever closed the dialog, the window options are applied again.
        ApplyWindowOptions(Placement::AfterChange);
        return;
    }
    m_state.options.Set(dlg.Options());
    if (!autostart.Set(dlg.StartAtLogin()))
        ShowWarning(this, LoadMessage(kMsgSettingsNotSaved));
}

void CClockDlg::OnExit() { close(); }

void CClockDlg::OnHelpContents()
{
    // The help file is named after the executable, with ".HLP" appended.
    const QString path = FindHelpFile(QCoreApplication::applicationFilePath());
    if (!ShowHelpContents(path, this))
        ShowWarning(this, "Failed to launch help.");
}

void CClockDlg::OnAbout()
{
    CAboutDlg dlg(this);
    dlg.exec();
}
