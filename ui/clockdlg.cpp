// clockdlg.cpp - the main window's life: initialisation, the face and the
// indicator it shows as the state and the clock's wake-ups call for, the keys
// it takes, the end.
#include "ui/clockdlg.h"

#include "base/strings.h"
#include "clock/clockcontroller.h"
#include "face/core/facetext.h"
#include "platform/clientarea.h"
#include "platform/dialogbase.h"
#include "platform/heldkeyguard.h"
#include "platform/messagebox.h"
#include "platform/workspacewatch.h"
#include "state/clockstate.h"
#include "state/core/settingstable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QRegion>
#include <QShowEvent>
#include <QWindow>

namespace {

// The client area holds the face and the band under it.
constexpr int kBandHeight = FaceRenderer::kBandHeight;

QRect ToQRect(const Rect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

} // namespace

CClockDlg::CClockDlg(ClockState& state, ClockController& controller, QWidget* pParent)
    : QWidget(pParent)
    , m_state(state)
    , m_controller(controller)
    , m_icon(QIcon(QStringLiteral(":/icon/200-32.png")))
{
    InstallAccessibleFactory();
    // The dialogs' font and colours, which the menu bar takes too.
    setFont(DialogBase::DialogFont());
    DialogBase::ApplyDialogScheme(this);
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("TONDORA"));
    m_icon.addFile(QStringLiteral(":/icon/200-16.png"));
    // Larger forms for high-density screens and task switchers.
    m_icon.addFile(QStringLiteral(":/icon/tondora-64.png"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // A window with an alpha channel: the round one is transparent round its
    // disc. Chosen before the window exists; the rectangular one stays opaque.
    setAttribute(Qt::WA_TranslucentBackground);

    m_pClient = new ClientArea(this);
    m_pClient->onLeftPress = [this](QMouseEvent* e) { StartDrag(e); };
    m_pClient->onLeftRelease = [this](QMouseEvent*) { EndDrag(); };
    m_pClient->onRightPress = [this](QMouseEvent*) { RequestPopupMenu(QCursor::pos()); };
    m_indicator.CreateIcons(m_pClient);
    // A label of the face's, beside it in the window as a label must be.
    m_pTimerSpeech = new QLabel(this);
    m_pTimerSpeech->setObjectName(QStringLiteral("timerLeft"));
    m_pTimerSpeech->setTextFormat(Qt::PlainText);
    m_pTimerSpeech->hide();
    // The face holds the keyboard focus. Without a widget to hold it, the
    // menu bar keeps the focus it took for keyboard navigation (Alt, a menu
    // used by keys) and swallows Escape for the rest of the run; with one,
    // the menu bar hands the focus back when it is done.
    m_pClient->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_pClient);
    m_pMenuBar = new QMenuBar(this);
    // The menu bar belongs inside the window: its height is part of the
    // window's fixed layout.
    m_pMenuBar->setNativeMenuBar(false);
    m_pPlacement = std::make_unique<WindowPlacement>(*this, *m_pMenuBar, QSize(m_face.FaceWidth(), m_face.FaceHeight()));
    // A key held since before the clock had the keyboard does nothing here:
    // Escape held on a notification window closes it, and its repeats must
    // not then quit the clock.
    new HeldKeyGuard(this);
}

CClockDlg::~CClockDlg() = default;

QImage& CClockDlg::ClientImage() { return m_pClient->Image(); }

void CClockDlg::Prepare(QPoint savedTopLeft)
{
    setWindowIcon(m_icon);
    m_pPlacement->SetSaved(savedTopLeft);
    // On a high-density screen the face is drawn at the device's resolution.
    const double dRatio = devicePixelRatioF();
    m_face.SetDevicePixelRatio(dRatio);
    m_indicator.LoadBitmaps(dRatio);

    // The client area's image holds the face and the whole band always.
    m_nFaceWidth = m_face.FaceWidth();
    m_nFaceHeight = m_face.FaceHeight();
    m_pClient->SetImageSize(QSize(m_nFaceWidth, m_nFaceHeight + kBandHeight), dRatio);

    ApplyWindowOptions(true);
    ComposePizzaImage();
    // The icons carry their names before the window first shows.
    UpdateAlarmIndicator();
    ConnectState();
}

void CClockDlg::WarnUnsaved()
{
    QWidget* pModal = QApplication::activeModalWidget();
    ShowWarning(pModal ? pModal : this, LoadMessage(kMsgSettingsNotSaved));
}

void CClockDlg::ConnectState()
{
    // The window redraws what changed, whoever changed it.
    connect(&m_state.options, &ClockOptions::changed, this, [this] { ApplyWindowOptions(false); });
    connect(&m_state.pizza, &PizzaOrder::changed, this, &CClockDlg::OnPizzaChanged);
    connect(&m_state.alarms, &AlarmSchedule::alarmsChanged, this, &CClockDlg::UpdateAlarmIndicator);
    connect(&m_state.alarms, &AlarmSchedule::chimesChanged, this, &CClockDlg::UpdateAlarmIndicator);

    connect(&m_controller, &ClockController::wokeUp, this, &CClockDlg::FollowDrag);
    // A new day moves every alarm's date line a day closer.
    connect(&m_controller, &ClockController::dayChanged, this, &CClockDlg::UpdateAlarmIndicator);
    connect(&m_controller, &ClockController::secondChanged, this, &CClockDlg::OnSecondChanged);
    // A screen reader announces a change of the face's name: once a minute.
    connect(&m_controller, &ClockController::minuteChanged, this, &CClockDlg::UpdateAccessibleFace);
    connect(&m_controller, &ClockController::clockStepped, this, &CClockDlg::UpdateAlarmIndicator);
    connect(&m_controller, &ClockController::ringBlinked, this,
            [this](RingKind kind, bool bOn) { m_indicator.ShowBlink(kind, bOn); });
    connect(&m_controller, &ClockController::ringEnded, this, &CClockDlg::UpdateAlarmIndicator);
    connect(&m_controller, &ClockController::fellAsleep, this, [this] { UpdateCaption(true); });
}

void CClockDlg::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    if (!m_bFirstPaintDone) {
        m_bFirstPaintDone = true;
        m_pPlacement->FollowScreens();
        // Moved to a screen of another density, the face follows it; its
        // expose events tell whether anybody can see it.
        if (QWindow* pWindow = windowHandle()) {
            connect(pWindow, &QWindow::screenChanged, this, &CClockDlg::FollowDevicePixelRatio);
            pWindow->installEventFilter(this);
            // A window manager that keeps the windows of the workspaces it
            // does not show mapped and exposed (KWin, mutter) tells only
            // through the window's properties where it stands.
            m_pWorkspace = new WorkspaceWatch(pWindow, this);
            connect(m_pWorkspace, &WorkspaceWatch::shownChanged, this, &CClockDlg::FollowSight);
        }
        FollowDevicePixelRatio();
        // The window now exists on the screen: its disc can take the device's pixels.
        const DisplayOptions& options = m_state.options.Values();
        if (options.bRound && devicePixelRatioF() != 1.0)
            ApplyShape(true, options.bTop);
        DrawClockFace(true);
    }
}

