// test_soundstream.cpp - the desktop's mixer sees the clock's sounds as
// "TONDORA" events: the properties of the stream on the audio server, read
// back with pactl. Runs where a PulseAudio server answers (tests/audio/
// with-pulse.sh starts one with a null sink); skipped elsewhere.
#include "platform/soundplayer.h"
#include "support/pactl.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {


// The properties of the one playback stream on the server ("key = "value""
// lines of `pactl list sink-inputs`), or nothing while there is none.
std::optional<QString> StreamProperties()
{
    const std::optional<QString> text = Pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")});
    if (!text || !text->contains(QStringLiteral("Sink Input #")))
        return std::nullopt;
    return *text;
}

class SoundStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFile::exists(QStringLiteral(":/wave/9999.wav")))
            GTEST_SKIP() << "the built-in sounds are not built in";
        if (!Pactl({QStringLiteral("info")}))
            GTEST_SKIP() << "no PulseAudio server answers (pactl info failed); run the tests through "
                            "tests/audio/with-pulse.sh to play into a null sink";
    }
    void TearDown() override { SoundPlayer::Stop(); }
};

TEST_F(SoundStreamTest, AlarmAndChimeStreamsAreNamedTondoraAndAreEvents)
{
    const int sounds[] = {9999, 9998}; // the built-in alarm and chime
    for (const int nSound : sounds) {
        SCOPED_TRACE(nSound);
        SoundPlayer::Stop();
        QTRY_VERIFY_WITH_TIMEOUT(!StreamProperties(), 10000);
        SoundPlayer::PlayResource(nSound);
        // The server answers on its own time: wait for the stream, not for a duration.
        QTRY_VERIFY_WITH_TIMEOUT(StreamProperties().has_value(), 10000);
        const QString properties = StreamProperties().value_or(QString());
        std::printf("%s", qPrintable(properties));
        for (const char* pszProperty : {"application.name = \"TONDORA\"", "application.id = \"com.example.tondora\"",
                                        "application.icon_name = \"tondora\"", "media.role = \"event\""})
            EXPECT_TRUE(properties.contains(QLatin1String(pszProperty))) << pszProperty << " missing from\n"
                                                                          << properties.toStdString();
        EXPECT_FALSE(properties.contains(QStringLiteral("QtPulseAudio"))) << properties.toStdString();
    }
}

TEST_F(SoundStreamTest, ProgramsStartedLaterDoNotInheritTheProperties)
{
    SoundPlayer::PlayResource(9998);
    QTRY_VERIFY_WITH_TIMEOUT(StreamProperties().has_value(), 10000);
    for (const QString& name : QProcessEnvironment::systemEnvironment().keys())
        EXPECT_FALSE(name.startsWith(QStringLiteral("PULSE_PROP"))) << name.toStdString();
}

} // namespace
