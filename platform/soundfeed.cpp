// soundfeed.cpp - a sound's decoding thread and the buffer between it and the
// sound server.
#include "platform/soundfeed.h"

#include "platform/sounddecoder.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Frames decoded at a time: small enough to hand on soon, large enough that
// the decoder is called seldom.
constexpr std::size_t kChunkBytes = 16 * 1024;

std::function<void(const QString&, int)> s_beforeRead;

QString ErrnoText(int nError) { return QString::fromLocal8Bit(std::strerror(nError)); }

// Why a path can hold no sound file, in a user's words.
QString NotThereWhy(int nError)
{
    switch (nError) {
    case ENOENT:
    case ENOTDIR: return QStringLiteral("there is no such file");
    case EACCES:
    case EPERM: return QStringLiteral("it may not be read (%1)").arg(ErrnoText(nError));
    default: return QStringLiteral("it could not be opened (%1)").arg(ErrnoText(nError));
    }
}

} // namespace

std::shared_ptr<SoundFeed> SoundFeed::OpenFile(const QString& strPath, int nLongestSeconds,
                                               std::function<void()> onAnswer)
{
    std::shared_ptr<SoundFeed> pFeed(new SoundFeed);
    pFeed->m_strPath = strPath;
    pFeed->m_nLongestSeconds = nLongestSeconds;
    pFeed->m_onAnswer = std::move(onAnswer);
    pFeed->m_beforeRead = s_beforeRead;
    if (!pFeed->StartThread())
        pFeed->Answer(State::Failed, Failure::NoMeans, QStringLiteral("the clock could not start reading it"));
    return pFeed;
}

std::shared_ptr<SoundFeed> SoundFeed::OpenMemory(const QByteArray& bytes, int nLongestSeconds)
{
    std::shared_ptr<SoundFeed> pFeed(new SoundFeed);
    pFeed->m_nLongestSeconds = nLongestSeconds;
    QString strWhy;
    pFeed->m_pDecoder = SoundDecoder::FromMemory(bytes, &strWhy);
    if (!pFeed->m_pDecoder) {
        pFeed->Answer(State::Failed, Failure::Broken, strWhy);
        return pFeed;
    }
    // Memory answers at once: the sound is ready before its first frames are.
    pFeed->m_format = pFeed->m_pDecoder->Format();
    pFeed->m_state = State::Ready;
    if (!pFeed->StartThread())
        pFeed->Answer(State::Failed, Failure::NoMeans, QStringLiteral("the clock could not start reading it"));
    return pFeed;
}

SoundFeed::~SoundFeed() = default;

SoundFeed::Ring::~Ring()
{
    if (m_pBytes)
        ::munmap(m_pBytes, m_nBytes);
}

