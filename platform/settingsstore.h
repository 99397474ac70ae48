// settingsstore.h - the per-user settings store: sections of named integer and
// text values in an INI file under the XDG config folder.
#pragma once

#include "base/profilestore.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>

class QObject;
class QSettings;
class QThread;

class SettingsStore : public ProfileStore
{
public:
    // The store in the INI file at strPath. Only a regular file is read: a
    // missing one, or anything else at the path (a FIFO, a folder), reads as
    // empty, and the first save puts the file in its place.
    explicit SettingsStore(const QString& strPath);
    ~SettingsStore() override;

    // A missing or unreadable value gives the default; a value that is no
    // 32-bit integer gives the default too.
    int ReadInt(const char* pszSection, const char* pszKey, int nDefault) const override;
    std::string ReadString(const char* pszSection, const char* pszKey, const std::string& strDefault) const override;

    // Written values go to the file on Flush.
    void WriteInt(const char* pszSection, const char* pszKey, int nValue) override;
    void WriteString(const char* pszSection, const char* pszKey, const std::string& strValue) override;
    // Writes the file with every value written so far; it is replaced
    // atomically, so a failure leaves the old file whole. False when the file
    // could not be written (the values stay for the next Flush). A write still
    // under way in the background is waited for first.
    bool Flush();
    // The same on a thread of its own: rewriting a large file takes a while,
    // and the clock goes on meanwhile. Writes asked for while one runs follow
    // it as one. A failure is told to onBackgroundFailure, on this thread.
    void FlushInBackground();
    std::function<void()> onBackgroundFailure;

    QString FileName() const { return m_strPath; }
    // How many values wait for the next save: one a key, however often it
    // was written.
    int UnsavedCount() const { return static_cast<int>(m_unsaved.size()); }

    // Where stores live (tests point this at a temporary folder); by default
    // the user's XDG config folder.
    static void SetFolder(const QString& folder);
    static QString ConfigFolder();
    // The program's settings file: <folder>/<company>/<application>.conf, with
    // the company "W r e n f o l d" and the application name.
    static QString ProfilePath();

private:
    struct BackgroundWrite;
    void Open();
    void Set(const QString& key, const QVariant& value);
    void StartBackgroundWrite();
    // Takes the result of the background write, once its thread has ended.
    void FinishBackgroundWrite();

    QString m_strPath;
    // While the path holds no regular file: the unused name next to it that
    // collects the values until the first save renames it over the path.
    QString m_strStandIn;
    std::unique_ptr<QSettings> m_pSettings;
    // Every value written in this run, read before the file's, and those of
    // them not saved yet: one value a key, the latest.
    QMap<QString, QVariant> m_written;
    QMap<QString, QVariant> m_unsaved;
    std::unique_ptr<BackgroundWrite> m_pBackground;
    bool m_bWriteAgain = false;
    // Receives the background thread's end on this thread.
    std::unique_ptr<QObject> m_pContext;
};
