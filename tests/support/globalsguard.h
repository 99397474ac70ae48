// globalsguard.h - puts every process-wide global of the program back as it was
// (snapshot, options, pizza choice, alarms and chimes, the applied window shape,
// the hands). Qt-free, so the core tests use it too.
#pragma once

#include <memory>

class GlobalsGuard
{
public:
    GlobalsGuard();
    ~GlobalsGuard();
    GlobalsGuard(const GlobalsGuard&) = delete;
    GlobalsGuard& operator=(const GlobalsGuard&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_pSaved;
};
