// A camera with a running acquisition and one pending request of every kind
// (operate, batch, frame parameters, a write to and a read from the camera),
// in a library state of its own: what the fuzz targets of IsoCam's answer
// handlers run against, built afresh for every input.
#pragma once

#include "StandaloneCamera.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace AnswerWorld {

constexpr std::uint64_t kGuid = (0xF46ull << 40) | (2ull << 16) | 1;
constexpr std::uint32_t kPayload = 16;
constexpr std::uint32_t kSlots = 8;

inline void IgnoreDevice(FireC_DEV_STATUS, fusrval, PFireC_MSG) {}
inline void IgnoreFrame(fuint, fusrval, PFireC_BUFFER) {}
inline void IgnoreResponse(FireC_RESP_STATUS, fusrval, FireC_REQUEST*) {}

inline fci_range* Range(std::uint64_t address, std::uint32_t size)
{
    auto* range = new fci_range;
    range->address = address;
    range->size = size;
    return range;
}

// Everything one input runs against; built afresh for every input.
struct World {
    fci_state* state = fci_state_create();
    fci_frame_buffer buffers[2];
    std::vector<std::uint8_t> frames[2];
    StandaloneCamera record{{&buffers[0], &buffers[1]}};
    fci_camera* camera = record.camera;
    std::vector<std::uint8_t> slotMemory = std::vector<std::uint8_t>(kSlots * (kPayload + 8));
    FireC_REQUEST operate{}, batch{};
    std::uint32_t operateAnswer[32] = {}, batchAnswer[32] = {};
    fci_operate_cmd* operateCmd = new fci_operate_cmd;
    fci_frame_param_request* frameRequest = new fci_frame_param_request;
    fci_transfer_data_t* toCamera = new fci_transfer_data_t;
    fci_transfer_data_t* fromCamera = new fci_transfer_data_t;
    std::vector<std::uint8_t> readInto = std::vector<std::uint8_t>(37);

    World()
    {
        // The handlers' diagnostic lines would drown the fuzzer's output.
        fci_set_stderr_enabled(false);
        camera->guid = kGuid;
        camera->valid = 1;
        camera->payload = std::int32_t(kPayload);
        camera->channel = 5;
        camera->deviceCallback = &IgnoreDevice;
        camera->frameCallback = &IgnoreFrame;
        camera->acquisitionRunning = 1;
        camera->frameInfo[0] = fci_frame_info{2, 5, 0, 0};
        camera->frameInfo[3] = fci_frame_info{1, 3, 0, 0};
        camera->active[0] = &camera->frameInfo[0];
        camera->active[1] = &camera->frameInfo[3];
        for (int i = 0; i < 2; ++i) {
            frames[i].resize(5 * kPayload);
            buffers[i].data = frames[i].data();
            buffers[i].size = std::uint32_t(frames[i].size());
        }
        fci_receivestatuslist_create(camera);
        for (std::uint32_t k = 0; k < kSlots; ++k)
            camera->slots.push_back(slotMemory.data() + k * (kPayload + 8));
        camera->slotSize = kPayload + 8;

        operate.data[0] = 0x42;
        operate.answer = operateAnswer;
        operateCmd->request = &operate;
        operateCmd->uid = 7;
        fci_init_event_helper(operateCmd->head, 1000, kGuid);
        list_append(state->operates, lnode_create(operateCmd));

        batch.answer = batchAnswer;
        auto* batchCmd = new fci_send_cmd;
        batchCmd->request = &batch;
        batchCmd->callback = &IgnoreResponse;
        batchCmd->uid = 9;
        fci_init_event_helper(batchCmd->head, 1000, kGuid);
        list_append(state->batches, lnode_create(batchCmd));

        fci_init_event_helper(frameRequest->head, 1000, kGuid);
        list_append(state->frames, lnode_create(frameRequest));

        toCamera->toCamera = true;
        toCamera->dataId = 64;
        toCamera->length = 13;
        toCamera->dataRange = Range(0x1000, 16);
        toCamera->readyRange = Range(0x2000, 8);
        fci_init_event_helper(toCamera->head, 1000, kGuid);
        list_append(state->transfers, lnode_create(toCamera));

        fromCamera->dataId = 84;
        fromCamera->length = std::uint32_t(readInto.size());
        fromCamera->data = readInto.data();
        fromCamera->dataRange = fromCamera->readyRange = Range(0x3000, 8 + 40);
        fci_init_event_helper(fromCamera->head, 1000, kGuid);
        list_append(state->transfers, lnode_create(fromCamera));
    }

    ~World()
    {
        delete operateCmd;
        delete frameRequest;
        delete toCamera->dataRange;
        delete toCamera->readyRange;
        delete toCamera;
        delete fromCamera->dataRange;
        delete fromCamera;
        fci_state_destroy(state);
    }

    void Feed(std::uint8_t kind, const std::uint8_t* data, std::uint32_t length)
    {
        std::uint64_t offset = 0;
        if (length >= 1)
            offset = data[0] % 3 == 0 ? 0x3000 : data[0] % 3 == 1 ? 0x3000 + 8 + (data[0] & 0x3C) : 0x2000;
        switch (kind % 11) {
        case 0:
            fci_handle_arm_frame_status(state, camera, length, data);
            break;
        case 1:
            fci_handle_arm_frame_param(state, camera, length, data);
            break;
        case 2:
            fci_handle_arm_response_type_a(state, camera, length, data);
            break;
        case 3:
            fci_handle_arm_response_type_b(state, camera, length, data);
            break;
        case 4:
            fci_handle_arm_read_data(state, camera, offset, length, data);
            break;
        case 5:
            fci_handle_arm_transfer_data_ready(state, camera, offset, length, data);
            break;
        case 6:
            fci_handle_arm_message(state, camera, length, data);
            break;
        case 7:
            fci_handle_iso_buffer(state, camera, data, length);
            break;
        case 8: {
            // A slot filled with the bytes, taken in with the marker check.
            const std::uint32_t slot = std::uint32_t(camera->lastConsumed + 1) % kSlots;
            if (length)
                std::memcpy(camera->slots[slot], data, std::min<std::uint32_t>(length, kPayload + 8));
            fci_iso_read_handler_ex(state, camera, slot, true, 1 + (length % 3));
            break;
        }
        case 9:
            fci_frame_watchdog(state, camera);
            break;
        default:
            fci_iso_recv_flush(state, camera);
            break;
        }
    }
};

} // namespace AnswerWorld
