// commandline.cpp - the clock's options: --help and --version; the clock itself
// takes no arguments.
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QFileInfo>

QString ProgramName(const QStringList& arguments)
{
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.front()).fileName();
    return name.isEmpty() ? QStringLiteral("tondora") : name;
}

QString ProgramVersion() { return QStringLiteral(TONDORA_VERSION); }

CommandLineRequest ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A desktop clock whose face is a pizza, with alarms and chimes.\n"
                       "It needs an X11 display (XWayland on a Wayland desktop)."));
    // Qt's own help option would also offer Qt's options (--help-all), which
    // the clock does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);

    const QString strProgram = ProgramName(arguments);
    // Without an application object Qt cannot know the program's name yet.
    QString strUsage = parser.helpText();
    strUsage.replace(QStringLiteral("<executable_name>"), strProgram);

    auto error = [&](const QString& strMessage) {
        return CommandLineRequest {CommandLineRequest::Action::Error,
                                   strProgram + QStringLiteral(": ") + strMessage + QLatin1Char('\n') + strUsage};
    };
    if (!parser.parse(arguments))
        return error(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return error(QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().front()));
    if (parser.isSet(help))
        return {CommandLineRequest::Action::Help, strUsage};
    if (parser.isSet(version))
        return {CommandLineRequest::Action::Version, strProgram + QLatin1Char(' ') + ProgramVersion() + QLatin1Char('\n')};
    return {};
}
