// helpviewer.cpp - the help window.
#include "platform/helpviewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

namespace {

QPointer<QTextBrowser> s_pHelp;

constexpr int kWidth = 560;
constexpr int kHeight = 480;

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
        s_pHelp->setWindowFlags(Qt::Window);
        s_pHelp->setOpenExternalLinks(true);
        s_pHelp->resize(kWidth, kHeight);
    } else if (s_pHelp->parentWidget() != pParent) {
        s_pHelp->setParent(pParent, Qt::Window);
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
