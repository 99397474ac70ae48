// test_fixedformats.cpp - the program's fixed formats (prices, times, the
// face's words for screen readers) keep their point and digits whatever
// locale the environment sets (Qt sets the C library's from it).
#include "base/strings.h"
#include "face/core/facetext.h"
#include "menu/core/catalogue.h"
#include "support/localescope.h"

#include <gtest/gtest.h>

TEST(FixedFormats, PricesAndTimesKeepTheirPointInEveryLocale)
{
    int nCommaLocales = 0;
    for (const char* pszLocale : {"C", "de_DE.UTF-8", "tr_TR.UTF-8", "ja_JP.UTF-8"}) {
        const LocaleScope locale({pszLocale});
        if (!locale.Active())
            continue;
        SCOPED_TRACE(pszLocale);
        if (LocaleScope::PrintfOf(22.25) == "22,25")
            ++nCommaLocales;
        EXPECT_EQ(PriceText(22.25), "$22.25");
        EXPECT_EQ(PriceText(GetMenuPrice(0)), "$19.25");
        EXPECT_EQ(PriceText(kPlainPizzaPrice), "$12.00");
        EXPECT_EQ(ToppingPriceCaption(0), "$1.75");
        EXPECT_EQ(ToppingPriceCaption(20), ""); // Parsley has no price
        EXPECT_EQ(FormatText("%.2f %d %.2d:%.2d", 0.5, 1234567, 7, 5), "0.50 1234567 07:05");
        EXPECT_EQ(FaceName(7, 5, FaceDescription("Dominant Deluxe", GetMenuPrice(0), nullptr)),
                  "07:05. Dominant Deluxe, $19.25. No alarm");
    }
    if (nCommaLocales == 0)
        GTEST_SKIP() << "no locale with a decimal comma on this machine (tools/setup.sh test generates de_DE.UTF-8)";
}