bool CClockDlg::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // Seen the moment before the window paints what the expose calls for:
    // the clock is read first, so the paint shows the time of now.
    if (pEvent->type() == QEvent::Expose && pObject == windowHandle())
        FollowSight();
    return QWidget::eventFilter(pObject, pEvent);
}

void CClockDlg::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    FollowSight();
}

void CClockDlg::FollowSight()
{
    const QWindow* pWindow = windowHandle();
    const bool bSeen = isVisible() && !isMinimized() && pWindow && pWindow->isExposed()
        && (!m_pWorkspace || m_pWorkspace->IsShown());
    const bool bWasAsleep = m_controller.IsAsleep();
    m_controller.SetWindowSeen(bSeen);
    // Shown again, the caption gives up the title it kept while asleep.
    if (bWasAsleep && !m_controller.IsAsleep())
        UpdateCaption();
}

void CClockDlg::FollowDevicePixelRatio()
{
    const double dRatio = devicePixelRatioF();
    if (dRatio == m_face.DevicePixelRatio() || ClientImage().isNull())
        return;
    m_face.SetDevicePixelRatio(dRatio);
    m_indicator.LoadBitmaps(dRatio);
    m_pClient->SetImageSize(QSize(m_nFaceWidth, m_nFaceHeight + kBandHeight), dRatio);
    const DisplayOptions& options = m_state.options.Values();
    if (options.bRound)
        ApplyShape(true, options.bTop);
    DrawClockFace(true);
}

void CClockDlg::changeEvent(QEvent* pEvent)
{
    QWidget::changeEvent(pEvent);
    // A menu bar left in keyboard navigation because the window lost the
    // activation could not hand the focus back then; outside that navigation
    // it would swallow Escape. Coming back, the face takes the focus again.
    if (pEvent->type() == QEvent::ActivationChange && isActiveWindow() && m_pMenuBar && focusWidget() == m_pMenuBar)
        m_pClient->setFocus(Qt::ActiveWindowFocusReason);
    // Minimised, the face cannot be seen, whatever the window system does with it.
    if (pEvent->type() == QEvent::WindowStateChange && m_bFirstPaintDone)
        FollowSight();
    // Losing the activation repaints the whole face, as a paint would.
    if (pEvent->type() == QEvent::ActivationChange && !isActiveWindow() && !isMinimized() && m_bFirstPaintDone)
        DrawClockFace(true);
}

void CClockDlg::OnSecondChanged()
{
    UpdateCaption();
    DrawClockFace(false);
}

