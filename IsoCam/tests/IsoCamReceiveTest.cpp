// The receive side's arithmetic and bookkeeping on a camera record of its
// own: slot layout, flush count, receive-status list, unique ids and the
// matching of answers.
#include "StandaloneCamera.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(IsoCamReceive, SlotsArePackedPerPageGroup)
{
    const fci_slot_layout small = fci_iso_layout(1600, 4096, 4000);
    EXPECT_EQ(small.slotSize, 1608u);
    EXPECT_EQ(small.perGroup, 2u);
    EXPECT_EQ(small.groupPages, 1u);
    EXPECT_EQ(small.pages, 2000u);
    // Slot 3 lies one page in, after one slot: base + 4096 + 1608.
    EXPECT_EQ((3 / small.perGroup) * small.groupPages * 4096 + (3 % small.perGroup) * small.slotSize, 4096u + 1608u);

    for (const std::uint32_t payload : {4u, 1024u, 2040u, 4088u, 4096u}) {
        const fci_slot_layout layout = fci_iso_layout(payload, 4096, 4000);
        const std::uint64_t bytes = std::uint64_t(layout.pages) * 4096;
        const std::uint32_t last = 3999;
        const std::uint64_t end = std::uint64_t(last / layout.perGroup) * layout.groupPages * 4096 +
                                  std::uint64_t(last % layout.perGroup) * layout.slotSize + layout.slotSize;
        EXPECT_LE(end, bytes) << payload;
        EXPECT_GE(bytes, 4000ull * layout.slotSize) << payload;
    }
}

struct Camera {
    fci_frame_buffer buffers[3];
    StandaloneCamera record{{&buffers[0], &buffers[1], &buffers[2]}};
    fci_camera* camera = record.camera;
};

TEST(IsoCamReceive, FlushCountWaitsForTheFramesTailUnlessACallBackComesFirst)
{
    Camera c;
    fci_camera* camera = c.camera;
    camera->frameInfo[0] = fci_frame_info{1, 40, 0, 35};
    camera->active[0] = &camera->frameInfo[0];
    camera->packetsTaken = 120;
    EXPECT_EQ(fci_get_isoch_flush_timer(camera), 5u);
    camera->frameInfo[0].packetCounter = 20;
    camera->packetsTaken = 140;
    EXPECT_EQ(fci_get_isoch_flush_timer(camera), 0u);
    // A complete frame on its last repetition looks at the next entry.
    camera->frameInfo[0].packetCounter = 40;
    camera->packetsTaken = 100;
    camera->continuous = false;
    camera->planCycles = 1;
    EXPECT_EQ(fci_get_isoch_flush_timer(camera), 0u);
    camera->continuous = true;
    EXPECT_EQ(fci_get_isoch_flush_timer(camera), 40u);
    camera->continuous = false;
    camera->planCycles = 2;
    EXPECT_EQ(fci_get_isoch_flush_timer(camera), 40u);
}

TEST(IsoCamReceive, StatusPositionFollowsThePlanAndPacketStatusesPairWithIt)
{
    Camera c;
    fci_camera* camera = c.camera;
    camera->frameInfo[2] = fci_frame_info{3, 4, 0, 0};
    camera->frameInfo[5] = fci_frame_info{1, 4, 0, 0};
    camera->active[0] = &camera->frameInfo[2];
    camera->active[1] = &camera->frameInfo[5];
    ASSERT_EQ(fci_receivestatuslist_create(camera), 0);

    // Frame statuses for the plan A, A, A, B, A: each goes to the next buffer.
    const int expectedIndex[] = {2, 2, 2, 5, 2};
    fci_frame_buffer* const expectedBuffer[] = {&c.buffers[0], &c.buffers[1], &c.buffers[2], &c.buffers[0],
                                                &c.buffers[1]};
    for (int i = 0; i < 5; ++i) {
        fci_receive_position position;
        ASSERT_EQ(fci_receivestatuslist_currentframestatus(camera, 0, 0, &position), 0);
        EXPECT_EQ(position.frameIndex, expectedIndex[i]) << i;
        EXPECT_EQ(position.buffer, expectedBuffer[i]) << i;
        fci_receive_status_t entry;
        ASSERT_EQ(fci_receivestatuslist_framestatus_add(camera, std::uint64_t(position.frameIndex),
                                                        std::uint64_t(position.repCounter), 5, 1, &entry),
                  0);
        EXPECT_FALSE(entry.packetsArrived);
    }
    // Packets of the first frame pair with the oldest entry.
    int pending = -1;
    fci_receive_status_t entry;
    ASSERT_EQ(fci_receivestatuslist_packetstatus_add(camera, &c.buffers[0], 3, 2, 0, &entry), 0);
    EXPECT_TRUE(entry.statusPresent);
    EXPECT_EQ(entry.missing, 3u);
    ASSERT_EQ(fci_receivestatuslist_ispacketspending(camera, &pending), 0);
    EXPECT_EQ(pending, 1); // the newest entry has no packets yet
    ASSERT_EQ(fci_receivestatuslist_packetstatus_set(camera, 0, &entry), 0);
    EXPECT_EQ(entry.missing, 0u);
    EXPECT_EQ(fci_receivestatuslist_receivestatus_timeout(camera), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fci_receivestatuslist_receivestatus_destroy(camera), 0);
    EXPECT_EQ(fci_receivestatuslist_receivestatus_destroy(camera), 3);
    EXPECT_EQ(fci_receivestatuslist_receivestatus_timeout(camera), 3);
    EXPECT_EQ(fci_receivestatuslist_packetstatus_set(camera, 0, nullptr), 4);
}

struct State {
    fci_state* state = fci_state_create();
    ~State() { fci_state_destroy(state); }
};

TEST(IsoCamReceive, UniqueIdsWrapAfter8192)
{
    State s;
    EXPECT_EQ(fci_get_next_unique_13(s.state), 0u);
    for (int i = 1; i < 8192; ++i)
        fci_get_next_unique_13(s.state);
    EXPECT_EQ(fci_get_next_unique_13(s.state), 0u);
    EXPECT_EQ(fci_get_next_unique_13(s.state), 1u);
}

TEST(IsoCamReceive, OperateAnswerEndsOnlyTheCommandOfItsCamera)
{
    State s;
    const std::uint64_t guidA = 0xA, guidB = 0xB;
    FireC_REQUEST requestA{}, requestB{};
    requestA.data[0] = requestB.data[0] = 0x21;
    fci_operate_cmd commandA, commandB;
    for (auto [command, request, guid] : {std::tuple{&commandA, &requestA, guidA}, {&commandB, &requestB, guidB}}) {
        command->request = request;
        command->uid = 17; // the same id: the counter wrapped in between
        fci_init_event_helper(command->head, 1000, guid);
        list_append(s.state->operates, lnode_create(command));
    }
    fci_camera* cameraB = new fci_camera;
    cameraB->guid = guidB;
    std::uint8_t answer[132] = {0, 17, 0, 0};
    answer[7] = 0x21; // the echoed command code, no error
    fci_handle_arm_response_type_a(s.state, cameraB, sizeof answer, answer);
    EXPECT_EQ(commandA.head.status, FCI_PENDING);
    EXPECT_EQ(commandB.head.status, 0);
    // A second answer for an ended command changes nothing.
    answer[6] = 2;
    fci_handle_arm_response_type_a(s.state, cameraB, sizeof answer, answer);
    EXPECT_EQ(commandB.head.status, 0);
    fci_camera_unref(cameraB);
}

} // namespace
