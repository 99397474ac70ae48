// test_soundserver.cpp - each sound finds the sound server that is up when it
// starts: a server that was killed and started again, or one that came up after
// the clock, plays the next sound; without a server a sound is silent and no
// built-in sound takes its place. A private PulseAudio server with a null sink,
// started and killed by the test itself; skipped where PulseAudio is missing.
#include "platform/soundplayer.h"
#include "support/pactl.h"
#include "support/stderrcapture.h"
#include "support/testenv.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>

#include <csignal>
#include <optional>
#include <vector>

namespace {

// A PulseAudio server on a socket of its own, as a desktop's would be.
class PrivateServer
{
public:
    explicit PrivateServer(const QString& strSocket)
        : m_strSocket(strSocket)
    {
    }
    ~PrivateServer() { Kill(); }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Starts it and waits until it answers.
    bool Start()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("pulseaudio"),
                        {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-n"),
                         QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
                         QStringLiteral("--load=module-null-sink"),
                         QStringLiteral("--load=module-native-protocol-unix socket=%1 auth-anonymous=1").arg(m_strSocket)});
        if (!m_process.waitForStarted())
            return false;
        for (int i = 0; i < 100 && m_process.state() == QProcess::Running; ++i) {
            if (Pactl({QStringLiteral("info")}))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    // Stopped (SIGSTOP) or going on (SIGCONT): a server that hangs.
    void Signal(int nSignal) { ::kill(static_cast<pid_t>(m_process.processId()), nSignal); }

    // Gone at once, as a crash or kill -9 leaves it; its socket file stays.
    void Kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QString m_strSocket;
    QProcess m_process;
};


class SoundServerTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (!QFile::exists(QStringLiteral(":/wave/9999.wav")))
            GTEST_SKIP() << "the built-in sounds are not built in";
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
            GTEST_SKIP() << "PulseAudio is not installed (Debian packages pulseaudio, pulseaudio-utils)";
        // The clock and pactl find the server where the desktop says it is.
        m_savedServer = qgetenv("PULSE_SERVER");
        m_bHadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
        qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(m_dir.filePath(QStringLiteral("native"))));
        m_pServer = std::make_unique<PrivateServer>(m_dir.filePath(QStringLiteral("native")));
        SoundPlayer::SetObserver([this](const SoundRequest& request) { m_requests.push_back(request); });
    }

    void TearDown() override
    {
        SoundPlayer::SetObserver(nullptr);
        SoundPlayer::Stop();
        m_pServer.reset();
        if (m_bHadServer)
            qputenv("PULSE_SERVER", m_savedServer);
        else
            qunsetenv("PULSE_SERVER");
        AppTest::TearDown();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<PrivateServer> m_pServer;
    std::vector<SoundRequest> m_requests;
    QByteArray m_savedServer;
    bool m_bHadServer = false;
};

TEST_F(SoundServerTest, WithoutAServerASoundIsSilentAndTheNextOneFindsTheServerThatCameUp)
{
    // Each silent sound leaves one line on stderr, and only that.
    StderrCapture capture;
    SoundPlayer::PlayResource(9999);
    SoundPlayer::PlayResource(9999);
    const QStringList lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(line.contains(QLatin1String(": the built-in alarm sound could not be played: "))) << line.toStdString();
    m_requests.erase(m_requests.begin());
    EXPECT_FALSE(SoundPlayer::IsPlaying());
    EXPECT_EQ(SoundPlayer::CurrentSource(), QStringLiteral("qrc:/wave/9999.wav"));
    EXPECT_EQ(m_requests, (std::vector<SoundRequest> {{SoundRequest::Kind::Resource, {}, 9999}}))
        << "no server is no reason for another sound";

    ASSERT_TRUE(m_pServer->Start());
    SoundPlayer::PlayResource(9998);
    EXPECT_TRUE(SoundPlayer::IsPlaying());
    QTRY_COMPARE_WITH_TIMEOUT(PlaybackStreams().size(), 1, 10000);
    // A sound of about a second plays to its end, and its stream goes.
    QTRY_VERIFY_WITH_TIMEOUT(!SoundPlayer::IsPlaying(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().isEmpty(), 10000);
}

// The threads of this process.
int Threads() { return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

TEST_F(SoundServerTest, AHangingServerHoldsNothingUpAndAnIdleClockKeepsNoConnection)
{
    ASSERT_TRUE(m_pServer->Start());
    const int nThreads = Threads();
    // The server stops answering: the sounds start all the same, one
    // replacing the other, and nothing waits for the server.
    m_pServer->Signal(SIGSTOP);
    SoundPlayer::PlayResource(9999);
    EXPECT_TRUE(SoundPlayer::IsPlaying());
    SoundPlayer::PlayResource(9998);
    EXPECT_TRUE(SoundPlayer::IsPlaying());
    // Going on, it plays the last sound; once that has played, the sound's
    // connection and thread are gone.
    m_pServer->Signal(SIGCONT);
    QTRY_COMPARE_WITH_TIMEOUT(PlaybackStreams().size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!SoundPlayer::IsPlaying(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(Threads(), nThreads, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().isEmpty(), 10000);
}

TEST_F(SoundServerTest, AServerKilledDuringASoundAndStartedAgainPlaysTheNextSound)
{
    ASSERT_TRUE(m_pServer->Start());
    SoundPlayer::PlayResource(9999);
    QTRY_COMPARE_WITH_TIMEOUT(PlaybackStreams().size(), 1, 10000);

    m_pServer->Kill();
    QTRY_VERIFY_WITH_TIMEOUT(!SoundPlayer::IsPlaying(), 10000);
    // The next sound while no server is up: silent.
    SoundPlayer::PlayResource(9998);
    EXPECT_FALSE(SoundPlayer::IsPlaying());

    // Started again on the same socket, the server gets the next sound: one stream.
    QFile::remove(m_dir.filePath(QStringLiteral("native")));
    ASSERT_TRUE(m_pServer->Start());
    ASSERT_TRUE(PlaybackStreams().isEmpty());
    SoundPlayer::PlayResource(9999);
    QTRY_COMPARE_WITH_TIMEOUT(PlaybackStreams().size(), 1, 10000);
    EXPECT_TRUE(PlaybackStreams().front().contains(QStringLiteral("u8 1ch 22050Hz"))) << PlaybackStreams().front().toStdString();
    SoundPlayer::Stop();
    QTRY_VERIFY_WITH_TIMEOUT(PlaybackStreams().isEmpty(), 10000);
    EXPECT_EQ(m_requests.size(), 3u) << "no sound fell back to another";
}

} // namespace
