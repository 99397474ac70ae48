// stalledfolder.h - a folder that does not answer, made to order: a file
// feed's thread that reads a file from it waits there until the test lets it
// go, as on a network mount that stopped answering.
#pragma once

#include "platform/soundfeed.h"

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>

class StalledFolder
{
public:
    // Reads of strPath (empty: of any file) wait from its nFromRead-th read
    // on (0: the open itself).
    explicit StalledFolder(const QString& strPath = {}, int nFromRead = 0)
        : m_pGate(std::make_shared<Gate>())
    {
        SoundFeed::SetBeforeReadForTests([pGate = m_pGate, strPath, nFromRead](const QString& strRead, int nRead) {
            if ((strPath.isEmpty() || strRead == strPath) && nRead >= nFromRead)
                pGate->Wait();
        });
    }
    // The folder answers again and is no longer made to order.
    ~StalledFolder()
    {
        Answer();
        SoundFeed::SetBeforeReadForTests(nullptr);
    }
    StalledFolder(const StalledFolder&) = delete;
    StalledFolder& operator=(const StalledFolder&) = delete;

    // The folder answers: the waiting threads go on, and later reads pass.
    void Answer() { m_pGate->Open(); }

private:
    // Held by each feed's hook too, so a thread still waiting when the test
    // ends finds it.
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable opened;
        bool bOpen = false;

        void Wait()
        {
            std::unique_lock lock(mutex);
            opened.wait(lock, [this] { return bOpen; });
        }
        void Open()
        {
            {
                std::lock_guard lock(mutex);
                bOpen = true;
            }
            opened.notify_all();
        }
    };
    std::shared_ptr<Gate> m_pGate;
};
