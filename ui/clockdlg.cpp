// clockdlg.cpp - the main window's life: initialisation, the timer tick, the end.
#include "ui/clockdlg.h"

#include "alarm/alarmfiring.h"
#include "alarm/core/alarm.h"
#include "app/core/appstate.h"
#include "app/core/snapshot.h"
#include "platform/clientarea.h"
#include "platform/messagebox.h"
#include "res/core/strings.h"

#include <QEvent>
#include <QLabel>
#include <QShowEvent>

namespace {

constexpr int kTimerClock = 1;
constexpr DialogTemplate kTemplate {"TONDORA", 0, 0, {}};

// A stored period outside this range would spin, never run the rings down, or
// skip whole minutes; such a period is replaced by the default.
constexpr int kMinInterval = 1;
constexpr int kMaxInterval = 1000;
constexpr int kDefaultInterval = 100;

CClockDlg* s_pMainWindow = nullptr;

} // namespace

CClockDlg* MainWindow() { return s_pMainWindow; }

CClockDlg::CClockDlg(QWidget* pParent)
    : DialogBase(kTemplate, pParent)
    , m_hIcon(QIcon(QStringLiteral(":/icon/200-32.png")))
{
    s_pMainWindow = this;
    // Due alarms and chimes sound and open their windows through the program's firer.
    InstallAlarmFirer();
    m_hIcon.addFile(QStringLiteral(":/icon/200-16.png"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    m_pClient = new ClientArea(this);
    m_pClient->onLButtonDown = [this](QMouseEvent* e) { OnLButtonDown(e); };
    m_pClient->onLButtonUp = [this](QMouseEvent* e) { OnLButtonUp(e); };
    m_pClient->onMouseMove = [this](QMouseEvent* e) { OnMouseMove(e); };
    m_pClient->onRButtonDown = [this](QMouseEvent* e) { OnRButtonDown(e); };

    // Indicator statics; both show "on" until the first full repaint.
    m_pAlarmIcon = new QLabel(m_pClient);
    m_pAlarmIcon->setObjectName(QStringLiteral("1060"));
    m_pChimeIcon = new QLabel(m_pClient);
    m_pChimeIcon->setObjectName(QStringLiteral("1061"));
    for (QLabel* pIcon : {m_pAlarmIcon, m_pChimeIcon})
        pIcon->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Until the settings say otherwise the cursor position is the current one,
    // so a first tick in the round shape cannot jump.
    const QPoint cursor = QCursor::pos();
    m_nLastCursorX = cursor.x();
    m_nLastCursorY = cursor.y();
}

CClockDlg::~CClockDlg()
{
    if (s_pMainWindow == this)
        s_pMainWindow = nullptr;
}

QImage& CClockDlg::ClientImage() { return m_pClient->Image(); }

QLabel* CClockDlg::Indicator(int nId) const
{
    return nId == 1060 ? m_pAlarmIcon : nId == 1061 ? m_pChimeIcon : nullptr;
}

bool CClockDlg::OnInitDialog()
{
    // 2. icons
    setWindowIcon(m_hIcon);
    // 3. the face palette starts empty; the pizza's palette replaces it
    m_palFace.clear();
    // 4.-5. snapshot, then every setting
    UpdateClockSnapshot();
    LoadSettings();
    if (m_nInterval < kMinInterval || m_nInterval > kMaxInterval)
        m_nInterval = kDefaultInterval;
    // 6. indicator statics
    m_pAlarmIcon->setGeometry(302, 24, 16, 16);
    m_pChimeIcon->setGeometry(23, 24, 16, 16);
    // 7. indicator bitmaps
    m_bmpIndicatorOff = QPixmap(QStringLiteral(":/bitmap/303.bmp"));
    m_bmpAlarmOn = QPixmap(QStringLiteral(":/bitmap/301.bmp"));
    m_bmpChimeOn = QPixmap(QStringLiteral(":/bitmap/302.bmp"));
    m_pAlarmIcon->setPixmap(m_bmpAlarmOn);
    m_pChimeIcon->setPixmap(m_bmpChimeOn);
    // 8. chime entries from the chime mode
    for (int k = 0; k < 3; ++k) {
        AlarmSettings settings;
        settings.Frequency = -1 - k;
        g_aChime[static_cast<std::size_t>(k)].SetSettings(settings);
    }
    EnableChimes();
    // 9. face size from the pizza bitmap
    const QImage pizza(QStringLiteral(":/bitmap/16.bmp"));
    if (!pizza.isNull()) {
        m_nFaceWidth = pizza.width();
        m_nFaceHeight = pizza.height();
    }
    // 10.-11. window size without the band; the band region
    m_nWindowWidth = m_nFaceWidth;
    m_nWindowHeight = m_nFaceHeight + 8;
    m_rgnBand = Rect {0, m_nFaceHeight, m_nFaceWidth, m_nFaceHeight + 25 + 8};
    // 12. off-screen surface
    m_dcMem = QImage(m_nFaceWidth, m_nFaceHeight, QImage::Format_RGB32);
    m_dcMem.fill(Qt::black);
    m_pClient->SetImageSize(QSize(m_nFaceWidth, m_nFaceHeight + 25 + 8));
    // 13. fonts: Arial stands as Liberation Sans; pixel sizes are character heights
    auto makeFont = [](int nHeight, QFont::Weight weight) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(nHeight);
        font.setWeight(weight);
        font.setStyleStrategy(QFont::NoAntialias);
        return font;
    };
    m_fontText = makeFont(21, QFont::Bold);
    m_fontNumeral = makeFont(32, QFont::Bold);
    m_fontSmall = makeFont(10, QFont::Normal);
    // 14.-15. window options, pizza
    ApplyWindowOptions(0);
    ApplyPizzaChoice();
    // 16. timer 1
    if (SetTimer(kTimerClock, m_nInterval) == 0) {
        ShowWarning(this, LoadMessage(11000));
        return false;
    }
    m_bTimerRunning = true;
    return true;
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
    // Losing the activation repaints the whole face, as a paint would.
    if (pEvent->type() == QEvent::ActivationChange && !isActiveWindow() && !isMinimized() && m_bFirstPaintDone)
        DrawClockFace(1);
}

void CClockDlg::OnTimer(int nIdEvent)
{
    if (nIdEvent != kTimerClock)
        return;
    RunTick();
}

void CClockDlg::RunTick()
{
    // 1.-2. the round window follows a drag. Asking the window system for the
    // cursor costs a round trip, so the tick asks only during a drag: the press
    // that starts one records where it starts.
    if (g_bRound && m_bDragging) {
        const QPoint cursor = QCursor::pos();
        move(pos() + QPoint(cursor.x() - m_nLastCursorX, cursor.y() - m_nLastCursorY));
        m_nLastCursorX = cursor.x();
        m_nLastCursorY = cursor.y();
    }

    // 3. snapshot
    const int nLastSecond = g_nSecond;
    const int nLastDay = g_nDay;
    UpdateClockSnapshot();

    ++m_counters.nTicks;

    // 4. day change
    if (g_nDay != nLastDay) {
        ++m_counters.nDayChanges;
        UpdateAlarmIndicator();
    }

    // 5. second change
    if (g_nSecond != nLastSecond) {
        ++m_counters.nSecondChanges;
        UpdateCaption();
        DrawClockFace(0);
        const CheckPassResult result = RunCheckPass();
        if (result.bAlarmFired) {
            m_nAlarmRing = 1600;
            UpdateAlarmIndicator();
        }
        if (result.bChimeFired)
            m_nChimeRing = 1600;
    }

    // 6. rings, on every tick
    if (m_nAlarmRing > 0)
        StepAlarmRing();
    if (m_nChimeRing > 0)
        StepChimeRing();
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
    m_dcMem = QImage();
    m_palFace.clear();
    KillTimer(kTimerClock);
    m_bTimerRunning = false;
}
