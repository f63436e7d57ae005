// The body I2C relay through the back object: telegrams written to the
// simulated back, answers in parts coming back as messages, and messages of
// the body passed on to the camera core.
#include "BackLodenCommon.h"
#include "BackTestSupport.h"

#include <future>

namespace {

using Bytes = std::vector<std::uint8_t>;

class LodenI2C : public LodenBackObject {
protected:
    void SetUp() override
    {
        LodenBackObject::SetUp();
        ConnectBack();
    }
    // Sends a telegram on a thread of its own: the call waits for the answer.
    std::future<TKStatus> Send(PI_I2C_Data& record, std::uint64_t length = sizeof(PI_I2C_Data))
    {
        return std::async(std::launch::async, [this, &record, length] {
            return Set(CBacK_I2C::kBodyMessageTag, CBacK_I2C::kI2CSubTag, &record, length);
        });
    }
    std::size_t Telegrams()
    {
        return Read<std::size_t>([](LodenTestBack& b) { return b.telegrams.size(); });
    }
    Bytes Telegram(std::size_t i)
    {
        return Read<Bytes>([i](LodenTestBack& b) { return b.telegrams.at(i); });
    }
    // One message of the back; the host reads it as written here.
    void Message(std::uint8_t kind, const Bytes& content)
    {
        Bytes message(128, 0);
        message[0] = kind;
        std::copy(content.begin(), content.end(), message.begin() + 1);
        sim->SendMessage(SimWire::ReverseQuadlets(message));
    }
    // One part of an answer; `length` stated in it when not 0.
    void Part(std::uint8_t index, std::uint8_t parts, const Bytes& data, std::uint8_t error = 0,
              std::uint8_t length = 0)
    {
        Bytes content{index, length != 0 ? length : std::uint8_t(data.size()), parts, error, 0, 0, 0};
        content.insert(content.end(), data.begin(), data.end());
        Message(0x20, content);
    }
    static PI_I2C_Data Telegram(std::uint8_t writeAddress, const Bytes& data, std::uint8_t readAddress = 0xA1)
    {
        PI_I2C_Data record{};
        record.writeLength = std::uint8_t(data.size());
        record.writeAddress = writeAddress;
        std::copy(data.begin(), data.end(), record.writeData);
        record.readLength = 255;
        record.readAddress = readAddress;
        return record;
    }
};

// n bytes counting up from first.
Bytes Counting(std::uint8_t first, std::size_t n)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = std::uint8_t(first + i);
    return bytes;
}

} // namespace

TEST_F(LodenI2C, AnAnswerInThreePartsIsJoinedWithoutItsAddressByte)
{
    PI_I2C_Data record = Telegram(0xA0, {0x10, 0x20, 0x30});
    std::future<TKStatus> sent = Send(record);
    ASSERT_TRUE(WaitUntil([&] { return Telegrams() == 1; }));
    const Bytes block = Telegram(0);
    ASSERT_EQ(block.size(), 136u);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), Bytes({3, 0xA0, 0xA1, 255}));
    EXPECT_EQ(block[4] | (block[5] << 8), 2000); // the time-out
    EXPECT_EQ(Bytes(block.begin() + 8, block.begin() + 11), Bytes({0x10, 0x20, 0x30}));
    EXPECT_EQ(Read<std::uint8_t>([](LodenTestBack& b) { return b.telegramSets.at(0); }), 0);

    Part(0, 3, Counting(0xA1, 10));
    Part(1, 3, Counting(0xAB, 10));
    EXPECT_EQ(sent.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    Part(2, 3, Counting(0xB5, 5));
    ASSERT_EQ(sent.get(), 0);
    EXPECT_EQ(record.readCount, 24);
    EXPECT_EQ(Bytes(record.readData, record.readData + 24), Counting(0xA2, 24));
    EXPECT_EQ(record.readData[24], 0);
}

TEST_F(LodenI2C, AnErrorPartFailsTheTelegramAndClearsTheAnswer)
{
    PI_I2C_Data record = Telegram(0xA0, {0x01});
    std::memset(record.readData, 0x77, sizeof record.readData);
    record.readCount = 9;
    std::future<TKStatus> sent = Send(record);
    ASSERT_TRUE(WaitUntil([&] { return Telegrams() == 1; }));
    Part(0, 2, Counting(0xA1, 4), 5);
    ASSERT_EQ(sent.get(), eQVP_UnableToGet);
    EXPECT_EQ(record.readCount, 0);
    EXPECT_EQ(Bytes(record.readData, record.readData + 128), Bytes(128, 0));
}

