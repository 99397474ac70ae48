// autostart.cpp - the autostart entry as a file.
#include "platform/autostart.h"

#include "base/autostarttext.h"
#include "platform/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// An entry is a few lines; anything larger is no entry of ours.
constexpr qint64 kLargestEntry = 64 * 1024;

} // namespace

AutostartEntry::AutostartEntry(const QString& strConfigFolder, const QString& strExecPath)
    : m_strPath(strConfigFolder + QStringLiteral("/autostart/com.example.tondora.desktop"))
    , m_strExecPath(strExecPath)
{
}

AutostartEntry AutostartEntry::ForThisProgram()
{
    return AutostartEntry(SettingsStore::ConfigFolder(), QCoreApplication::applicationFilePath());
}

QByteArray AutostartEntry::Read() const
{
    // Only a regular file is read: a FIFO there would block the dialog.
    const QFileInfo info(m_strPath);
    if (!info.isFile() || info.size() > kLargestEntry)
        return {};
    QFile file(m_strPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(kLargestEntry);
}

bool AutostartEntry::IsOn() const
{
    return QFileInfo(m_strPath).isFile() && !IsHiddenEntry(Read().toStdString());
}

bool AutostartEntry::Set(bool bOn) const
{
    if (!bOn)
        return !IsOn() || QFile::remove(m_strPath);
    const QByteArray text = QByteArray::fromStdString(AutostartEntryText(m_strExecPath.toStdString()));
    if (Read() == text)
        return true;
    if (!QDir().mkpath(QFileInfo(m_strPath).path()))
        return false;
    // Written whole or not at all.
    QSaveFile file(m_strPath);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}
