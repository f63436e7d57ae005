#include "CBacK_I2C.h"

#include "TKCommonTime.h"
#include "TKLogFile.h"
#include "TKWaitSupport.h"
#include "XDebug.h"

#include <cstring>

namespace {

constexpr unsigned int kContextCode = tk_fourcc("_I2C");
constexpr unsigned int kChannel = 1;

// The index of the context '_I2C'; the context lives while any channel does.
std::mutex gContextLock;
int gContextUsers = 0;

} // namespace

// The debug context of the channel, as the Toolkit numbers it.
unsigned int gDebugContent_I2C = 0;

namespace {

bool LogOn()
{
    return gDebugContent_I2C != 0 && tk_debug_on(gDebugContent_I2C, kChannel);
}

} // namespace

CBacK_I2C::CBacK_I2C(std::uint64_t guid) : mGUID(guid)
{
    const std::lock_guard<std::mutex> lock(gContextLock);
    if (gContextUsers++ == 0) {
        CreateDebugContext(kContextCode);
        gDebugContent_I2C = GetDebugContext(kContextCode);
        if (gDebugContent_I2C != 0)
            SetDebugChannel(gDebugContent_I2C, kChannel, 1);
    }
}

CBacK_I2C::~CBacK_I2C()
{
    const std::lock_guard<std::mutex> lock(gContextLock);
    if (--gContextUsers == 0) {
        CloseDebugContext(kContextCode);
        gDebugContent_I2C = 0;
    }
}

void CBacK_I2C::Connect(PluginCallbackIF* callbacks)
{
    SetPluginCallback(callbacks);
}

void CBacK_I2C::SetPluginCallback(PluginCallbackIF* callbacks)
{
    const std::lock_guard<std::mutex> lock(mCallbacksLock);
    mCallbacks = callbacks ? *callbacks : PluginCallbackIF{};
}

void CBacK_I2C::Disconnect()
{
    SetPluginCallback(nullptr);
}

TKStatus CBacK_I2C::HandleBodyMessage(QVPData* data, QVPProgress* progress, void* user)
{
    if (!data || data->version != kQVPDataVersion)
        return eQVP_UnsupportedVersion;
    if (data->subTagID != kI2CSubTag)
        return eQVP_UnknownTag;
    return Send_I2C(data, progress, user);
}

TKStatus CBacK_I2C::Send_I2C(QVPData* data, QVPProgress*, void*)
{
    if (!data || data->version != kQVPDataVersion)
        return eQVP_UnsupportedVersion;
    if (data->length != sizeof(PI_I2C_Data) || !data->pData)
        return eQVP_InvalidSize;
    auto* record = static_cast<PI_I2C_Data*>(data->pData);
    // The write data area holds 128 bytes; a longer write cannot be sent.
    if (record->writeLength > sizeof record->writeData)
        return eQVP_InvalidSize;

    I2C_COMMAND command{};
    command.length = record->writeLength;
    command.address = record->writeAddress;
    std::memcpy(command.data, record->writeData, sizeof command.data);
    I2C_RESPONSE response{};
    response.length = record->readLength;
    response.address = record->readAddress;

    const FireC_RES res = I2C_OperateTelegram(&command, &response, kSendTimeoutMs);
    if (res == FireC_RES_OK) {
        record->readCount = response.count;
        std::memcpy(record->readData, response.data, sizeof record->readData);
        return 0;
    }
    std::memset(record->readData, 0, sizeof record->readData);
    record->readCount = 0;
    if (LogOn())
        DebugStream() << "TKStatus CBacK_I2C::Send_I2C(QVPData *, QVPProgress *, void *)"
                      << " I2C_OperateTelegram() failed with " << res << "\n";
    switch (res) {
    case FireC_RES_NO_MEMORY:
        return eQVP_OutOfMemory;
    case FireC_RES_TIMEOUT_ERROR:
        return eQVP_Timeout;
    case FireC_RES_CAMERA_NOT_READY:
        return eQVP_CameraNotReady;
    default:
        return eQVP_UnableToGet;
    }
}

FireC_RES CBacK_I2C::WriteBlock(std::uint8_t (&block)[kTelegramBytes], fuint set, std::uint32_t timeoutMs)
{
    fuint8 parameter[8] = {};
    const FireC_RES res =
        FireC_WriteDataToCamera(mGUID, kTelegramBytes, block, kTelegramDataId, set, parameter, timeoutMs);
    if (res != FireC_RES_OK)
        mWaiting = false;
    return res;
}

bool CBacK_I2C::WaitForAnswer(double deadlineMs)
{
    while (!mDone.load()) {
        if (tk_monotonic_ms() > deadlineMs)
            return false;
        tk_sleep_ms(1);
    }
    return true;
}

