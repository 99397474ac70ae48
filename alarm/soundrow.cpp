// soundrow.cpp - a dialog's sound row.
#include "alarm/soundrow.h"

#include "alarm/alarmfiring.h"
#include "platform/announcer.h"
#include "platform/filepresence.h"
#include "platform/soundchooser.h"
#include "platform/soundplayer.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

constexpr const char* kPlay = "&Play";
// The same key stops it: Alt+P plays and stops.
constexpr const char* kStop = "Sto&p";
// How often a sound Play started is looked at while it plays.
constexpr int kPlayWatchMs = 100;

} // namespace

SoundRow::SoundRow(QWidget* pDialog, const Controls& controls, const Ring& ring, const QString& strCaption,
                   const QString& strFolder)
    : QObject(pDialog)
    , m_controls(controls)
    , m_ring(ring)
    , m_strCaption(strCaption)
    , m_strFolder(strFolder)
    , m_pMenu(new QMenu(pDialog))
    , m_pChooser(new SoundChooser(pDialog))
    , m_pAnnouncer(new Announcer(pDialog))
{
    // So&und... offers a file of the user's or the built-in bell back.
    m_pMenu->setObjectName(QStringLiteral("soundMenu"));
    m_pChooseFile = m_pMenu->addAction(QStringLiteral("Choose a &File..."));
    m_pChooseFile->setObjectName(QStringLiteral("chooseSoundFile"));
    m_pBell = m_pMenu->addAction(QStringLiteral("&Bell (built in)"));
    m_pBell->setObjectName(QStringLiteral("builtInSound"));
    m_pBell->setCheckable(true);
    connect(m_controls.pChoose, &QPushButton::clicked, this, [this] {
        m_pBell->setChecked(m_strSound.empty());
        // Under the button, its first choice ready for Enter.
        m_pMenu->popup(m_controls.pChoose->mapToGlobal(QPoint(0, m_controls.pChoose->height())));
        m_pMenu->setActiveAction(m_pChooseFile);
    });
    connect(m_pChooseFile, &QAction::triggered, this, [this] { m_pChooser->Open(m_strCaption, m_strFolder); });
    connect(m_pBell, &QAction::triggered, this, [this] { Choose({}); });
    connect(m_pChooser, &SoundChooser::chosen, this, [this](const QString& strPath) {
        m_strFolder = QFileInfo(strPath).absolutePath();
        Choose(QFileInfo(strPath).absoluteFilePath().toStdString());
    });

    m_playWatch.setInterval(kPlayWatchMs);
    connect(&m_playWatch, &QTimer::timeout, this, &SoundRow::FollowPlaying);
    connect(m_controls.pPlay, &QPushButton::clicked, this, &SoundRow::OnPlay);
    UpdateName();
}

SoundRow::~SoundRow() { StopPlaying(); }

QString SoundRow::DisplayName(const std::string& strPath, bool bMissing)
{
    if (strPath.empty())
        return QStringLiteral("Bell");
    const QString strName = QFileInfo(QString::fromStdString(strPath)).fileName();
    return bMissing ? QStringLiteral("(missing) ") + strName : strName;
}

void SoundRow::Show(const std::string& strPath)
{
    StopPlaying();
    m_strSound = strPath;
    m_bMissing = false;
    UpdateName();
    if (strPath.empty())
        return;
    // Looked at on a thread of its own: a file on a folder that does not
    // answer keeps only "(missing)" from showing.
    AskFileThere(this, QString::fromStdString(strPath), [this, strPath](bool bThere) {
        if (strPath != m_strSound || bThere == !m_bMissing)
            return;
        m_bMissing = !bThere;
        UpdateName();
    });
}

void SoundRow::Choose(const std::string& strPath)
{
    Show(strPath);
    emit changed();
    // The focus stays where it was: a screen reader hears the new sound.
    m_pAnnouncer->Say(m_controls.pName->accessibleName());
}

void SoundRow::UpdateName()
{
    const QString strName = DisplayName(m_strSound, m_bMissing);
    QLabel* pName = m_controls.pName;
    pName->setText(pName->fontMetrics().elidedText(strName, Qt::ElideMiddle, pName->width()));
    pName->setToolTip(m_strSound.empty() ? QStringLiteral("The clock's own bell, or %1 in the folder it was started from")
                                                 .arg(QLatin1String(m_ring.pszStartFolderFile))
                                         : QString::fromStdString(m_strSound));
    pName->setAccessibleName(QStringLiteral("Sound: ") + strName);
}

void SoundRow::OnPlay()
{
    if (IsPlaying()) {
        StopPlaying();
        return;
    }
    m_nPlaying = StartEntrySound(m_strSound, m_ring.pszStartFolderFile, m_ring.nBuiltinId, m_ring.nLongestSeconds);
    m_controls.pPlay->setText(QLatin1String(kStop));
    m_playWatch.start();
}

void SoundRow::StopPlaying()
{
    if (!m_nPlaying)
        return;
    // A ring that has taken the sound's place goes on; one whose place the
    // sound took plays again after its pause, as after any end.
    if (SoundPlayer::IsCurrent(m_nPlaying))
        SoundPlayer::StopAsEnded();
    m_nPlaying = 0;
    m_playWatch.stop();
    m_controls.pPlay->setText(QLatin1String(kPlay));
}

void SoundRow::FollowPlaying()
{
    // Played out, or replaced by a ring: Play again.
    if (!SoundPlayer::IsCurrent(m_nPlaying))
        StopPlaying();
}
