// settingsstore.cpp - settings in an INI file through QSettings.
#include "platform/settingsstore.h"

#include "base/settingsrules.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <utility>
#include <sys/stat.h>

namespace {

QString Key(const char* pszSection, const char* pszKey)
{
    return QString::fromLatin1(pszSection) + QLatin1Char('/') + QString::fromLatin1(pszKey);
}

// A hand-edited value may hold a comma, which the INI reader turns into a list.
QString ValueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// Something other than a regular file (or a link to one) is at the path.
bool IsOtherThanFile(const QString& strPath)
{
    struct stat info {};
    return ::stat(QFile::encodeName(strPath).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

// A name beside strPath where nothing is, not even a dangling link.
QString UnusedNameBeside(const QString& strPath)
{
    for (int n = 0;; ++n) {
        const QString candidate = strPath + QStringLiteral(".new") + (n ? QString::number(n) : QString());
        const QFileInfo info(candidate);
        if (!info.exists() && !info.isSymLink())
            return candidate;
    }
}

QString s_strFolder;

} // namespace

// A write on a thread of its own: the values it takes and whether they were
// written.
struct SettingsStore::BackgroundWrite
{
    QMap<QString, QVariant> values;
    bool bSaved = false;
    std::unique_ptr<QThread> pThread;
};

SettingsStore::SettingsStore(const QString& strPath)
    : m_strPath(strPath)
    , m_pContext(std::make_unique<QObject>())
{
    Open();
}

SettingsStore::~SettingsStore()
{
    if (m_pBackground)
        m_pBackground->pThread->wait();
    // Values never flushed stay unwritten, and a stand-in file never lingers.
    m_pSettings.reset();
    if (!m_strStandIn.isEmpty())
        QFile::remove(m_strStandIn);
}

void SettingsStore::Open()
{
    // QSettings reads its file as it opens: a FIFO there would block the start
    // for good. Anything but a regular file counts as no settings.
    if (IsOtherThanFile(m_strPath)) {
        m_strStandIn = UnusedNameBeside(m_strPath);
        m_pSettings = std::make_unique<QSettings>(m_strStandIn, QSettings::IniFormat);
    } else {
        m_strStandIn.clear();
        m_pSettings = std::make_unique<QSettings>(m_strPath, QSettings::IniFormat);
    }
}

int SettingsStore::ReadInt(const char* pszSection, const char* pszKey, int nDefault) const
{
    const QString key = Key(pszSection, pszKey);
    const QVariant value = m_written.contains(key) ? m_written.value(key) : m_pSettings->value(key);
    if (!value.isValid())
        return nDefault;
    return ParseStoredInt(ValueText(value).toStdString()).value_or(nDefault);
}

std::string SettingsStore::ReadString(const char* pszSection, const char* pszKey, const std::string& strDefault) const
{
    const QString key = Key(pszSection, pszKey);
    const QVariant value = m_written.contains(key) ? m_written.value(key) : m_pSettings->value(key);
    if (!value.isValid())
        return strDefault;
    return ValueText(value).toStdString();
}

void SettingsStore::Set(const QString& key, const QVariant& value)
{
    // Held here until a save: a value handed to QSettings would be written
    // by its own timer on this thread, however large the file.
    m_written.insert(key, value);
    m_unsaved.insert(key, value);
}

void SettingsStore::WriteInt(const char* pszSection, const char* pszKey, int nValue)
{
    Set(Key(pszSection, pszKey), nValue);
}

void SettingsStore::WriteString(const char* pszSection, const char* pszKey, const std::string& strValue)
{
    Set(Key(pszSection, pszKey), QString::fromStdString(strValue));
}

bool SettingsStore::Flush()
{
    if (m_pBackground) {
        m_pBackground->pThread->wait();
        FinishBackgroundWrite();
    }
    for (auto it = m_unsaved.cbegin(); it != m_unsaved.cend(); ++it)
        m_pSettings->setValue(it.key(), it.value());
    m_pSettings->sync();
    bool bSaved = m_pSettings->status() != QSettings::AccessError;
    if (bSaved && !m_strStandIn.isEmpty()) {
        // The first save takes the place of what was at the path (a rename
        // replaces anything but a folder, atomically).
        m_pSettings.reset();
        bSaved = ::rename(QFile::encodeName(m_strStandIn).constData(), QFile::encodeName(m_strPath).constData()) == 0;
    }
    if (bSaved) {
        m_unsaved.clear();
        if (!m_strStandIn.isEmpty())
            Open();
        return true;
    }
    // QSettings keeps its first error for good: a fresh one tells how the
    // next save goes, and gets what is still unsaved.
    m_pSettings.reset();
    if (!m_strStandIn.isEmpty())
        QFile::remove(m_strStandIn);
    Open();
    return false;
}

void SettingsStore::FlushInBackground()
{
    // Something else at the path is replaced by the first save, in one step
    // with it: that stays on this thread.
    if (!m_strStandIn.isEmpty()) {
        if (!Flush() && onBackgroundFailure)
            onBackgroundFailure();
        return;
    }
    if (m_pBackground) {
        m_bWriteAgain = true;
        return;
    }
    StartBackgroundWrite();
}

void SettingsStore::StartBackgroundWrite()
{
    if (m_unsaved.isEmpty())
        return;
    m_pBackground = std::make_unique<BackgroundWrite>();
    BackgroundWrite* pWrite = m_pBackground.get();
    pWrite->values = m_unsaved;
    // A QSettings of the thread's own on the same file: Qt keeps one copy of
    // the file's contents for both, behind a lock.
    pWrite->pThread.reset(QThread::create([pWrite, strPath = m_strPath] {
        QSettings settings(strPath, QSettings::IniFormat);
        for (auto it = pWrite->values.cbegin(); it != pWrite->values.cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
        pWrite->bSaved = settings.status() == QSettings::NoError;
    }));
    QObject::connect(pWrite->pThread.get(), &QThread::finished, m_pContext.get(), [this, pWrite] {
        // Flush may have taken this write's result already.
        if (m_pBackground.get() == pWrite)
            FinishBackgroundWrite();
    }, Qt::QueuedConnection);
    pWrite->pThread->start(QThread::LowPriority);
}

void SettingsStore::FinishBackgroundWrite()
{
    const std::unique_ptr<BackgroundWrite> pWrite = std::move(m_pBackground);
    pWrite->pThread->wait();
    if (pWrite->bSaved) {
        // What was written meanwhile is still to be saved.
        for (auto it = pWrite->values.cbegin(); it != pWrite->values.cend(); ++it)
            if (m_unsaved.value(it.key()) == it.value())
                m_unsaved.remove(it.key());
    } else if (onBackgroundFailure) {
        onBackgroundFailure();
    }
    if (std::exchange(m_bWriteAgain, false))
        StartBackgroundWrite();
}

void SettingsStore::SetFolder(const QString& folder) { s_strFolder = folder; }

QString SettingsStore::ConfigFolder()
{
    if (!s_strFolder.isEmpty())
        return s_strFolder;
    // A relative XDG_CONFIG_HOME is invalid and to be ignored: taken as it is,
    // every working folder would have a clock and settings of its own.
    const QString strConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!strConfigHome.isEmpty() && QDir::isAbsolutePath(strConfigHome))
        return QDir::cleanPath(strConfigHome);
    return QDir::homePath() + QStringLiteral("/.config");
}

QString SettingsStore::ProfilePath()
{
    return ConfigFolder() + QStringLiteral("/W r e n f o l d/") + ApplicationName() + QStringLiteral(".conf");
}
