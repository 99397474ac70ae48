// clockdlg.h - the main window: owns the face's drawing objects, loads and saves
// the settings, and drives the whole program from its periodic timer.
#pragma once

#include "app/core/geometry.h"
#include "platform/dialogbase.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QPoint>
#include <QRgb>
#include <QString>

class ClientArea;
class QLabel;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QMoveEvent;

class CClockDlg : public DialogBase
{
    Q_OBJECT

public:
    explicit CClockDlg(QWidget* pParent = nullptr);
    ~CClockDlg() override;

    // --- face (face/clockface.cpp, face/pizzaimage.cpp)
    void DrawClockFace(int bFullRepaint);
    bool ApplyPizzaChoice();
    bool ApplyMenuRecipe();
    void ComposePizzaImage();
    void PlaceTopping(int nTopping, int nSectors);

    // --- alarms (alarm/indicator.cpp, alarm/ring.cpp)
    void UpdateAlarmIndicator();
    void StepAlarmRing();
    void StepChimeRing();

    // --- window behaviours and commands (ui/clockwindow.cpp, ui/commands.cpp)
    void ApplyWindowOptions(int nMode);
    void UpdateCaption();
    void OnCommand(int nId) override;
    // The restored window's top-left on screen, frame included: what
    // POSITION/Left and POSITION/Top store (also while minimised, and after
    // the window has closed). Before the window options have placed the
    // window, the saved position.
    QPoint RestoredTopLeft() const;
    // Menu 201 and a fresh copy of popup menu 202 ("PopUp"); every action
    // carries its command id as data.
    QMenuBar* MenuBar();
    QMenu* CreatePopupMenu(QWidget* pParent);
    // Opens the help file at its contents page (Help commands and F1).
    void ShowHelp();

    // --- settings (ui/clocksettings.cpp)
    void LoadSettings();
    void SaveSettings();

    // Session end (desktop logout, SIGTERM and friends): write the settings.
    void OnEndSession(bool bEnding);

    // The window's content in client pixels (tests read its pixels).
    QImage& ClientImage();
    ClientArea* Client() const { return m_pClient; }
    QLabel* Indicator(int nId) const;

    // Public for the tick's callers and for tests.
    void OnTimer(int nIdEvent) override;

    int m_nAlarmRing = 0;
    int m_nChimeRing = 0;
    Rect m_rcPrice {256, 336, 329, 361};
    Rect m_rcTime {8, 336, 257, 361};
    QPixmap m_bmpIndicatorOff;
    QPixmap m_bmpAlarmOn;
    QPixmap m_bmpChimeOn;
    int m_nInterval = 100;
    QFont m_fontSmall;
    QList<QRgb> m_palFace;
    int m_bDragging = 0;
    int m_nLastCursorX = 0;
    int m_nLastCursorY = 0;
    QIcon m_hIcon;
    QImage m_dcMem;           // the composed pizza image, no hands
    int m_nFaceWidth = 340;
    int m_nFaceHeight = 332;
    int m_nSavedLeft = 0;
    int m_nSavedTop = 0;
    int m_nWindowHeight = 0;
    int m_nWindowWidth = 0;
    QFont m_fontText;
    QFont m_fontNumeral;
    Rect m_rgnBand {0, 332, 340, 365};
    // What the band shows, as last drawn.
    struct BandTexts
    {
        QString strTime, strPrice, strName;
        bool operator==(const BandTexts&) const = default;
    };
    BandTexts m_bandShown;

    // Whether timer 1 runs (it does not when it could not be started).
    bool TimerRunning() const { return m_bTimerRunning; }

    // How often the tick found a new second and a new day (diagnostics, tests).
    struct TickCounters
    {
        long nTicks = 0;
        long nSecondChanges = 0;
        long nDayChanges = 0;
    };
    const TickCounters& Counters() const { return m_counters; }

protected:
    bool OnInitDialog() override;
    void OnOK() override {} // Enter never closes the clock
    void OnDestroy() override;
    void showEvent(QShowEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

    void OnLButtonDown(QMouseEvent* pEvent);
    void OnLButtonUp(QMouseEvent* pEvent);
    void OnMouseMove(QMouseEvent* pEvent);
    void OnRButtonDown(QMouseEvent* pEvent);
    void moveEvent(QMoveEvent* pEvent) override;

private:
    void CreateMenuBar();
    void RunTick();
    // Window behaviours (ui/clockwindow.cpp).
    void ApplyShape(int bRound, int bTop);
    void PlaceWindow(QPoint topLeft);
    void UpdateWindowSize();
    QMargins FrameMargins() const;
    QPoint ClampedPosition(QPoint start) const;
    void NoteFrame();
    void WatchFrame(int nTries);

    ClientArea* m_pClient = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    QLabel* m_pAlarmIcon = nullptr;   // control 1060
    QLabel* m_pChimeIcon = nullptr;   // control 1061
    bool m_bTimerRunning = false;
    bool m_bFirstPaintDone = false;
    TickCounters m_counters;
    // The window system's frame round the rectangular window, as last seen;
    // unknown (zero) until the window manager has framed the window.
    QMargins m_frameMargins;
    // A clamped placement made before the frame was known, redone once it is.
    bool m_bPlacementPending = false;
    QPoint m_ptRequested;
    bool m_bPlaced = false; // the window options have placed the window
};

// The program's main window while it exists (the owner of notification windows).
CClockDlg* MainWindow();
