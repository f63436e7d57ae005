#include "BackTestSupport.h"

#include "BackLodenCommon.h"
#include "SimWire.h"

#include <algorithm>
#include <cstring>

// ---- the simulated back ----

LodenTestBack::LodenTestBack(Model model) : SimLodenBack(model)
{
    // The registers the still and live programs write, with room for every
    // value they use.
    for (std::uint8_t block = 13; block <= 20; ++block) {
        SimFrameFeatures::Feature feature;
        feature.id = std::uint8_t(80 + block);
        feature.value[0] = feature.value[1] = feature.value[2] = 0x0003;
        features.Add(feature);
    }
    for (const std::uint8_t id : {std::uint8_t(29), std::uint8_t(50), std::uint8_t(51)}) {
        SimFrameFeatures::Feature feature = *features.Find(id);
        feature.max = 0xFFFF;
        feature.mask = 0xFFFF;
        features.Add(feature);
    }
    // A small still frame: its area of interest in slot 0.
    SimFrameFeatures::Feature stopX = *features.Find(65);
    stopX.value[0] = kStillWidth;
    features.Add(stopX);
    SimFrameFeatures::Feature stopY = *features.Find(67);
    stopY.value[0] = kStillHeight;
    features.Add(stopY);
    whiteRef.width = kWhiteRefWidth;
    whiteRef.height = kWhiteRefHeight;
    Rebuild();
}

std::uint16_t LodenTestBack::Value(std::uint8_t id, std::uint32_t frame) const
{
    const SimFrameFeatures::Feature* feature = features.Find(id);
    return feature && frame < SimFrameFeatures::kFrames ? feature->value[frame] : 0;
}

std::uint32_t LodenTestBack::WriteData(std::uint8_t dataId, std::uint8_t set, const std::uint8_t (&parameter)[8],
                                       const std::vector<std::uint8_t>& data)
{
    if (dataId != 18)
        return SimLodenBack::WriteData(dataId, set, parameter, data);
    telegrams.push_back(data);
    telegramSets.push_back(set);
    return kDataOk;
}

std::function<void()> LodenTestBack::PrepareFrame(std::uint32_t frameIndex, std::uint32_t repetition,
                                                  std::uint64_t serial, std::vector<std::uint8_t>& out)
{
    std::function<void()> rows = SimLodenBack::PrepareFrame(frameIndex, repetition, serial, out);
    if ((Value(0, frameIndex) & 0x0200) == 0 || out.size() < kHeaderBytes)
        return rows;
    // The header replaces the frame's own; the rows start after it.
    std::fill(out.begin(), out.begin() + kHeaderBytes, std::uint8_t(0));
    // One byte of information in the low byte of each 16-bit word.
    const auto put = [&out](std::size_t offset, std::uint32_t value, std::size_t words) {
        for (std::size_t i = 0; i < words; ++i)
            out[offset + 2 * i] = std::uint8_t(value >> (8 * i));
    };
    put(8, sampling, 1);
    put(12, Value(66, frameIndex) + 6u, 2);
    put(16, Value(67, frameIndex) + 5u, 2);
    put(20, Value(64, frameIndex) + 24u, 2);
    put(24, Value(65, frameIndex) + 24u + endColumnShift, 2);
    put(28, Value(48, frameIndex) | (std::uint32_t(Value(49, frameIndex)) << 16), 3);
    for (std::size_t i = 0; i < 4; ++i)
        put(40 + 4 * i, orientationReadings[i], 2);
    put(56, rawTemperature, 2);
    return rows;
}

// ---- the camera core's table ----

ScriptedHost::ScriptedHost()
{
    mTable.HasData = &ScriptedHost::HasData;
    mTable.SetData = &ScriptedHost::SetData;
    mTable.GetData = &ScriptedHost::GetData;
    mTable.ImageBufferSizeChanged = &ScriptedHost::BufferSize;
    mTable.BackStatusChanged = &ScriptedHost::BackStatus;
    mTable.BackPositionChanged = &ScriptedHost::BackPosition;
    mTable.context = this;
}

void ScriptedHost::Clear(std::size_t offset)
{
    std::memset(reinterpret_cast<std::uint8_t*>(&mTable) + offset, 0, sizeof(void*));
}

void ScriptedHost::Has(TKType tag, TKType subtag)
{
    const std::lock_guard<std::mutex> lock(mLock);
    mHas.insert({tag, subtag});
}

void ScriptedHost::SetDataAnswer(TKStatus status)
{
    const std::lock_guard<std::mutex> lock(mLock);
    mSetDataAnswer = status;
}

void ScriptedHost::Record(Call call)
{
    const std::lock_guard<std::mutex> lock(mLock);
    mCalls.push_back(std::move(call));
}

std::vector<ScriptedHost::Call> ScriptedHost::Calls() const
{
    const std::lock_guard<std::mutex> lock(mLock);
    return mCalls;
}

std::vector<ScriptedHost::Call> ScriptedHost::Named(const std::string& entry) const
{
    std::vector<Call> found;
    for (const Call& call : Calls())
        if (call.entry == entry)
            found.push_back(call);
    return found;
}

