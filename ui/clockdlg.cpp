// clockdlg.cpp - the main window's life: initialisation, the face and the
// indicator it shows as the state and the clock's wake-ups call for, the end.
#include "ui/clockdlg.h"

#include "base/strings.h"
#include "clock/clockcontroller.h"
#include "face/core/facetext.h"
#include "platform/clientarea.h"
#include "platform/dialogbase.h"
#include "platform/heldkeyguard.h"
#include "platform/inputstate.h"
#include "platform/messagebox.h"
#include "state/clockstate.h"
#include "state/core/settingstable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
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
    m_pClient->onRightPress = [this](QMouseEvent*) { ShowPopupMenu(QCursor::pos()); };
    m_indicator.CreateIcons(m_pClient);
    // The face holds the keyboard focus. Without a widget to hold it, the
    // menu bar keeps the focus it took for keyboard navigation (Alt, a menu
    // used by keys) and swallows Escape for the rest of the run; with one,
    // the menu bar hands the focus back when it is done.
    m_pClient->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_pClient);
    CreateActions();
    CreateMenuBar();
    // A key held since before the clock had the keyboard does nothing here:
    // Escape held on a notification window closes it, and its repeats must
    // not then quit the clock.
    new HeldKeyGuard(this);

    // Until a drag starts the cursor position is the current one, so a first
    // tick in the round shape cannot jump.
    m_ptLastCursor = QCursor::pos();
}

CClockDlg::~CClockDlg() { DialogBase::SetHelpKeyHandler(nullptr); }

QImage& CClockDlg::ClientImage() { return m_pClient->Image(); }

void CClockDlg::Prepare(QPoint savedTopLeft)
{
    setWindowIcon(m_icon);
    m_ptSaved = savedTopLeft;
    // On a high-density screen the face is drawn at the device's resolution.
    const double dRatio = devicePixelRatioF();
    m_face.SetDevicePixelRatio(dRatio);
    m_indicator.LoadBitmaps(dRatio);

    // The client area is the face wide and the face plus 8 pixels high, plus
    // 25 more while the band shows; its image holds the whole band always.
    m_nFaceWidth = m_face.FaceWidth();
    m_nFaceHeight = m_face.FaceHeight();
    m_nWindowWidth = m_nFaceWidth;
    m_nWindowHeight = m_nFaceHeight + 8;
    m_pClient->SetImageSize(QSize(m_nFaceWidth, m_nFaceHeight + kBandHeight), dRatio);

    ApplyWindowOptions(Placement::AtStart);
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
    connect(&m_state.options, &ClockOptions::changed, this, [this] { ApplyWindowOptions(Placement::AfterChange); });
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
        FollowScreens();
        // Moved to a screen of another density, the face follows it; its
        // expose events tell whether anybody can see it.
        if (QWindow* pWindow = windowHandle()) {
            connect(pWindow, &QWindow::screenChanged, this, &CClockDlg::FollowDevicePixelRatio);
            pWindow->installEventFilter(this);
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
    const bool bSeen = isVisible() && !isMinimized() && pWindow && pWindow->isExposed();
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

void CClockDlg::FollowDrag()
{
    // The round window follows a drag. Asking the window system for the cursor
    // costs a round trip, so the wake-up asks only during a drag: the press
    // that starts one records where it starts.
    if (!m_state.options.Values().bRound || !m_bDragging)
        return;
    // A release the window never saw (another program or a menu had the
    // pointer) ends the drag all the same.
    const PointerState pointer = ReadPointer(this);
    if (!pointer.bLeftHeld) {
        EndDrag();
        return;
    }
    move(pos() + pointer.pos - m_ptLastCursor);
    m_ptLastCursor = pointer.pos;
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
        // Only what can differ goes to the screen: strips along the moved hands.
        RepaintNow(m_face.ChangedAreas());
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
