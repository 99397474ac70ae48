// strings.cpp - message strings and the lookup over all string tables.
#include "base/strings.h"


#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>

#include <locale.h>

namespace {

// Finds texts by numeric id and formats them. A lookup tries this message table first and the
// catalogue table second; another language or a Japanese name is only an offset added to the id
// before that same lookup. The entries must stay in ascending id order, because the search is
// binary.
constexpr std::array kMessages = {
    StringEntry {10000, "Quarter Chime"},
    StringEntry {10001, "Half Chime"},
    StringEntry {10002, "Hourly Chime"},
    StringEntry {10003, "One-Time"},
    StringEntry {10004, "Daily"},
    StringEntry {10005, "Weekday's"},
    StringEntry {10006, "Sunday's"},
    StringEntry {10007, "Monday's"},
    StringEntry {10008, "Tuesday's"},
    StringEntry {10009, "Wednesday's"},
    StringEntry {10010, "Thursday's"},
    StringEntry {10011, "Friday's"},
    StringEntry {10012, "Saturday's"},
    StringEntry {10020, "Invalid Time Input"},
    StringEntry {10030, "It's %.2d o'clock now."},
    StringEntry {10031, "It's %.2d:%.2d now."},
    StringEntry {11000, "Not enough timers available for this window."},
    StringEntry {11001, "The settings could not be saved."},
    StringEntry {20000, "15分時報"},
    StringEntry {20001, "30分時報"},
    StringEntry {20002, "1時間時報"},
    StringEntry {20003, "指定日"},
    StringEntry {20004, "毎日"},
    StringEntry {20005, "平日"},
    StringEntry {20006, "日曜日"},
    StringEntry {20007, "月曜日"},
    StringEntry {20008, "火曜日"},
    StringEntry {20009, "水曜日"},
    StringEntry {20010, "木曜日"},
    StringEntry {20011, "金曜日"},
    StringEntry {20012, "土曜日"},
    StringEntry {20020, "時刻の入力が正しくありません"},
    StringEntry {20030, "%.2d 時をお知らせします"},
    StringEntry {20031, "%.2d 時 %.2d 分です"},
    StringEntry {21000, "タイマーリソースが不足しています"},
    StringEntry {21001, "設定を保存できませんでした"},
};

// For as long as it lives, this thread formats in the C locale. Qt sets the C
// library's locale from the environment, where a German or Turkish one writes
// 19.25 as "19,25"; the program's formats are fixed and want a point. (glibc
// hands out its built-in C locale here, without allocating.)
class CLocaleScope
{
public:
    // The locale is made first and then installed, which relies on the declaration order of the
    // two members. If it cannot be made, both stay null and the thread keeps the locale it had.
    CLocaleScope()
        : m_c(newlocale(LC_ALL_MASK, "C", locale_t {}))
        , m_previous(m_c ? uselocale(m_c) : locale_t {})
    {
    }
    ~CLocaleScope()
    {
        // The previous locale goes back in before ours is freed, since a locale still in use by
        // the thread must not be freed.
        if (m_previous)
            uselocale(m_previous);
        if (m_c)
            freelocale(m_c);
    }
    // A copy would free the same locale a second time.
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_c;
    locale_t m_previous;
};

std::string_view Find(std::span<const StringEntry> table, int nId)
{
    const auto it = std::lower_bound(table.begin(), table.end(), nId,
        [](const StringEntry& e, int id) { return e.nId < id; });
    // The search yields the first entry not below nId, so a gap must be told from a hit: 10013
    // lands on 10020 and gives an empty text.
    return (it != table.end() && it->nId == nId) ? it->text : std::string_view {};
}

} // namespace

std::span<const StringEntry> MessageStrings() { return kMessages; }

std::string_view LoadResString(int nId)
{
    const std::string_view text = Find(MessageStrings(), nId);
    return text.empty() ? Find(CatalogueStrings(), nId) : text;
}

// For example, id 10004 in language 1 is looked up as 20004.
std::string_view LoadMessage(int nId, int nLanguage) { return LoadResString(nId + 10000 * nLanguage); }

std::string_view LoadName(int nId, bool bJapanese) { return LoadResString(nId + (bJapanese ? 100 : 0)); }

std::string FormatText(const char* pszFormat, ...)
{
    const CLocaleScope cLocale;
    char buffer[512];
    va_list args;
    va_start(args, pszFormat);
    const int n = std::vsnprintf(buffer, sizeof buffer, pszFormat, args);
    va_end(args);
    if (n < 0)
        return {};
    // The returned length leaves out the terminator, so 511 characters still fit the buffer and
    // 512 do not.
    if (static_cast<size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    // The first pass used up the argument list, so it is started again for the second.
    va_start(args, pszFormat);
    std::vsnprintf(big.data(), big.size(), pszFormat, args);
    va_end(args);
    big.resize(static_cast<size_t>(n));
    return big;
}
