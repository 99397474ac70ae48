// autostarttext.h - the text of the XDG autostart entry that starts the clock
// when the user logs in, and how such an entry is read.
#pragma once

#include <string>
#include <string_view>

// The whole entry for the program at the absolute path strExecPath.
std::string AutostartEntryText(std::string_view strExecPath);

// A path as the one argument of an Exec line, written as a desktop entry
// value: quoted when it holds a character the line would read otherwise, "%"
// doubled, and the escapes of a value on top.
std::string ExecArgument(std::string_view strPath);

// Whether an entry's text keeps it from starting anything: Hidden=true in its
// [Desktop Entry] group, which is how a desktop switches an entry off.
bool IsHiddenEntry(std::string_view text);