FireC_RES CBacK_I2C::I2C_OperateTelegram(const I2C_COMMAND* command, I2C_RESPONSE* response,
                                         std::uint32_t timeoutMs)
{
    bool idle = false;
    if (!mWaiting.compare_exchange_strong(idle, true))
        return FireC_RES_FAILED;
    const auto refuse = [this] {
        mWaiting = false;
        return FireC_RES(FireC_RES_ILLEGAL_PARAMETER);
    };
    if (!command && !response)
        return refuse();
    if ((command && ((command->address & 1) != 0 || command->length > sizeof command->data)) ||
        (response && (response->address & 1) == 0))
        return refuse();

    const bool broadcast = (command && (command->address == 0 || command->address == 0x1C)) ||
                           (response && (response->address == 1 || response->address == 0x1D));
    const bool sendTwice = command && command->address == 0;

    std::uint8_t block[kTelegramBytes] = {};
    if (command) {
        block[0] = command->length;
        block[1] = command->address;
        std::memcpy(block + 8, command->data, command->length);
    }
    if (response) {
        block[2] = response->address;
        block[3] = response->length;
    }
    const std::uint16_t timeout16 = std::uint16_t(timeoutMs);
    std::memcpy(block + 4, &timeout16, sizeof timeout16);

    const auto arm = [this] {
        const std::lock_guard<std::mutex> lock(mReceiveLock);
        mReceiveError = 0;
        mReceiveCount = 0;
        mNextPart = 0;
        mParts = 0;
        mDone = false;
        mWaiting = true;
    };
    const auto idleAgain = [this] {
        mDone = false;
        mWaiting = false;
    };

    arm();
    if (const FireC_RES res = WriteBlock(block, broadcast ? 1 : 0, timeoutMs); res != FireC_RES_OK)
        return res;
    const double deadline = tk_monotonic_ms() + timeoutMs;
    if (response) {
        if (!WaitForAnswer(deadline)) {
            idleAgain();
            return FireC_RES_TIMEOUT_ERROR;
        }
        std::uint32_t error = 0;
        std::uint32_t count = 0;
        {
            const std::lock_guard<std::mutex> lock(mReceiveLock);
            error = mReceiveError;
            count = mReceiveCount;
            response->count = 0;
            // The first byte is the device's address, the rest its data;
            // more data than the record holds is a failed answer.
            if (error == 0 && count > 1 + sizeof response->data)
                error = 1;
            if (error == 0 && count != 0) {
                response->address = mReceiveBuffer[0];
                std::memcpy(response->data, mReceiveBuffer + 1, count - 1);
                response->count = std::uint8_t(count - 1);
            }
        }
        idleAgain();
        if (error != 0)
            return FireC_RES_FAILED;
    } else {
        idleAgain();
    }

    if (sendTwice) {
        arm();
        block[2] = 0;
        block[3] = 0;
        if (const FireC_RES res = WriteBlock(block, 0, timeoutMs); res != FireC_RES_OK)
            return res;
        if (response) {
            if (!WaitForAnswer(deadline)) {
                idleAgain();
                if (LogOn())
                    DebugStream() << " timeKeeper.Elapsed (sendRealBroadcast == true)\n";
                return FireC_RES_TIMEOUT_ERROR;
            }
            std::uint32_t error = 0;
            {
                const std::lock_guard<std::mutex> lock(mReceiveLock);
                error = mReceiveError;
            }
            idleAgain();
            if (error != 0)
                return FireC_RES_FAILED;
        } else {
            idleAgain();
        }
    }
    return FireC_RES_OK;
}

void CBacK_I2C::Finish(std::uint32_t error)
{
    mReceiveError = error;
    mDone = true;
}

void CBacK_I2C::MessageReceived(const FireC_I2cResponseMessageWithHeader& message)
{
    const std::lock_guard<std::mutex> lock(mReceiveLock);
    if (!mWaiting.load() || mDone.load())
        return;
    if (message.Kind() != FireC_I2cResponseMessageWithHeader::kAnswer) {
        if (LogOn())
            DebugStream() << " this message is not a I2C response\n";
        return;
    }
    if (message.Error() != 0) {
        Finish(message.Error());
        return;
    }
    // A part that does not continue the answer is dropped: not the next
    // index, another part count than the first part's, or longer than a
    // message can carry.
    const std::uint32_t bytes = message.PartBytes();
    const bool first = mParts == 0;
    if (bytes > FireC_I2cResponseMessageWithHeader::kMaxPartBytes || message.Parts() == 0 ||
        message.PartIndex() != mNextPart || (!first && message.Parts() != mParts)) {
        if (LogOn())
            DebugStream() << " stray I2C answer part dropped\n";
        return;
    }
    if (mReceiveCount + bytes > kReceiveBytes) {
        if (LogOn())
            DebugStream() << "I2C buffer overflow\n";
        Finish(1);
        return;
    }
    mParts = message.Parts();
    std::memcpy(mReceiveBuffer + mReceiveCount, message.Data(), bytes);
    mReceiveCount += bytes;
    ++mNextPart;
    if (message.PartIndex() + 1u == mParts)
        Finish(0);
}

void CBacK_I2C::DoMessageReceived_I2C(const FireC_I2cResponseMessageWithHeader& message)
{
    MessageReceived(message);
}

void CBacK_I2C::DoStatusChangedReceived_I2C(const FireC_I2cResponseMessageWithHeader& message)
{
    PI_I2C_Data record{};
    constexpr std::size_t from = FireC_I2cResponseMessageWithHeader::kBodyMessageOffset;
    static_assert(sizeof message.bytes - from <= sizeof record.readData, "the body's message fits the read data");
    std::memcpy(record.readData, message.bytes + from, sizeof message.bytes - from);
    QVPData data = QVPRecord(kBodyMessageTag, kI2CSubTag, &record, sizeof record);
    PluginCallbackIF table;
    {
        const std::lock_guard<std::mutex> lock(mCallbacksLock);
        table = mCallbacks;
    }
    if (table.SetData)
        table.SetData(table.context, &data, nullptr, nullptr);
}
