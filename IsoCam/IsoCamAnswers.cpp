// Answer handling: the camera's writes into the host's address ranges are
// dispatched by range tag and complete waiting requests, queue callbacks or
// advance the frame bookkeeping. Every handler runs on the event thread and
// checks the length of what the camera wrote before it reads it.
#include "IsoCamInternal.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The connected camera that wrote from this node id, with a reference.
fci_camera* CameraByNode(fci_state* state, std::uint16_t nodeId)
{
    fci_camera* found = nullptr;
    fci_access_camera_list(state, "fci_arm_handler");
    for (lnode_t* n = list_first(state->cameras); n && !found; n = list_next(state->cameras, n)) {
        auto* camera = static_cast<fci_camera*>(lnode_get(n));
        if (camera->nodeId == nodeId && !camera->closing)
            found = camera;
    }
    if (found)
        fci_camera_ref(found);
    fci_unaccess_camera_list(state, "fci_arm_handler");
    return found;
}

void LogUnknownTag(std::uint32_t tag, std::uint32_t length, const std::uint8_t* data)
{
    if (!fci_stderr_enabled())
        return;
    std::string hex;
    char byte[4];
    for (std::uint32_t i = 0; i < length && i < 64; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", data[i]);
        hex += byte;
    }
    fci_log("unknown tag %u (%u bytes) %s\n", tag, length, hex.c_str());
}

void Deliver(fci_state* state, fci_camera* camera, std::uint32_t status, fci_frame_buffer* buffer)
{
    if (camera->frameCallback)
        fci_enqueue_frame_callback(state, camera->frameCallback, status, camera->frameUser, buffer, camera->guid);
}

} // namespace

FireC_RES fci_map_success_code(std::uint32_t code)
{
    switch (code) {
    case 0x300:
        return FireC_RES_OK;
    case 0xE01:
    case 0xE02:
        return FireC_RES_CAMERA_NOT_READY;
    case 0xE03:
    case 0xE04:
    case 0xE21:
        return FireC_RES_TRANSFER_ERROR;
    case 0xE10:
        return FireC_RES_UNKNOWN_DATA_ID;
    case 0xE11:
        return FireC_RES_FALSE_SET_NUMBER;
    case 0xE12:
        return FireC_RES_FALSE_DATA_LEN;
    case 0xE14:
        return FireC_RES_ILLEGAL_PARAMETER;
    default:
        return code >= 0xE80 && code <= 0xEFF ? FireC_RES(code) : FireC_RES(FireC_RES_FAILED);
    }
}

void fci_arm_write_handler(FwPseudoAddressSpace& space, FwCommandID command, std::uint32_t length, const void* data,
                           std::uint16_t srcNodeId, std::uint32_t destHi, std::uint32_t destLo, std::uint32_t tag)
{
    fci_trace(FCI_AREA_GENERAL, 3, "fci_arm_write_handler()");
    fci_state* state = fci_state_get();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (state && bytes) {
        fci_camera_handle camera(CameraByNode(state, srcNodeId));
        const std::uint64_t offset = (std::uint64_t(destHi & 0xFFFF) << 32) | destLo;
        if (camera) {
            switch (tag) {
            case ARM_TAG_CODE_RESPONSE_A:
                fci_handle_arm_response_type_a(state, camera.get(), length, bytes);
                break;
            case ARM_TAG_CODE_RESPONSE_B:
                fci_handle_arm_response_type_b(state, camera.get(), length, bytes);
                break;
            case ARM_TAG_CODE_MESSAGE:
                fci_handle_arm_message(state, camera.get(), length, bytes);
                break;
            case ARM_TAG_CODE_FRAME_STATUS:
                fci_handle_arm_frame_status(state, camera.get(), length, bytes);
                break;
            case ARM_TAG_CODE_FRAME_PARAM:
                fci_handle_arm_frame_param(state, camera.get(), length, bytes);
                break;
            case ARM_TAG_WRITE_DATA_READY:
                fci_handle_arm_transfer_data_ready(state, camera.get(), offset, length, bytes);
                break;
            case ARM_TAG_READ_DATA:
            case ARM_TAG_READ_DATA_2:
                fci_handle_arm_read_data(state, camera.get(), offset, length, bytes);
                break;
            default:
                LogUnknownTag(tag, length, bytes);
                break;
            }
        }
    }
    space.ClientCommandIsComplete(command, kFwSuccess);
}

