// test_windowrules.cpp - where the main window may stand, the round window's
// disc, and the caption texts.
#include "base/windowrules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// A 1280 x 1024 screen without panels, and one with panels at its left and top.
constexpr Rect kScreen {0, 0, 1280, 1024};
constexpr Rect kPanels {64, 32, 1280, 1000};

// The rectangular window inside a 1/20/1/1 frame with a 19-pixel menu bar:
// 342 wide, 380 high without the band. The round window has no frame: 340 x 340.
constexpr WindowShape kRectBand {0, 1, 342, 380, 39};
constexpr WindowShape kRectNoBand {0, 0, 342, 380, 39};
constexpr WindowShape kRound {1, 1, 340, 340, 0};
// The round window with a frame, caption and menu bar still around the disc.
constexpr WindowShape kRoundFramed {1, 0, 346, 384, 38};

struct ClampCase
{
    const char* pszName;
    std::int64_t x, y;
    WindowShape shape;
    Rect area;
    Point expected;
};

const ClampCase kClampCases[] = {
    {"RectInside", 100, 50, kRectBand, kScreen, {100, 50}},
    {"RectAtOrigin", 0, 0, kRectBand, kScreen, {0, 0}},
    {"RectNegativeBecomesZero", -500, -300, kRectBand, kScreen, {0, 0}},
    {"RectFarOffEndsAtRightAndBottomWithBand", 100000, 100000, kRectBand, kScreen, {1280 - 342, 1024 - 25 - 380}},
    {"RectFarOffEndsAtRightAndBottomWithoutBand", 100000, 100000, kRectNoBand, kScreen, {1280 - 342, 1024 - 380}},
    {"RectJustFits", 1280 - 342, 1024 - 405, kRectBand, kScreen, {938, 619}},
    {"RectOnePixelOver", 1280 - 341, 1024 - 404, kRectBand, kScreen, {938, 619}},
    {"RectRightAndBottomWinOverLeftAndTop", 10, 10, kRectBand, Rect {0, 0, 300, 200}, {300 - 342, 200 - 405}},
    {"RectPanelsAtLeftAndTop", 0, 0, kRectBand, kPanels, {64, 32}},
    {"RectNearMaxima", kIntMax, kIntMax, kRectBand, kScreen, {938, 619}},
    {"RectNearMinima", kIntMin, kIntMin, kRectBand, kScreen, {0, 0}},
    {"RectMixedLimits", kIntMax - 100, kIntMin + 100, kRectNoBand, kScreen, {938, 0}},
    {"RectBeyond32Bits", std::int64_t {1} << 40, -(std::int64_t {1} << 40), kRectBand, kScreen, {938, 0}},
    {"RoundInside", 200, 150, kRound, kScreen, {200, 150}},
    {"RoundDiscMayLeaveCornersOffTheLeftAndTop", -48, -48, kRound, kScreen, {-48, -48}},
    {"RoundDiscNotBeyondTheOrigin", -49, -49, kRound, kScreen, {-48, -48}},
    {"RoundNegative", -500, -300, kRound, kScreen, {-48, -48}},
    {"RoundFarOff", 100000, 100000, kRound, kScreen, {1280 + 48 - 340, 1024 + 48 - 340}},
    {"RoundPanelsAtLeftAndTop", -500, -500, kRound, kPanels, {64 - 48, 32 - 48}},
    {"RoundNearMaxima", kIntMax, kIntMax, kRound, kScreen, {988, 732}},
    {"RoundNearMinima", kIntMin, kIntMin, kRound, kScreen, {-48, -48}},
    // With frame, caption and menu bar the disc starts 51 pixels in from the
    // left and 51 + 38 from the top.
    {"RoundFramedNegative", -500, -500, kRoundFramed, kScreen, {-51, -89}},
    {"RoundFramedFarOff", 100000, 100000, kRoundFramed, kScreen, {1280 + 51 - 346, 1024 + 51 - 384}},
};

