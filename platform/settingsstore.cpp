// settingsstore.cpp - settings in an INI file through QSettings.
#include "platform/settingsstore.h"

#include "base/settingsrules.h"
#include "platform/messagebox.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>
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

SettingsStore::SettingsStore(const QString& strPath)
    : m_strPath(strPath)
{
    Open();
}

SettingsStore::~SettingsStore()
{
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

int SettingsStore::GetProfileInt(const char* pszSection, const char* pszKey, int nDefault) const
{
    const QVariant value = m_pSettings->value(Key(pszSection, pszKey));
    if (!value.isValid())
        return nDefault;
    return ParseStoredInt(ValueText(value).toStdString()).value_or(nDefault);
}

std::string SettingsStore::GetProfileString(const char* pszSection, const char* pszKey, const std::string& strDefault) const
{
    const QVariant value = m_pSettings->value(Key(pszSection, pszKey));
    if (!value.isValid())
        return strDefault;
    return ValueText(value).toStdString();
}

void SettingsStore::Set(const QString& key, const QVariant& value)
{
    m_pSettings->setValue(key, value);
    m_unsaved.append(qMakePair(key, value));
}

void SettingsStore::WriteProfileInt(const char* pszSection, const char* pszKey, int nValue)
{
    Set(Key(pszSection, pszKey), nValue);
}

void SettingsStore::WriteProfileString(const char* pszSection, const char* pszKey, const std::string& strValue)
{
    Set(Key(pszSection, pszKey), QString::fromStdString(strValue));
}

bool SettingsStore::Flush()
{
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
    for (const auto& [key, value] : std::as_const(m_unsaved))
        m_pSettings->setValue(key, value);
    return false;
}

void SettingsStore::SetFolder(const QString& folder) { s_strFolder = folder; }

QString SettingsStore::ConfigFolder()
{
    return !s_strFolder.isEmpty() ? s_strFolder : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString SettingsStore::ProfilePath()
{
    return ConfigFolder() + QStringLiteral("/W r e n f o l d/") + ApplicationName() + QStringLiteral(".conf");
}