void fci_arm_read_handler(FwPseudoAddressSpace& space, FwCommandID command, std::uint32_t, std::uint32_t offset,
                          std::uint16_t srcNodeId, std::uint32_t, std::uint32_t, std::uint32_t tag)
{
    fci_trace(FCI_AREA_GENERAL, 3, "fci_arm_read_handler()");
    if (fci_state* state = fci_state_get(); state && space.GetBuffer()) {
        fci_camera_handle camera(CameraByNode(state, srcNodeId));
        if (camera) {
            if (tag == ARM_TAG_WRITE_DATA)
                fci_log("ARM_TAG_WRITE_DATA %u\n", offset);
            else
                fci_log("unknown tag %u on read\n", tag);
        }
    }
    space.ClientCommandIsComplete(command, kFwSuccess);
}

void fci_arm_skipped_handler(FwPseudoAddressSpace& space, FwCommandID command, std::uint32_t skipped)
{
    fci_log("fci_arm_skipped_handler() %u requests skipped\n", skipped);
    if (fci_state* state = fci_state_get()) {
        std::lock_guard<std::mutex> lock(state->transferMutex);
        for (lnode_t* n = list_first(state->transfers); n; n = list_next(state->transfers, n)) {
            auto* transfer = static_cast<fci_transfer_data_t*>(lnode_get(n));
            if (transfer && transfer->readyRange && transfer->readyRange->space.get() == &space)
                fci_cancel_helper(transfer->head, FireC_RES_DATA_TRANSFER_ERROR);
        }
    }
    space.ClientCommandIsComplete(command, kFwSuccess);
}

void fci_handle_arm_message(fci_state* state, fci_camera* camera, std::uint32_t length, const std::uint8_t* data)
{
    if (!camera->deviceCallback)
        return;
    auto* message = static_cast<std::uint8_t*>(std::calloc(FCI_MESSAGE_BYTES, 1));
    if (!message) {
        fci_log("arm_write_handler() failed to allocate buffer for incoming msg(len=%u)!\n", length);
        return;
    }
    // A message longer than the range is cut to its 128 bytes.
    const std::uint32_t bytes = std::min(length, FCI_MESSAGE_BYTES);
    std::uint32_t words[FCI_MESSAGE_BYTES / 4] = {};
    fci_quadlets_to_host(data, words, bytes);
    std::memcpy(message, words, (bytes / 4) * 4);
    fci_enqueue_device_callback(state, camera->deviceCallback, FireC_DEV_STATUS_MESSAGE, camera->deviceUser,
                                camera->guid, message);
}

void fci_handle_arm_response_type_a(fci_state* state, fci_camera* camera, std::uint32_t length,
                                    const std::uint8_t* data)
{
    fci_trace(FCI_AREA_COMMAND, 3, "fci_handle_arm_response_type_a()");
    if (!camera || !data)
        return;
    if (length != 132) {
        fci_log("arm response A length: %d\n", int(length));
        return;
    }
    const std::uint16_t uid = std::uint16_t(fci_get_be32(data) >> 16);
    std::uint32_t answer[32];
    fci_quadlets_to_host(data + 4, answer, 128);
    std::lock_guard<std::mutex> lock(state->operateMutex);
    for (lnode_t* n = list_first(state->operates); n; n = list_next(state->operates, n)) {
        auto* command = static_cast<fci_operate_cmd*>(lnode_get(n));
        // Unique ids wrap, so an answer is matched by its camera as well.
        if (!command || command->uid != uid || command->head.owner != camera->guid)
            continue;
        {
            std::lock_guard<std::mutex> pending(command->head.mutex);
            if (command->head.status != FCI_PENDING)
                continue;
        }
        if (command->request->answer)
            std::memcpy(command->request->answer, answer, sizeof answer);
        const std::uint32_t echo = answer[0] & 0xFF;
        const std::uint32_t error = (answer[0] >> 8) & 0xFF;
        std::int32_t result = FireC_RES_COMMAND_RESPONSE_MISMATCH;
        if (echo == (command->request->data[0] & 0xFF))
            result = error == 0 ? 0 : FireC_RES_COMMAND_RESPONSE_MISMATCH + std::int8_t(error);
        fci_cancel_helper(command->head, result);
        return;
    }
}

void fci_handle_arm_response_type_b(fci_state* state, fci_camera* camera, std::uint32_t length,
                                    const std::uint8_t* data)
{
    fci_trace(FCI_AREA_COMMAND, 3, "fci_handle_arm_response_type_b()");
    if (!camera || !data)
        return;
    if (length != 132) {
        fci_log("arm response B length: %d\n", int(length));
        return;
    }
    const std::uint16_t uid = std::uint16_t(fci_get_be32(data) >> 16);
    std::lock_guard<std::mutex> lock(state->batchMutex);
    for (lnode_t* n = list_first(state->batches); n; n = list_next(state->batches, n)) {
        auto* command = static_cast<fci_send_cmd*>(lnode_get(n));
        if (!command || command->uid != uid || command->head.owner != camera->guid)
            continue;
        if (command->request && command->request->answer)
            fci_quadlets_to_host(data + 4, command->request->answer, 128);
        fci_enqueue_response_callback(state, command->callback, FireC_RESP_STATUS_ANSWERED, command->user,
                                      command->request, camera->guid);
        list_delete(state->batches, n);
        lnode_destroy(n);
        delete command;
        return;
    }
}

