// test_helpfile.cpp - where the program finds its help file: beside itself (a
// build tree, a copy with its own help) or in the installed data folder.
#include "platform/helpviewer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

} // namespace
