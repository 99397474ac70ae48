// clockcommands.cpp - the clock's commands: the actions, the menu bar and the
// right-click menu made of them, and what each command does.
#include "ui/clockcommands.h"

#include "alarm/alarmdlg.h"
#include "alarm/chimedlg.h"
#include "alarm/timerdlg.h"
#include "base/clocksource.h"
#include "base/strings.h"
#include "clock/clockcontroller.h"
#include "menu/menudlg.h"
#include "menu/orderdlg.h"
#include "platform/announcer.h"
#include "platform/autostart.h"
#include "platform/dialogbase.h"
#include "platform/helpviewer.h"
#include "platform/messagebox.h"
#include "state/clockstate.h"
#include "ui/aboutdlg.h"
#include "ui/clockdlg.h"
#include "ui/optiondlg.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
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
    void (ClockCommands::*pfnCommand)();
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
constexpr MenuNode kBarSettings[] = {{&ClockActions::pAlarm, nullptr}, {&ClockActions::pChime, nullptr},
                                     {&ClockActions::pTimer, nullptr}, kSeparator, {&ClockActions::pOption, nullptr}};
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

// F1 pressed where the program offers its help: in any window that takes
// input, except where a modal window other than one of the program's
// dialogs has closed the others to input (a message box, the help window
// over a dialog).
bool IsHelpKey(QObject* pObject, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress || !pObject->isWidgetType())
        return false;
    const auto* pKey = static_cast<QKeyEvent*>(pEvent);
    if (pKey->key() != Qt::Key_F1 || pKey->modifiers() != Qt::NoModifier)
        return false;
    const QWidget* pModal = QApplication::activeModalWidget();
    return !pModal || (static_cast<QWidget*>(pObject)->window() == pModal && qobject_cast<const DialogBase*>(pModal));
}

} // namespace

ClockCommands::ClockCommands(ClockState& state, const ClockController& controller, CClockDlg& window)
    : QObject(&window)
    , m_state(state)
    , m_controller(controller)
    , m_window(window)
{
    CreateActions();
    AddItems(window.MenuBar(), kMenuBar, m_actions);
    m_pAnnouncer = new Announcer(&window);
    connect(&window, &CClockDlg::popupMenuRequested, this, &ClockCommands::ShowPopupMenu);
    // One way for F1 to every window: a modal dialog would shut a shortcut
    // of the clock's window out.
    qApp->installEventFilter(this);
}

void ClockCommands::CreateActions()
{
    static constexpr ActionRow kActions[] = {
        {&ClockActions::pMenu, "actionMenu", "&Menu", &ClockCommands::OnOrderMenu},
        {&ClockActions::pMadeByOrder, "actionMadeByOrder", "Made by &Order", &ClockCommands::OnMadeByOrder},
        {&ClockActions::pExit, "actionExit", "E&xit", &ClockCommands::OnExit},
        {&ClockActions::pAlarm, "actionAlarm", "&Alarm", &ClockCommands::OnAlarmSetup},
        {&ClockActions::pChime, "actionChime", "&Chime", &ClockCommands::OnChimeSetup},
        {&ClockActions::pTimer, "actionTimer", "&Timer...", &ClockCommands::OnTimer},
        {&ClockActions::pOption, "actionOption", "&Option", &ClockCommands::OnOptions},
        {&ClockActions::pContents, "actionContents", "&Contents", &ClockCommands::OnHelpContents},
        {&ClockActions::pAbout, "actionAbout", "&About...", &ClockCommands::OnAbout},
    };
    for (const ActionRow& row : kActions) {
        auto* pAction = new QAction(QString::fromUtf8(row.pszText), &m_window);
        pAction->setObjectName(QLatin1String(row.pszName));
        m_actions.*row.pAction = pAction;
        connect(pAction, &QAction::triggered, this, [this, pfn = row.pfnCommand] { RunCommand(pfn); });
    }
    // Ctrl+T starts a timer in two keystrokes more. The window holds the
    // action too, so the shortcut works where the menu bar is hidden (the
    // round window).
    m_actions.pTimer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    m_window.addAction(m_actions.pTimer);
}

bool ClockCommands::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (IsHelpKey(pObject, pEvent)) {
        OnHelpContents();
        return true;
    }
    return QObject::eventFilter(pObject, pEvent);
}

QMenu* ClockCommands::CreatePopupMenu(QWidget* pParent)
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

void ClockCommands::RunCommand(void (ClockCommands::*pfnCommand)())
{
    // A command chosen in the popup menu runs once the menu has closed and
    // been released, not inside its own loop.
    if (m_bTrackingPopup) {
        QMetaObject::invokeMethod(this, [this, pfnCommand] { (this->*pfnCommand)(); }, Qt::QueuedConnection);
        return;
    }
    (this->*pfnCommand)();
}

void ClockCommands::ShowPopupMenu(QPoint at)
{
    QMenu* pMenu = CreatePopupMenu(&m_window);
    m_bTrackingPopup = true;
    pMenu->exec(at);
    m_bTrackingPopup = false;
    delete pMenu;
}

namespace {

// Where a dialog's sound row last chose a file is kept, however the dialog
// closed.
template <typename Dialog>
void KeepSoundFolder(Dialog& dlg, AlarmSchedule& alarms)
{
    QObject::connect(&dlg, &QDialog::finished, &alarms,
                     [&dlg, &alarms] { alarms.SetSoundFolder(dlg.SoundFolder().toStdString()); });
}

} // namespace

void KeepWhenConfirmed(CAlarmDlg& dlg, AlarmSchedule& alarms)
{
    QObject::connect(&dlg, &DialogBase::confirmed, &alarms,
                     [&dlg, &alarms] { alarms.SetAlarms(dlg.Alarms(), dlg.Applied(), dlg.SoundsChosen()); });
    KeepSoundFolder(dlg, alarms);
}

