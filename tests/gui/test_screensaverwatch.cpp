// test_screensaverwatch.cpp - the screen savers and the session's lock the
// clock follows, against fake desktop services on a private bus of the test's
// own: GNOME's org.gnome.ScreenSaver beside a org.freedesktop.ScreenSaver that
// cannot say, logind's LockedHint of the session however the session is
// found, services that never answer, and no bus at all.
#include "platform/busaddress.h"
#include "platform/screensaverwatch.h"
#include "platform/sessionlock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

// Waits for the bus and the services to have done something; the limit only
// ends a test that would otherwise hang.
bool WaitFor(const std::function<bool()>& pred) { return QTest::qWaitFor(pred, 10000); }

const QString kGnome = QStringLiteral("org.gnome.ScreenSaver");
const QString kFreedesktop = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/c7");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");

// A dbus-daemon of the test's own on a socket in a temporary folder, which
// starts no service by itself.
class PrivateBus
{
public:
    bool Start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() || !m_dir.isValid())
            return false;
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                    "<busconfig><type>session</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                                    "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                    "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                         .arg(m_dir.filePath(QStringLiteral("bus")))
                         .toUtf8());
        config.close();
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                       QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                                       QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000))
            return false;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
        }
        m_strAddress = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !m_strAddress.isEmpty();
    }
    ~PrivateBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    const QString& Address() const { return m_strAddress; }
    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_strAddress;
};

// One object of a fake service: every call it gets is answered as the test
// says, or never when it says nothing.
class FakeObject : public QDBusVirtualObject
{
public:
    using Answer = std::function<std::optional<QDBusMessage>(const QDBusMessage&)>;
    explicit FakeObject(Answer answer) : m_answer(std::move(answer)) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& call, const QDBusConnection& bus) override
    {
        if (call.type() != QDBusMessage::MethodCallMessage)
            return false;
        if (const std::optional<QDBusMessage> reply = m_answer(call))
            bus.send(*reply);
        return true;
    }

private:
    Answer m_answer;
};

// A service on the bus under its well-known name, with objects at paths.
class FakeService
{
public:
    FakeService(const QString& strAddress, const QString& strName, std::map<QString, FakeObject::Answer> objects)
        : m_strConnection(QStringLiteral("fake-") + strName)
        , m_bus(QDBusConnection::connectToBus(strAddress, m_strConnection))
    {
        for (auto& [strPath, answer] : objects) {
            m_objects.push_back(std::make_unique<FakeObject>(answer));
            m_bus.registerVirtualObject(strPath, m_objects.back().get());
        }
        m_bus.registerService(strName);
    }
    ~FakeService() { QDBusConnection::disconnectFromBus(m_strConnection); }

    void Emit(const QString& strPath, const QString& strInterface, const QString& strMember, const QList<QVariant>& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(strPath, strInterface, strMember);
        signal.setArguments(arguments);
        m_bus.send(signal);
    }

private:
    QString m_strConnection;
    QDBusConnection m_bus;
    std::vector<std::unique_ptr<FakeObject>> m_objects;
};

std::optional<QDBusMessage> Reply(const QDBusMessage& call, const QVariant& value)
{
    return call.createReply(QList<QVariant> {value});
}

std::optional<QDBusMessage> NotSupported(const QDBusMessage& call)
{
    return call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                 QStringLiteral("GetActive is not supported here: this service only inhibits idling"));
}

// A screen saver as GNOME Shell serves it; *pActive says whether it is on.
std::unique_ptr<FakeService> GnomeSaver(const QString& strAddress, const bool* pActive)
{
    return std::make_unique<FakeService>(
        strAddress, kGnome,
        std::map<QString, FakeObject::Answer> {
            {QStringLiteral("/org/gnome/ScreenSaver"), [pActive](const QDBusMessage& call) { return Reply(call, *pActive); }}});
}

// GNOME's settings daemon, which serves org.freedesktop.ScreenSaver for the
// inhibit calls alone.
std::unique_ptr<FakeService> SettingsDaemonSaver(const QString& strAddress)
{
    return std::make_unique<FakeService>(
        strAddress, kFreedesktop,
        std::map<QString, FakeObject::Answer> {{QStringLiteral("/org/freedesktop/ScreenSaver"), NotSupported}});
}

// How a fake logind answers: which ways of finding the session lead to it.
struct LoginAnswers
{
    QString strSessionId = QStringLiteral("c7");
    bool bByProcess = true;
    bool bAuto = true;
    bool bSilent = false; // answers nothing at all
};

