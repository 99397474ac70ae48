// inifile.h - reads a written settings file back as text, independently of the
// settings store, so tests see exactly what is on disk.
#pragma once

#include <QMap>
#include <QString>

// The settings file as section -> key -> value, quoted values unquoted.
using IniSection = QMap<QString, QString>;
using IniMap = QMap<QString, IniSection>;
IniMap ParseIni(const QString& text);
