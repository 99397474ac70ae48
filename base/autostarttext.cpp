// autostarttext.cpp - the autostart entry's text by the rules of desktop entries.
#include "base/autostarttext.h"

namespace {

// Characters an Exec argument may only hold inside double quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
// Inside the quotes these take a backslash.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

std::string_view Trimmed(std::string_view text)
{
    const std::size_t nFirst = text.find_first_not_of(" \t\r");
    if (nFirst == std::string_view::npos)
        return {};
    const std::size_t nLast = text.find_last_not_of(" \t\r");
    return text.substr(nFirst, nLast - nFirst + 1);
}

} // namespace

std::string ExecArgument(std::string_view strPath)
{
    const bool bQuoted = strPath.find_first_of(kReserved) != std::string_view::npos;
    std::string argument;
    for (const char c : strPath) {
        if (c == '%')
            argument += '%'; // "%%" is a literal %, not a field code
        else if (bQuoted && kEscapedInQuotes.find(c) != std::string_view::npos)
            argument += '\\';
        argument += c;
    }
    if (bQuoted)
        argument = '"' + argument + '"';
    // The value's own escapes apply before the Exec line's quoting is read.
    std::string value;
    for (const char c : argument) {
        switch (c) {
        case '\\': value += "\\\\"; break;
        case '\n': value += "\\n"; break;
        case '\t': value += "\\t"; break;
        case '\r': value += "\\r"; break;
        default: value += c; break;
        }
    }
    return value;
}

std::string AutostartEntryText(std::string_view strExecPath)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=TONDORA\n"
           "Comment=A desktop clock whose face is a pizza, with alarms and chimes\n"
           "Exec="
        + ExecArgument(strExecPath)
        + "\n"
          "Icon=tondora\n"
          "Terminal=false\n";
}

bool IsHiddenEntry(std::string_view text)
{
    bool bInEntry = false;
    while (!text.empty()) {
        const std::size_t nEnd = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, nEnd));
        text = nEnd == std::string_view::npos ? std::string_view {} : text.substr(nEnd + 1);
        if (line.starts_with('[')) {
            bInEntry = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t nEquals = line.find('=');
        if (bInEntry && nEquals != std::string_view::npos && Trimmed(line.substr(0, nEquals)) == "Hidden"
            && Trimmed(line.substr(nEquals + 1)) == "true")
            return true;
    }
    return false;
}
