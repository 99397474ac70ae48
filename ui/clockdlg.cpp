// clockdlg.cpp - the main window's life: initialisation, the timer tick, the
// face and indicator it shows, the end.
#include "ui/clockdlg.h"

#include "alarm/alarmfiring.h"
#include "alarm/core/alarm.h"
#include "app/core/appstate.h"
#include "app/core/clocksource.h"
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
    m_indicator.LoadBitmaps();

    // The chime entries: hourly, half-hourly, quarter-hourly; enabled by the mode.
    for (int k = 0; k < 3; ++k) {
        AlarmSettings settings;
        settings.Frequency = -1 - k;
        g_aChime[static_cast<std::size_t>(k)].SetSettings(settings);
    }
    EnableChimes();

    // The client area is the face wide and the face plus 8 pixels high, plus
    // 25 more while the band shows; its image holds the whole band always.
    m_nFaceWidth = m_face.FaceWidth();
    m_nFaceHeight = m_face.FaceHeight();
    m_nWindowWidth = m_nFaceWidth;
    m_nWindowHeight = m_nFaceHeight + 8;
    m_pClient->SetImageSize(QSize(m_nFaceWidth, m_nFaceHeight + kBandHeight));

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
    const int nDelay = NextTickDelay(bBusy, m_nInterval, ReadLocalClock().nMillisecond);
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
        DrawClockFace(1);
    }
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
        const CheckPassResult result = RunCheckPass(now, g_aAlarm, g_aChime);
        if (result.bAlarmFired) {
            m_indicator.StartAlarmRing();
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

void CClockDlg::RepaintNow(std::span<const Rect> rects)
{
    // Straight to the screen, inside this tick: a deferred update would wake
    // the event loop once more every second.
    QRegion changed;
    for (const Rect& rect : rects)
        changed += ToQRect(rect);
    if (!changed.isEmpty())
        m_pClient->repaint(changed);
}

void CClockDlg::DrawClockFace(int bFullRepaint)
{
    const std::vector<Rect>& changed = m_face.DrawClockFace(ClientImage(), bFullRepaint != 0, CurrentFaceContent());
    if (!bFullRepaint) {
        RepaintNow(changed);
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

void CClockDlg::ComposePizzaImage() { m_face.ComposePizzaImage(g_aTopping); }

void CClockDlg::PlaceTopping(int nTopping, int nSectors) { m_face.PlaceTopping(nTopping, nSectors); }

void CClockDlg::UpdateAlarmIndicator()
{
    for (const Rect& line : m_indicator.UpdateAlarmIndicator(ClientImage(), SnapshotNow(), g_aAlarm, g_nChime))
        m_pClient->update(ToQRect(line));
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
