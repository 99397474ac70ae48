// filepresence.cpp - a file's presence asked on a thread of its own.
#include "platform/filepresence.h"

#include "platform/backgroundcall.h"

#include <QFile>

#include <sys/stat.h>

void AskFileThere(QObject* pReceiver, const QString& strPath, std::function<void(bool bThere)> onAnswer)
{
    const QByteArray path = QFile::encodeName(strPath);
    RunInBackground<bool>(
        pReceiver,
        [path] {
            struct stat status {};
            return ::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode);
        },
        std::move(onAnswer), true);
}
