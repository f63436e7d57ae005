// Commands and data transfers: the operate command, batches of commands, data
// blocks in both directions, the waiting rules and the time-out sweep.
#include "IsoCamInternal.h"

#include <cstring>

namespace {

// Removes a record's entry from its list (the list's mutex held).
template <typename Record>
void Unlist(list_t* list, Record* record)
{
    for (lnode_t* n = list_first(list); n; n = list_next(list, n))
        if (lnode_get(n) == record) {
            list_delete(list, n);
            lnode_destroy(n);
            return;
        }
}

template <typename Record>
bool Enlist(std::mutex& mutex, list_t* list, Record* record)
{
    lnode_t* node = lnode_create(record);
    if (!node)
        return false;
    std::lock_guard<std::mutex> lock(mutex);
    list_append(list, node);
    return true;
}

// Ends every pending request of a camera in one list with -2.
template <typename Record>
void EndWaiters(std::mutex& mutex, list_t* list, std::uint64_t guid, const char* function, const char* what)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (lnode_t* n = list_first(list); n; n = list_next(list, n)) {
        auto* record = static_cast<Record*>(lnode_get(n));
        if (!record) {
            fci_log("%s() found invalid node in pending %s!\n", function, what);
            continue;
        }
        if (record->head.owner == guid)
            fci_cancel_helper(record->head, FCI_DISCONNECTED);
    }
}

// Ends the expired requests of one list with a time-out.
template <typename Record>
void ExpireWaiters(std::mutex& mutex, list_t* list, std::uint64_t now)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (lnode_t* n = list_first(list); n; n = list_next(list, n)) {
        auto* record = static_cast<Record*>(lnode_get(n));
        if (record && record->head.deadline.load(std::memory_order_relaxed) <= now)
            fci_cancel_helper(record->head, FireC_RES_TIMEOUT_ERROR);
    }
}

// One of the fixed operate commands: command byte 0 = code, answer on the stack.
FireC_RES FixedCommand(std::uint64_t guid, std::uint8_t code, std::uint8_t (&answer)[128])
{
    std::uint32_t words[32] = {};
    FireC_REQUEST request{};
    request.data[0] = code;
    request.answer = words;
    request.timeout = 1000;
    request.action = 0;
    const FireC_RES result = FireC_OperateCommand(guid, &request);
    for (int k = 0; k < 32; ++k)
        for (int b = 0; b < 4; ++b)
            answer[4 * k + b] = std::uint8_t(words[k] >> (8 * b));
    return result;
}

} // namespace

std::uint16_t fci_get_next_unique_13(fci_state* state)
{
    fci_trace(FCI_AREA_GENERAL, 4, "fci_get_next_unique_13()");
    std::lock_guard<std::mutex> lock(state->uidMutex);
    const auto id = std::uint16_t(state->uid);
    state->uid = (state->uid + 1) % 8192;
    return id;
}

void fci_init_event_helper(fci_wait_head& head, std::uint32_t timeoutMs, std::uint64_t owner)
{
    fci_trace(FCI_AREA_GENERAL, 5, "fci_init_event_helper()");
    head.status = FCI_PENDING;
    head.owner = owner;
    head.timeoutMs = timeoutMs;
    head.deadline.store(fci_wait_head::kNoDeadline, std::memory_order_relaxed);
}

void fci_start_answer_time(fci_wait_head& head)
{
    // Rounded up, so that a request never times out before its full time-out.
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    head.deadline.store((std::uint64_t(now) + std::uint64_t(head.timeoutMs) * 1000 + 999) / 1000,
                        std::memory_order_relaxed);
}

int fci_write_request(fci_camera* camera, std::uint64_t address, std::uint32_t size, const void* data,
                      fci_wait_head& head)
{
    const int written = fci_write_node(camera, address, size, data);
    if (written == 0)
        fci_start_answer_time(head);
    return written;
}

std::int32_t fci_wait_with_helper(fci_wait_head& head)
{
    fci_trace(FCI_AREA_GENERAL, 3, "fci_wait_with_helper()");
    std::unique_lock<std::mutex> lock(head.mutex);
    head.cond.wait(lock, [&head] { return head.status != FCI_PENDING; });
    return head.status;
}