// *pLocked is the session's LockedHint; *pAsked counts the times it was asked.
std::unique_ptr<FakeService> Logind(const QString& strAddress, LoginAnswers answers, const bool* pLocked,
                                    int* pAsked = nullptr)
{
    auto manager = [answers](const QDBusMessage& call) -> std::optional<QDBusMessage> {
        if (answers.bSilent)
            return std::nullopt;
        const QString strMethod = call.member();
        const bool bFound = (strMethod == QLatin1String("GetSession")
                             && call.arguments().value(0).toString() == answers.strSessionId)
            || (strMethod == QLatin1String("GetSessionByPID") && answers.bByProcess);
        if (!bFound)
            return call.createErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"), QStringLiteral("No session"));
        return Reply(call, QVariant::fromValue(QDBusObjectPath(kSessionPath)));
    };
    auto session = [pLocked, pAsked, answers](const QDBusMessage& call) -> std::optional<QDBusMessage> {
        if (answers.bSilent)
            return std::nullopt;
        const QString strProperty = call.arguments().value(1).toString();
        if (strProperty == QLatin1String("LockedHint")) {
            if (pAsked)
                ++*pAsked;
            return Reply(call, QVariant::fromValue(QDBusVariant(*pLocked)));
        }
        if (strProperty == QLatin1String("Id"))
            return Reply(call, QVariant::fromValue(QDBusVariant(answers.strSessionId)));
        return NotSupported(call);
    };
    auto automatic = [session, answers](const QDBusMessage& call) -> std::optional<QDBusMessage> {
        if (!answers.bAuto)
            return call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"), QStringLiteral("No auto"));
        return session(call);
    };
    return std::make_unique<FakeService>(strAddress, kLogin,
                                         std::map<QString, FakeObject::Answer> {
                                             {QStringLiteral("/org/freedesktop/login1"), manager},
                                             {kSessionPath, session},
                                             {QStringLiteral("/org/freedesktop/login1/session/auto"), automatic},
                                         });
}

void TellLocked(FakeService& logind, bool bLocked)
{
    logind.Emit(kSessionPath, kProperties, QStringLiteral("PropertiesChanged"),
                {kSession, QVariantMap {{QStringLiteral("LockedHint"), bLocked}}, QStringList {}});
}

// Sets environment variables for the test and puts them back after it.
class EnvironmentScope
{
public:
    void Set(const char* pszName, const QString& value)
    {
        if (!m_saved.count(pszName))
            m_saved[pszName] = qEnvironmentVariableIsSet(pszName) ? std::optional<QByteArray>(qgetenv(pszName)) : std::nullopt;
        qputenv(pszName, value.toUtf8());
    }
    void Unset(const char* pszName)
    {
        Set(pszName, QString());
        qunsetenv(pszName);
    }
    ~EnvironmentScope()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<QByteArray>> m_saved;
};

class ScreenSaverWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_bus.Start())
            GTEST_SKIP() << "dbus-daemon could not be started (Debian package dbus)";
        // Both buses are the test's one bus; no session of the machine counts.
        m_env.Set("DBUS_SESSION_BUS_ADDRESS", m_bus.Address());
        m_env.Set("DBUS_SYSTEM_BUS_ADDRESS", m_bus.Address());
        m_env.Unset("XDG_SESSION_ID");
    }

    // A started watch, followed to the end of its start.
    std::unique_ptr<ScreenSaverWatch> StartWatch()
    {
        auto pWatch = std::make_unique<ScreenSaverWatch>();
        pWatch->Start();
        EXPECT_TRUE(WaitFor([&] { return pWatch->IsStarted(); }));
        return pWatch;
    }

    PrivateBus m_bus;
    EnvironmentScope m_env;
};

TEST_F(ScreenSaverWatchTest, GnomesLockIsFollowedBesideAFreedesktopServiceThatCannotSay)
{
    bool bActive = true;
    auto pFreedesktop = SettingsDaemonSaver(m_bus.Address());
    auto pGnome = GnomeSaver(m_bus.Address(), &bActive);
    auto pWatch = StartWatch();
    ASSERT_TRUE(WaitFor([&] { return pWatch->IsActive(); })) << "GNOME's lock was on at the start";
    bActive = false;
    pGnome->Emit(QStringLiteral("/org/gnome/ScreenSaver"), kGnome, QStringLiteral("ActiveChanged"), {false});
    // An answer of NotSupported counts as off: nothing else keeps it on.
    EXPECT_TRUE(WaitFor([&] { return !pWatch->IsActive(); }));
    bActive = true;
    pGnome->Emit(QStringLiteral("/org/gnome/ScreenSaver"), kGnome, QStringLiteral("ActiveChanged"), {true});
    EXPECT_TRUE(WaitFor([&] { return pWatch->IsActive(); }));
    // A screen saver that goes away takes its screen with it; back, it is asked.
    pGnome.reset();
    EXPECT_TRUE(WaitFor([&] { return !pWatch->IsActive(); }));
    pGnome = GnomeSaver(m_bus.Address(), &bActive);
    EXPECT_TRUE(WaitFor([&] { return pWatch->IsActive(); }));
}

