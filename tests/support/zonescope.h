// zonescope.h - runs a test in another time zone (TZ) and puts the previous
// one back. Qt-free, so the core tests use it too.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class ZoneScope
{
public:
    explicit ZoneScope(const char* pszZone)
    {
        if (const char* pszOld = std::getenv("TZ"))
            m_old = pszOld;
        setenv("TZ", pszZone, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

    // Whether the machine has the zone database's rules for a zone
    // ("Europe/Berlin"; Debian package tzdata).
    static bool Known(const char* pszZone)
    {
        struct stat info {};
        return ::stat((std::string("/usr/share/zoneinfo/") + pszZone).c_str(), &info) == 0;
    }

private:
    std::optional<std::string> m_old;
};
