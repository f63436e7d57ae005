// CBacK_I2C: the back's half of the I2C relay between a camera body and its
// body plug-in. The body talks I2C to the back, and the back relays the bus
// over FireWire: a body plug-in's telegram (a 'BOMS'/'DI2C' record passed on
// by the camera core) is written to the back as one data block, and the
// back's answer comes back as one or more 128-byte messages through the
// device callback. Unsolicited messages of the body go the other way, to
// the body plug-in through the camera core's SetData.
//
// Threads: Send_I2C blocks the caller's thread (polling every millisecond)
// until the answer is complete or the time-out passes; answer parts arrive
// on IsoCam's callback thread. One telegram per back at a time.
#pragma once

#include "IsoCamX.h"
#include "PluginCallbackIF.h"
#include "QVPData.h"
#include "TKFourCC.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

// The telegram record of 'BOMS'/'DI2C' (version 1, 261 bytes).
struct PI_I2C_Data {
    std::uint8_t writeLength;  // write data bytes that follow, at most 128
    std::uint8_t writeAddress; // lowest bit 0
    std::uint8_t writeData[128];
    std::uint8_t readLength;   // bytes expected back
    std::uint8_t readAddress;  // lowest bit 1
    std::uint8_t readData[128]; // filled by the back
    std::uint8_t readCount;     // valid read bytes, filled by the back
};
static_assert(sizeof(PI_I2C_Data) == 261, "the telegram record is 261 bytes");
static_assert(offsetof(PI_I2C_Data, readLength) == 130 && offsetof(PI_I2C_Data, readData) == 132 &&
                  offsetof(PI_I2C_Data, readCount) == 260,
              "telegram record layout");

// The write part of a telegram.
struct I2C_COMMAND {
    std::uint8_t length;
    std::uint8_t address;
    std::uint8_t data[128];
};

// The read part of a telegram.
struct I2C_RESPONSE {
    std::uint8_t length;
    std::uint8_t address;
    std::uint8_t data[128];
    std::uint8_t count;
};

// A 128-byte message of the back that carries (a part of) an I2C answer or
// an unsolicited message of the body.
struct FireC_I2cResponseMessageWithHeader {
    static constexpr std::uint8_t kAnswer = 0x20;
    static constexpr std::uint8_t kBodyMessage = 0x21;
    static constexpr std::size_t kDataOffset = 8;
    static constexpr std::size_t kMaxPartBytes = 120;
    // An unsolicited message of the body: the bytes from here to the end.
    static constexpr std::size_t kBodyMessageOffset = 4;

    std::uint8_t bytes[128];

    std::uint8_t Kind() const { return bytes[0]; }
    std::uint8_t PartIndex() const { return bytes[1]; }
    std::uint8_t PartBytes() const { return bytes[2]; }
    std::uint8_t Parts() const { return bytes[3]; }
    std::uint8_t Error() const { return bytes[4]; }
    const std::uint8_t* Data() const { return bytes + kDataOffset; }
};
static_assert(sizeof(FireC_I2cResponseMessageWithHeader) == sizeof(FireC_MSG), "a message is 128 bytes");

class CBacK_I2C {
public:
    // The data id of a body message: tag 'BOMS', subtag 'DI2C'.
    static constexpr TKType kBodyMessageTag = tk_fourcc("BOMS");
    static constexpr TKType kI2CSubTag = tk_fourcc("DI2C");
    // The data id of the telegram block and its size.
    static constexpr fuint kTelegramDataId = 18;
    static constexpr fuint kTelegramBytes = 136;
    static constexpr std::uint32_t kSendTimeoutMs = 2000;
    static constexpr std::size_t kReceiveBytes = 256;

    explicit CBacK_I2C(std::uint64_t guid);
    CBacK_I2C(const CBacK_I2C&) = delete;
    CBacK_I2C& operator=(const CBacK_I2C&) = delete;
    virtual ~CBacK_I2C();

    // Copies the host's table (a null table clears the copy).
    void Connect(PluginCallbackIF* callbacks);
    void SetPluginCallback(PluginCallbackIF* callbacks);
    void Disconnect();

    // A body message record: 1003 for a version other than 1, 1000 for a
    // subtag other than 'DI2C', else Send_I2C.
    TKStatus HandleBodyMessage(QVPData* data, QVPProgress* progress, void* user);
    // Runs one telegram of a 'BOMS'/'DI2C' record and writes the answer into
    // it: 0, or 1003, 1004, 1007, 1008, 1012, 1017 (bytes 132 to 260 zeroed).
    TKStatus Send_I2C(QVPData* data, QVPProgress* progress, void* user);
    // A FireC_RES: 0, 1 (busy, or the back reported an error), 5 (bad
    // parts), 6 (time-out) or the write's code.
    FireC_RES I2C_OperateTelegram(const I2C_COMMAND* command, I2C_RESPONSE* response, std::uint32_t timeoutMs);

    // Hooks of the back object for messages of kind 0x20 and 0x21.
    void DoMessageReceived_I2C(const FireC_I2cResponseMessageWithHeader& message);
    void DoStatusChangedReceived_I2C(const FireC_I2cResponseMessageWithHeader& message);

private:
    void MessageReceived(const FireC_I2cResponseMessageWithHeader& message);
    // Writes the telegram block; a failure clears the waiting flag.
    FireC_RES WriteBlock(std::uint8_t (&block)[kTelegramBytes], fuint set, std::uint32_t timeoutMs);
    // Waits for the answer until the deadline: true when it came in time.
    bool WaitForAnswer(double deadlineMs);
    void Finish(std::uint32_t error);

    std::uint64_t mGUID;
    mutable std::mutex mCallbacksLock;
    PluginCallbackIF mCallbacks{};
    std::atomic<bool> mDone{false};
    std::atomic<bool> mWaiting{false};
    // Written by the callback thread before it sets mDone; read by the
    // waiting thread only after it saw mDone.
    std::uint32_t mReceiveError = 0;
    std::uint32_t mReceiveCount = 0;
    std::uint8_t mReceiveBuffer[kReceiveBytes] = {};
    // The answer's expected next part and its part count (0: none seen yet).
    std::uint32_t mNextPart = 0;
    std::uint32_t mParts = 0;
    // Serialises the callback thread's parts against the start of a telegram.
    std::mutex mReceiveLock;
};
