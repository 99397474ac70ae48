// commandline.h - what the clock's command line asks for, read before any
// window system is touched, so --help and --version work without a display.
#pragma once

#include <QString>
#include <QStringList>

struct CommandLineRequest
{
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // Help and Version: the text for stdout. Error: the text for stderr, a
    // one-line message followed by the usage.
    QString strText;
};

// Exit codes of a start that ends at the command line.
inline constexpr int kExitUsageError = 2;

// arguments[0] is the program as it was called; its file name is the name
// the texts show.
CommandLineRequest ParseCommandLine(const QStringList& arguments);

// The name the program was called by (the file name of arguments[0]).
QString ProgramName(const QStringList& arguments);

// "1.0.2": the release of the program and of its package.
QString ProgramVersion();
