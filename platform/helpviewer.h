// helpviewer.h - the program's help: a small browser window that shows the
// help file (HTML) at its contents page.
#pragma once

class QString;
class QTextBrowser;
class QWidget;

// Opens the help window on the file, at its contents page, or brings the open
// one forward with the file read afresh. False when the file cannot be read;
// nothing is shown then.
bool ShowHelpContents(const QString& path, QWidget* pOwner);

// The open help window, or nullptr.
QTextBrowser* HelpWindow();
