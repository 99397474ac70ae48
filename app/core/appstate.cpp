// appstate.cpp - process-wide state that no single window owns.
#include "app/core/appstate.h"

int g_nLanguage = 0;

int g_bDate = 0;
int g_bDigital = 0;
int g_bPrice = 0;
int g_bShadow = 0;
int g_bTop = 0;
int g_bRound = 0;
int g_bJapanese = 0;

const std::array<std::string_view, 7> g_aDayName = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
