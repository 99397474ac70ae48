// messagebox.cpp - warning boxes.
#include "platform/messagebox.h"

#include "platform/text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {
std::function<void(const QString&)> s_hook;
}

QString ApplicationName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void ShowWarning(QWidget* pParent, std::string_view text)
{
    const QString message = FromUtf8(text);
    if (s_hook) {
        s_hook(message);
        return;
    }
    QMessageBox box(QMessageBox::Warning, ApplicationName(), message, QMessageBox::Ok, pParent);
    box.exec();
}

void SetWarningHook(std::function<void(const QString&)> hook) { s_hook = std::move(hook); }
