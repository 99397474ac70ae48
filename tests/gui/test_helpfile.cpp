// test_helpfile.cpp - where the program finds its help file: beside itself (a
// build tree, a copy with its own help) or in the installed data folder; and
// that the pictures the help carries show.
#include "platform/helpviewer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct HelpLayout
{
    const char* pszWhat;
    const char* pszProgram;   // the executable, inside the temporary folder
    QStringList files;        // help files that exist there
    const char* pszExpected;  // the path found
};

void Touch(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(HelpFileTest, FoundBesideTheProgramElseInTheDataFolder)
{
    const HelpLayout layouts[] = {
        {"build tree", "build/tondora", {"build/tondora.HLP"}, "build/tondora.HLP"},
        {"installed", "usr/bin/tondora", {"usr/share/tondora/tondora.HLP"}, "usr/share/tondora/tondora.HLP"},
        {"installed under /usr/local", "usr/local/bin/tondora", {"usr/local/share/tondora/tondora.HLP"},
         "usr/local/share/tondora/tondora.HLP"},
        {"beside wins over installed", "usr/bin/tondora", {"usr/bin/tondora.HLP", "usr/share/tondora/tondora.HLP"},
         "usr/bin/tondora.HLP"},
        {"a renamed copy looks for its own name", "usr/bin/myclock", {"usr/share/tondora/tondora.HLP"},
         "usr/bin/myclock.HLP"},
        {"a renamed copy with its own help", "usr/bin/myclock", {"usr/share/tondora/myclock.HLP"},
         "usr/share/tondora/myclock.HLP"},
        {"none: the path beside it", "usr/bin/tondora", {}, "usr/bin/tondora.HLP"},
    };
    for (const HelpLayout& layout : layouts) {
        SCOPED_TRACE(layout.pszWhat);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const QString& file : layout.files)
            Touch(dir.filePath(file));
        EXPECT_EQ(FindHelpFile(dir.filePath(QString::fromLatin1(layout.pszProgram))),
                  dir.filePath(QString::fromLatin1(layout.pszExpected)));
    }
}

TEST(HelpFileTest, AMissingFileStillFailsToOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(ShowHelpContents(FindHelpFile(dir.filePath(QStringLiteral("bin/tondora"))), nullptr));
    EXPECT_EQ(HelpWindow(), nullptr);
}

// The help is one file: its pictures travel inside it, each the README's
// picture of the same window, and the help viewer shows them.
TEST(HelpFileTest, ItsPicturesShowAndAreTheReadmesOwn)
{
    // Each picture of the help, by its text, and the README's picture it is.
    const QMap<QString, QString> readmePictures {
        {QStringLiteral("An alarm's window with OK and Snooze"), QStringLiteral("screenshot-alarm-window.png")},
        {QStringLiteral("The timer dialog with 10 minutes and the reminder Tea"),
         QStringLiteral("screenshot-timer-dialog.png")},
    };
    QFile help(QStringLiteral(TONDORA_SOURCE_DIR "/res/tondora.HLP.html"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(help.readAll());
    QTextDocument document;
    document.setHtml(html);
    const QRegularExpression image(QStringLiteral("<img src=\"data:image/png;base64,([^\"]*)\" alt=\"([^\"]*)\">"));
    int nImages = 0;
    for (const QRegularExpressionMatch& match : image.globalMatch(html)) {
        ++nImages;
        SCOPED_TRACE(match.captured(2).toStdString());
        const QString source = match.captured(0).section(QLatin1Char('"'), 1, 1);
        const QImage shown = qvariant_cast<QImage>(document.resource(QTextDocument::ImageResource, QUrl(source)));
        EXPECT_FALSE(shown.isNull()) << "the help viewer cannot show it";
        ASSERT_TRUE(readmePictures.contains(match.captured(2))) << "a picture the README does not show";
        QFile picture(QStringLiteral(TONDORA_SOURCE_DIR "/docs/") + readmePictures.value(match.captured(2)));
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
        EXPECT_EQ(QByteArray::fromBase64(match.captured(1).toLatin1()), picture.readAll());
    }
    EXPECT_EQ(nImages, readmePictures.size());
}

} // namespace
