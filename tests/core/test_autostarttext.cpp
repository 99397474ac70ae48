// test_autostarttext.cpp - the autostart entry's text: the program's path as
// its Exec line must read it back, and a hidden entry counts as off.
#include "base/autostarttext.h"

#include <gtest/gtest.h>

namespace {

// Each path goes through two layers: quoting of the argument, then escaping of the value. For
// /opt/a$b/tondora, quoting gives \$ and the value escape doubles that backslash, so the file
// holds \\$; a backslash in the path itself ends up as four. A percent sign is doubled without
// needing quotes, while a space, semicolon, ampersand or apostrophe needs the quotes but no
// backslash.
TEST(AutostartText, ThePathIsOneArgumentOfTheExecLine)
{
    const struct
    {
        const char* pszPath;
        const char* pszValue; // as the file holds it after "Exec="
    } cases[] = {
        {"/usr/bin/tondora", "/usr/bin/tondora"},
        {"/home/me/build-1.0_x/tondora", "/home/me/build-1.0_x/tondora"},
        {"/home/me/My Clock/tondora", "\"/home/me/My Clock/tondora\""},
        {"/opt/100%/tondora", "/opt/100%%/tondora"},
        // In quotes $ " ` \ take a backslash, which the value escapes once more.
        {"/opt/a$b/tondora", "\"/opt/a\\\\$b/tondora\""},
        {"/opt/say \"hi\"/tondora", "\"/opt/say \\\\\"hi\\\\\"/tondora\""},
        {"/opt/back\\slash/tondora", "\"/opt/back\\\\\\\\slash/tondora\""},
        {"/opt/it's/tondora", "\"/opt/it's/tondora\""},
        {"/opt/tab\there/tondora", "\"/opt/tab\\there/tondora\""},
        {"/opt/x;y&z/tondora", "\"/opt/x;y&z/tondora\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExecArgument(c.pszPath), c.pszValue) << c.pszPath;
}

TEST(AutostartText, TheEntryStartsTheProgramItNames)
{
    // The path has a space, so the Exec check below also covers the quoting inside a whole entry.
    const std::string text = AutostartEntryText("/home/me/My Clock/tondora");
    EXPECT_TRUE(text.starts_with("[Desktop Entry]\nType=Application\n")) << text;
    // The newlines on both sides of the search text make it match a complete line, so a longer key
    // or a trailing remainder would fail.
    EXPECT_NE(text.find("\nName=TONDORA\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nExec=\"/home/me/My Clock/tondora\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=tondora\n"), std::string::npos) << text;
    EXPECT_FALSE(IsHiddenEntry(text));
}

// The value match is case-sensitive, so True leaves the entry on, while blanks around the equals
// sign and a carriage return are tolerated.
TEST(AutostartText, OnlyHiddenTrueInTheEntryGroupSwitchesItOff)
{
    const struct
    {
        const char* pszText;
        bool bHidden;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nHidden=true\n", true},
        {"[Desktop Entry]\r\nHidden = true \r\n", true},
        {"[Desktop Entry]\nHidden=false\n", false},
        {"[Desktop Entry]\nHidden=True\n", false},
        {"[Desktop Entry]\nX-Hidden=true\nNoDisplay=true\n", false},
        {"[Desktop Entry]\n[Desktop Action quit]\nHidden=true\n", false},
        {"# Hidden=true\n[Desktop Entry]\nName=TONDORA", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsHiddenEntry(c.pszText), c.bHidden) << c.pszText;
}

} // namespace
