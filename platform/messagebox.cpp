// messagebox.cpp - warning boxes.
#include "platform/messagebox.h"

#include "platform/text.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

std::function<void(const QString&)> s_hook;

// The product's title, which every window of the program carries; the file
// name (ApplicationName) may be anything the program was copied to.
constexpr char kCaption[] = "TONDORA";

// While a modal dialog runs, every window outside it is closed to input: a
// box asked for on behalf of such a window (the clock's help, asked for by F1
// in the dialog) belongs to the dialog, so that it stacks above it.
QWidget* OwnerInFront(QWidget* pParent)
{
    QWidget* pModal = QApplication::activeModalWidget();
    for (QWidget* pWidget = pParent; pWidget; pWidget = pWidget->parentWidget())
        if (pWidget == pModal)
            return pParent;
    return pModal ? pModal : pParent;
}

} // namespace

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
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kCaption), message, QMessageBox::Ok, OwnerInFront(pParent));
    box.exec();
}

void SetWarningHook(std::function<void(const QString&)> hook) { s_hook = std::move(hook); }