TEST_F(ScreenSaverWatchTest, AnyOneOfTheScreenSaversAndTheSessionLockIsEnough)
{
    bool bGnome = false;
    bool bLocked = false;
    auto pGnome = GnomeSaver(m_bus.Address(), &bGnome);
    auto pLogind = Logind(m_bus.Address(), {}, &bLocked);
    auto pWatch = StartWatch();
    std::vector<bool> told;
    QObject::connect(pWatch.get(), &ScreenSaverWatch::activeChanged, [&](bool bActive) { told.push_back(bActive); });

    struct Step
    {
        bool bGnome;
        bool bLocked;
        bool bActive;
    };
    const Step steps[] = {
        {true, false, true},   // GNOME's screen saver comes on
        {true, true, true},    // the session locks as well
        {false, true, true},   // the screen saver goes, the lock stays
        {false, false, false}, // unlocked
        {false, true, true},   // the lock alone
        {false, false, false},
    };
    for (const Step& step : steps) {
        if (step.bGnome != bGnome) {
            bGnome = step.bGnome;
            pGnome->Emit(QStringLiteral("/org/gnome/ScreenSaver"), kGnome, QStringLiteral("ActiveChanged"), {bGnome});
        }
        if (step.bLocked != bLocked) {
            bLocked = step.bLocked;
            TellLocked(*pLogind, bLocked);
        }
        EXPECT_TRUE(WaitFor([&] { return pWatch->IsActive() == step.bActive; }))
            << "screen saver " << step.bGnome << ", locked " << step.bLocked;
    }
    // Told once for each change of the whole, not once for each source.
    EXPECT_EQ(told, (std::vector<bool> {true, false, true, false}));
}

TEST_F(ScreenSaverWatchTest, ServicesThatNeverAnswerHoldUpNeitherTheStartNorTheOthers)
{
    bool bActive = false;
    bool bLocked = true;
    // org.freedesktop.ScreenSaver and logind take every call and never answer.
    auto pSilentSaver = std::make_unique<FakeService>(
        m_bus.Address(), kFreedesktop,
        std::map<QString, FakeObject::Answer> {
            {QStringLiteral("/org/freedesktop/ScreenSaver"), [](const QDBusMessage&) { return std::nullopt; }}});
    LoginAnswers silent;
    silent.bSilent = true;
    auto pLogind = Logind(m_bus.Address(), silent, &bLocked);
    auto pGnome = GnomeSaver(m_bus.Address(), &bActive);
    auto pWatch = StartWatch();
    EXPECT_FALSE(pWatch->IsActive());
    bActive = true;
    pGnome->Emit(QStringLiteral("/org/gnome/ScreenSaver"), kGnome, QStringLiteral("ActiveChanged"), {true});
    EXPECT_TRUE(WaitFor([&] { return pWatch->IsActive(); }));
    bActive = false;
    pGnome->Emit(QStringLiteral("/org/gnome/ScreenSaver"), kGnome, QStringLiteral("ActiveChanged"), {false});
    EXPECT_TRUE(WaitFor([&] { return !pWatch->IsActive(); }));
}

TEST_F(ScreenSaverWatchTest, WithoutABusOrWithoutTheServicesItNeverSaysOn)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // No service on the bus: every call is answered that nobody serves it.
    {
        auto pWatch = StartWatch();
        EXPECT_FALSE(pWatch->IsActive());
    }
    // No bus at all, and no runtime folder's bus either: nothing is started.
    m_env.Unset("DBUS_SESSION_BUS_ADDRESS");
    m_env.Set("XDG_RUNTIME_DIR", runtime.path());
    m_env.Set("DBUS_SYSTEM_BUS_ADDRESS", QStringLiteral("unix:path=") + runtime.filePath(QStringLiteral("none")));
    EXPECT_TRUE(SessionBusAddress().isEmpty());
    EXPECT_TRUE(SystemBusAddress().isEmpty());
    auto pWatch = StartWatch();
    EXPECT_FALSE(pWatch->IsActive());
}

