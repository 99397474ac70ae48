// settingsstore.h - the per-user settings store: sections of named integer and
// text values in an INI file under the XDG config folder.
#pragma once

#include "app/core/profilestore.h"

#include <QString>

#include <memory>
#include <string>

class QSettings;

class SettingsStore : public ProfileStore
{
public:
    // The store of the given company and application, e.g.
    // ~/.config/<company>/<application>.conf
    SettingsStore(const QString& company, const QString& application);
    ~SettingsStore() override;

    // A missing or unreadable value gives the default; a value that is no
    // 32-bit integer gives the default too.
    int GetProfileInt(const char* pszSection, const char* pszKey, int nDefault) const override;
    std::string GetProfileString(const char* pszSection, const char* pszKey,
                                 const std::string& strDefault) const override;

    // Failures to write are silent; the file is replaced atomically on Flush.
    void WriteProfileInt(const char* pszSection, const char* pszKey, int nValue) override;
    void WriteProfileString(const char* pszSection, const char* pszKey, const std::string& strValue) override;
    void Flush();

    QString FileName() const;

    // Where stores live (tests point this at a temporary folder).
    static void SetFolder(const QString& folder);

    // The program's store: company "W r e n f o l d", the application name.
    static SettingsStore& Profile();
    static void ResetProfile(); // tests: reopen on the next Profile()

private:
    std::unique_ptr<QSettings> m_pSettings;
};
