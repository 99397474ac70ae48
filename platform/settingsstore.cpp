// settingsstore.cpp - settings on QSettings' INI format.
#include "platform/settingsstore.h"

#include "app/core/settingsrules.h"
#include "platform/messagebox.h"

#include <QSettings>
#include <QStringList>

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

std::unique_ptr<SettingsStore> s_pProfile;

} // namespace

SettingsStore::SettingsStore(const QString& company, const QString& application)
    : m_pSettings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, company, application))
{
}

SettingsStore::~SettingsStore() = default;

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

void SettingsStore::WriteProfileInt(const char* pszSection, const char* pszKey, int nValue)
{
    m_pSettings->setValue(Key(pszSection, pszKey), nValue);
}

void SettingsStore::WriteProfileString(const char* pszSection, const char* pszKey, const std::string& strValue)
{
    m_pSettings->setValue(Key(pszSection, pszKey), QString::fromStdString(strValue));
}

void SettingsStore::Flush() { m_pSettings->sync(); }

QString SettingsStore::FileName() const { return m_pSettings->fileName(); }

void SettingsStore::SetFolder(const QString& folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    ResetProfile();
}

SettingsStore& SettingsStore::Profile()
{
    if (!s_pProfile)
        s_pProfile = std::make_unique<SettingsStore>(QStringLiteral("W r e n f o l d"), ApplicationName());
    return *s_pProfile;
}

void SettingsStore::ResetProfile() { s_pProfile.reset(); }
