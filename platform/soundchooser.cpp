// soundchooser.cpp - the sound file chooser.
#include "platform/soundchooser.h"

#include "platform/backgroundcall.h"
#include "platform/busaddress.h"

#include <QAtomicInteger>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
// How long the bus may take to say whether it has a portal.
constexpr int kBusTimeoutMs = 2000;

// Whether the session has a portal, once asked: the answer holds for the run.
std::optional<bool> s_bPortal;
std::optional<bool> s_bPortalForTests;

// Asks the session bus (on the asker's thread) whether the portal runs there
// or would be started by it.
bool AskBusForPortal(const QString& strAddress)
{
    if (strAddress.isEmpty())
        return false;
    static QAtomicInteger<int> s_nConnection;
    const QString strName = QStringLiteral("tondora-portal-%1").arg(s_nConnection.fetchAndAddRelaxed(1));
    bool bPresent = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(strAddress, strName);
        if (bus.isConnected()) {
            const QString strBus = QStringLiteral("org.freedesktop.DBus");
            for (const char* pszMethod : {"NameHasOwner", "ListActivatableNames"}) {
                QDBusMessage call = QDBusMessage::createMethodCall(strBus, QStringLiteral("/org/freedesktop/DBus"), strBus,
                                                                   QLatin1String(pszMethod));
                if (QLatin1String(pszMethod) == QLatin1String("NameHasOwner"))
                    call << QLatin1String(kPortalService);
                const QDBusMessage reply = bus.call(call, QDBus::Block, kBusTimeoutMs);
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                    break;
                const QVariant answer = reply.arguments().constFirst();
                bPresent = answer.typeId() == QMetaType::Bool ? answer.toBool()
                                                             : answer.toStringList().contains(QLatin1String(kPortalService));
                if (bPresent)
                    break;
            }
        }
    }
    QDBusConnection::disconnectFromBus(strName);
    return bPresent;
}

} // namespace

SoundChooser::SoundChooser(QWidget* pWindow)
    : QObject(pWindow)
    , m_pWindow(pWindow)
{
}

SoundChooser::~SoundChooser()
{
    if (m_pDialog)
        m_pDialog->deleteLater();
}

bool SoundChooser::IsOpen() const { return m_bOpening || m_pDialog; }

QString SoundChooser::Filter() { return QStringLiteral("Sounds (*.wav *.flac *.ogg *.oga *.opus *.mp3)"); }

void SoundChooser::SetPortalForTests(std::optional<bool> bPresent) { s_bPortalForTests = bPresent; }

void SoundChooser::Open(const QString& strCaption, const QString& strFolder)
{
    if (IsOpen())
        return;
    if (const std::optional<bool> bKnown = s_bPortalForTests ? s_bPortalForTests : s_bPortal) {
        Show(*bKnown, strCaption, strFolder);
        return;
    }
    // The bus is asked once, on a thread of its own: a bus that does not
    // answer holds up nothing, and gives Qt's own dialog.
    m_bOpening = true;
    const QString strAddress = SessionBusAddress();
    RunInBackground<bool>(
        this, [strAddress] { return AskBusForPortal(strAddress); },
        [this, strCaption, strFolder](bool bPresent) {
            s_bPortal = bPresent;
            m_bOpening = false;
            Show(bPresent, strCaption, strFolder);
        },
        false);
}

void SoundChooser::Show(bool bPortal, const QString& strCaption, const QString& strFolder)
{
    QString strStart = strFolder;
    if (strStart.isEmpty())
        strStart = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (strStart.isEmpty())
        strStart = QDir::homePath();
    auto* pDialog = new QFileDialog(m_pWindow, strCaption, strStart);
    pDialog->setObjectName(QStringLiteral("soundFileDialog"));
    pDialog->setAttribute(Qt::WA_DeleteOnClose);
    pDialog->setAcceptMode(QFileDialog::AcceptOpen);
    pDialog->setFileMode(QFileDialog::ExistingFile);
    pDialog->setNameFilters({Filter(), QStringLiteral("All files (*)")});
    // Without a portal Qt's portal theme would wait for one, or show nothing.
    pDialog->setOption(QFileDialog::DontUseNativeDialog, !bPortal);
    connect(pDialog, &QFileDialog::fileSelected, this, &SoundChooser::chosen);
    m_pDialog = pDialog;
    pDialog->open();
}
