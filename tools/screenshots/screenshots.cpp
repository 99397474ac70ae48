// screenshots.cpp - draws the pictures of the README: the face, a pizza with
// every topping, the round window and the dialogs, on the offscreen platform.
//
//   tondora_screenshots FOLDER
#include "app/core/appstate.h"
#include "app/core/snapshot.h"
#include "app/core/windowrules.h"
#include "alarm/alarmdlg.h"
#include "alarm/chimedlg.h"
#include "app/core/clocksource.h"
#include "face/core/randomgen.h"
#include "menu/core/catalogue.h"
#include "menu/menudlg.h"
#include "menu/orderdlg.h"
#include "platform/clientarea.h"
#include "platform/settingsstore.h"
#include "ui/aboutdlg.h"
#include "ui/clockdlg.h"
#include "ui/optiondlg.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Wednesday 16 December 2026, 10:08:37: every hand apart, a lunch-free morning.
LocalTime PictureTime() { return LocalTime {2026, 12, 16, 10, 8, 37, 4}; }

int MenuIndexOf(std::string_view name)
{
    for (int n = 0; n < kMenuCount; ++n)
        if (PizzaName(n) == name)
            return n;
    return 0;
}

bool Save(const QImage& image, const QDir& folder, const char* pszName)
{
    const QString path = folder.filePath(QString::fromLatin1(pszName));
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The clock's content with the given pizza and options.
QImage Face(int nMenu, bool bAllToppings, bool bRound)
{
    CClockDlg dlg;
    dlg.InitDialog();
    dlg.KillTimer(1);
    g_bPrice = 1;
    g_bShadow = 1;
    g_bRound = bRound ? 1 : 0;
    g_nMenu = nMenu;
    if (bAllToppings)
        g_aTopping.fill(1);
    SeedRand(2026);
    dlg.ApplyPizzaChoice();
    dlg.DrawClockFace(1);
    QImage image = dlg.ClientImage().copy();
    if (!bRound)
        return image;
    // Only the disc of the round window shows; the rest is transparent.
    QImage disc(dlg.Face().FaceWidth(), dlg.Face().FaceWidth(), QImage::Format_ARGB32);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    const int c = dlg.Face().FaceWidth() / 2;
    for (const Rect& span : DiscSpans(Point {c, c}))
        painter.drawImage(QPoint(span.left, span.top), image,
                          QRect(span.left, span.top, span.Width(), span.Height()));
    painter.end();
    const int nBefore = kDiscBefore, nAfter = kDiscAfter;
    return disc.copy(c - nBefore, c - nBefore, nBefore + nAfter, nBefore + nAfter);
}

template <class Dialog>
QImage DialogPicture()
{
    Dialog dlg;
    dlg.InitDialog();
    dlg.show();
    QImage image = dlg.grab().toImage();
    dlg.hide();
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Nothing of the user's: settings go to a folder of our own.
    QTemporaryDir settings;
    SettingsStore::SetFolder(settings.path());
    SetLocalClock(&PictureTime);
    UpdateClockSnapshot();
    DialogBase::SetDialogColours(QColor(0, 0, 0), QColor(255, 255, 255));

    bool bOk = Save(Face(MenuIndexOf("Dominant Deluxe"), false, false), folder, "screenshot-face.png");
    bOk &= Save(Face(-1, true, false), folder, "screenshot-all-toppings.png");
    bOk &= Save(Face(MenuIndexOf("Dominant Deluxe"), false, true), folder, "screenshot-round.png");
    g_nMenu = 0;
    bOk &= Save(DialogPicture<CMenuDlg>(), folder, "screenshot-menu-dialog.png");
    bOk &= Save(DialogPicture<COrderDlg>(), folder, "screenshot-order-dialog.png");
    bOk &= Save(DialogPicture<CAlarmDlg>(), folder, "screenshot-alarm-dialog.png");
    bOk &= Save(DialogPicture<CChimeDlg>(), folder, "screenshot-chime-dialog.png");
    bOk &= Save(DialogPicture<COptionDlg>(), folder, "screenshot-option-dialog.png");
    bOk &= Save(DialogPicture<CAboutDlg>(), folder, "screenshot-about-dialog.png");
    return bOk ? 0 : 1;
}
