// screenshots.cpp - draws the pictures of the README: the face, a pizza with
// every topping, the round window, the face with a timer running, the dialogs
// and an alarm's window, on the offscreen platform.
//
//   tondora_screenshots FOLDER [SCALE]
//
// With a SCALE (2, say) the pictures are drawn for a screen of that many device
// pixels to a logical one, as the clock draws them there, and named "...@2x.png".
#include "alarm/alarmdlg.h"
#include "alarm/alarmpopupdlg.h"
#include "alarm/chimedlg.h"
#include "alarm/timerdlg.h"
#include "base/clocksource.h"
#include "base/snapshot.h"
#include "base/windowrules.h"
#include "face/core/randomgen.h"
#include "menu/core/catalogue.h"
#include "menu/menudlg.h"
#include "menu/orderdlg.h"
#include "platform/clientarea.h"
#include "platform/settingsstore.h"
#include "ui/aboutdlg.h"
#include "ui/optiondlg.h"
#include "ui/runningclock.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Wednesday 16 December 2026, 10:08:37: every hand apart, a lunch-free morning.
LocalTime PictureTime() { return LocalTime {2026, 12, 16, 10, 8, 37, 4}; }

int MenuIndexOf(std::string_view name)
{
    for (int n = 0; n < kMenuCount; ++n)
        if (PizzaName(n, false) == name)
            return n;
    return 0;
}

QString s_strSuffix;

bool Save(const QImage& image, const QDir& folder, const char* pszName)
{
    QString name = QString::fromLatin1(pszName);
    name.insert(name.lastIndexOf(QLatin1Char('.')), s_strSuffix);
    const QString path = folder.filePath(name);
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The clock's content with the given pizza and options; with a timer that
// has run 19 seconds of its ten minutes.
QImage Face(int nMenu, bool bAllToppings, bool bRound, bool bTimer = false)
{
    SettingsStore store(SettingsStore::ProfilePath());
    RunningClock clock(store);
    CClockDlg& dlg = clock.window;
    clock.Start();
    clock.controller.StopTicking();
    DisplayOptions options;
    options.bPrice = true;
    options.bShadow = true;
    options.bRound = bRound;
    clock.state.options.Set(options);
    ToppingFlags aEvery {};
    aEvery.fill(true);
    dlg.Face().Random().Seed(2026);
    clock.state.pizza.Set(bAllToppings ? MadeByOrderChoice(aEvery) : MenuPizzaChoice(nMenu));
    if (bTimer)
        clock.state.alarms.StartTimer(AddSeconds(clock.controller.Snapshot().NowInstant(), -19), 600, "Tea");
    dlg.DrawClockFace(true);
    // The client area with the indicator icons on it.
    QImage image = dlg.Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (image.size() != dlg.ClientImage().size())
        image = dlg.ClientImage().copy();
    if (!bRound)
        return image;
    // Only the disc of the round window shows; the rest is transparent.
    const double dRatio = image.devicePixelRatio();
    const int c = dlg.Face().FaceWidth() / 2;
    const int nBefore = kDiscBefore, nAfter = kDiscAfter;
    const QRectF box((c - nBefore) * dRatio, (c - nBefore) * dRatio, (nBefore + nAfter) * dRatio,
                     (nBefore + nAfter) * dRatio);
    QImage disc(box.size().toSize(), QImage::Format_ARGB32);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(QPointF(0, 0), box.size()));
    painter.setClipPath(circle);
    QImage plain = image;
    plain.setDevicePixelRatio(1.0);
    painter.drawImage(QPointF(0, 0), plain, box);
    painter.end();
    return disc;
}

QImage DialogPicture(DialogBase& dlg)
{
    dlg.show();
    QImage image = dlg.grab().toImage();
    dlg.hide();
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER [SCALE]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3) {
        qputenv("QT_SCALE_FACTOR", argv[2]);
        s_strSuffix = QStringLiteral("@%1x").arg(QString::fromLocal8Bit(argv[2]));
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Nothing of the user's: settings go to a folder of our own.
    QTemporaryDir settingsFolder;
    SettingsStore::SetFolder(settingsFolder.path());
    SetLocalClock(&PictureTime);
    DialogBase::SetDialogColours(QColor(0, 0, 0), QColor(255, 255, 255));

    bool bOk = Save(Face(MenuIndexOf("Dominant Deluxe"), false, false), folder, "screenshot-face.png");
    bOk &= Save(Face(-1, true, false), folder, "screenshot-all-toppings.png");
    bOk &= Save(Face(MenuIndexOf("Dominant Deluxe"), false, true), folder, "screenshot-round.png");
    bOk &= Save(Face(MenuIndexOf("Dominant Deluxe"), false, false, true), folder, "screenshot-timer-face.png");
    // The dialogs as the clock's commands open them, on a clock just started.
    SettingsStore store(SettingsStore::ProfilePath());
    ClockState state;
    ClockSettings settings(store, state);
    ClockSnapshot snapshot;
    snapshot.Update();
    settings.Load(snapshot);
    const bool bJapanese = false;
    CMenuDlg menu(state.pizza.Choice(), snapshot, bJapanese);
    bOk &= Save(DialogPicture(menu), folder, "screenshot-menu-dialog.png");
    COrderDlg order(state.pizza.Choice(), bJapanese);
    bOk &= Save(DialogPicture(order), folder, "screenshot-order-dialog.png");
    const QString strSoundFolder = QString::fromStdString(state.alarms.SoundFolder());
    CAlarmDlg alarm(state.alarms.Table().Alarms(), snapshot.NowInstant(), strSoundFolder);
    bOk &= Save(DialogPicture(alarm), folder, "screenshot-alarm-dialog.png");
    CTimerDlg timer(kDefaultTimerLength, "Tea", {}, strSoundFolder, std::nullopt);
    bOk &= Save(DialogPicture(timer), folder, "screenshot-timer-dialog.png");
    CChimeDlg chime(state.alarms.Table().ChimeMode(), state.alarms.Table().ChimeReminder(),
                    state.alarms.Table().ChimeSound(), strSoundFolder);
    bOk &= Save(DialogPicture(chime), folder, "screenshot-chime-dialog.png");
    COptionDlg option(state.options.Values(), false);
    bOk &= Save(DialogPicture(option), folder, "screenshot-option-dialog.png");
    CAboutDlg about;
    bOk &= Save(DialogPicture(about), folder, "screenshot-about-dialog.png");
    // An alarm's window when it rings until answered: Snooze beside OK.
    CAlarmPopupDlg popup(nullptr, true);
    popup.SetTexts(QStringLiteral("Alarm - TONDORA"), QStringLiteral("Daily 07:30"), QStringLiteral("Tea"));
    bOk &= Save(DialogPicture(popup), folder, "screenshot-alarm-window.png");
    return bOk ? 0 : 1;
}
