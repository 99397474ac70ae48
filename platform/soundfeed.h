// soundfeed.h - one sound decoded as it plays: a file is opened and decoded on
// a thread of its own, a little ahead of the sound server, into a small
// buffer; a file of any length costs that buffer and no more. A file that
// never answers (a network folder gone away) holds up only that thread,
// which is then left to itself.
#pragma once

#include "platform/soundformat.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class SoundDecoder;

class SoundFeed : public std::enable_shared_from_this<SoundFeed>
{
public:
    enum class State
    {
        Opening, // the thread is opening the file and decoding its start
        Ready,   // Format() is known and the first frames wait
        Failed,  // no sound: Why() says why
    };
    enum class Failure
    {
        None,
        NotThere, // nothing that could be a sound file: missing, a folder, a FIFO, unreadable
        Broken,   // a file, but no sound the library decodes
        NoMeans,  // no thread or no memory to read it
    };

    // The file at strPath. Only a regular file is opened (a FIFO or a device
    // could block the opening or the reading for ever). onAnswer runs on the
    // feed's thread when the feed is Ready or Failed, never after Abandon.
    // nLongestSeconds cuts the sound after that long (0: its whole length).
    static std::shared_ptr<SoundFeed> OpenFile(const QString& strPath, int nLongestSeconds,
                                               std::function<void()> onAnswer);
    // A sound in memory (a built-in one): Ready or Failed on return.
    static std::shared_ptr<SoundFeed> OpenMemory(const QByteArray& bytes, int nLongestSeconds);

    ~SoundFeed();
    SoundFeed(const SoundFeed&) = delete;
    SoundFeed& operator=(const SoundFeed&) = delete;

    State GetState() const;
    Failure GetFailure() const;
    QString Why() const;
    SoundFormat Format() const;
    // Waits up to nMs milliseconds for the feed to leave Opening; whether it did.
    bool WaitForAnswer(int nMs) const;

    // The output's side, from any thread: copies up to nBytes of decoded
    // samples (whole frames) to pOut and returns how many it copied; none
    // while the thread is behind. *pbEnd: every frame has been handed out.
    std::size_t Read(void* pOut, std::size_t nBytes, bool* pbEnd);
    // Nobody wants the sound any more: the thread stops decoding as soon as
    // it can, on its own time, and tells nothing. Never waits.
    void Abandon();

    // Tests: runs on each file feed's thread before it opens its file
    // (nRead 0) and before each of its reads (1, 2, ...): a file on a folder
    // that does not answer, made to order. nullptr: none.
    static void SetBeforeReadForTests(std::function<void(const QString& strPath, int nRead)> hook);

    // How much decoded sound the buffer holds: a second, within these bounds.
    static constexpr std::size_t kLeastBuffer = 64 * 1024;
    static constexpr std::size_t kMostBuffer = 2 * 1024 * 1024;

private:
    // The buffer's memory, mapped for the feed alone, so that it goes back to
    // the system with the feed whatever the allocator keeps for later.
    class Ring
    {
    public:
        Ring() = default;
        ~Ring();
        Ring(const Ring&) = delete;
        Ring& operator=(const Ring&) = delete;
        // False when no memory could be mapped.
        bool Allocate(std::size_t nBytes);
        char* data() { return m_pBytes; }
        std::size_t size() const { return m_nBytes; }

    private:
        char* m_pBytes = nullptr;
        std::size_t m_nBytes = 0;
    };

    SoundFeed() = default;
    bool StartThread();
    void Run();
    void OpenOnThread();
    // Decodes into the buffer until the sound's end, its limit or Abandon.
    void Decode();
    void Answer(State state, Failure failure = Failure::None, const QString& strWhy = {});
    // Puts nBytes of decoded frames into the buffer, waiting for room; false
    // once abandoned.
    bool Put(const char* pData, std::size_t nBytes);

    // The thread's own: what it decodes.
    QString m_strPath;
    std::function<void(const QString&, int)> m_beforeRead;
    std::unique_ptr<SoundDecoder> m_pDecoder;
    std::int64_t m_nFramesLeft = -1; // -1: no limit

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::function<void()> m_onAnswer;
    int m_nLongestSeconds = 0;
    State m_state = State::Opening;
    Failure m_failure = Failure::None;
    QString m_strWhy;
    SoundFormat m_format;
    bool m_bAbandoned = false;
    bool m_bDecodedAll = false;
    // A ring of decoded bytes: m_nFill of them from m_nHead on.
    Ring m_buffer;
    std::size_t m_nHead = 0;
    std::size_t m_nFill = 0;
};
