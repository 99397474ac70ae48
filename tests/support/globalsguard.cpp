// globalsguard.cpp - saving and restoring the program's globals around a test.
#include "support/globalsguard.h"

#include "alarm/core/alarm.h"
#include "app/core/appstate.h"
#include "app/core/snapshot.h"
#include "app/core/windowrules.h"
#include "face/core/handgeometry.h"
#include "menu/core/catalogue.h"

// Holds a copy of the globals for as long as a guard lives. The member initialisers read the
// globals, so making a Saved in the guard's constructor is the whole act of saving, and the
// destructor writes the values back. The arrays are matched by position alone: a global added or
// moved here needs the same index in the destructor.
struct GlobalsGuard::Saved
{
    int snapshot[6] = {g_nYear, g_nMonth, g_nDay, g_nHour, g_nMinute, g_nSecond};
    int options[8] = {g_nLanguage, g_bDate, g_bDigital, g_bPrice, g_bShadow, g_bTop, g_bRound, g_bJapanese};
    int nMenu = g_nMenu;
    std::array<int, kToppingCount> aTopping = g_aTopping;
    std::array<CAlarm, 32> aAlarm = g_aAlarm;
    std::array<CAlarm, 3> aChime = g_aChime;
    int nChime = g_nChime;
    int bChimeReminder = g_bChimeReminder;
    int applied[2] = {g_bAppliedRound, g_bAppliedBand};
    std::array<HandLine, 3> aHand = g_aHand;
};

GlobalsGuard::GlobalsGuard()
    : m_pSaved(std::make_unique<Saved>())
{
}

GlobalsGuard::~GlobalsGuard()
{
    const Saved& s = *m_pSaved;
    g_nYear = s.snapshot[0]; g_nMonth = s.snapshot[1]; g_nDay = s.snapshot[2];
    g_nHour = s.snapshot[3]; g_nMinute = s.snapshot[4]; g_nSecond = s.snapshot[5];
    // The indices follow the order in Saved::options: g_bRound stands seventh there, so it comes
    // back from s.options[6].
    g_nLanguage = s.options[0]; g_bDate = s.options[1]; g_bDigital = s.options[2]; g_bPrice = s.options[3];
    g_bShadow = s.options[4]; g_bTop = s.options[5]; g_bRound = s.options[6]; g_bJapanese = s.options[7];
    g_nMenu = s.nMenu;
    g_aTopping = s.aTopping;
    // The entries' windows are not the test's to keep: the copies point at none.
    for (std::size_t i = 0; i < g_aAlarm.size(); ++i) {
        g_aAlarm[i] = s.aAlarm[i];
        // Comes after the assignment, so that it acts on the restored entry and not on the one
        // about to be overwritten.
        g_aAlarm[i].ClearPopup();
    }
    for (std::size_t i = 0; i < g_aChime.size(); ++i) {
        g_aChime[i] = s.aChime[i];
        g_aChime[i].ClearPopup();
    }
    g_nChime = s.nChime;
    g_bChimeReminder = s.bChimeReminder;
    g_bAppliedRound = s.applied[0];
    g_bAppliedBand = s.applied[1];
    g_aHand = s.aHand;
}
