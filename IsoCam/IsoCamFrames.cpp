// Frame parameters, frame transfer and acquisition control, and the
// per-camera receive-status list through which packet arrival and the
// camera's frame-status reports meet.
#include "IsoCamInternal.h"

#include <cstring>

namespace {

constexpr std::uint32_t kAnswerDataBytes = FCI_FRAME_ANSWER_BYTES - 4;

// Byte n of an answer in host quadlet order.
std::uint8_t AnswerByte(const std::uint32_t* answer, std::size_t n)
{
    return n < FCI_FRAME_ANSWER_BYTES ? std::uint8_t(answer[n / 4] >> (8 * (n % 4))) : std::uint8_t(0);
}

std::uint16_t AnswerU16(const std::uint32_t* answer, std::size_t n)
{
    return std::uint16_t(AnswerByte(answer, n) | (AnswerByte(answer, n + 1) << 8));
}

// The answer's length byte, cut to the answer's data area.
std::uint32_t AnswerLength(const std::uint32_t* answer)
{
    return std::min<std::uint32_t>(AnswerByte(answer, 1), kAnswerDataBytes);
}

std::int32_t FeatureResult(std::int32_t result)
{
    return result > 15 ? result + 23 : result;
}

std::int32_t ChannelResult(std::int32_t result)
{
    return result > 0 ? result + 29 : result;
}

struct RequestOutcome {
    bool written = false;
    int writeResult = 0;
    std::int32_t result = FireC_RES_FAILED;
};

RequestOutcome SendFrameRequest(fci_state* state, fci_camera* camera, const std::uint8_t* request,
                                std::uint32_t length, std::uint32_t timeoutMs, std::uint32_t* answer)
{
    RequestOutcome outcome;
    // Callers log the answer whatever the outcome: it starts out zero.
    if (answer)
        std::memset(answer, 0, FCI_FRAME_ANSWER_BYTES);
    std::lock_guard<std::mutex> one(camera->frameRequestMutex);
    auto* record = new (std::nothrow) fci_frame_param_request;
    lnode_t* node = record ? lnode_create(record) : nullptr;
    if (!node) {
        delete record;
        fci_trace_memory_error();
        outcome.result = FireC_RES_NO_MEMORY;
        return outcome;
    }
    fci_trace(FCI_AREA_FRAME, 5, "fci_init_frame_param_request()");
    fci_init_event_helper(record->head, timeoutMs, camera->guid);
    {
        std::lock_guard<std::mutex> lock(state->frameMutex);
        list_append(state->frames, node);
    }
    std::uint8_t wire[FCI_FRAME_ANSWER_BYTES];
    for (std::uint32_t q = 0; q * 4 < length; ++q) {
        std::uint32_t word = 0;
        std::memcpy(&word, request + 4 * q, 4);
        fci_put_be32(wire + 4 * q, word);
    }
    fci_hold_event_thread(state);
    outcome.writeResult = fci_write_request(camera, C1394_ADDR_START_FRM_REQUEST, length, wire, record->head);
    fci_release_event_thread(state);
    outcome.written = outcome.writeResult == 0;
    if (outcome.written)
        outcome.result = fci_wait_with_helper(record->head);
    {
        std::lock_guard<std::mutex> lock(state->frameMutex);
        list_delete(state->frames, node);
        lnode_destroy(node);
    }
    if (answer)
        std::memcpy(answer, record->answer, sizeof record->answer);
    fci_trace(FCI_AREA_FRAME, 5, "fci_delete_frame_param_request()");
    delete record;
    return outcome;
}

// Asks the back to end its acquisition (frame request 10).
RequestOutcome SendAbortRequest(fci_state* state, fci_camera* camera, std::uint32_t* answer)
{
    const std::uint8_t request[48] = {10};
    return SendFrameRequest(state, camera, request, sizeof request, 1000, answer);
}

std::int32_t InfoIndex(const fci_camera* camera, const fci_frame_info* info)
{
    return std::int32_t(info - camera->frameInfo);
}

void DeleteEntries(list_t* list)
{
    while (lnode_t* n = list_del_first(list)) {
        delete static_cast<fci_receive_status_t*>(lnode_get(n));
        lnode_destroy(n);
    }
}

void DeleteRing(fci_camera* camera)
{
    if (!camera->frameBuffers)
        return;
    while (lnode_t* n = list_del_first(camera->frameBuffers)) {
        delete static_cast<fci_frame_buffer*>(lnode_get(n));
        lnode_destroy(n);
    }
}

// Cancels the camera's frame channel and forgets the frame plan.
std::int32_t CloseIsoChannel(fci_state* state, fci_camera* camera)
{
    if (!camera)
        return FireC_RES_ILLEGAL_PARAMETER;
    std::int32_t result = 0;
    if (camera->valid == 1) {
        std::uint8_t request[48] = {15};
        std::uint32_t answer[FCI_FRAME_ANSWER_BYTES / 4];
        const RequestOutcome outcome = SendFrameRequest(state, camera, request, sizeof request, 1000, answer);
        result = outcome.written ? ChannelResult(outcome.result) : outcome.result;
    }
    fci_hold_event_thread(state);
    fci_reset_frame_transfer(camera);
    fci_release_event_thread(state);
    return result;
}

// Closes the frame transfer; the camera's acquisition mutex is held.
FireC_RES CloseTransfer(fci_state* state, fci_camera* camera)
{
    if (camera->channel < 0)
        return FireC_RES_OK;
    if (camera->acquisitionRunning) {
        fci_hold_event_thread(state);
        fci_camera_cleanup_acquisition(state, camera);
        fci_release_event_thread(state);
    }
    const std::int32_t cancelled = CloseIsoChannel(state, camera);
    fci_hold_event_thread(state);
    const int down = fci_iso_shutdown(state, camera);
    fci_release_event_thread(state);
    if (cancelled != 0)
        return FireC_RES(cancelled);
    return down == 0 ? FireC_RES_OK : FireC_RES_FAILED;
}

bool InReset(fci_camera* camera)
{
    std::lock_guard<std::mutex> lock(camera->resetMutex);
    return camera->inReset;
}

// Orders a frame sequence and stores the channel and the frame plan it got.
std::int32_t OpenIsoChannel(fci_state* state, fci_camera* camera, FireC_FRAME_SEQUENCE* sequence)
{
    if (!camera || !sequence)
        return FireC_RES_ILLEGAL_PARAMETER;
    std::uint8_t request[48] = {0, std::uint8_t(sequence->count)};
    for (fuint i = 0; i < sequence->count; ++i)
        request[4 + i] = std::uint8_t(sequence->frames[i].index);
    std::uint32_t answer[FCI_FRAME_ANSWER_BYTES / 4];
    const RequestOutcome outcome = SendFrameRequest(state, camera, request, sizeof request, 1000, answer);
    if (!outcome.written)
        return outcome.result;
    if (outcome.result != 0)
        return ChannelResult(outcome.result);

    const std::uint32_t channel = AnswerByte(answer, 4);
    const std::uint32_t speed = AnswerByte(answer, 5);
    const std::uint32_t payload = AnswerU16(answer, 6);
    fci_log("OpenFrameTransfer() channel: %u, speed: %u, packet_size: %u\n", channel, speed, payload);
    // The camera's figures are checked before anything is sized by them.
    bool sound = payload >= FCI_MIN_PAYLOAD && payload <= FCI_MAX_PAYLOAD && payload % 4 == 0 && channel < 64;
    const std::uint32_t length = AnswerLength(answer);
    const std::uint32_t entries = std::min<std::uint32_t>(length >= 4 ? (length - 4) / 4 : 0, sequence->count);
    fci_frame_info infos[FCI_FRAME_INFOS];
    bool seen[FCI_FRAME_INFOS] = {};
    for (std::uint32_t i = 0; sound && i < entries; ++i) {
        const std::uint32_t quadlet = answer[2 + i];
        const std::uint32_t packets = quadlet & 0xFFFFFF;
        if (std::uint64_t(packets) * payload > 0xFFFFFFFFull)
            sound = false;
        const std::uint32_t e = sequence->frames[i].index & 0xFF;
        infos[e] = fci_frame_info{std::int32_t(quadlet >> 24), std::int32_t(packets), 0, 0};
        seen[e] = true;
        sequence->frames[i].repetitions = quadlet >> 24;
        sequence->frames[i].size = packets * payload;
    }
    if (!sound) {
        fci_log("OpenFrameTransfer() malformed answer (payload %u)\n", payload);
        CloseIsoChannel(state, camera);
        return FireC_RES_FRAME_COURSE_MISMATCHED;
    }
    fci_hold_event_thread(state);
    camera->channel = std::int32_t(channel);
    camera->speed = std::int32_t(speed);
    camera->payload = std::int32_t(payload);
    for (int e = 0; e < FCI_FRAME_INFOS; ++e)
        camera->frameInfo[e] = seen[e] ? infos[e] : fci_frame_info();
    fci_release_event_thread(state);
    return 0;
}

FireC_RES SetFrameParameters(fuint64 guid, FireC_FRAME_FEATURES* features, fuint mode)
{
    fci_trace(FCI_AREA_FRAME, 2, "fci_set_frame_parameters()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    if (!features)
        return FireC_RES_ILLEGAL_PARAMETER;
    const fci_activation active(state);
    fci_camera_handle camera(fci_find_camera(state, guid, true));
    FireC_RES result = FireC_RES_CAMERA_DISCONNECTED;
    if (camera && features->count > FCI_MAX_FEATURES_SET) {
        result = FireC_RES_ILLEGAL_PARAMETER;
    } else if (camera) {
        std::uint8_t request[48] = {12, std::uint8_t(4 * features->count), std::uint8_t(features->control),
                                    std::uint8_t(mode)};
        for (fuint i = 0; i < features->count; ++i) {
            const std::uint32_t word =
                ((features->features[i].id & 0xFF) << 24) | (features->features[i].value & 0xFFFF);
            std::memcpy(request + 4 + 4 * i, &word, 4);
            fci_log("fci_set_frame_param() i: %d id: %d, value: %d\n", int(i), int(features->features[i].id),
                    int(features->features[i].value));
        }
        std::uint32_t answer[FCI_FRAME_ANSWER_BYTES / 4];
        const RequestOutcome outcome =
            SendFrameRequest(state, camera.get(), request, 4 * (features->count + 1), 1000, answer);
        result = FireC_RES(outcome.written ? FeatureResult(outcome.result) : outcome.result);
        fci_log("fci_set_frame_param() success: %d status: %d length: %d action_code: %d\n",
                int(AnswerByte(answer, 3)), int(AnswerByte(answer, 2)), int(AnswerByte(answer, 1)),
                int(AnswerByte(answer, 0)));
    }
    return result;
}

// One query request; the answer is read only when the request succeeded.
std::int32_t Query(fci_state* state, fci_camera* camera, std::uint8_t kind, std::uint8_t parameter,
                   std::uint8_t block, const std::uint8_t* ids, std::uint32_t idBytes, std::uint32_t* answer)
{
    std::uint8_t request[48] = {13, std::uint8_t(idBytes), kind == 11 ? block : parameter, kind};
    if (ids)
        std::memcpy(request + 4, ids, idBytes);
    const RequestOutcome outcome = SendFrameRequest(state, camera, request, idBytes + 4, 1000, answer);
    return outcome.written ? FeatureResult(outcome.result) : outcome.result;
}

// Kinds 16 and 17: the list of sub-actions.
std::int32_t QuerySubActions(fci_state* state, fci_camera* camera, std::uint8_t kind, FireC_FRAME_FEATURES* features)
{
    std::uint32_t answer[FCI_FRAME_ANSWER_BYTES / 4];
    const std::int32_t result = Query(state, camera, kind, 0, 0, nullptr, 0, answer);
    if (result != 0)
        return result;
    const std::uint32_t taken = std::min(AnswerLength(answer), features->count);
    for (std::uint32_t k = 0; k < taken; ++k)
        features->features[k] = FireC_FRAME_FEATURE{AnswerByte(answer, 4 + k), 0};
    features->features[0].value = taken;
    return 0;
}

std::int32_t QueryInquiry(fci_state* state, fci_camera* camera, FireC_FRAME_FEATURES* features)
{
    std::uint32_t answer[FCI_FRAME_ANSWER_BYTES / 4];
    const std::int32_t result = Query(state, camera, 10, 0, 0, nullptr, 0, answer);
    if (result != 0)
        return result;
    features->features[0].id = AnswerU16(answer, 4);
    features->features[0].value = AnswerU16(answer, 6);
    fci_log("fci_get_frame_param(): inquiry frame returns %d features in %d blocks\n",
            int(features->features[0].id), int(features->features[0].value));
    return 0;
}

std::int32_t QueryAllIds(fci_state* state, fci_camera* camera, FireC_FRAME_FEATURES* features)
{
    struct {
        fuint count;
        fuint control;
        FireC_FRAME_FEATURE features[FCI_MAX_FEATURES_LISTED];
    } scratch{};
    scratch.count = FCI_MAX_FEATURES_LISTED;
    auto* record = reinterpret_cast<FireC_FRAME_FEATURES*>(&scratch);
    std::uint32_t blocks = 1;
    std::int32_t result = QuerySubActions(state, camera, 17, record);
    if (result == 0) {
        const std::uint32_t listed = record->features[0].value;
        bool inquiry = false;
        for (std::uint32_t k = 0; k < listed && k < FCI_MAX_FEATURES_LISTED; ++k)
            inquiry = inquiry || record->features[k].id == 10;
        if (inquiry && QueryInquiry(state, camera, record) == 0)
            blocks = record->features[0].value;
    }
    // Blocks past the caller's record could fill nothing.
    blocks = std::min<std::uint32_t>(blocks, (features->count + FCI_FEATURES_PER_BLOCK - 1) / FCI_FEATURES_PER_BLOCK);
    std::uint32_t filled = 0;
    for (std::uint32_t j = 0; j < blocks && j < 256; ++j) {
        std::uint32_t answer[FCI_FRAME_ANSWER_BYTES / 4];
        result = Query(state, camera, 11, 0, std::uint8_t(j), nullptr, 0, answer);
        if (result != 0)
            continue;
        const std::uint32_t entries = std::min<std::uint32_t>(AnswerLength(answer) / 4, FCI_FEATURES_PER_BLOCK);
        for (std::uint32_t k = 0; k < entries; ++k) {
            const std::uint32_t position = FCI_FEATURES_PER_BLOCK * j + k;
            if (position >= features->count)
                break;
            features->features[position] = FireC_FRAME_FEATURE{answer[1 + k] >> 24, answer[1 + k] & 0xFFFF};
            ++filled;
        }
        features->features[0].value = filled;
    }
    return result;
}

std::int32_t QueryValues(fci_state* state, fci_camera* camera, std::uint8_t kind, FireC_FRAME_FEATURES* features)
{
    if (features->count > FCI_MAX_FEATURES_LISTED)
        return FireC_RES_ILLEGAL_PARAMETER;
    std::uint8_t ids[FCI_MAX_FEATURES_LISTED] = {};
    for (fuint k = 0; k < features->count; ++k)
        ids[k] = std::uint8_t(features->features[k].id);
    const std::uint32_t idBytes = (features->count + 3) & ~3u;
    std::uint32_t answer[FCI_FRAME_ANSWER_BYTES / 4];
    const std::int32_t result =
        Query(state, camera, kind, std::uint8_t(features->control), 0, ids, idBytes, answer);
    if (result != 0)
        return result;
    for (fuint k = 0; k < features->count; ++k) {
        const std::uint32_t quadlet = answer[1 + k];
        features->features[k] = FireC_FRAME_FEATURE{quadlet >> 24, quadlet & 0xFFFF};
        fci_log("fci_get_frame_param() i: %d id: %hhd val: %hd\n", int(k), static_cast<signed char>(quadlet >> 24),
                static_cast<short>(quadlet & 0xFFFF));
    }
    return 0;
}

// The oldest entry still lacking the flag, or a new entry appended for it.
fci_receive_status_t* OldestLacking(list_t* list, std::uint32_t fci_receive_status_t::*flag, bool& created)
{
    created = false;
    for (lnode_t* n = list_first(list); n; n = list_next(list, n)) {
        auto* candidate = static_cast<fci_receive_status_t*>(lnode_get(n));
        if (!(candidate->*flag))
            return candidate;
    }
    auto* entry = new (std::nothrow) fci_receive_status_t;
    lnode_t* node = entry ? lnode_create(entry) : nullptr;
    if (!node) {
        delete entry;
        return nullptr;
    }
    list_append(list, node);
    created = true;
    return entry;
}

void DeleteEntry(list_t* list, lnode_t* node)
{
    delete static_cast<fci_receive_status_t*>(lnode_get(node));
    lnode_destroy(list_delete(list, node));
}

// Runs use(list, node, entry) on the entry of the frame whose packets arrive
// (the newest with packets) under the receive-status mutex; 2 without a
// list, 4 without such an entry.
template <typename Use>
int WithNewestPacketEntry(fci_camera* camera, Use use)
{
    std::lock_guard<std::mutex> lock(camera->rsMutex);
    list_t* list = camera->receiveStatus;
    if (!list)
        return 2;
    for (lnode_t* n = list_last(list); n; n = list_prev(list, n)) {
        auto* entry = static_cast<fci_receive_status_t*>(lnode_get(n));
        if (entry->packetsArrived) {
            use(list, n, *entry);
            return 0;
        }
    }
    return 4;
}

void WarnMismatch(const char* function, const fci_receive_status_t& entry, std::uint64_t frameIndex,
                  std::uint64_t repetition)
{
    fci_log("%s() frame %llu/%llu reported for frame %llu/%llu\n", function, static_cast<unsigned long long>(frameIndex),
            static_cast<unsigned long long>(repetition), static_cast<unsigned long long>(entry.frameIndex),
            static_cast<unsigned long long>(entry.repetition));
}

} // namespace

fci_frame_buffer* fci_first_frame_buffer(fci_camera* camera)
{
    lnode_t* first = camera->frameBuffers ? list_first(camera->frameBuffers) : nullptr;
    return first ? static_cast<fci_frame_buffer*>(lnode_get(first)) : nullptr;
}

fci_frame_buffer* fci_next_frame_buffer(fci_camera* camera, const fci_frame_buffer* buffer)
{
    list_t* ring = camera->frameBuffers;
    if (!ring)
        return nullptr;
    for (lnode_t* n = list_first(ring); n; n = list_next(ring, n))
        if (lnode_get(n) == buffer) {
            lnode_t* next = list_next(ring, n);
            if (!next)
                next = list_first(ring);
            return static_cast<fci_frame_buffer*>(lnode_get(next));
        }
    return nullptr;
}

void fci_frame_buffers_destroy(fci_camera* camera)
{
    if (!camera->frameBuffers)
        return;
    DeleteRing(camera);
    list_destroy(camera->frameBuffers);
    camera->frameBuffers = nullptr;
}

void fci_reset_frame_transfer(fci_camera* camera)
{
    camera->channel = -1;
    camera->speed = std::int32_t(0x80000000);
    camera->payload = 0;
    camera->packetsTaken = 0;
    for (auto& info : camera->frameInfo)
        info = fci_frame_info();
}

void fci_camera_cleanup_acquisition(fci_state* state, fci_camera* camera)
{
    if (!camera->acquisitionRunning)
        return;
    if (const int stopped = fci_iso_stop(state, camera); stopped != 0)
        fci_log("fci_camera_cleanup_acquisition() fci_iso_stop() failed: %d\n", stopped);
    camera->frameCallback = nullptr;
    camera->frameUser = nullptr;
    fci_iso_recv_flush(state, camera);
    camera->acquisitionRunning = 0;
    camera->packetsTaken = 0;
    camera->packetsPending = 0;
    camera->watchdog = 0;
    camera->currentActive = 0;
    camera->streamMarked = -1;
    camera->skippingFrame = false;
    for (auto*& entry : camera->active)
        entry = nullptr;
    for (auto& info : camera->frameInfo)
        info.repCounter = info.packetCounter = 0;
    DeleteRing(camera);
    camera->packetBuffer = nullptr;
    fci_receivestatuslist_destroy(camera);
}

// ---- receive-status list ----

int fci_receivestatuslist_create(fci_camera* camera)
{
    if (!camera)
        return 1;
    if (!camera->active[0])
        return 2;
    std::lock_guard<std::mutex> lock(camera->rsMutex);
    camera->rsPosition.buffer = fci_first_frame_buffer(camera);
    camera->rsPosition.activeIndex = 0;
    camera->rsPosition.frameIndex = InfoIndex(camera, camera->active[0]);
    camera->rsPosition.repCounter = 0;
    if (camera->receiveStatus) {
        DeleteEntries(camera->receiveStatus);
        return 0;
    }
    camera->receiveStatus = list_create(LISTCOUNT_T_MAX);
    return camera->receiveStatus ? 0 : 4;
}

int fci_receivestatuslist_destroy(fci_camera* camera)
{
    if (!camera)
        return 1;
    std::lock_guard<std::mutex> lock(camera->rsMutex);
    if (!camera->receiveStatus)
        return 2;
    camera->rsPosition = fci_receive_position();
    DeleteEntries(camera->receiveStatus);
    list_destroy(camera->receiveStatus);
    camera->receiveStatus = nullptr;
    return 0;
}

int fci_receivestatuslist_framestatus_add(fci_camera* camera, std::uint64_t frameIndex, std::uint64_t repetition,
                                          std::uint64_t frameStatus, std::uint32_t deliver, fci_receive_status_t* out)
{
    std::lock_guard<std::mutex> lock(camera->rsMutex);
    list_t* list = camera->receiveStatus;
    if (!list)
        return 2;
    fci_receive_position& position = camera->rsPosition;
    if (!position.buffer)
        return 3;
    fci_frame_buffer* next = fci_next_frame_buffer(camera, position.buffer);
    if (!next)
        return 4;
    if (position.activeIndex >= FCI_FRAME_INFOS || !camera->active[position.activeIndex])
        return 5;
    bool created;
    fci_receive_status_t* entry = OldestLacking(list, &fci_receive_status_t::statusPresent, created);
    if (!entry)
        return 6;
    if (created)
        entry->buffer = position.buffer;
    else if (entry->frameIndex != frameIndex || entry->repetition != repetition || entry->buffer != position.buffer)
        WarnMismatch("fci_receivestatuslist_framestatus_add", *entry, frameIndex, repetition);
    entry->statusPresent = 1;
    entry->frameIndex = frameIndex;
    entry->repetition = repetition;
    entry->frameStatus = frameStatus;
    entry->deliver = deliver;

    position.buffer = next;
    fci_frame_info* current = camera->active[position.activeIndex];
    if (++position.repCounter == current->repetitions) {
        position.repCounter = 0;
        ++position.activeIndex;
        if (position.activeIndex >= FCI_FRAME_INFOS || !camera->active[position.activeIndex])
            position.activeIndex = 0;
        position.frameIndex = InfoIndex(camera, camera->active[position.activeIndex]);
    }
    if (out)
        *out = *entry;
    return 0;
}

int fci_receivestatuslist_packetstatus_add(fci_camera* camera, fci_frame_buffer* buffer, std::uint64_t missing,
                                           std::uint64_t frameIndex, std::uint64_t repetition,
                                           fci_receive_status_t* out)
{
    std::lock_guard<std::mutex> lock(camera->rsMutex);
    list_t* list = camera->receiveStatus;
    if (!list)
        return 2;
    if (!camera->packetBuffer)
        return 3;
    bool created;
    fci_receive_status_t* entry = OldestLacking(list, &fci_receive_status_t::packetsArrived, created);
    if (!entry)
        return 5;
    if (created) {
        entry->frameIndex = frameIndex;
        entry->repetition = repetition;
    } else if (entry->frameIndex != frameIndex || entry->repetition != repetition || entry->buffer != buffer) {
        WarnMismatch("fci_receivestatuslist_packetstatus_add", *entry, frameIndex, repetition);
    }
    entry->packetsArrived = 1;
    entry->buffer = buffer;
    entry->missing = missing;
    if (out)
        *out = *entry;
    return 0;
}

int fci_receivestatuslist_packetstatus_set(fci_camera* camera, std::uint64_t missing, fci_receive_status_t* out)
{
    return WithNewestPacketEntry(camera, [&](list_t*, lnode_t*, fci_receive_status_t& entry) {
        entry.missing = missing;
        if (out)
            *out = entry;
    });
}

int fci_receivestatuslist_ispacketspending(fci_camera* camera, int* out)
{
    std::lock_guard<std::mutex> lock(camera->rsMutex);
    *out = 0;
    if (!camera->receiveStatus || list_isempty(camera->receiveStatus))
        return 0;
    const auto* newest = static_cast<fci_receive_status_t*>(lnode_get(list_last(camera->receiveStatus)));
    *out = !newest->packetsArrived || newest->missing ? 1 : 0;
    return 0;
}

int fci_receivestatuslist_isframepending(fci_camera* camera)
{
    std::lock_guard<std::mutex> lock(camera->rsMutex);
    if (!camera->receiveStatus)
        return 0;
    for (lnode_t* n = list_first(camera->receiveStatus); n; n = list_next(camera->receiveStatus, n)) {
        const auto* entry = static_cast<fci_receive_status_t*>(lnode_get(n));
        if (!entry->timedOut && (!entry->packetsArrived || entry->missing || !entry->statusPresent))
            return 1;
    }
    return 0;
}

int fci_receivestatuslist_currentframestatus(fci_camera* camera, std::uint64_t frameIndex, std::uint64_t repetition,
                                             fci_receive_position* out)
{
    std::lock_guard<std::mutex> lock(camera->rsMutex);
    if (!camera->receiveStatus)
        return 2;
    *out = camera->rsPosition;
    if (std::uint64_t(out->frameIndex) != frameIndex || std::uint64_t(out->repCounter) != repetition)
        fci_log("fci_receivestatuslist_currentframestatus() status of frame %llu/%llu, expected %d/%d\n",
                static_cast<unsigned long long>(frameIndex), static_cast<unsigned long long>(repetition),
                out->frameIndex, out->repCounter);
    return 0;
}

int fci_receivestatuslist_receivestatus_timeout(fci_camera* camera)
{
    std::lock_guard<std::mutex> lock(camera->rsMutex);
    lnode_t* oldest = camera->receiveStatus ? list_first(camera->receiveStatus) : nullptr;
    if (!oldest)
        return 3;
    static_cast<fci_receive_status_t*>(lnode_get(oldest))->timedOut = 1;
    return 0;
}

int fci_receivestatuslist_packetstatus_fail(fci_camera* camera)
{
    return WithNewestPacketEntry(camera, [](list_t* list, lnode_t* node, fci_receive_status_t& entry) {
        if (entry.statusPresent)
            DeleteEntry(list, node);
        else
            entry.timedOut = 1;
    });
}

void fci_receivestatuslist_drop_finished_failures(fci_camera* camera)
{
    std::lock_guard<std::mutex> lock(camera->rsMutex);
    list_t* list = camera->receiveStatus;
    for (lnode_t* n = list ? list_first(list) : nullptr; n;) {
        lnode_t* next = list_next(list, n);
        const auto* entry = static_cast<fci_receive_status_t*>(lnode_get(n));
        if (entry->timedOut && entry->statusPresent)
            DeleteEntry(list, n);
        n = next;
    }
}

int fci_receivestatuslist_receivestatus_destroy(fci_camera* camera)
{
    std::lock_guard<std::mutex> lock(camera->rsMutex);
    lnode_t* oldest = camera->receiveStatus ? list_first(camera->receiveStatus) : nullptr;
    if (!oldest)
        return 3;
    DeleteEntry(camera->receiveStatus, oldest);
    return 0;
}

// ---- exported functions ----

FireC_RES FireC_ConfigureFrame(fuint64 guid, FireC_FRAME_FEATURES* features)
{
    return SetFrameParameters(guid, features, 0);
}

FireC_RES FireC_ConfigureFrameInterim(fuint64 guid, FireC_FRAME_FEATURES* features)
{
    return SetFrameParameters(guid, features, 1);
}

FireC_RES FireC_ConfigureFrameEx(fuint64 guid, FireC_FRAME_FEATURES* features, fuint mode)
{
    return SetFrameParameters(guid, features, mode);
}

FireC_RES FireC_QueryFrame(fuint64 guid, FireC_FRAME_FEATURES* features)
{
    fci_trace(FCI_AREA_FRAME, 2, "fci_get_frame_parameters()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    if (!features)
        return FireC_RES_ILLEGAL_PARAMETER;
    const fci_activation active(state);
    fci_camera_handle camera(fci_find_camera(state, guid, true));
    std::int32_t result = FireC_RES_CAMERA_DISCONNECTED;
    if (camera && features->count == 0) {
        result = FireC_RES_ILLEGAL_PARAMETER;
    } else if (camera) {
        const std::uint8_t kind = std::uint8_t(features->control >> 24);
        switch (kind) {
        case 10:
            result = QueryInquiry(state, camera.get(), features);
            break;
        case 16:
        case 17:
            result = QuerySubActions(state, camera.get(), kind, features);
            break;
        case 11:
            result = QueryAllIds(state, camera.get(), features);
            break;
        default:
            result = QueryValues(state, camera.get(), kind, features);
            break;
        }
    }
    return FireC_RES(result);
}

FireC_RES FireC_OpenFrameTransfer(fuint64 guid, FireC_FRAME_SEQUENCE* sequence)
{
    fci_trace(FCI_AREA_FRAME, 2, "FireC_OpenFrameTransfer()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    if (!sequence)
        return FireC_RES_ILLEGAL_PARAMETER;
    // The request carries at most 44 frame indices and the plan has 40 entries.
    if (sequence->count > FCI_MAX_FRAMES_ORDERED)
        return FireC_RES_ILLEGAL_PARAMETER;
    for (fuint i = 0; i < sequence->count; ++i)
        if (sequence->frames[i].index >= FCI_FRAME_INFOS)
            return FireC_RES_ILLEGAL_PARAMETER;
    const fci_activation active(state);
    fci_camera_handle camera(fci_find_camera(state, guid, true));
    if (!camera)
        return FireC_RES_CAMERA_DISCONNECTED;
    std::lock_guard<std::mutex> acquisition(camera->acquisitionMutex);
    if (InReset(camera.get()))
        return FireC_RES_FRAME_NO_CHANNEL;
    if (camera->channel >= 0)
        CloseTransfer(state, camera.get());
    if (const std::int32_t ordered = OpenIsoChannel(state, camera.get(), sequence); ordered != 0)
        return FireC_RES(ordered);
    // The slot block is made and its pages filled before the event thread is held.
    fci_iso_block block;
    fci_iso_block_create(std::uint32_t(camera->payload.load()), FCI_ISO_PACKETS, block);
    fci_hold_event_thread(state);
    const int built = fci_iso_recv_init(state, camera.get(), FCI_ISO_RECV_PER_CB, FCI_ISO_CB_PER_FRAME, &block);
    fci_release_event_thread(state);
    fci_iso_block_release(block);
    if (built != 0) {
        fci_log("OpenFrameTransfer() iso_recv_init() failed: %d\n", built);
        CloseIsoChannel(state, camera.get());
        return FireC_RES_FRAME_NO_CHANNEL;
    }
    fci_log("OpenFrameTransfer() successfully initialized on channel %d\n", int(camera->channel));
    return FireC_RES_OK;
}

FireC_RES FireC_CloseFrameTransfer(fuint64 guid)
{
    fci_trace(FCI_AREA_FRAME, 2, "FireC_CloseFrameTransfer()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    const fci_activation active(state);
    fci_camera_handle camera(fci_find_camera(state, guid, false));
    if (!camera)
        return FireC_RES_CAMERA_DISCONNECTED;
    std::lock_guard<std::mutex> acquisition(camera->acquisitionMutex);
    return CloseTransfer(state, camera.get());
}

FireC_RES FireC_StartAcquisition(fuint64 guid, FireC_ACQPARA* parameters)
{
    fci_trace(FCI_AREA_FRAME, 2, "FireC_StartAcquisition()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    if (!parameters || !parameters->callback || parameters->bufferCount == 0 || !parameters->buffers ||
        parameters->repeat < -1 || parameters->repeat > 255 || parameters->frameCount > FCI_FRAME_INFOS)
        return FireC_RES_ILLEGAL_PARAMETER;
    for (fuint i = 0; i < parameters->bufferCount; ++i)
        if (!parameters->buffers[i] || !parameters->buffers[i]->data)
            return FireC_RES_ILLEGAL_PARAMETER;
    for (fuint i = 0; i < parameters->frameCount; ++i)
        if (parameters->frames[i] >= FCI_FRAME_INFOS)
            return FireC_RES_ILLEGAL_PARAMETER;

    const fci_activation active(state);
    fci_camera_handle camera(fci_find_camera(state, guid, true));
    if (!camera)
        return FireC_RES_CAMERA_DISCONNECTED;
    std::lock_guard<std::mutex> acquisition(camera->acquisitionMutex);
    if (InReset(camera.get()) || camera->channel < 0)
        return FireC_RES_FRAME_NO_CHANNEL;

    const bool continuous = parameters->repeat == -1;
    std::uint8_t request[48] = {1, std::uint8_t(parameters->frameCount),
                                std::uint8_t(continuous ? 0 : parameters->repeat),
                                std::uint8_t((continuous ? 0x10 : 0) | 0x02 | (parameters->frameCount ? 0x01 : 0))};
    for (fuint i = 0; i < parameters->frameCount; ++i)
        request[4 + i] = std::uint8_t(parameters->frames[i]);

    fci_event_thread_hold held(state);
    fci_camera* cam = camera.get();
    // Packets still in the ring belong to the acquisition before: the back
    // sends this one's only after the start request below.
    if (cam->acquisitionRunning)
        fci_iso_recv_take_arrived(state, cam, false);
    cam->continuous = continuous;
    cam->planCycles = continuous ? 0 : std::max<std::int32_t>(1, parameters->repeat);
    cam->cyclesDone = 0;
    // Every start plans its frames afresh, also while the acquisition of an
    // earlier start still counts as running: a completed plan would
    // otherwise leave the new frames without a flush of their packets.
    for (auto*& entry : cam->active)
        entry = nullptr;
    int n = 0;
    if (parameters->frameCount) {
        for (fuint i = 0; i < parameters->frameCount; ++i)
            cam->active[n++] = &cam->frameInfo[parameters->frames[i]];
    } else {
        for (auto& info : cam->frameInfo)
            if (info.repetitions > 0)
                cam->active[n++] = &info;
    }
    for (int i = 0; i < n; ++i)
        cam->active[i]->repCounter = cam->active[i]->packetCounter = 0;
    cam->currentActive = 0;
    cam->streamMarked = -1;
    cam->skippingFrame = false;
    const std::uint32_t flush = fci_get_isoch_flush_timer(cam);
    fci_log("StartAcquisition() abs=%u, rst=%u\n", cam->packetsTaken, flush);
    bool started = cam->acquisitionRunning != 0;
    if (!started && cam->active[0] && fci_iso_recv_start(cam) == 0) {
        cam->acquisitionRunning = 1;
        cam->packetsTaken = 0;
        started = true;
    }
    // Every start begins without the error of the frame before: a failed
    // frame's abort flag would turn this start's good frame into a failure.
    cam->abortFlag = 0;
    cam->packetsPending = 0;
    cam->watchdog = 0;
    if (!started) {
        fci_camera_cleanup_acquisition(state, cam);
        return FireC_RES_ACQUISITION_NOT_STARTED;
    }
    cam->frameCallback = parameters->callback;
    cam->frameUser = parameters->user;
    if (!cam->frameBuffers)
        cam->frameBuffers = list_create(LISTCOUNT_T_MAX);
    DeleteRing(cam);
    bool allocated = cam->frameBuffers != nullptr;
    for (fuint i = 0; allocated && i < parameters->bufferCount; ++i) {
        fci_log("StartAcquisition() appending buffer %d\n", int(i));
        auto* buffer = new (std::nothrow) fci_frame_buffer;
        lnode_t* node = buffer ? lnode_create(buffer) : nullptr;
        if (!node) {
            delete buffer;
            allocated = false;
            break;
        }
        buffer->data = parameters->buffers[i]->data;
        buffer->size = parameters->buffers[i]->size;
        list_append(cam->frameBuffers, node);
    }
    if (allocated) {
        cam->packetBuffer = fci_first_frame_buffer(cam);
        allocated = fci_receivestatuslist_create(cam) == 0;
    }
    if (!allocated) {
        fci_log("StartAcquisition() frame buffer allocation failed\n");
        fci_camera_cleanup_acquisition(state, cam);
        return FireC_RES_ACQUISITION_NOT_STARTED;
    }
    held.release();

    std::uint32_t answer[FCI_FRAME_ANSWER_BYTES / 4];
    const RequestOutcome outcome = SendFrameRequest(state, cam, request, sizeof request, 2000, answer);
    const std::int32_t result = outcome.written ? outcome.result : outcome.writeResult;
    fci_log("StartAcquisition() got answer: %d\n", result);
    if (result == FireC_RES_TIMEOUT_ERROR) {
        // The answer was lost, not necessarily the start: the back is told to
        // stop, so that its frame does not run into the next acquisition.
        SendAbortRequest(state, cam, answer);
    }
    if (result != 0) {
        held.hold();
        fci_camera_cleanup_acquisition(state, cam);
        held.release();
        // The client hears that this start failed: what the back reported of
        // it meanwhile must not reach the client's next acquisition.
        fci_frame_callbacks_withdraw(state, cam->guid);
        return FireC_RES(result);
    }
    if (flush) {
        held.hold();
        fci_start_isoch_flush_timer(state, cam, flush);
    }
    return FireC_RES_OK;
}

FireC_RES FireC_AbortAcquisition(fuint64 guid)
{
    fci_trace(FCI_AREA_FRAME, 2, "FireC_AbortAcquisition()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    const fci_activation active(state);
    fci_camera_handle camera(fci_find_camera(state, guid, false));
    if (!camera)
        return FireC_RES_CAMERA_DISCONNECTED;
    std::lock_guard<std::mutex> acquisition(camera->acquisitionMutex);
    if (!camera->acquisitionRunning) {
        // The acquisition has just ended by itself; its reports not yet made
        // would reach the client after it was told of the abort.
        fci_frame_callbacks_withdraw(state, camera->guid);
        return FireC_RES_OK;
    }
    bool failed = false;
    if (camera->valid == 1) {
        std::uint32_t answer[FCI_FRAME_ANSWER_BYTES / 4];
        fci_log("FireC_AbortAcquisition() wait for answer\n");
        const RequestOutcome outcome = SendAbortRequest(state, camera.get(), answer);
        fci_log("FireC_AbortAcquisition() answer: %d\n", outcome.result);
        failed = !outcome.written || outcome.result != 0;
    }
    fci_hold_event_thread(state);
    fci_camera_cleanup_acquisition(state, camera.get());
    fci_release_event_thread(state);
    // The acquisition is over for the client, whether or not the back agreed.
    fci_frame_callbacks_withdraw(state, camera->guid);
    return failed ? FireC_RES_FAILED : FireC_RES_OK;
}
