// helpviewer.h - the program's help: a small browser window that shows the
// help file (HTML) at its contents page.
#pragma once

class QString;
class QTextBrowser;
class QWidget;

// The help file of the program at `executable` (its full path): the file named
// like it with ".HLP" appended, beside it (a build tree, or a copy that brings
// its own help) or else in the program's installed data folder
// (/usr/share/tondora for /usr/bin/tondora). When neither exists, the path
// beside it, which then fails to open.
QString FindHelpFile(const QString& executable);

// Opens the help window on the file, at its contents page, or brings the open
// one forward with the file read afresh. False when the file cannot be read;
// nothing is shown then.
bool ShowHelpContents(const QString& path, QWidget* pOwner);

// The open help window, or nullptr.
QTextBrowser* HelpWindow();