void fci_cancel_helper(fci_wait_head& head, std::int32_t value)
{
    std::lock_guard<std::mutex> lock(head.mutex);
    // A request ends once, with whichever result comes first.
    if (head.status != FCI_PENDING)
        return;
    head.status = value;
    head.cond.notify_all();
}

FireC_RES FireC_OperateCommand(fuint64 guid, FireC_REQUEST* request)
{
    fci_trace(FCI_AREA_COMMAND, 2, "FireC_OperateCommand()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    if (!request)
        return FireC_RES_ILLEGAL_PARAMETER;
    const fci_activation active(state);
    fci_event_thread_hold held(state);
    fci_camera_handle camera(fci_find_camera(state, guid, true));
    auto* record = camera ? new (std::nothrow) fci_operate_cmd : nullptr;
    if (!record) {
        held.release();
        if (camera)
            fci_trace_memory_error();
        return camera ? FireC_RES_NO_MEMORY : FireC_RES_CAMERA_DISCONNECTED;
    }
    fci_trace(FCI_AREA_COMMAND, 5, "fci_init_operate_command()");
    fci_init_event_helper(record->head, request->timeout, guid);
    record->request = request;
    record->uid = fci_get_next_unique_13(state);
    record->frame[0] = (std::uint32_t(record->uid) << 16) | (request->action & 0xFF);
    std::copy_n(request->data, 8, record->frame + 1);
    std::uint8_t wire[36];
    for (int i = 0; i < 9; ++i)
        fci_put_be32(wire + 4 * i, record->frame[i]);

    std::int32_t result;
    if (!Enlist(state->operateMutex, state->operates, record)) {
        result = FireC_RES_NO_MEMORY;
        held.release();
    } else if (fci_write_request(camera.get(), C1394_ADDR_START_COMMAND, sizeof wire, wire, record->head) != 0) {
        held.release();
        result = FireC_RES_TRANSFER_ERROR;
    } else {
        held.release();
        camera.reset();
        result = fci_wait_with_helper(record->head);
    }
    {
        std::lock_guard<std::mutex> lock(state->operateMutex);
        Unlist(state->operates, record);
    }
    fci_trace(FCI_AREA_COMMAND, 5, "fci_delete_operate_command()");
    delete record;
    return FireC_RES(result);
}

FireC_RES FireC_GetCameraVersion(fuint64 guid, FireC_VERSION* version)
{
    fci_trace(FCI_AREA_GENERAL, 2, "FireC_GetCameraVersion()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    if (!version)
        return FireC_RES_ILLEGAL_PARAMETER;
    const fci_activation active(state);
    std::uint8_t answer[128];
    const FireC_RES result = FixedCommand(guid, 1, answer);
    if (result == FireC_RES_OK) {
        version->major = answer[4];
        version->minor = answer[5];
        version->day = answer[8];
        version->month = answer[9];
        version->year = fuint(answer[10]) | (fuint(answer[11]) << 8);
        const std::size_t length = strnlen(reinterpret_cast<const char*>(answer + 12), 116);
        const std::size_t copied = std::min(length, sizeof version->text - 1);
        std::memcpy(version->text, answer + 12, copied);
        version->text[copied] = '\0';
    }
    return result;
}

FireC_RES FireC_GetFPGAStatus(fuint64 guid, fuint* status)
{
    fci_trace(FCI_AREA_GENERAL, 2, "FireC_GetFPGAStatus()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    if (!status)
        return FireC_RES_ILLEGAL_PARAMETER;
    const fci_activation active(state);
    std::uint8_t answer[128];
    const FireC_RES result = FixedCommand(guid, 17, answer);
    if (result == FireC_RES_OK)
        *status = answer[24];
    return result;
}

FireC_RES FireC_GetFPGALoadCapabilities(fuint64 guid, fuint* capabilities)
{
    fci_trace(FCI_AREA_GENERAL, 2, "FireC_GetFPGALoadCapabilities()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    if (!capabilities)
        return FireC_RES_ILLEGAL_PARAMETER;
    const fci_activation active(state);
    std::uint8_t answer[128];
    FireC_RES result = FixedCommand(guid, 17, answer);
    if (result == FireC_RES_OK) {
        if (answer[27] == 0xFF)
            *capabilities = answer[25];
        else
            result = FireC_RES_NOT_IMPLEMENTED;
    }
    return result;
}

FireC_RES FireC_SendCommands(fuint64 guid, fuint count, FireC_REQUEST** requests, FireC_RESPONSE_CALLBACK callback,
                             fusrval user)
{
    fci_trace(FCI_AREA_COMMAND, 2, "FireC_SendCommands()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    if (count == 0 || !requests || !callback)
        return FireC_RES_ILLEGAL_PARAMETER;
    for (fuint i = 0; i < count; ++i)
        if (!requests[i])
            return FireC_RES_ILLEGAL_PARAMETER;
    // The block travels as one data transfer, whose length is 32 bits.
    if (std::uint64_t(count) * 36 > 0xFFFFFFF0ull)
        return FireC_RES_ILLEGAL_PARAMETER;
    const fci_activation active(state);
    const std::uint32_t bytes = count * 36;
    auto* block = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    if (!block) {
        fci_trace_memory_error();
        return FireC_RES_NO_MEMORY;
    }
    for (fuint i = 0; i < count; ++i) {
        FireC_REQUEST* request = requests[i];
        std::uint8_t* entry = block + 36 * i;
        entry[0] = std::uint8_t(request->action);
        std::uint16_t uid = 0;
        entry[1] = 3;
        if (request->answer) {
            if (auto* record = new (std::nothrow) fci_send_cmd) {
                fci_trace(FCI_AREA_COMMAND, 5, "fci_init_send_command()");
                fci_init_event_helper(record->head, request->timeout, guid);
                // A batch's answers have their time from the call on: a block
                // that never reaches the back still ends in time-outs.
                fci_start_answer_time(record->head);
                record->request = request;
                record->callback = callback;
                record->user = user;
                record->uid = uid = fci_get_next_unique_13(state);
                if (Enlist(state->batchMutex, state->batches, record))
                    entry[1] = 2;
                else
                    delete record;
            } else {
                fci_trace_memory_error();
            }
        }
        std::memcpy(entry + 2, &uid, 2);
        for (int k = 0; k < 8; ++k)
            fci_put_be32(entry + 4 + 4 * k, request->data[k]);
    }
    const std::uint8_t parameter[8] = {};
    const FireC_RES result = fci_transfer_data(state, guid, bytes, block, 3, 0, parameter, 1000, true);
    std::free(block);
    return result;
}

FireC_RES fci_transfer_data(fci_state* state, std::uint64_t guid, std::uint32_t length, std::uint8_t* data,
                            std::uint32_t dataId, std::uint32_t set, const std::uint8_t* parameter,
                            std::uint32_t timeout, bool toCamera)
{
    fci_trace(FCI_AREA_DATA, 3, "fci_transfer_data()");
    if (!data) {
        fci_log("fci_transfer_data() pData == NULL!\n");
        return FireC_RES_ILLEGAL_PARAMETER;
    }
    // A transfer needs at least one quadlet, and its padded length plus the
    // ready record must fit the 32-bit range sizes.
    if (length == 0 || length > 0xFFFFFFF0u)
        return FireC_RES_ILLEGAL_PARAMETER;
    const fci_activation active(state);
    fci_event_thread_hold held(state);
    const std::uint32_t rounded = (length + 3) & ~3u;
    fci_camera_handle camera(fci_find_camera(state, guid, true));
    auto* record = camera ? new (std::nothrow) fci_transfer_data_t : nullptr;
    if (!record) {
        if (camera)
            fci_trace_memory_error();
        return camera ? FireC_RES_NO_MEMORY : FireC_RES_CAMERA_DISCONNECTED;
    }
    fci_trace(FCI_AREA_DATA, 5, "fci_init_transfer_data()");
    fci_init_event_helper(record->head, timeout, guid);
    record->rounded = rounded;
    record->length = length;
    record->dataId = std::uint8_t(dataId);
    record->set = std::uint8_t(set);
    record->toCamera = toCamera;
    record->data = data;
    if (toCamera) {
        // The camera reads quadlets: each host word of the data, big-endian.
        record->copy.assign(rounded, 0);
        std::memcpy(record->copy.data(), data, length);
        for (std::uint32_t q = 0; q < rounded; q += 4)
            std::reverse(record->copy.begin() + q, record->copy.begin() + q + 4);
        record->dataRange = fci_arm_register_read(state, camera.get(), rounded, ARM_TAG_WRITE_DATA, record->copy.data());
        if (record->dataRange)
            record->readyRange = fci_arm_register_write(state, camera.get(), 8, ARM_TAG_WRITE_DATA_READY);
    } else {
        record->dataRange = record->readyRange = fci_arm_register_write(state, camera.get(), rounded + 8, ARM_TAG_READ_DATA);
    }
    if (!record->dataRange || !record->readyRange) {
        fci_arm_unregister(state, camera.get(), record->dataRange);
        delete record;
        return FireC_RES_CAMERA_DISCONNECTED;
    }
    if (!Enlist(state->transferMutex, state->transfers, record)) {
        fci_arm_unregister(state, camera.get(), record->dataRange);
        if (record->readyRange != record->dataRange)
            fci_arm_unregister(state, camera.get(), record->readyRange);
        delete record;
        return FireC_RES_NO_MEMORY;
    }

    const std::uint64_t dataAddress = toCamera ? record->dataRange->address : record->dataRange->address + 8;
    const std::uint64_t readyAddress = record->readyRange->address;
    std::uint32_t words[8];
    words[0] = (set & 0xFF) | ((dataId & 0xFF) << 8) | ((toCamera ? 0x5AAAu : 0xCAAAu) << 16);
    words[1] = length;
    words[2] = std::uint32_t(dataAddress);
    words[3] = std::uint32_t(dataAddress >> 32);
    words[4] = std::uint32_t(readyAddress);
    words[5] = std::uint32_t(readyAddress >> 32);
    std::memcpy(words + 6, parameter, 8);
    std::uint8_t wire[32];
    for (int i = 0; i < 8; ++i)
        fci_put_be32(wire + 4 * i, words[i]);
    const int written = fci_write_request(camera.get(), C1394_ADDR_START_DATA_REQUEST, sizeof wire, wire, record->head);
    held.release();

    std::int32_t result = FireC_RES_FAILED;
    if (written == 0) {
        result = fci_wait_with_helper(record->head);
        if (result != 0 && result != FireC_RES_CAMERA_NOT_READY)
            fci_log("fci_transfer_data() fci_wait_with_helper() failed with %d!\n", result);
    }
    {
        std::lock_guard<std::mutex> lock(state->transferMutex);
        Unlist(state->transfers, record);
    }
    held.hold();
    fci_arm_unregister(state, camera.get(), record->dataRange);
    if (record->readyRange != record->dataRange)
        fci_arm_unregister(state, camera.get(), record->readyRange);
    camera.reset();
    held.release();
    fci_trace(FCI_AREA_DATA, 5, "fci_delete_transfer_data()");
    delete record;
    return FireC_RES(result);
}

FireC_RES FireC_WriteDataToCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set,
                                  fuint8* parameter, fuint timeout)
{
    fci_trace(FCI_AREA_DATA, 2, "FireC_WriteDataToCamera()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    const std::uint8_t zero[8] = {};
    return fci_transfer_data(state, guid, length, data, dataId, set, parameter ? parameter : zero, timeout, true);
}

FireC_RES FireC_ReadDataFromCamera(fuint64 guid, fuint length, fuint8* data, fuint dataId, fuint set,
                                   fuint8* parameter, fuint timeout)
{
    fci_trace(FCI_AREA_DATA, 2, "FireC_ReadDataFromCamera()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    const std::uint8_t zero[8] = {};
    return fci_transfer_data(state, guid, length, data, dataId, set, parameter ? parameter : zero, timeout, false);
}

void fci_check_pending_actions_for_timeout(fci_state* state)
{
    fci_trace(FCI_AREA_GENERAL, 5, "fci_check_pending_actions_for_timeout()");
    const std::uint64_t now = fci_now_ms();
    ExpireWaiters<fci_operate_cmd>(state->operateMutex, state->operates, now);
    ExpireWaiters<fci_frame_param_request>(state->frameMutex, state->frames, now);
    {
        std::lock_guard<std::mutex> lock(state->batchMutex);
        lnode_t* n = list_first(state->batches);
        while (n) {
            lnode_t* next = list_next(state->batches, n);
            auto* record = static_cast<fci_send_cmd*>(lnode_get(n));
            if (record && record->head.deadline.load(std::memory_order_relaxed) <= now) {
                fci_enqueue_response_callback(state, record->callback, FireC_RESP_STATUS_TIMEOUT, record->user,
                                              record->request, record->head.owner);
                list_delete(state->batches, n);
                lnode_destroy(n);
                delete record;
            }
            n = next;
        }
    }
    ExpireWaiters<fci_transfer_data_t>(state->transferMutex, state->transfers, now);
}

void fci_operate_commands_destroy(fci_state* state, std::uint64_t guid)
{
    std::lock_guard<std::mutex> lock(state->operateMutex);
    for (lnode_t* n = list_first(state->operates); n; n = list_next(state->operates, n)) {
        auto* record = static_cast<fci_operate_cmd*>(lnode_get(n));
        if (!record) {
            fci_log("%s() found invalid node in pending operate cmds!\n", "fci_operate_commands_destroy");
            continue;
        }
        if (record->head.owner != guid)
            continue;
        fci_log("%s() have to destroy pending operate cmd unique_13=%d\n", "fci_operate_commands_destroy",
                int(record->uid));
        fci_cancel_helper(record->head, FCI_DISCONNECTED);
    }
}

void fci_transfer_datas_destroy(fci_state* state, std::uint64_t guid)
{
    EndWaiters<fci_transfer_data_t>(state->transferMutex, state->transfers, guid, "fci_transfer_datas_destroy",
                                  "data transfers");
}

void fci_frame_param_requests_destroy(fci_state* state, std::uint64_t guid)
{
    EndWaiters<fci_frame_param_request>(state->frameMutex, state->frames, guid, "fci_frame_param_requests_destroy",
                                        "frame requests");
}

void fci_send_commands_destroy(fci_state* state, std::uint64_t guid)
{
    std::lock_guard<std::mutex> lock(state->batchMutex);
    lnode_t* n = list_first(state->batches);
    while (n) {
        lnode_t* next = list_next(state->batches, n);
        auto* record = static_cast<fci_send_cmd*>(lnode_get(n));
        if (!record) {
            fci_log("%s() found invalid node in pending %s!\n", "fci_send_commands_destroy", "send cmds");
        } else if (record->head.owner == guid) {
            list_delete(state->batches, n);
            lnode_destroy(n);
            delete record;
        }
        n = next;
    }
}

void fci_delete_pending(fci_state* state)
{
    if (state->batches) {
        std::lock_guard<std::mutex> lock(state->batchMutex);
        while (lnode_t* n = list_del_first(state->batches)) {
            delete static_cast<fci_send_cmd*>(lnode_get(n));
            lnode_destroy(n);
        }
    }
    if (state->queue) {
        std::lock_guard<std::mutex> lock(state->queueMutex);
        while (lnode_t* n = list_del_first(state->queue)) {
            auto* record = static_cast<fci_callback*>(lnode_get(n));
            if (record)
                std::free(record->message);
            delete record;
            lnode_destroy(n);
        }
    }
    // Waiting requests belong to their waiters, which remove them themselves.
    for (auto [mutex, list] : {std::pair<std::mutex*, list_t*>{&state->operateMutex, state->operates},
                               {&state->frameMutex, state->frames},
                               {&state->transferMutex, state->transfers}}) {
        if (!list)
            continue;
        std::lock_guard<std::mutex> lock(*mutex);
        list_destroy_nodes(list);
    }
}