void fci_handle_arm_read_data(fci_state* state, fci_camera* camera, std::uint64_t offset, std::uint32_t length,
                              const std::uint8_t* data)
{
    fci_trace(FCI_AREA_DATA, 3, "fci_handle_arm_read_data()");
    if (!camera || !data)
        return;
    {
        std::lock_guard<std::mutex> lock(state->transferMutex);
        bool header = false;
        for (lnode_t* n = list_first(state->transfers); n && !header; n = list_next(state->transfers, n)) {
            auto* transfer = static_cast<fci_transfer_data_t*>(lnode_get(n));
            if (!transfer) {
                fci_log("fci_handle_arm_read_data(): ERROR (wd == NULL)\n");
                return;
            }
            if (transfer->toCamera || !transfer->dataRange)
                continue;
            const std::uint64_t start = transfer->dataRange->address;
            if (offset < start || offset > start + 8 + transfer->length)
                continue;
            if (offset == start) {
                header = true;
                break;
            }
            if (offset < start + 8) {
                fci_log("fci_handle_arm_read_data() write into the ready record at 0x%llx\n",
                        static_cast<unsigned long long>(offset));
                return;
            }
            {
                std::lock_guard<std::mutex> pending(transfer->head.mutex);
                if (transfer->head.status != FCI_PENDING)
                    return;
            }
            // Whole quadlets only, and nothing past the caller's length.
            const std::uint64_t position = offset - start - 8;
            for (std::uint32_t q = 0; q + 4 <= length; q += 4) {
                const std::uint32_t word = fci_get_be32(data + q);
                for (std::uint32_t b = 0; b < 4; ++b) {
                    const std::uint64_t at = position + q + b;
                    if (at < transfer->length)
                        transfer->data[at] = std::uint8_t(word >> (8 * b));
                }
            }
            return;
        }
        if (!header)
            return;
    }
    fci_log("ARM_TAG_READ_DATA_READY\n");
    fci_handle_arm_transfer_data_ready(state, camera, offset, length, data);
}

void fci_handle_arm_transfer_data_ready(fci_state* state, fci_camera* camera, std::uint64_t offset,
                                        std::uint32_t length, const std::uint8_t* data)
{
    fci_trace(FCI_AREA_DATA, 3, "fci_handle_arm_transfer_data_ready()");
    if (!camera || !data)
        return;
    if (length < 8) {
        fci_log("fci_handle_arm_transfer_data_ready() short ready record (%u bytes)\n", length);
        return;
    }
    const std::uint32_t head = fci_get_be32(data);
    const std::uint32_t reported = fci_get_be32(data + 4);
    const std::uint32_t set = head & 0xFF;
    const std::uint32_t dataId = (head >> 8) & 0xFF;
    const std::uint32_t code = (head >> 16) & 0xFFF;
    std::lock_guard<std::mutex> lock(state->transferMutex);
    for (lnode_t* n = list_first(state->transfers); n; n = list_next(state->transfers, n)) {
        auto* transfer = static_cast<fci_transfer_data_t*>(lnode_get(n));
        if (!transfer || !transfer->readyRange || transfer->readyRange->address != offset)
            continue;
        if (dataId != transfer->dataId || set != transfer->set) {
            fci_log("fci_handle_arm_transfer_data_ready() failed by invalid data-id/ set-num at 0x%llx: request "
                    "%u/%u, response %u/%u, success-code 0x%x, len %u\n",
                    static_cast<unsigned long long>(offset), unsigned(transfer->dataId), unsigned(transfer->set),
                    dataId, set, code, reported);
            fci_cancel_helper(transfer->head, FireC_RES_FAILED);
            return;
        }
        if (code >= 0xE80 && code <= 0xEFF)
            fci_log("fci_handle_arm_transfer_data_ready() failed by user defined success-code 0x%x\n", code);
        else if (code != 0x300 && code != 0xE01)
            fci_log("fci_handle_arm_transfer_data_ready() failed by user bad success-code 0x%x\n", code);
        fci_log("fci_handle_arm_transfer_data_ready() len %u\n", reported);
        fci_cancel_helper(transfer->head, std::int32_t(fci_map_success_code(code)));
        return;
    }
}