bool SoundFeed::Ring::Allocate(std::size_t nBytes)
{
    void* p = ::mmap(nullptr, nBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return false;
    m_pBytes = static_cast<char*>(p);
    m_nBytes = nBytes;
    return true;
}

bool SoundFeed::StartThread()
{
    try {
        // The thread keeps the feed alive for as long as it runs: a thread
        // left in a file that does not answer finds it when it comes back.
        std::thread([pSelf = shared_from_this()] { pSelf->Run(); }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void SoundFeed::Run()
{
    if (!m_pDecoder)
        OpenOnThread();
    else
        Decode();
}

void SoundFeed::SetBeforeReadForTests(std::function<void(const QString&, int)> hook) { s_beforeRead = std::move(hook); }

void SoundFeed::OpenOnThread()
{
    if (m_beforeRead)
        m_beforeRead(m_strPath, 0);
    // Without blocking: a FIFO would wait for a writer. Then only a
    // regular file goes on.
    const int fd = ::open(QFile::encodeName(m_strPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        Answer(State::Failed, Failure::NotThere, NotThereWhy(errno));
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        Answer(State::Failed, Failure::NotThere,
               S_ISDIR(status.st_mode) ? QStringLiteral("it is a folder") : QStringLiteral("it is no regular file"));
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QString strWhy;
    m_pDecoder = SoundDecoder::FromFile(fd, &strWhy);
    if (!m_pDecoder) {
        Answer(State::Failed, Failure::Broken, strWhy);
        return;
    }
    Decode();
}

void SoundFeed::Decode()
{
    const SoundFormat format = m_pDecoder->Format();
    const std::size_t nFrameBytes = format.FrameBytes();
    if (m_nLongestSeconds > 0)
        m_nFramesLeft = static_cast<std::int64_t>(m_nLongestSeconds) * format.nRate;
    // A second of sound ahead of the server, allocated here once.
    const std::size_t nSecond = nFrameBytes * static_cast<std::size_t>(format.nRate);
    bool bAllocated = false;
    {
        std::lock_guard lock(m_mutex);
        bAllocated = m_buffer.Allocate(std::clamp(nSecond, std::max(kLeastBuffer, 2 * kChunkBytes), kMostBuffer));
        // A sound already taken for ready (a built-in one) ends at once.
        m_bDecodedAll = !bAllocated;
    }
    if (!bAllocated) {
        if (GetState() == State::Opening)
            Answer(State::Failed, Failure::NoMeans, QStringLiteral("the clock had no memory to read it"));
        return;
    }
    std::vector<char> chunk(std::max(kChunkBytes / nFrameBytes, std::size_t {1}) * nFrameBytes);
    const std::size_t nChunkFrames = chunk.size() / nFrameBytes;
    // A file is Ready once its first frames are decoded.
    bool bFirst = GetState() == State::Opening;
    {
        std::lock_guard lock(m_mutex);
        m_format = format;
    }
    for (int nRead = 1;; ++nRead) {
        if (m_beforeRead)
            m_beforeRead(m_strPath, nRead);
        std::size_t nWant = nChunkFrames;
        if (m_nFramesLeft >= 0)
            nWant = static_cast<std::size_t>(std::min<std::int64_t>(m_nFramesLeft, static_cast<std::int64_t>(nWant)));
        const std::size_t nFrames = nWant > 0 ? m_pDecoder->Read(chunk.data(), nWant) : 0;
        if (bFirst) {
            // A file that gives not one frame is no sound, whatever its header says.
            if (nFrames == 0) {
                const QString strError = m_pDecoder->Error();
                Answer(State::Failed, Failure::Broken,
                       strError.isEmpty() ? QStringLiteral("it holds no sound")
                                          : QStringLiteral("it could not be decoded (%1)").arg(strError));
                return;
            }
        }
        if (nFrames == 0)
            break;
        if (m_nFramesLeft >= 0)
            m_nFramesLeft -= static_cast<std::int64_t>(nFrames);
        if (!Put(chunk.data(), nFrames * nFrameBytes))
            return;
        if (bFirst) {
            bFirst = false;
            Answer(State::Ready);
        }
    }
    std::lock_guard lock(m_mutex);
    m_bDecodedAll = true;
    // The file is closed now, not when the last owner lets the feed go.
    m_pDecoder.reset();
}

bool SoundFeed::Put(const char* pData, std::size_t nBytes)
{
    std::unique_lock lock(m_mutex);
    while (nBytes > 0) {
        m_changed.wait(lock, [this] { return m_bAbandoned || m_nFill < m_buffer.size(); });
        if (m_bAbandoned)
            return false;
        const std::size_t nTail = (m_nHead + m_nFill) % m_buffer.size();
        const std::size_t nCopy = std::min({nBytes, m_buffer.size() - m_nFill, m_buffer.size() - nTail});
        std::memcpy(m_buffer.data() + nTail, pData, nCopy);
        m_nFill += nCopy;
        pData += nCopy;
        nBytes -= nCopy;
    }
    return true;
}

std::size_t SoundFeed::Read(void* pOut, std::size_t nBytes, bool* pbEnd)
{
    std::lock_guard lock(m_mutex);
    const std::size_t nFrameBytes = std::max(m_format.FrameBytes(), std::size_t {1});
    std::size_t nCopy = std::min(nBytes, m_nFill) / nFrameBytes * nFrameBytes;
    auto* pTo = static_cast<char*>(pOut);
    const std::size_t nDone = nCopy;
    while (nCopy > 0) {
        const std::size_t nPart = std::min(nCopy, m_buffer.size() - m_nHead);
        std::memcpy(pTo, m_buffer.data() + m_nHead, nPart);
        m_nHead = (m_nHead + nPart) % m_buffer.size();
        m_nFill -= nPart;
        pTo += nPart;
        nCopy -= nPart;
    }
    if (nDone > 0)
        m_changed.notify_all();
    *pbEnd = m_bDecodedAll && m_nFill < nFrameBytes;
    return nDone;
}

void SoundFeed::Answer(State state, Failure failure, const QString& strWhy)
{
    std::lock_guard lock(m_mutex);
    m_state = state;
    m_failure = failure;
    m_strWhy = strWhy;
    m_changed.notify_all();
    // Told under the lock: once Abandon has returned, nothing is told.
    if (m_onAnswer && !m_bAbandoned)
        m_onAnswer();
    m_onAnswer = nullptr;
}

void SoundFeed::Abandon()
{
    std::lock_guard lock(m_mutex);
    m_bAbandoned = true;
    m_onAnswer = nullptr;
    m_changed.notify_all();
}

SoundFeed::State SoundFeed::GetState() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

SoundFeed::Failure SoundFeed::GetFailure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

QString SoundFeed::Why() const
{
    std::lock_guard lock(m_mutex);
    return m_strWhy;
}

SoundFormat SoundFeed::Format() const
{
    std::lock_guard lock(m_mutex);
    return m_format;
}

bool SoundFeed::WaitForAnswer(int nMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(nMs), [this] { return m_state != State::Opening; });
}
