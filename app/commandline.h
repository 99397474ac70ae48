// commandline.h - what the clock's command line asks for, read before any
// window system is touched, so --help, --version and a timer handed to the
// running clock work without a display.
#pragma once

#include "app/timerrequest.h"

#include <QString>
#include <QStringList>

#include <optional>

struct CommandLineRequest
{
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    // Help and Version: the text for stdout. Error: the text for stderr, a
    // one-line message followed by the usage.
    QString strText;
    // Run with --timer: the timer to start in the running clock, or in the
    // clock this start runs; or to stop.
    std::optional<TimerRequest> timer;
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