void KeepWhenConfirmed(CChimeDlg& dlg, AlarmSchedule& alarms)
{
    QObject::connect(&dlg, &DialogBase::confirmed, &alarms,
                     [&dlg, &alarms] { alarms.SetChimes(dlg.ChimeMode(), dlg.Reminder(), dlg.Sound()); });
    KeepSoundFolder(dlg, alarms);
}

// Every dialog is modal, belongs to the clock's window and lives on this
// stack: it opens on the values it edits, and what it confirms goes into the
// state, where the settings file keeps it at once, so a crash loses none of it.

void ClockCommands::OnOrderMenu()
{
    CMenuDlg dlg(m_state.pizza.Choice(), m_controller.Snapshot(), m_state.options.Values().bJapanese, &m_window);
    dlg.exec();
    if (dlg.m_bOrdered)
        m_state.pizza.Set(dlg.Choice());
}

void ClockCommands::OnMadeByOrder()
{
    COrderDlg dlg(m_state.pizza.Choice(), m_state.options.Values().bJapanese, &m_window);
    dlg.exec();
    if (dlg.m_bOrdered)
        m_state.pizza.Set(dlg.Choice());
}

void ClockCommands::OnAlarmSetup()
{
    CAlarmDlg dlg(m_state.alarms.Table().Alarms(), m_controller.Snapshot().NowInstant(),
                  QString::fromStdString(m_state.alarms.SoundFolder()), &m_window);
    KeepWhenConfirmed(dlg, m_state.alarms);
    dlg.exec();
}

void ClockCommands::OnChimeSetup()
{
    const AlarmTable& table = m_state.alarms.Table();
    CChimeDlg dlg(table.ChimeMode(), table.ChimeReminder(), table.ChimeSound(),
                  QString::fromStdString(m_state.alarms.SoundFolder()), &m_window);
    KeepWhenConfirmed(dlg, m_state.alarms);
    dlg.exec();
}

void ClockCommands::OnTimer()
{
    const Countdown& timer = m_state.alarms.Table().Timer();
    const auto runningEnd = [&timer] { return timer.IsRunning() ? std::optional(timer.End) : std::nullopt; };
    // A running timer's own length and reminder, to restart it; else the
    // last length and the first reminder.
    const std::string reminder = timer.IsRunning() ? timer.Reminder : std::string(kDefaultTimerReminder);
    AlarmSchedule& alarms = m_state.alarms;
    CTimerDlg dlg(timer.Length, reminder, timer.ChosenSound, QString::fromStdString(alarms.SoundFolder()), runningEnd(),
                  &m_window);
    // The timer rings, or a command line starts or stops one, while it is open.
    connect(&alarms, &AlarmSchedule::alarmsChanged, &dlg, [&dlg, runningEnd] { dlg.ShowRunning(runningEnd()); });
    KeepSoundFolder(dlg, alarms);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Its sound goes with either choice, for this timer and the next.
    alarms.SetTimerSound(dlg.Sound());
    if (dlg.Chosen() == CTimerDlg::Choice::Start)
        StartTimer(dlg.Length(), dlg.Reminder());
    else if (dlg.Chosen() == CTimerDlg::Choice::Stop)
        StopTimer();
}

namespace {

// "Tea": the reminder a message names; the first one goes without saying.
std::string NamedReminder(const std::string& reminder)
{
    return reminder == kDefaultTimerReminder ? std::string() : ": " + reminder;
}

} // namespace

std::optional<Countdown> ClockCommands::StartTimer(int nSeconds, const std::string& reminder)
{
    if (!IsTimerLength(nSeconds))
        return std::nullopt;
    // From the second of the press: the clock is read now, since the snapshot
    // of a clock asleep may be minutes old.
    m_state.alarms.StartTimer(InstantOf(ReadLocalClock()), nSeconds, reminder);
    const Countdown& timer = m_state.alarms.Table().Timer();
    const DateTime& end = timer.End.local;
    m_pAnnouncer->Say(QString::fromStdString("Timer started" + NamedReminder(timer.Reminder)
                                             + FormatText(", rings at %.2d:%.2d:%.2d", end.nHour, end.nMinute, end.nSecond)));
    return timer;
}

std::optional<std::string> ClockCommands::StopTimer()
{
    const std::string reminder = m_state.alarms.Table().Timer().Reminder;
    if (!m_state.alarms.StopTimer())
        return std::nullopt;
    m_pAnnouncer->Say(QString::fromStdString("Timer stopped" + NamedReminder(reminder)));
    return reminder;
}

void ClockCommands::OnOptions()
{
    // Start at login is the autostart entry's, not a setting.
    const AutostartEntry autostart = AutostartEntry::ForThisProgram();
    COptionDlg dlg(m_state.options.Values(), autostart.IsOn(), &m_window);
    if (dlg.exec() != QDialog::Accepted) {
        // Whatever closed the dialog, the window options are applied again.
        m_window.ApplyWindowOptions();
        return;
    }
    m_state.options.Set(dlg.Options());
    if (!autostart.Set(dlg.StartAtLogin()))
        ShowWarning(&m_window, LoadMessage(kMsgSettingsNotSaved));
}

void ClockCommands::OnExit() { m_window.close(); }

void ClockCommands::OnHelpContents()
{
    // The help file is named after the executable, with ".HLP" appended.
    const QString path = FindHelpFile(QCoreApplication::applicationFilePath());
    if (!ShowHelpContents(path, &m_window))
        ShowWarning(&m_window, "Failed to launch help.");
}

void ClockCommands::OnAbout()
{
    CAboutDlg dlg(&m_window);
    dlg.exec();
}
