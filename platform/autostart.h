// autostart.h - the clock's XDG autostart entry, which starts it when the user
// logs in: <config folder>/autostart/com.example.tondora.desktop.
#pragma once

#include <QString>

class AutostartEntry
{
public:
    // The entry that starts the program at strExecPath, in the autostart
    // folder of strConfigFolder.
    AutostartEntry(const QString& strConfigFolder, const QString& strExecPath);
    // This program's entry in the user's config folder (the settings' folder).
    static AutostartEntry ForThisProgram();

    // Whether the entry is there and starts something (not Hidden=true).
    bool IsOn() const;
    // On: the entry, written unless it is there already as it would be
    // written (an entry of another copy of the program, or a hidden one,
    // becomes this program's). Off: an entry that is on is removed. False when
    // the folder or the file could not be changed.
    bool Set(bool bOn) const;

private:
    // The entry's text, or nothing when no regular file is there.
    QByteArray Read() const;

    QString m_strPath;
    QString m_strExecPath;
};
