// commandline.cpp - the clock's options: --help, --version and --timer with
// its reminder; the clock itself takes no arguments.
#include "app/commandline.h"

#include "alarm/core/countdown.h"
#include "alarm/core/durationtext.h"

#include <QCommandLineParser>
#include <QFileInfo>

QString ProgramName(const QStringList& arguments)
{
    // An empty argument list, or a first argument ending in a slash, yields no file name; the
    // fixed name then stands in, so the usage and error texts never start with a blank.
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.front()).fileName();
    return name.isEmpty() ? QStringLiteral("tondora") : name;
}

QString ProgramVersion() { return QStringLiteral(TONDORA_VERSION); }

// Checks run in a fixed order: parse errors, stray words, help, version, and only then the timer's
// value. So "--timer abc --help" shows the help, while "--help abc" is an error. Nothing is
// printed or carried out here; the caller acts on the returned request.
CommandLineRequest ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A desktop clock whose face is a pizza, with alarms, chimes and a timer.\n"
                       "It needs an X11 display (XWayland on a Wayland desktop)."));
    // Qt's own help option would also offer Qt's options (--help-all), which
    // the clock does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption timer(
        QStringLiteral("timer"),
        QStringLiteral("Start the timer for DURATION (10m, 90s, 1h30m, 25:00; 1 second to 999 minutes 59 seconds) "
                       "in the running clock, or start the clock with it, and say when it rings. "
                       "\"--timer stop\" stops it."),
        QStringLiteral("DURATION"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(timer);
    parser.addPositionalArgument(QStringLiteral("reminder"),
                                 QStringLiteral("With --timer: what the timer reminds of (default \"Timer\")."),
                                 QStringLiteral("[REMINDER]"));

    const QString strProgram = ProgramName(arguments);
    // Without an application object Qt cannot know the program's name yet.
    QString strUsage = parser.helpText();
    strUsage.replace(QStringLiteral("<executable_name>"), strProgram);

    // Captures by reference, so it has to stand after strUsage has its final text.
    auto error = [&](const QString& strMessage) {
        return CommandLineRequest {CommandLineRequest::Action::Error,
                                   strProgram + QStringLiteral(": ") + strMessage + QLatin1Char('\n') + strUsage,
                                   std::nullopt};
    };
    // parse() only reports a failure, such as an unknown option or --timer without a value;
    // process() would print and exit by itself, and needs the application object.
    if (!parser.parse(arguments))
        return error(parser.errorText());
    const QStringList positional = parser.positionalArguments();
    const bool bTimer = parser.isSet(timer);
    // The match is exact: "Stop" goes on to ParseDuration as a duration. When --timer is repeated,
    // Qt returns the last value, so "--timer 10m --timer stop" stops.
    const bool bStop = bTimer && parser.value(timer) == QStringLiteral("stop");
    // Free words are allowed only as the reminder of a timer being started; "--timer stop tea" is
    // refused, naming 'tea'.
    if (!positional.isEmpty() && (!bTimer || bStop))
        return error(QStringLiteral("unexpected argument '%1'.").arg(positional.front()));
    if (parser.isSet(help))
        return {CommandLineRequest::Action::Help, strUsage, std::nullopt};
    if (parser.isSet(version))
        return {CommandLineRequest::Action::Version, strProgram + QLatin1Char(' ') + ProgramVersion() + QLatin1Char('\n'),
                std::nullopt};
    if (!bTimer)
        return {};

    // The action stays Run; the filled-in timer alone sets this apart from a plain start.
    CommandLineRequest request;
    request.timer = TimerRequest {};
    // A stop carries no duration or reminder; both keep their defaults.
    if (bStop) {
        request.timer->bStop = true;
        return request;
    }
    const QString duration = parser.value(timer);
    const ParsedDuration parsed = ParseDuration(duration.toStdString());
    if (parsed.fault == ParsedDuration::Fault::Malformed)
        return error(QStringLiteral("'%1' is no duration: write it as 10m, 90s, 1h30m or 25:00.").arg(duration));
    if (parsed.fault == ParsedDuration::Fault::OutOfRange)
        return error(QStringLiteral("'%1' is no timer's length: a timer runs from 1 second to 999 minutes 59 seconds.")
                         .arg(duration));
    // Reached only when neither fault was found. The reminder needs no quotes: "--timer 10m call
    // home" arrives as two positional words, joined again with a space.
    request.timer->nSeconds = parsed.nSeconds;
    // The words after the duration, as the timer keeps them (32 characters
    // at most, on one line).
    request.timer->reminder = QString::fromStdString(TimerReminder(positional.join(QLatin1Char(' ')).toStdString()));
    return request;
}
