// profilestore.h - the per-user settings store as the settings table sees it:
// sections of named integers and texts.
#pragma once

#include <string>

class ProfileStore
{
public:
    virtual ~ProfileStore() = default;

    // A missing or unreadable value, or one that is no 32-bit integer, gives the default.
    virtual int ReadInt(const char* pszSection, const char* pszKey, int nDefault) const = 0;
    virtual std::string ReadString(const char* pszSection, const char* pszKey, const std::string& strDefault) const = 0;
    virtual void WriteInt(const char* pszSection, const char* pszKey, int nValue) = 0;
    virtual void WriteString(const char* pszSection, const char* pszKey, const std::string& strValue) = 0;
};
