// localescope.h - runs a test under another C library locale (as Qt sets it
// from the environment) and puts the previous one back. Qt-free, so the core
// tests use it too.
#pragma once

#include <clocale>
#include <cstdio>
#include <initializer_list>
#include <string>

class LocaleScope
{
public:
    // The first of the names this machine has; Active() tells whether one was.
    explicit LocaleScope(std::initializer_list<const char*> names)
        : m_strPrevious(std::setlocale(LC_ALL, nullptr))
    {
        for (const char* pszName : names) {
            if (std::setlocale(LC_ALL, pszName)) {
                m_strActive = pszName;
                break;
            }
        }
    }
    ~LocaleScope() { std::setlocale(LC_ALL, m_strPrevious.c_str()); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

    // A locale that writes a decimal comma, where printf gives "22,25";
    // tools/setup.sh generates the first two for the tests.
    static LocaleScope Comma() { return LocaleScope({"de_DE.UTF-8", "tr_TR.UTF-8", "fr_FR.UTF-8"}); }

    bool Active() const { return !m_strActive.empty(); }
    const std::string& Name() const { return m_strActive; }

    // What printf makes of 22.25 here: "22,25" where the locale writes a comma.
    static std::string PrintfOf(double dValue)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", dValue);
        return buffer;
    }

private:
    std::string m_strPrevious;
    std::string m_strActive;
};