TEST_F(LodenI2C, StrayPartsAreDroppedAndAnOverlongAnswerFails)
{
    PI_I2C_Data record = Telegram(0xA0, {0x01});
    std::future<TKStatus> sent = Send(record);
    ASSERT_TRUE(WaitUntil([&] { return Telegrams() == 1; }));
    Part(1, 2, Counting(0x01, 4));    // not the first part
    Part(0, 2, Bytes(120, 0x55), 0, 121); // longer than a message holds
    Part(0, 2, Counting(0xA1, 3));
    Part(1, 3, Counting(0x01, 4));    // another part count
    Part(1, 2, Counting(0xA4, 2));
    ASSERT_EQ(sent.get(), 0);
    EXPECT_EQ(record.readCount, 4);
    EXPECT_EQ(Bytes(record.readData, record.readData + 4), Counting(0xA2, 4));

    // 240 bytes in two parts: more than the 128 data bytes of the record.
    record = Telegram(0xA0, {0x02});
    sent = Send(record);
    ASSERT_TRUE(WaitUntil([&] { return Telegrams() == 2; }));
    Part(0, 2, Bytes(120, 0x11));
    Part(1, 2, Bytes(120, 0x22));
    EXPECT_EQ(sent.get(), eQVP_UnableToGet);
    EXPECT_EQ(record.readCount, 0);
}

TEST_F(LodenI2C, ABroadcastToAddressZeroIsWrittenTwiceAndAnsweredByTheFirst)
{
    PI_I2C_Data record = Telegram(0x00, {0x42});
    std::future<TKStatus> sent = Send(record);
    ASSERT_TRUE(WaitUntil([&] { return Telegrams() == 1; }));
    Part(0, 1, Counting(0x61, 3));
    ASSERT_TRUE(WaitUntil([&] { return Telegrams() == 2; }));
    const Bytes second = Telegram(1);
    EXPECT_EQ(second[2], 0); // no read part
    EXPECT_EQ(second[3], 0);
    EXPECT_EQ(second[8], 0x42);
    EXPECT_EQ(Read<Bytes>([](LodenTestBack& b) { return b.telegramSets; }), Bytes({1, 0}));
    Part(0, 1, Counting(0x71, 3));
    ASSERT_EQ(sent.get(), 0);
    EXPECT_EQ(record.readCount, 2);
    EXPECT_EQ(Bytes(record.readData, record.readData + 2), Counting(0x62, 2));
}

TEST_F(LodenI2C, RecordsOfTheWrongShapeAreRefusedWithoutSending)
{
    PI_I2C_Data record = Telegram(0xA0, {0x01});
    EXPECT_EQ(Send(record, 260).get(), eQVP_InvalidSize);
    record.writeLength = 129;
    EXPECT_EQ(Send(record).get(), eQVP_InvalidSize);
    record = Telegram(0xA1, {0x01}); // a write address with its read bit
    EXPECT_EQ(Send(record).get(), eQVP_UnableToGet);
    EXPECT_EQ(Telegrams(), 0u);
    QVPData data{};
    data.tagID = CBacK_I2C::kBodyMessageTag;
    data.subTagID = CBacK_I2C::kI2CSubTag;
    data.version = 2;
    data.length = sizeof record;
    data.pData = &record;
    EXPECT_EQ(back->Send_I2C(&data, nullptr, nullptr), eQVP_UnsupportedVersion);
}

TEST_F(LodenI2C, AnUnansweredTelegramTimesOut)
{
    I2C_COMMAND command{1, 0xA0, {0x01}};
    I2C_RESPONSE response{255, 0xA1, {}, 0};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(back->I2C_OperateTelegram(&command, &response, 100), FireC_RES_TIMEOUT_ERROR);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    // A late answer is ignored, and the channel is free again.
    Part(0, 1, Counting(0x01, 2));
    EXPECT_EQ(back->I2C_OperateTelegram(&command, nullptr, 100), FireC_RES_OK);
    EXPECT_EQ(back->I2C_OperateTelegram(nullptr, nullptr, 100), FireC_RES_ILLEGAL_PARAMETER);
}

TEST_F(LodenI2C, AMessageOfTheBodyReachesTheBodyPlugIn)
{
    Message(0x21, Counting(0x01, 127));
    ASSERT_TRUE(WaitUntil([&] { return host.Count("SetData", CBacK_I2C::kBodyMessageTag) == 1; }));
    const ScriptedHost::Call call = host.Named("SetData").back();
    EXPECT_EQ(call.subtag, CBacK_I2C::kI2CSubTag);
    ASSERT_EQ(call.bytes.size(), 261u);
    Bytes expected(261, 0);
    for (std::size_t i = 0; i < 124; ++i)
        expected[132 + i] = std::uint8_t(0x04 + i); // message bytes 4 to 127
    EXPECT_EQ(call.bytes, expected);

    // Not while disconnected.
    ASSERT_EQ(back->Disconnect(), 0);
    back->DoMessageReceived(FireC_MessageWithHeader{{0x21}});
    EXPECT_EQ(host.Count("SetData", CBacK_I2C::kBodyMessageTag), 1u);
}