void fci_handle_arm_frame_param(fci_state* state, fci_camera* camera, std::uint32_t length, const std::uint8_t* data)
{
    fci_trace(FCI_AREA_FRAME, 3, "fci_handle_arm_frame_param()");
    if (!camera || !data)
        return;
    if (length > FCI_FRAME_ANSWER_BYTES || length < 4) {
        fci_log("arm frame param length: %d\n", int(length));
        return;
    }
    std::lock_guard<std::mutex> lock(state->frameMutex);
    for (lnode_t* n = list_first(state->frames); n; n = list_next(state->frames, n)) {
        auto* request = static_cast<fci_frame_param_request*>(lnode_get(n));
        if (!request || request->head.owner != camera->guid)
            continue;
        {
            std::lock_guard<std::mutex> pending(request->head.mutex);
            if (request->head.status != FCI_PENDING)
                continue;
        }
        std::memset(request->answer, 0, sizeof request->answer);
        fci_quadlets_to_host(data, request->answer, length);
        const std::uint32_t ac = request->answer[0] & 0xFF;
        const std::uint32_t success = request->answer[0] >> 24;
        const std::int32_t result = success == 0 || (success == 0x21 && ac == 0x0A) ? 0 : std::int32_t(success);
        fci_cancel_helper(request->head, result);
        return;
    }
}

void fci_handle_arm_frame_status(fci_state* state, fci_camera* camera, std::uint32_t length, const std::uint8_t* data)
{
    fci_trace(FCI_AREA_FRAME, 3, "fci_handle_arm_frame_status()");
    if (!camera || !data)
        return;
    // The report is read as two whole quadlets: anything else is refused.
    if (length != 8) {
        fci_log("arm frame param length: %d\n", int(length));
        return;
    }
    const std::uint32_t head = fci_get_be32(data);
    const std::uint32_t second = fci_get_be32(data + 4);
    const std::uint32_t stat = (head >> 16) & 0xFF;
    const std::uint32_t frameIndex = second & 0xFF;
    const std::uint32_t repetition = (second >> 8) & 0xFF;
    const std::uint32_t status2 = second >> 24;

    fci_receive_position position;
    if (const int r = fci_receivestatuslist_currentframestatus(camera, frameIndex, repetition - 1, &position); r != 0) {
        fci_log("fci_handle_arm_frame_status() no receive status: %d\n", r);
        return;
    }
    fci_frame_buffer* buffer = position.buffer;
    if (!buffer) {
        fci_log("fci_handle_arm_frame_status() no valid frame buffer!\n");
        return;
    }
    // The frame's packets that have arrived are taken in before its end is
    // recorded: a packet past the acquisition's last frame then fails that
    // frame before its end is reported, and a frame that the packets
    // complete is not handed over a second time below.
    if (stat == 5 || (stat >= 6 && stat <= 7) || stat >= 254)
        fci_iso_recv_take_in_group(state, camera);
    std::uint32_t status = stat;
    std::uint32_t deliver = 1;
    switch (stat) {
    case 5:
        status = camera->abortFlag ? 7 : 5;
        break;
    case 254:
        status = camera->abortFlag ? 7 : status2;
        break;
    case 255:
        status = camera->abortFlag ? 7 : status2;
        deliver = 0;
        break;
    case 6:
    case 7:
        camera->abortFlag = 1;
        break;
    default:
        // A progress report goes to the client at once.
        Deliver(state, camera, stat, buffer);
        return;
    }
    fci_receive_status_t entry;
    if (const int r = fci_receivestatuslist_framestatus_add(camera, frameIndex, repetition - 1, status, deliver, &entry);
        r != 0) {
        fci_log("fci_handle_arm_frame_status() adding the frame status failed: %d\n", r);
        return;
    }
    if (entry.timedOut) {
        // The client has heard of this frame: its status completes the entry.
        fci_log("fci_handle_arm_frame_status() frame allready timed out!\n");
        fci_receivestatuslist_drop_finished_failures(camera);
        return;
    }
    if (stat == 6 || stat == 7) {
        const std::int32_t handedOver = buffer->handedOver;
        fci_iso_recv_flush(state, camera);
        fci_receivestatuslist_receivestatus_destroy(camera);
        // The packets taken in may have completed the frame and handed it over.
        if (!handedOver && buffer->handedOver)
            return;
    } else {
        if (!entry.packetsArrived || entry.missing) {
            // The last packet is still on its way: the receive side delivers.
            camera->packetsPending = 1;
            return;
        }
        fci_receivestatuslist_receivestatus_destroy(camera);
        camera->packetsPending = fci_receivestatuslist_isframepending(camera);
        if (!deliver)
            return;
    }
    buffer->handedOver = 1;
    Deliver(state, camera, status, buffer);
}