FaceContent CClockDlg::CurrentFaceContent() const
{
    const ClockSnapshot& snapshot = m_controller.Snapshot();
    const DisplayOptions& options = m_state.options.Values();
    FaceContent content;
    content.nHour = snapshot.Hour();
    content.nMinute = snapshot.Minute();
    content.nSecond = snapshot.Second();
    content.bDigital = options.bDigital;
    content.bPrice = options.bPrice;
    content.bShadow = options.bShadow;
    content.bRound = options.bRound;
    if (content.bPrice) {
        content.dPrice = m_state.pizza.Price();
        if (!content.bDigital)
            content.strName = QString::fromUtf8(m_state.pizza.Name(options.bJapanese));
    }
    return content;
}

void CClockDlg::RepaintNow(const QRegion& changed)
{
    // Straight to the screen, inside this wake-up: a deferred update would
    // wake the event loop once more every second.
    if (!changed.isEmpty())
        m_pClient->repaint(changed);
}

void CClockDlg::DrawClockFace(bool bFullRepaint)
{
    m_face.DrawClockFace(ClientImage(), bFullRepaint, CurrentFaceContent());
    if (!bFullRepaint) {
        // Only what can differ goes to the screen: strips along the moved
        // hands, and the timer's time left under the alarm icon.
        QRegion changed = m_face.ChangedAreas();
        if (const std::optional<Rect> line = m_indicator.UpdateTimerLine(
                ClientImage(), m_controller.Snapshot().NowInstant(), m_state.alarms.Table()))
            changed += ToQRect(*line);
        RepaintNow(changed);
        UpdateTimerSpeech();
        return;
    }
    // A full repaint brings the indicator's lines back over the face.
    UpdateAlarmIndicator();
    m_pClient->update();
}

void CClockDlg::OnPizzaChanged()
{
    ComposePizzaImage();
    DrawClockFace(true);
}

void CClockDlg::ComposePizzaImage()
{
    // A choice outside the menu leaves the face as it is.
    const PizzaChoice& choice = m_state.pizza.Choice();
    if (!choice.IsMadeByOrder() && (choice.nMenu < 0 || choice.nMenu >= kMenuCount))
        return;
    m_face.ComposePizzaImage(choice.aTopping);
    UpdateAccessibleFace();
}

void CClockDlg::UpdateAlarmIndicator()
{
    for (const Rect& line : m_indicator.UpdateAlarmIndicator(ClientImage(), m_controller.Snapshot().NowInstant(),
                                                              m_state.alarms.Table()))
        m_pClient->update(ToQRect(line));
    UpdateAccessibleFace();
    UpdateTimerSpeech();
}

void CClockDlg::UpdateTimerSpeech()
{
    const Countdown& timer = m_state.alarms.Table().Timer();
    const bool bRunning = timer.IsRunning();
    const QString text = bRunning
        ? QString::fromStdString(TimerSpokenText(timer, m_controller.Snapshot().NowInstant()))
        : QString();
    if (m_pTimerSpeech->text() != text)
        m_pTimerSpeech->setText(text);
    if ((m_pTimerSpeech->buddy() != nullptr) != bRunning)
        m_pTimerSpeech->setBuddy(bRunning ? m_pClient : nullptr);
}

void CClockDlg::UpdateAccessibleFace()
{
    const ClockSnapshot& snapshot = m_controller.Snapshot();
    const AlarmTable& table = m_state.alarms.Table();
    int nDays = 0;
    const int nNext = table.FindNextAlarm(snapshot.NowInstant(), nDays);
    const std::string description =
        FaceDescription(m_state.pizza.Name(m_state.options.Values().bJapanese), m_state.pizza.Price(),
                        nNext >= 0 ? &table.Alarms()[static_cast<std::size_t>(nNext)] : nullptr);
    // A screen reader may announce a change of the name, so it changes only
    // with the minute, the pizza or the next alarm, never with the seconds.
    const QString name = QString::fromStdString(FaceName(snapshot.Hour(), snapshot.Minute(), description));
    if (m_pClient->accessibleName() != name)
        m_pClient->setAccessibleName(name);
    if (m_pClient->accessibleDescription() != QString::fromStdString(description))
        m_pClient->setAccessibleDescription(QString::fromStdString(description));
}

void CClockDlg::closeEvent(QCloseEvent* pEvent)
{
    QWidget::closeEvent(pEvent);
    if (pEvent->isAccepted())
        emit closed();
}

void CClockDlg::RequestPopupMenu(QPoint at)
{
    // The menu takes the pointer: a drag under way ends here, or the window
    // would follow the pointer after the menu with no button held.
    EndDrag();
    emit popupMenuRequested(at);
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
        RequestPopupMenu(KeyboardPopupPosition());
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
        RequestPopupMenu(KeyboardPopupPosition());
        return;
    }
    QWidget::contextMenuEvent(pEvent);
}