std::size_t ScriptedHost::Count(const std::string& entry, TKType tag) const
{
    std::size_t n = 0;
    for (const Call& call : Calls())
        n += call.entry == entry && (tag == 0 || call.tag == tag) ? 1 : 0;
    return n;
}

void ScriptedHost::Forget()
{
    const std::lock_guard<std::mutex> lock(mLock);
    mCalls.clear();
}

bool ScriptedHost::HasData(void* context, TKType tag, TKType subtag)
{
    auto& self = *static_cast<ScriptedHost*>(context);
    const std::lock_guard<std::mutex> lock(self.mLock);
    return self.mHas.count({tag, subtag}) != 0;
}

TKStatus ScriptedHost::SetData(void* context, QVPData* data, QVPProgress*, void*)
{
    auto& self = *static_cast<ScriptedHost*>(context);
    Call call("SetData", data->tagID, data->subTagID);
    const auto* bytes = static_cast<const std::uint8_t*>(data->pData);
    if (bytes)
        call.bytes.assign(bytes, bytes + data->length);
    self.Record(call);
    const std::lock_guard<std::mutex> lock(self.mLock);
    return self.mSetDataAnswer;
}

TKStatus ScriptedHost::GetData(void* context, QVPData* data, QVPProgress*, void*)
{
    auto& self = *static_cast<ScriptedHost*>(context);
    self.Record(Call("GetData", data->tagID, data->subTagID));
    const std::lock_guard<std::mutex> lock(self.mLock);
    const auto found = self.mAnswers.find({data->tagID, data->subTagID});
    if (found == self.mAnswers.end())
        return eQVP_UnknownTag;
    if (data->length != found->second.size() || !data->pData)
        return eQVP_InvalidSize;
    std::memcpy(data->pData, found->second.data(), found->second.size());
    return 0;
}

void ScriptedHost::BufferSize(void* context, UInt32 size)
{
    static_cast<ScriptedHost*>(context)->Record(Call("ImageBufferSizeChanged", 0, 0, size));
}

void ScriptedHost::BackStatus(void* context, UInt32 status)
{
    static_cast<ScriptedHost*>(context)->Record(Call("BackStatusChanged", 0, 0, status));
}

void ScriptedHost::BackPosition(void* context, UInt32 position)
{
    static_cast<ScriptedHost*>(context)->Record(Call("BackPositionChanged", 0, 0, position));
}

// ---- status reports ----

bool StatusLog::Callback(UInt32 status, UInt32 step, UInt32 steps, void* user)
{
    auto& self = *static_cast<StatusLog*>(user);
    const std::lock_guard<std::mutex> lock(self.mLock);
    self.mReports.push_back({status, step, steps});
    return self.stopAt != 0 && status == self.stopAt;
}

std::vector<StatusReport> StatusLog::Reports() const
{
    const std::lock_guard<std::mutex> lock(mLock);
    return mReports;
}

std::vector<std::uint32_t> StatusLog::Statuses() const
{
    std::vector<std::uint32_t> statuses;
    for (const StatusReport& report : Reports())
        statuses.push_back(report.status);
    return statuses;
}

bool StatusLog::WaitFor(std::uint32_t status) const
{
    return WaitUntil([&] {
        const std::vector<std::uint32_t> statuses = Statuses();
        return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
    });
}

bool StatusLog::WaitForEnd() const
{
    return WaitUntil([&] {
        for (const std::uint32_t status : Statuses())
            if (status == 5 || status > 65536)
                return true;
        return false;
    });
}

// ---- the fixture ----

std::unique_ptr<SimLodenBack> LodenBackObject::MakeBack(SimLodenBack::Model model)
{
    auto made = std::make_unique<LodenTestBack>(model);
    if (mChange) {
        mChange(*made);
        made->Rebuild();
    }
    return made;
}

void LodenBackObject::ConnectBack(SimLodenBack::Model model, const std::function<void(LodenTestBack&)>& change)
{
    mChange = change;
    Plug(model);
    back = std::make_unique<Back_Loden>(guid);
    ASSERT_EQ(back->Connect(host.Table()), static_cast<void*>(static_cast<BackIF*>(back.get())));
}

void LodenBackObject::TearDown()
{
    back.reset();
    LodenBack::TearDown();
}

std::uint16_t LodenBackObject::Register(std::uint8_t id, std::uint32_t frame)
{
    return Read<std::uint16_t>([&](LodenTestBack& b) { return b.Value(id, frame); });
}

namespace {

QVPData Request(TKType tag, TKType subtag, void* data, std::uint64_t length, std::uint64_t index,
                std::uint32_t version)
{
    QVPData record = QVPRecord(tag, subtag, data, length);
    record.version = version;
    record.index = index;
    return record;
}

} // namespace

TKStatus LodenBackObject::Get(TKType tag, TKType subtag, void* data, std::uint64_t length, std::uint64_t index,
                              std::uint32_t version)
{
    QVPData record = Request(tag, subtag, data, length, index, version);
    return back->GetData(&record, nullptr, nullptr);
}

TKStatus LodenBackObject::Set(TKType tag, TKType subtag, void* data, std::uint64_t length, std::uint64_t index,
                              std::uint32_t version)
{
    QVPData record = Request(tag, subtag, data, length, index, version);
    return back->SetData(&record, nullptr, nullptr);
}
