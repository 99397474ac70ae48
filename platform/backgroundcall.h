// backgroundcall.h - work that may take long or never end (a file on a
// network folder that stopped answering, a bus that does not answer) done on
// a thread of its own, which nobody waits for; its result is handed on on the
// thread of the object that asked, as long as that object is still there.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace background_detail {

// Where a result goes: the receiver, until it is destroyed.
struct Mailbox
{
    std::mutex mutex;
    QObject* pReceiver = nullptr;
};

} // namespace background_detail

// Runs work on a new thread and then then(result) on pReceiver's thread,
// unless pReceiver has been destroyed meanwhile. Without a thread to run
// on, then is given fallback at once.
template <class R>
void RunInBackground(QObject* pReceiver, std::function<R()> work, std::function<void(R)> then, R fallback)
{
    auto pMailbox = std::make_shared<background_detail::Mailbox>();
    pMailbox->pReceiver = pReceiver;
    QObject::connect(pReceiver, &QObject::destroyed, [pMailbox] {
        std::lock_guard lock(pMailbox->mutex);
        pMailbox->pReceiver = nullptr;
    });
    try {
        std::thread([pMailbox, work = std::move(work), then = std::move(then)]() mutable {
            R result = work();
            // Posted under the lock: the receiver cannot go while it is told.
            std::lock_guard lock(pMailbox->mutex);
            if (pMailbox->pReceiver)
                QMetaObject::invokeMethod(
                    pMailbox->pReceiver, [then = std::move(then), result = std::move(result)] { then(result); },
                    Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error&) {
        then(fallback);
    }
}
