/*
 * Collects events and emits them on the owner in the order queued, one queued call serving all
 * that gathered before it ran.
 */
#include "media/video_event_queue.h"

#include <utility>

#include <QMetaObject>

#include "media/video_component.h"

namespace kelvo {

void VideoEventQueue::queueEnd(int result)
{
    queue({true, result, 0});
}

void VideoEventQueue::queueStateChange(int oldState, int newState)
{
    queue({false, oldState, newState});
}

void VideoEventQueue::queue(Pending pending)
{
    pending_.push_back(pending);
    if (!deliveryQueued_) {
        deliveryQueued_ = true;
        // Runs with the owner as its context: dropped if the owner goes first.
        QMetaObject::invokeMethod(&owner_, [this] { deliver(); }, Qt::QueuedConnection);
    }
}

void VideoEventQueue::deliver()
{
    deliveryQueued_ = false;
    // The flag and the list are reset before emitting, so an event queued by a handler books its
    // own delivery and leaves the vector being walked untouched.
    const std::vector<Pending> now = std::exchange(pending_, {});
    for (const Pending& item : now) {
        if (item.end)
            emit owner_.endOfPlayback(item.first);
        else
            emit owner_.playStateChanged(item.first, item.second);
    }
}

}  // namespace kelvo
