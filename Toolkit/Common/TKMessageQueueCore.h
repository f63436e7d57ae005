// What the message queue and the message-pair queue share: the work on a
// queue record of 256 slots of either kind. Private to the Toolkit.
#pragma once

#include "TKMessageQueue.h"
#include "TKMutex.h"
#include "TKSemaphore.h"

namespace tk_queue {

template <class Record>
int create(Record* queue)
{
    queue->writeIndex = 0;
    queue->readIndex = 0;
    const int err = tk_mutex_create(&queue->lock);
    if (err != 0)
        return err;
    tk_semaphore_create(&queue->freeSlots, int(kTKMessageQueueSlots));
    tk_semaphore_create(&queue->filledSlots, 0);
    return 0;
}

template <class Record>
int destroy(Record* queue)
{
    const int filled = tk_semaphore_destroy(&queue->filledSlots);
    const int free = tk_semaphore_destroy(&queue->freeSlots);
    const int lock = tk_mutex_destroy(&queue->lock);
    return filled != 0 ? filled : (free != 0 ? free : lock);
}

template <class Record, class Slot>
int post(Record* queue, const Slot& slot)
{
    int err = tk_semaphore_wait(&queue->freeSlots);
    if (err != 0)
        return err;
    err = tk_mutex_lock(&queue->lock);
    if (err != 0)
        return err;
    queue->slots[queue->writeIndex] = slot;
    queue->writeIndex = (queue->writeIndex + 1) % kTKMessageQueueSlots;
    err = tk_mutex_unlock(&queue->lock);
    if (err != 0)
        return err;
    return tk_semaphore_signal(&queue->filledSlots);
}

// With a null deadline the wait has no time-out.
template <class Record, class Slot>
int get(Record* queue, Slot* slot, const unsigned long* ms)
{
    int err = ms ? tk_semaphore_wait_timeout(&queue->filledSlots, *ms) : tk_semaphore_wait(&queue->filledSlots);
    if (err != 0)
        return err;
    err = tk_mutex_lock(&queue->lock);
    if (err != 0)
        return err;
    if (slot != nullptr)
        *slot = queue->slots[queue->readIndex];
    queue->readIndex = (queue->readIndex + 1) % kTKMessageQueueSlots;
    err = tk_mutex_unlock(&queue->lock);
    if (err != 0)
        return err;
    return tk_semaphore_signal(&queue->freeSlots);
}

} // namespace tk_queue
