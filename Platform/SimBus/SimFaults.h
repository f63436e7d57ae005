// Faults a simulated camera back can be told to make. Counters are consumed
// one per matching request; flags stay until cleared.
#pragma once

#include <cstdint>
#include <vector>

struct SimFaults {
    // ---- answers to the host's requests ----
    int dropOperateAnswers = 0;
    int dropBatchAnswers = 0;
    int dropFrameAnswers = 0;
    int dropReadyRecords = 0;
    // Simulated seconds added to every answer.
    double extraLatency = 0;
    // The next n operate answers echo another command code.
    int wrongEcho = 0;
    // The next errorCount operate answers carry this error code.
    std::uint8_t errorByte = 0;
    int errorCount = 0;
    // Success code of the next ready record (0: the real one).
    std::uint32_t readyCode = 0;
    // The next ready record names another data id.
    bool readyWrongDataId = false;
    // The next n data transfers are lost: the host range reports skipped requests.
    int skipRequests = 0;
    // The next request pulls the device off the bus instead of being answered.
    bool unplugOnNextRequest = false;
    // Success byte of the next frame answer (0: the real one).
    std::uint8_t frameSuccess = 0;
    // The next n answers to start requests are lost (the frame still comes).
    int dropStartAnswers = 0;
    // The next n operate commands, or the next n frame requests, are answered
    // first with busyCode (the operate error byte, or the frame answer's
    // success byte) and then, one answer latency later, for real. Apart,
    // because the host polls the back with operate commands of its own.
    int busyOperateAnswers = 0;
    int busyFrameAnswers = 0;
    std::uint8_t busyCode = 2;
    // The back stays on the bus but answers nothing and sends nothing more.
    bool silent = false;
    // The next n abort requests are refused (success byte 1); the frame goes on.
    int refuseAborts = 0;
    // Announcements of this answer-range type are refused (0: none).
    std::uint32_t refuseRangeType = 0;

    // ---- malformed lengths ----
    std::uint32_t responseALength = 132;
    std::uint32_t frameStatusLength = 8;
    // Payload size announced in the open answer (0: the real one).
    std::uint32_t openPayload = 0;
    // Length byte of frame answers (0: the real one).
    std::uint8_t frameAnswerLength = 0;

    // ---- the frame stream ----
    // Status code of a finished frame in place of the back's own (0): 5, or
    // 254/255 with frameStatus2, or 6/7.
    std::uint8_t frameStatus = 0;
    std::uint8_t frameStatus2 = 0;
    // With frameStatus set: the number of frames that end with it, after
    // which the back's own statuses come back (0: every frame).
    int frameStatusFrames = 0;
    // Statuses sent before each frame's packets (progress reports).
    std::vector<std::uint8_t> progressStatuses;
    bool statusBeforeLastPacket = false;
    bool noFrameStatus = false;
    // The stream stops for good after this many packets of a frame (0: never).
    std::uint32_t stallAfterPackets = 0;
    // Packets of each frame (by index) that are never sent.
    std::vector<std::uint32_t> skipPackets;
    bool wrongChannelHeaders = false;
    bool reversedHeaders = false;
    // No packet marks the start of its frame in the sync field of its header.
    bool unmarkedFrames = false;
    // A bus reset once this many packets of the next frame are out (0: never).
    std::uint32_t busResetAfterPackets = 0;
    // The back is pulled once this many packets of the next frame are out (0: never).
    std::uint32_t unplugAfterPackets = 0;
    // Packets of each frame (by index) that are sent twice in a row.
    std::vector<std::uint32_t> duplicatePackets;
    // Simulated seconds between a frame's first packet, which carries its
    // header, and the rest of the frame.
    double headerDelay = 0;
    // The frame header (the first headerBytes of a frame) is sent with every
    // byte set to 0xFF.
    std::uint32_t wrongHeaderBytes = 0;
};
