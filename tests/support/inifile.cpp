// inifile.cpp - a plain INI reader for tests.
#include "support/inifile.h"

#include <QStringList>

// Reads INI text in one pass, carrying the current section from line to line; keys before the
// first header go under an empty section name, and a repeated key keeps its last value.
IniMap ParseIni(const QString& text)
{
    IniMap ini;
    QString section;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            // Indexing alone inserts the section, so one without keys still appears in the map.
            ini[section];
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1);
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
            value = value.mid(1, value.size() - 2);
            value.replace(QStringLiteral("\\\""), QStringLiteral("\"")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
        ini[section][line.left(eq)] = value;
    }
    return ini;
}
