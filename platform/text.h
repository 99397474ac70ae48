// text.h - the program's texts (UTF-8 byte strings) as Qt strings.
#pragma once

#include <QString>

#include <string_view>

inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
