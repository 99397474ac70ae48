// clockdlg.cpp - the main window's life: initialisation, the timer tick, the
// face and indicator it shows, the end.
#include "ui/clockdlg.h"

#include "alarm/alarmfiring.h"
#include "alarm/core/alarm.h"
#include "alarm/core/missedalarms.h"
#include "app/core/appstate.h"
#include "app/core/clocksource.h"
#include "app/core/facetext.h"
#include "app/core/snapshot.h"
#include "app/core/tickschedule.h"
#include "menu/core/catalogue.h"
#include "platform/clientarea.h"
#include "platform/messagebox.h"
#include "platform/text.h"
#include "res/core/strings.h"

#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QRegion>
#include <QShowEvent>
#include <QWindow>

namespace {

constexpr DialogTemplate kTemplate {"TONDORA", 0, 0, {}};

// The client area holds the face and the 33-pixel band under it.
constexpr int kBandHeight = 33;

QRect ToQRect(const Rect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

QString PizzaNameText()
{
    if (g_nMenu == -1)
        return QStringLiteral("Made-by-Order");
    return FromUtf8(PizzaName(g_nMenu));
}

} // namespace

CClockDlg::CClockDlg(QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_hIcon(QIcon(QStringLiteral(":/icon/200-32.png")))
{
    // Due alarms and chimes sound and open their windows, owned by this one.
    InstallAlarmFirer(this);
    m_hIcon.addFile(QStringLiteral(":/icon/200-16.png"));
    // Larger forms for high-density screens and task switchers.
    m_hIcon.addFile(QStringLiteral(":/icon/tondora-64.png"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    m_pClient = new ClientArea(this);
    m_pClient->onLButtonDown = [this](QMouseEvent* e) { OnLButtonDown(e); };
    m_pClient->onLButtonUp = [this](QMouseEvent* e) { OnLButtonUp(e); };
    m_pClient->onRButtonDown = [this](QMouseEvent* e) { OnRButtonDown(e); };
    m_indicator.CreateIcons(m_pClient);
    // The face holds the keyboard focus. Without a widget to hold it, the
    // menu bar keeps the focus it took for keyboard navigation (Alt, a menu
    // used by keys) and swallows Escape for the rest of the run; with one,
    // the menu bar hands the focus back when it is done.
    m_pClient->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_pClient);

    // Until the settings say otherwise the cursor position is the current one,
    // so a first tick in the round shape cannot jump.
    const QPoint cursor = QCursor::pos();
    m_nLastCursorX = cursor.x();
    m_nLastCursorY = cursor.y();
}

CClockDlg::~CClockDlg()
{
    DialogBase::SetHelpKeyHandler(nullptr);
    InstallAlarmFirer(nullptr);
}

QImage& CClockDlg::ClientImage() { return m_pClient->Image(); }

void CClockDlg::SetSavedPosition(QPoint pt)
{
    m_nSavedLeft = pt.x();
    m_nSavedTop = pt.y();
}

bool CClockDlg::OnInitDialog()
{
    setWindowIcon(m_hIcon);
    // The time rules of the stored menu choice read the snapshot.
    UpdateClockSnapshot();
    LoadSettings();
    // On a high-density screen the face is drawn at the device's resolution.
    const double dRatio = devicePixelRatioF();
    m_face.SetDevicePixelRatio(dRatio);
    m_indicator.LoadBitmaps(dRatio);

    // The chime entries: hourly, half-hourly, quarter-hourly; enabled by the mode.
    for (int k = 0; k < 3; ++k) {
        AlarmSettings settings;
        settings.Frequency = -1 - k;
        g_aChime[static_cast<std::size_t>(k)].SetSettings(settings);
    }
    EnableChimes();
    // The first pass compares with the last pass of the previous run, so the
    // alarms that fell due while the clock was closed ring now; on a first
    // start with the start itself.
    m_lastChecked = TakeUpFromLastRun(m_lastChecked, SnapshotNow(), g_aAlarm, g_aChime);

    // The client area is the face wide and the face plus 8 pixels high, plus
    // 25 more while the band shows; its image holds the whole band always.
    m_nFaceWidth = m_face.FaceWidth();
    m_nFaceHeight = m_face.FaceHeight();
    m_nWindowWidth = m_nFaceWidth;
    m_nWindowHeight = m_nFaceHeight + 8;
    m_pClient->SetImageSize(QSize(m_nFaceWidth, m_nFaceHeight + kBandHeight), dRatio);

    ApplyWindowOptions(0);
    ApplyPizzaChoice();

    if (!ArmNextTick()) {
        ShowWarning(this, LoadMessage(11000));
        return false;
    }
    m_bTimerRunning = true;
    return true;
}

bool CClockDlg::IsBusy() const
{
    return m_indicator.AlarmRing() > 0 || m_indicator.ChimeRing() > 0 || (g_bRound && m_bDragging);
}

bool CClockDlg::ArmNextTick()
{
    const bool bBusy = IsBusy();
    // From the snapshot just taken: a second reading of the wall clock (and of
    // its time zone) each second would cost more than it tells.
    const int nDelay = NextTickDelay(bBusy, m_nInterval, MillisecondSinceSnapshot());
    // A ring or a drag keeps its period running; at rest every wake-up aims
    // at the next second afresh, so a step of the wall clock is followed at once.
    if (bBusy && TimerPeriod(kTimerClock) == nDelay)
        return true;
    return SetTimer(kTimerClock, nDelay, TimerKind::Precise) != 0;
}

void CClockDlg::showEvent(QShowEvent* pEvent)
{
    DialogBase::showEvent(pEvent);
    if (!m_bFirstPaintDone) {
        m_bFirstPaintDone = true;
        // Moved to a screen of another density, the face follows it.
        if (QWindow* pWindow = windowHandle())
            connect(pWindow, &QWindow::screenChanged, this, &CClockDlg::FollowDevicePixelRatio);
        FollowDevicePixelRatio();
        // The window now exists on the screen: its disc can take the device's pixels.
        if (g_bRound && devicePixelRatioF() != 1.0)
            ApplyShape(1, g_bTop != 0 ? 1 : 0);
        DrawClockFace(1);
    }
}

void CClockDlg::FollowDevicePixelRatio()
{
    const double dRatio = devicePixelRatioF();
    if (dRatio == m_face.DevicePixelRatio() || ClientImage().isNull())
        return;
    m_face.SetDevicePixelRatio(dRatio);
    m_indicator.LoadBitmaps(dRatio);
    m_pClient->SetImageSize(QSize(m_nFaceWidth, m_nFaceHeight + kBandHeight), dRatio);
    if (g_bRound)
        ApplyShape(1, g_bTop != 0 ? 1 : 0);
    DrawClockFace(1);
}

void CClockDlg::changeEvent(QEvent* pEvent)
{
    DialogBase::changeEvent(pEvent);
    // A menu bar left in keyboard navigation because the window lost the
    // activation could not hand the focus back then; outside that navigation
    // it would swallow Escape. Coming back, the face takes the focus again.
    if (pEvent->type() == QEvent::ActivationChange && isActiveWindow() && m_pMenuBar && focusWidget() == m_pMenuBar)
        m_pClient->setFocus(Qt::ActiveWindowFocusReason);
    // Losing the activation repaints the whole face, as a paint would.
    if (pEvent->type() == QEvent::ActivationChange && !isActiveWindow() && !isMinimized() && m_bFirstPaintDone)
        DrawClockFace(1);
}

void CClockDlg::OnTimer(int nIdEvent)
{
    if (nIdEvent != kTimerClock)
        return;
    RunTick();
    // A timer stopped from outside (the window closing) stays stopped.
    if (TimerPeriod(kTimerClock) != 0)
        ArmNextTick();
}

void CClockDlg::RunTick()
{
    // The round window follows a drag. Asking the window system for the cursor
    // costs a round trip, so the tick asks only during a drag: the press that
    // starts one records where it starts.
    if (g_bRound && m_bDragging) {
        const QPoint cursor = QCursor::pos();
        move(pos() + QPoint(cursor.x() - m_nLastCursorX, cursor.y() - m_nLastCursorY));
        m_nLastCursorX = cursor.x();
        m_nLastCursorY = cursor.y();
    }

    const DateTime last = SnapshotNow();
    UpdateClockSnapshot();
    const DateTime now = SnapshotNow();
    ++m_counters.nTicks;

    // A new day moves every alarm's date line a day closer, before the checks.
    if (now.nDay != last.nDay) {
        ++m_counters.nDayChanges;
        UpdateAlarmIndicator();
    }

    // The clock, the face and the alarms move once a second, and after any
    // step of the wall clock, even one by whole minutes.
    if (now.nSecond != last.nSecond || DiffSeconds(now, last) != 0) {
        ++m_counters.nSecondChanges;
        UpdateCaption();
        DrawClockFace(0);
        if (now.nMinute != last.nMinute || now.nHour != last.nHour)
            UpdateAccessibleFace();
        // Compared with the previous pass, so that minutes the clock skipped
        // (suspend, a stopped process, a step of the clock or of its time
        // zone) still ring their alarms, and a step back rings none twice.
        const CheckPassResult result = RunCheckPass(m_lastChecked, now, g_aAlarm, g_aChime);
        m_lastChecked = now;
        if (result.bAlarmFired) {
            m_indicator.StartAlarmRing();
            UpdateAlarmIndicator();
            // A clock killed after this ring will not ring it again.
            SaveRingSettings();
        } else if (result.bClockStepped) {
            // The next alarm may lie elsewhere after a jump.
            UpdateAlarmIndicator();
        }
        if (result.bChimeFired)
            m_indicator.StartChimeRing();
    }

    // The rings step on every tick.
    if (m_indicator.AlarmRing() > 0)
        StepAlarmRing();
    if (m_indicator.ChimeRing() > 0)
        StepChimeRing();
}

FaceContent CClockDlg::CurrentFaceContent() const
{
    FaceContent content;
    content.nHour = g_nHour;
    content.nMinute = g_nMinute;
    content.nSecond = g_nSecond;
    content.bDigital = g_bDigital != 0;
    content.bPrice = g_bPrice != 0;
    content.bShadow = g_bShadow != 0;
    content.bRound = g_bRound != 0;
    if (content.bPrice) {
        content.dPrice = GetOrderPrice();
        if (!content.bDigital)
            content.strName = PizzaNameText();
    }
    return content;
}

void CClockDlg::RepaintNow(const QRegion& changed)
{
    // Straight to the screen, inside this tick: a deferred update would wake
    // the event loop once more every second.
    if (!changed.isEmpty())
        m_pClient->repaint(changed);
}

void CClockDlg::DrawClockFace(int bFullRepaint)
{
    m_face.DrawClockFace(ClientImage(), bFullRepaint != 0, CurrentFaceContent());
    if (!bFullRepaint) {
        // Only what can differ goes to the screen: strips along the moved hands.
        RepaintNow(m_face.ChangedAreas());
        return;
    }
    // A full repaint brings the indicator's lines back over the face.
    UpdateAlarmIndicator();
    m_pClient->update();
}

bool CClockDlg::ApplyPizzaChoice()
{
    if (g_nMenu == -1) {
        ComposePizzaImage();
        return true;
    }
    return ApplyMenuRecipe();
}

bool CClockDlg::ApplyMenuRecipe()
{
    if (g_nMenu < 0 || g_nMenu > 32)
        return false;
    for (int nSlot = 0; nSlot < kToppingCount; ++nSlot)
        g_aTopping[static_cast<std::size_t>(nSlot)] = HasTopping(nSlot, g_nMenu) ? 1 : 0;
    ComposePizzaImage();
    return true;
}

void CClockDlg::ComposePizzaImage()
{
    m_face.ComposePizzaImage(g_aTopping);
    UpdateAccessibleFace();
}

void CClockDlg::PlaceTopping(int nTopping, int nSectors) { m_face.PlaceTopping(nTopping, nSectors); }

void CClockDlg::UpdateAlarmIndicator()
{
    for (const Rect& line : m_indicator.UpdateAlarmIndicator(ClientImage(), SnapshotNow(), g_aAlarm, g_nChime))
        m_pClient->update(ToQRect(line));
    UpdateAccessibleFace();
    // Whatever changed the next alarm (a ring, the alarm dialog, a step of the
    // clock or of its time zone) redraws the indicator.
    ArmWakeForNextAlarm();
}

void CClockDlg::ArmWakeForNextAlarm()
{
    const NextAlarm next = FindNext(SnapshotNow(), g_aAlarm);
    m_wake.Follow(next.nIndex >= 0 ? EpochOfLocalTime(next.when) : std::nullopt);
}

void CClockDlg::UpdateAccessibleFace()
{
    int nDays = 0;
    const int nNext = FindNextAlarm(SnapshotNow(), g_aAlarm, nDays);
    const std::string description = FaceDescription(
        PizzaNameText().toStdString(), GetOrderPrice(), nNext >= 0 ? &g_aAlarm[static_cast<std::size_t>(nNext)] : nullptr);
    // A screen reader may announce a change of the name, so it changes only
    // with the minute, the pizza or the next alarm, never with the seconds.
    const QString name = QString::fromStdString(FaceName(g_nHour, g_nMinute, description));
    if (m_pClient->accessibleName() != name)
        m_pClient->setAccessibleName(name);
    if (m_pClient->accessibleDescription() != QString::fromStdString(description))
        m_pClient->setAccessibleDescription(QString::fromStdString(description));
}

void CClockDlg::StepAlarmRing()
{
    if (!m_indicator.StepAlarmRing(m_nInterval))
        UpdateAlarmIndicator();
}

void CClockDlg::StepChimeRing()
{
    if (!m_indicator.StepChimeRing(m_nInterval))
        UpdateAlarmIndicator();
}

void CClockDlg::OnEndSession(bool bEnding)
{
    // Only the settings: the window still lives and keeps its drawing objects.
    if (bEnding)
        SaveSettings();
}

void CClockDlg::OnDestroy()
{
    SaveSettings();
    KillTimer(kTimerClock);
    m_bTimerRunning = false;
}
