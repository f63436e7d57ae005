// What the back object's tests share: a simulated Loden back with the
// registers of a full acquisition program, small still frames that begin
// with a frame header, and a relay of body telegrams; the camera core's
// callback table played by a script that answers for a body; and a fixture
// with a connected back object.
#pragma once

#include "Back_Loden.h"
#include "LodenBackFixture.h"
#include "SimWire.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The simulated back the back object runs against.
class LodenTestBack : public SimLodenBack {
public:
    // Still frames (slot 0) are this small, so that captures are quick.
    static constexpr std::uint16_t kStillWidth = 64;
    static constexpr std::uint16_t kStillHeight = 48;
    // The white reference stored in the back is this small too.
    static constexpr std::uint32_t kWhiteRefWidth = 32;
    static constexpr std::uint32_t kWhiteRefHeight = 24;

    explicit LodenTestBack(Model model);

    std::uint32_t WriteData(std::uint8_t dataId, std::uint8_t set, const std::uint8_t (&parameter)[8],
                            const std::vector<std::uint8_t>& data) override;
    std::function<void()> PrepareFrame(std::uint32_t frameIndex, std::uint32_t repetition, std::uint64_t serial,
                                       std::vector<std::uint8_t>& out) override;

    std::uint16_t Value(std::uint8_t id, std::uint32_t frame) const;

    // Telegram blocks (data id 18) and their set numbers, oldest first.
    std::vector<std::vector<std::uint8_t>> telegrams;
    std::vector<std::uint8_t> telegramSets;
    std::uint16_t rawTemperature = 2500;
    std::uint8_t sampling = 0x21;
    // Added to the header's end column (a header outside the sensor).
    std::uint16_t endColumnShift = 0;
};

// The camera core's table for one back, answering for a scripted body.
class ScriptedHost {
public:
    struct Call {
        Call(std::string name, TKType t = 0, TKType s = 0, std::uint32_t v = 0)
            : entry(std::move(name)), tag(t), subtag(s), value(v)
        {
        }
        std::string entry;
        TKType tag = 0;
        TKType subtag = 0;
        std::uint32_t value = 0;
        std::vector<std::uint8_t> bytes;
    };

    ScriptedHost();
    PluginCallbackIF* Table() { return &mTable; }
    // The table without HasData (or another entry).
    void Clear(std::size_t offset);

    // The body has this id (HasData true).
    void Has(TKType tag, TKType subtag);
    // The body answers GetData for this id with the value (and has it).
    template <class T>
    void Answer(TKType tag, TKType subtag, const T& value)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        const std::lock_guard<std::mutex> lock(mLock);
        mHas.insert({tag, subtag});
        mAnswers[{tag, subtag}] = std::vector<std::uint8_t>(bytes, bytes + sizeof(T));
    }
    void SetDataAnswer(TKStatus status);

    std::vector<Call> Calls() const;
    std::vector<Call> Named(const std::string& entry) const;
    std::size_t Count(const std::string& entry, TKType tag = 0) const;
    void Forget();

private:
    static bool HasData(void* context, TKType tag, TKType subtag);
    static TKStatus SetData(void* context, QVPData* data, QVPProgress*, void*);
    static TKStatus GetData(void* context, QVPData* data, QVPProgress*, void*);
    static void BufferSize(void* context, UInt32 size);
    static void BackStatus(void* context, UInt32 status);
    static void BackPosition(void* context, UInt32 position);
    void Record(Call call);

    PluginCallbackIF mTable{};
    mutable std::mutex mLock;
    std::set<std::pair<TKType, TKType>> mHas;
    std::map<std::pair<TKType, TKType>, std::vector<std::uint8_t>> mAnswers;
    TKStatus mSetDataAnswer = 0;
    std::vector<Call> mCalls;
};

// One status report of an acquisition.
struct StatusReport {
    std::uint32_t status;
    std::uint32_t step;
    std::uint32_t steps;
};

// Collects the status reports of a capture; answers true to a chosen status.
class StatusLog {
public:
    static bool Callback(UInt32 status, UInt32 step, UInt32 steps, void* user);
    std::vector<StatusReport> Reports() const;
    std::vector<std::uint32_t> Statuses() const;
    // Waits until a report with this status arrived.
    bool WaitFor(std::uint32_t status) const;
    // Waits until the capture ended: completed, aborted, failed or refused.
    bool WaitForEnd() const;
    std::uint32_t stopAt = 0;

private:
    mutable std::mutex mLock;
    std::vector<StatusReport> mReports;
};

// A connected back object on a simulated back.
class LodenBackObject : public LodenBack {
public:
    void TearDown() override;

    // Plugs the back (its content changed first) and connects a back object
    // with the scripted host's table.
    void ConnectBack(SimLodenBack::Model model = SimLodenBack::Model::L75H,
                     const std::function<void(LodenTestBack&)>& change = {});
    // Reads the test back under the bus lock.
    template <class R>
    R Read(const std::function<R(LodenTestBack&)>& read)
    {
        R result{};
        Edit([&](SimLodenBack& back) { result = read(static_cast<LodenTestBack&>(back)); });
        return result;
    }
    std::uint16_t Register(std::uint8_t id, std::uint32_t frame = 0);

    // Data calls on the back object.
    TKStatus Get(TKType tag, TKType subtag, void* data, std::uint64_t length, std::uint64_t index = 0,
                 std::uint32_t version = 1);
    TKStatus Set(TKType tag, TKType subtag, void* data, std::uint64_t length, std::uint64_t index = 0,
                 std::uint32_t version = 1);
    template <class T>
    T GetValue(TKType tag, TKType subtag = 0)
    {
        T value{};
        EXPECT_EQ(Get(tag, subtag, &value, sizeof value), 0) << std::hex << tag;
        return value;
    }

    ScriptedHost host;
    std::unique_ptr<Back_Loden> back;

protected:
    std::unique_ptr<SimLodenBack> MakeBack(SimLodenBack::Model model) override;

private:
    std::function<void(LodenTestBack&)> mChange;
};
