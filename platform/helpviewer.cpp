// helpviewer.cpp - the help window.
#include "platform/helpviewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

namespace {

QPointer<QTextBrowser> s_pHelp;

constexpr int kWidth = 560;
constexpr int kHeight = 480;

// A dialog-type window, so the window manager learns whose it is
// (WM_TRANSIENT_FOR) and keeps it above its owner, also above a clock that
// stays on top; unlike the program's dialogs it can be resized and maximised.
constexpr Qt::WindowFlags kHelpFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// Escape and Ctrl+W (and the desktop's own Close key) close the help.
void AddCloseKeys(QWidget* pWindow)
{
    QList<QKeySequence> keys {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)};
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close))
        if (!keys.contains(key))
            keys.append(key);
    // One shortcut per key: two for the same key would cancel each other out.
    for (const QKeySequence& key : keys) {
        auto* pShortcut = new QShortcut(key, pWindow);
        QObject::connect(pShortcut, &QShortcut::activated, pWindow, &QWidget::close);
    }
}

} // namespace

QTextBrowser* HelpWindow() { return s_pHelp.data(); }

QString FindHelpFile(const QString& executable)
{
    const QFileInfo program(executable);
    const QString name = program.fileName() + QStringLiteral(".HLP");
    const QString beside = program.dir().filePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed =
        QDir::cleanPath(program.dir().filePath(QStringLiteral(TONDORA_DATA_FROM_BIN "/") + name));
    return QFileInfo::exists(installed) ? installed : beside;
}

bool ShowHelpContents(const QString& path, QWidget* pOwner)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;

    // While a modal dialog runs, every other window is closed to input: the
    // help then belongs to that dialog, and goes with it.
    QWidget* pModal = QApplication::activeModalWidget();
    QWidget* pParent = pModal ? pModal : pOwner;
    if (!s_pHelp) {
        s_pHelp = new QTextBrowser(pParent);
        // Closing only hides the window; it goes with its owner.
        s_pHelp->setWindowFlags(kHelpFlags);
        s_pHelp->setOpenExternalLinks(true);
        s_pHelp->resize(kWidth, kHeight);
        AddCloseKeys(s_pHelp);
    } else if (s_pHelp->parentWidget() != pParent) {
        s_pHelp->setParent(pParent, kHelpFlags);
    }
    // Pictures and pages the file refers to are looked up beside it.
    s_pHelp->setSearchPaths({QFileInfo(path).absolutePath()});
    s_pHelp->setHtml(QString::fromUtf8(content));
    const QString title = s_pHelp->documentTitle();
    s_pHelp->setWindowTitle(title.isEmpty() ? QStringLiteral("TONDORA Help") : title);
    s_pHelp->moveCursor(QTextCursor::Start);
    s_pHelp->ensureCursorVisible();
    s_pHelp->show();
    s_pHelp->raise();
    s_pHelp->activateWindow();
    return true;
}