class ClampTest : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P(ClampTest, PutsTheWindowOrItsDiscInsideTheWorkArea)
{
    const ClampCase& c = GetParam();
    EXPECT_EQ(ClampWindowPosition(c.x, c.y, c.shape, c.area), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Placement, ClampTest, ::testing::ValuesIn(kClampCases),
                         [](const ::testing::TestParamInfo<ClampCase>& param) { return std::string(param.param.pszName); });

TEST(WindowRules, ClampingRunsAtStartAndWhenTheShapeOrTheBandChanged)
{
    struct Case
    {
        int bAtStart, bRound, bAppliedRound, nBand, nAppliedBand;
        bool bExpected;
    };
    const Case cases[] = {
        {1, 0, 0, 1, 1, true},  {1, 1, 1, 0, 0, true},  {0, 0, 0, 1, 1, false}, {0, 1, 1, 0, 0, false},
        {0, 1, 0, 1, 1, true},  {0, 0, 1, 1, 1, true},  {0, 0, 0, 0, 1, true},  {0, 0, 0, 1, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeedsClamping(c.bAtStart != 0, c.bRound, c.bAppliedRound, c.nBand, c.nAppliedBand), c.bExpected)
            << c.bAtStart << c.bRound << c.bAppliedRound << c.nBand << c.nAppliedBand;
}

TEST(WindowRules, DiscIs245PixelsAcrossCentredOnTheDial)
{
    const std::vector<Rect> spans = DiscSpans(Point {170, 170});
    ASSERT_EQ(spans.size(), 245u);
    EXPECT_EQ(spans.front().top, 48);
    EXPECT_EQ(spans.back().bottom, 293);
    long nPixels = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Rect& row = spans[i];
        EXPECT_EQ(row.Height(), 1);
        EXPECT_EQ(row.top, 48 + static_cast<int>(i));
        // Symmetric about the centre column and the centre row.
        EXPECT_EQ(row.left - 170, 170 + 1 - row.right);
        EXPECT_EQ(row.Width(), spans[spans.size() - 1 - i].Width());
        nPixels += row.Width();
    }
    EXPECT_EQ(spans[122], (Rect {48, 170, 293, 171})); // the widest row spans the full 245 pixels
    EXPECT_EQ(spans.front(), (Rect {159, 48, 182, 49}));
    // About the area of a circle of radius 122.5.
    EXPECT_NEAR(static_cast<double>(nPixels), 3.14159265 * 122.5 * 122.5, 250.0);
}

struct CaptionCase
{
    bool bMinimised;
    int bDate;
    LocalTime now;
    int nHour, nMinute, nSecond;
    const char* pszExpected;
};

TEST(WindowRules, CaptionShowsTheTitleTheDateOrWhileMinimisedTheRunningTime)
{
    const LocalTime friday {1999, 11, 26, 9, 8, 7, 6};
    const CaptionCase cases[] = {
        {false, 0, friday, 10, 0, 0, "TONDORA"},
        {false, 1, friday, 10, 0, 0, "Friday 11/26/1999"},
        {false, 1, LocalTime {2027, 1, 3, 0, 0, 0, 1}, 0, 0, 0, "Sunday 01/03/2027"},
        {false, 1, LocalTime {2026, 12, 19, 0, 0, 0, 7}, 0, 0, 0, "Saturday 12/19/2026"},
        {true, 0, friday, 10, 0, 1, "10:00:01"},
        {true, 1, friday, 7, 5, 9, "07:05:09"},
        {true, 0, friday, 23, 59, 59, "23:59:59"},
        // A day of the week that no clock gives still makes a caption.
        {false, 1, LocalTime {1999, 11, 26, 0, 0, 0, 0}, 0, 0, 0, " 11/26/1999"},
        {false, 1, LocalTime {1999, 11, 26, 0, 0, 0, 8}, 0, 0, 0, " 11/26/1999"},
    };
    for (const CaptionCase& c : cases)
        EXPECT_EQ(CaptionText(c.bMinimised, c.bDate, c.now, c.nHour, c.nMinute, c.nSecond), c.pszExpected);
}

} // namespace

TEST(DiscSpansOnDevice, AtRatioOneTheyAreTheWindowsOwnDiscAndLargerTheyFollowTheDevice)
{
    EXPECT_EQ(DiscSpansOnDevice(Point {170, 170}, 1.0), DiscSpans(Point {170, 170}));
    const std::vector<Rect> twice = DiscSpansOnDevice(Point {170, 170}, 2.0);
    ASSERT_EQ(twice.size(), 490u);
    EXPECT_EQ(twice.front().top, 2 * 48);
    EXPECT_EQ(twice[245].left, 2 * 48);      // the widest rows, at the centre
    EXPECT_EQ(twice[245].right, 2 * 293);
    // Row by row, not doubled rows: the edge moves in single device pixels.
    int nSame = 0;
    for (std::size_t i = 0; i + 1 < twice.size(); i += 2)
        nSame += twice[i].left == twice[i + 1].left ? 1 : 0;
    EXPECT_LT(nSame, 200);
    EXPECT_EQ(DiscSpansOnDevice(Point {170, 170}, 1.5).size(), 367u); // 245 x 1.5 rows, whole
}

TEST(WindowRules, AWindowIsShownOnTheWorkspaceShownOrOnAllUnlessItIsAnIcon)
{
    constexpr std::uint32_t kNormal = 1;
    const std::optional<std::uint32_t> none;
    struct ShownCase
    {
        const char* pszName;
        WorkspaceState state;
        bool bShown;
    };
    const ShownCase cases[] = {
        {"its own workspace shown", {1, 1, kNormal}, true},
        {"another workspace shown", {0, 1, kNormal}, false},
        {"on all workspaces", {kAllDesktops, 3, kNormal}, true},
        {"iconic on its own workspace", {1, 1, kIconicState}, false},
        {"iconic on all workspaces", {kAllDesktops, 0, kIconicState}, false},
        {"iconic, no workspaces at all", {none, none, kIconicState}, false},
        // A window manager without workspaces, or one that has not taken the
        // window in yet, hides nothing.
        {"no window manager", {none, none, none}, true},
        {"window not on a workspace yet", {none, 2, none}, true},
        {"no current workspace told", {2, none, kNormal}, true},
        {"withdrawn", {1, 1, 0}, true},
    };
    for (const ShownCase& c : cases)
        EXPECT_EQ(IsOnShownWorkspace(c.state), c.bShown) << c.pszName;
}