TEST_F(ScreenSaverWatchTest, TheSystemBusIsTakenOnlyWhereItsSocketIs)
{
    const QString strSocket = m_bus.Folder() + QStringLiteral("/bus");
    struct AddressCase
    {
        QString strVariable;
        QString strExpected;
    };
    const AddressCase cases[] = {
        {QStringLiteral("unix:path=") + strSocket, QStringLiteral("unix:path=") + strSocket},
        {QStringLiteral("unix:path=") + strSocket + QStringLiteral(",guid=0123"),
         QStringLiteral("unix:path=") + strSocket + QStringLiteral(",guid=0123")},
        {QStringLiteral("unix:path=") + m_bus.Folder() + QStringLiteral("/gone"), QString()},
        {QStringLiteral("tcp:host=localhost,port=1"), QStringLiteral("tcp:host=localhost,port=1")},
    };
    for (const AddressCase& c : cases) {
        m_env.Set("DBUS_SYSTEM_BUS_ADDRESS", c.strVariable);
        EXPECT_EQ(SystemBusAddress(), c.strExpected) << c.strVariable.toStdString();
    }
}

// logind's session is found however this session tells it; once found, its
// LockedHint is asked and followed, a hint only said to have changed asked again.
class SessionLockTest : public ScreenSaverWatchTest
{
protected:
    void SetUp() override
    {
        ScreenSaverWatchTest::SetUp();
        if (IsSkipped())
            return;
        m_system = QDBusConnection::connectToBus(m_bus.Address(), QStringLiteral("test-system"));
    }
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("test-system")); }

    QDBusConnection m_system {QString()};
};

TEST_F(SessionLockTest, TheSessionIsFoundByItsIdItsProcessOrLogindsChoice)
{
    struct FindCase
    {
        const char* pszName;
        const char* pszSessionId; // XDG_SESSION_ID, or none
        LoginAnswers answers;
    };
    LoginAnswers byId;
    byId.bByProcess = false;
    byId.bAuto = false;
    LoginAnswers byProcess;
    byProcess.bAuto = false;
    LoginAnswers byAuto;
    byAuto.bByProcess = false;
    const FindCase cases[] = {
        {"by its id", "c7", byId},
        {"an unknown id, then by the process", "c99", byProcess},
        {"by the process", nullptr, byProcess},
        {"started by the user's service manager: logind's choice", nullptr, byAuto},
    };
    for (const FindCase& c : cases) {
        if (c.pszSessionId)
            m_env.Set("XDG_SESSION_ID", QString::fromLatin1(c.pszSessionId));
        else
            m_env.Unset("XDG_SESSION_ID");
        bool bLocked = true;
        auto pLogind = Logind(m_bus.Address(), c.answers, &bLocked);
        SessionLockWatch lock(QStringLiteral("test-system"));
        lock.Start();
        EXPECT_TRUE(WaitFor([&] { return lock.IsLocked(); })) << c.pszName;
        EXPECT_EQ(lock.SessionPath(), kSessionPath) << c.pszName;
        bLocked = false;
        TellLocked(*pLogind, false);
        EXPECT_TRUE(WaitFor([&] { return !lock.IsLocked(); })) << c.pszName;
    }
}

TEST_F(SessionLockTest, AHintOnlySaidToHaveChangedIsAskedAndOtherInterfacesAreLeftAlone)
{
    bool bLocked = true;
    int nAsked = 0;
    auto pLogind = Logind(m_bus.Address(), {}, &bLocked, &nAsked);
    SessionLockWatch lock(QStringLiteral("test-system"));
    lock.Start();
    ASSERT_TRUE(WaitFor([&] { return lock.IsLocked() && nAsked == 1; }));
    // Another interface's LockedHint says nothing of the session; the
    // session's own said to be invalid is asked again (and the signals are
    // taken in order, so the first has been seen when the question comes).
    pLogind->Emit(kSessionPath, kProperties, QStringLiteral("PropertiesChanged"),
                  {QStringLiteral("org.example.Other"), QVariantMap {{QStringLiteral("LockedHint"), false}}, QStringList {}});
    pLogind->Emit(kSessionPath, kProperties, QStringLiteral("PropertiesChanged"),
                  {kSession, QVariantMap {}, QStringList {QStringLiteral("LockedHint")}});
    ASSERT_TRUE(WaitFor([&] { return nAsked == 2; }));
    EXPECT_TRUE(lock.IsLocked());
    // logind gone: no lock it could tell; back, the session is found again.
    pLogind.reset();
    EXPECT_TRUE(WaitFor([&] { return !lock.IsLocked() && lock.SessionPath().isEmpty(); }));
    pLogind = Logind(m_bus.Address(), {}, &bLocked);
    EXPECT_TRUE(WaitFor([&] { return lock.IsLocked(); }));
}

} // namespace
