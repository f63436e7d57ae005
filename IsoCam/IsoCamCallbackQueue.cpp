// The callback queue and the callback thread: every client callback but the
// trace callback is queued here and made, in queue order, on one thread.
#include "IsoCamInternal.h"

#include <cstdlib>
#include <string>

namespace {

fci_callback* NewRecord(std::uint32_t type, void* callback, std::uint32_t status, fusrval user)
{
    auto* record = new (std::nothrow) fci_callback;
    if (!record) {
        fci_trace_memory_error();
        return nullptr;
    }
    record->type = type;
    record->callback = callback;
    record->status = status;
    record->user = user;
    return record;
}

void FreeRecord(fci_callback* record)
{
    std::free(record->message);
    delete record;
}

void Run(fci_callback* record)
{
    switch (record->type) {
    case 0:
        reinterpret_cast<FireC_GENERAL_CALLBACK>(record->callback)(record->status, record->user, record->nodes,
                                                                   record->cameras, record->guid);
        break;
    case 1:
        reinterpret_cast<FireC_DEVICE_CALLBACK>(record->callback)(
            record->status, record->user, reinterpret_cast<PFireC_MSG>(record->message));
        break;
    case 2:
        reinterpret_cast<FireC_RESPONSE_CALLBACK>(record->callback)(record->status, record->user, record->request);
        break;
    case 3:
        if (fci_stderr_enabled()) {
            const std::string line(100, '-');
            fci_log("%s\n", line.c_str());
            fci_log("<FRAME-CB: state=%d>\n", int(record->status));
            fci_log("%s\n", line.c_str());
        }
        reinterpret_cast<FireC_FRAME_CALLBACK>(record->callback)(record->status, record->user, &record->buffer);
        break;
    default:
        break;
    }
}

} // namespace

void fci_enqueue_callback(fci_state* state, fci_callback* record, std::uint64_t owner)
{
    record->owner = owner;
    lnode_t* node = lnode_create(record);
    if (!node) {
        FreeRecord(record);
        return;
    }
    std::lock_guard<std::mutex> lock(state->queueMutex);
    list_append(state->queue, node);
    state->queueCond.notify_one();
}

void fci_enqueue_general_callback(fci_state* state, FireC_GENERAL_CALLBACK callback, FireC_GEN_STATUS status,
                                  fusrval user, std::uint32_t nodes, std::uint32_t cameras, std::uint64_t guid)
{
    fci_trace(FCI_AREA_CONNECT, 3, "fci_enqueue_general_callback()");
    fci_callback* record = NewRecord(0, reinterpret_cast<void*>(callback), status, user);
    if (!record)
        return;
    record->nodes = nodes;
    record->cameras = cameras;
    record->guid = guid;
    fci_enqueue_callback(state, record, 0);
}

void fci_enqueue_device_callback(fci_state* state, FireC_DEVICE_CALLBACK callback, FireC_DEV_STATUS status,
                                 fusrval user, std::uint64_t guid, std::uint8_t* message)
{
    fci_trace(FCI_AREA_CONNECT, 3, "fci_enqueue_device_callback()");
    fci_callback* record = NewRecord(1, reinterpret_cast<void*>(callback), status, user);
    if (!record) {
        std::free(message);
        return;
    }
    record->message = message;
    fci_enqueue_callback(state, record, guid);
}

void fci_enqueue_response_callback(fci_state* state, FireC_RESPONSE_CALLBACK callback, FireC_RESP_STATUS status,
                                   fusrval user, FireC_REQUEST* command, std::uint64_t owner)
{
    fci_trace(FCI_AREA_COMMAND, 3, "fci_enqueue_response_callback()");
    fci_callback* record = NewRecord(2, reinterpret_cast<void*>(callback), status, user);
    if (!record)
        return;
    record->request = command;
    fci_enqueue_callback(state, record, owner);
}

void fci_enqueue_frame_callback(fci_state* state, FireC_FRAME_CALLBACK callback, std::uint32_t status, fusrval user,
                                const fci_frame_buffer* buffer, std::uint64_t guid)
{
    fci_trace(FCI_AREA_FRAME, 3, "fci_enqueue_frame_callback()");
    fci_callback* record = NewRecord(3, reinterpret_cast<void*>(callback), status, user);
    if (!record)
        return;
    if (buffer)
        record->buffer = FireC_BUFFER{buffer->data, buffer->size};
    fci_enqueue_callback(state, record, guid);
}

void fci_notify_general(fci_state* state, FireC_GEN_STATUS status, std::uint64_t guid)
{
    if (state->general)
        fci_enqueue_general_callback(state, state->general, status, state->generalUser,
                                     std::uint32_t(state->nodeFigure.load()), std::uint32_t(state->foundCount), guid);
}

void fci_callback_thread_main(fci_state* state)
{
    while (!state->exitFlag) {
        fci_callback* record = nullptr;
        {
            std::unique_lock<std::mutex> lock(state->queueMutex);
            if (list_isempty(state->queue) && !state->exitFlag)
                state->queueCond.wait(lock);
            if (lnode_t* node = list_del_first(state->queue)) {
                record = static_cast<fci_callback*>(lnode_get(node));
                lnode_destroy(node);
            }
        }
        if (state->exitFlag) {
            if (record)
                FreeRecord(record);
            break;
        }
        if (!record)
            continue;
        Run(record);
        FreeRecord(record);
    }
    fci_log("exiting ");
}

namespace {

// Deletes the queued callbacks of the guid whose kind the test accepts.
template <typename Kind>
void DeleteQueued(fci_state* state, std::uint64_t guid, Kind kind)
{
    std::lock_guard<std::mutex> lock(state->queueMutex);
    lnode_t* node = list_first(state->queue);
    while (node) {
        lnode_t* next = list_next(state->queue, node);
        auto* record = static_cast<fci_callback*>(lnode_get(node));
        if (!record) {
            fci_log("%s() found invalid node in pending %s!\n", "fci_callbacks_destroy", "callbacks");
        } else if (kind(record->type) && record->owner == guid) {
            list_delete(state->queue, node);
            lnode_destroy(node);
            FreeRecord(record);
        }
        node = next;
    }
}

} // namespace

void fci_callbacks_destroy(fci_state* state, std::uint64_t guid)
{
    DeleteQueued(state, guid, [](std::uint32_t type) { return type != 0; });
}

void fci_frame_callbacks_withdraw(fci_state* state, std::uint64_t guid)
{
    DeleteQueued(state, guid, [](std::uint32_t type) { return type == 3; });
}
