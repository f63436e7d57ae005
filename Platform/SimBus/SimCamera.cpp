#include "SimCamera.h"

#include "SimBasicBack.h"
#include "SimWire.h"

#include <algorithm>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr std::size_t kMaxSentFrames = 16;
constexpr std::size_t kFrameAnswerBytes = 192;

using SimWire::PutBE32;
using SimWire::ReadBE32;
using SimWire::ReverseQuadlets;

} // namespace

SimCamera::SimCamera(std::uint64_t guid, std::unique_ptr<SimPersonality> personality)
    : SimNode(guid), mPersonality(personality ? std::move(personality) : std::make_unique<SimBasicBack>())
{
    mPersonality->Attach(mPort);
}

SimCamera::~SimCamera() = default;

void SimCamera::SetConfig(const Config& config)
{
    Guard lock(Bus().Mutex());
    if (config.jitterSeed != mConfig.jitterSeed)
        mJitter.seed(config.jitterSeed);
    mConfig = config;
}

SimCamera::Config SimCamera::GetConfig() const
{
    Guard lock(Bus().Mutex());
    return mConfig;
}

void SimCamera::UpdateFaults(const std::function<void(SimFaults&)>& change)
{
    Guard lock(Bus().Mutex());
    change(mFaults);
}

void SimCamera::WithPersonality(const std::function<void(SimPersonality&)>& use)
{
    Guard lock(Bus().Mutex());
    use(*mPersonality);
}

std::uint64_t SimCamera::HostGUID() const
{
    Guard lock(Bus().Mutex());
    return SimWire::ReadGUID(mRegisters + kHostGUID);
}

std::uint32_t SimCamera::ValidMark() const
{
    Guard lock(Bus().Mutex());
    return ReadBE32(mRegisters + kValid);
}

std::uint64_t SimCamera::AnswerRange(std::uint32_t type) const
{
    Guard lock(Bus().Mutex());
    return type < 6 ? mRanges[type] : 0;
}

void SimCamera::SetHolder(std::uint64_t hostGUID, std::uint32_t mark)
{
    Guard lock(Bus().Mutex());
    SimWire::WriteGUID(mRegisters + kHostGUID, hostGUID);
    SimWire::WriteBE32(mRegisters + kValid, mark);
}

SimCamera::Counters SimCamera::GetCounters() const
{
    Guard lock(Bus().Mutex());
    return mCounters;
}

std::vector<SimCamera::SentFrame> SimCamera::SentFrames() const
{
    Guard lock(Bus().Mutex());
    return {mSent.begin(), mSent.end()};
}

bool SimCamera::Streaming() const
{
    Guard lock(Bus().Mutex());
    return mAcquisition.running;
}

void SimCamera::SendMessage(std::vector<std::uint8_t> bytes)
{
    Guard lock(Bus().Mutex());
    if (mRanges[3])
        Bus().WriteToHostLocked(*this, mRanges[3], std::move(bytes));
}

void SimCamera::SendFrameStatus(std::uint8_t status, std::uint8_t frameIndex, std::uint8_t repetition,
                                std::uint8_t status2)
{
    Guard lock(Bus().Mutex());
    WriteFrameStatusLocked(status, frameIndex, repetition, status2);
}

// ---- register access ----

FwResult SimCamera::HostRead(std::uint64_t offset, void* buffer, std::uint32_t size)
{
    if (offset < kRequestBlock || offset + size > kRequestBlock + kBlockSize)
        return kFwAddressError;
    std::copy_n(mRegisters + (offset - kRequestBlock), size, static_cast<std::uint8_t*>(buffer));
    return kFwSuccess;
}

FwResult SimCamera::HostWrite(std::uint64_t offset, const void* data, std::uint32_t size)
{
    if (offset < kRequestBlock || offset + size > kRequestBlock + kBlockSize || size == 0 || size % 4 != 0)
        return kFwAddressError;
    if (mFaults.silent)
        return kFwSuccess;
    const std::uint64_t at = offset - kRequestBlock;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (at == kHostAddress && size == 8 && mFaults.refuseRangeType && ReadBE32(bytes + 4) >> 16 == mFaults.refuseRangeType)
        return kFwAddressError;
    std::copy_n(bytes, size, mRegisters + at);
    std::vector<std::uint32_t> words(size / 4);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = ReadBE32(bytes + 4 * i);

    switch (at) {
    case kHostAddress:
        if (words.size() == 2) {
            const std::uint64_t value = SimWire::AddressFromWords(words[0], words[1]);
            const std::uint32_t type = std::uint32_t(value >> 48);
            ++mCounters.hostAddressWrites;
            if (type >= 1 && type <= 5)
                mRanges[type] = value & 0xFFFF'FFFF'FFFFull;
        }
        break;
    case kCommand:
        if (words.size() == 9)
            OnOperate(words.data());
        break;
    case kDataRequest:
        if (words.size() == 8)
            OnDataRequest(words.data());
        break;
    case kFrameRequest: {
        std::vector<std::uint8_t> request(size);
        for (std::size_t n = 0; n < size; ++n)
            request[n] = std::uint8_t(words[n / 4] >> (8 * (n % 4)));
        OnFrameRequest(request);
        break;
    }
    default:
        break;
    }
    return kFwSuccess;
}

void SimCamera::PoweredOff()
{
    std::fill(std::begin(mRegisters), std::end(mRegisters), std::uint8_t(0));
    std::fill(std::begin(mRanges), std::end(mRanges), std::uint64_t(0));
    mOrdered.clear();
    mChannelOpen = false;
    mAcquisition = Acquisition();
    ++mStreamEpoch;
    mPersonality->AcquisitionStopped();
    mPersonality->PoweredOff();
}

void SimCamera::BusResetBegins()
{
    StopStreaming();
}

// ---- requests ----

bool SimCamera::TakeBusyFault(int& count)
{
    if (count <= 0)
        return false;
    --count;
    return true;
}

bool SimCamera::TakeUnplugFault()
{
    if (!mFaults.unplugOnNextRequest)
        return false;
    mFaults.unplugOnNextRequest = false;
    const std::uint64_t guid = GUID();
    Bus().ScheduleLocked(this, mConfig.answerLatency, [this, guid] { Bus().UnplugLocked(guid); });
    return true;
}

void SimCamera::Later(std::function<void()> action)
{
    const double jitter =
        mConfig.answerJitter > 0 ? std::uniform_real_distribution<double>(0, mConfig.answerJitter)(mJitter) : 0;
    // The jitter never lets an answer overtake an earlier one; an answer
    // made late on purpose holds up no other.
    const double at = std::max(Bus().Now() + mConfig.answerLatency + jitter, mLastAnswer);
    mLastAnswer = at;
    Bus().ScheduleAtLocked(this, at + mFaults.extraLatency, std::move(action));
}

void SimCamera::WriteWords(std::uint64_t address, const std::vector<std::uint32_t>& words, std::size_t bytes)
{
    if (!address || mFaults.silent)
        return;
    std::vector<std::uint8_t> data;
    data.reserve(words.size() * 4);
    for (const std::uint32_t w : words)
        PutBE32(data, w);
    data.resize(bytes, 0);
    Bus().WriteToHostLocked(*this, address, std::move(data));
}

void SimCamera::OnOperate(const std::uint32_t* words)
{
    ++mCounters.operate;
    if (TakeUnplugFault())
        return;
    const std::uint16_t id = std::uint16_t(words[0] >> 16);
    mCounters.lastOperateId = id;
    std::uint32_t command[8];
    std::copy_n(words + 1, 8, command);
    std::uint32_t answer[32];
    std::uint8_t error = mPersonality->Operate(command, answer);
    std::uint8_t echo = std::uint8_t(command[0]);
    if (mFaults.dropOperateAnswers > 0) {
        --mFaults.dropOperateAnswers;
        return;
    }
    if (mFaults.wrongEcho > 0) {
        --mFaults.wrongEcho;
        echo ^= 0x40;
    }
    if (mFaults.errorCount > 0) {
        --mFaults.errorCount;
        error = mFaults.errorByte;
    }
    answer[0] = (answer[0] & 0xFFFF0000u) | (std::uint32_t(error) << 8) | echo;
    std::vector<std::uint32_t> reply{std::uint32_t(id) << 16};
    reply.insert(reply.end(), std::begin(answer), std::end(answer));
    const std::size_t length = mFaults.responseALength;
    if (TakeBusyFault(mFaults.busyOperateAnswers)) {
        std::vector<std::uint32_t> busy = reply;
        busy[1] = (busy[1] & 0xFFFF00FFu) | (std::uint32_t(mFaults.busyCode) << 8);
        Later([this, busy, length] { WriteWords(mRanges[1], busy, length); });
        Later([this, reply, length] { Later([this, reply, length] { WriteWords(mRanges[1], reply, length); }); });
        return;
    }
    Later([this, reply, length] { WriteWords(mRanges[1], reply, length); });
}

void SimCamera::OnDataRequest(const std::uint32_t* words)
{
    if (TakeUnplugFault())
        return;
    const std::uint8_t set = std::uint8_t(words[0]);
    const std::uint8_t dataId = std::uint8_t(words[0] >> 8);
    const std::uint32_t direction = words[0] >> 16;
    const std::uint32_t length = words[1];
    const std::uint64_t dataAddress = SimWire::AddressFromWords(words[2], words[3]);
    const std::uint64_t readyAddress = SimWire::AddressFromWords(words[4], words[5]);
    std::uint8_t parameter[8];
    for (int b = 0; b < 4; ++b) {
        parameter[b] = std::uint8_t(words[6] >> (8 * b));
        parameter[4 + b] = std::uint8_t(words[7] >> (8 * b));
    }
    mCounters.lastDataLength = length;
    const std::uint32_t rounded = (length + 3) & ~3u;
    if (direction == 0x5AAA)
        ++mCounters.dataToCamera;
    else if (direction == 0xCAAA)
        ++mCounters.dataFromCamera;
    else
        return;
    if (mFaults.skipRequests > 0) {
        --mFaults.skipRequests;
        Later([this, readyAddress] { Bus().SkippedToHostLocked(*this, readyAddress, 1); });
        return;
    }

    if (direction == 0x5AAA) {
        Later([this, set, dataId, length, rounded, dataAddress, readyAddress, parameter] {
            std::vector<std::uint8_t> wire;
            std::uint32_t code = SimPersonality::kDataOk;
            if (!Bus().ReadFromHostLocked(*this, dataAddress, rounded, wire)) {
                code = 0xE03;
            } else {
                std::vector<std::uint8_t> data = ReverseQuadlets(wire);
                data.resize(length);
                if (dataId == 3)
                    OnBatch(data);
                else
                    code = mPersonality->WriteData(dataId, set, parameter, data);
            }
            SendReady(readyAddress, set, dataId, code, length);
        });
        return;
    }

    std::vector<std::uint8_t> data;
    const std::uint32_t code = mPersonality->ReadData(dataId, set, parameter, length, data);
    Later([this, set, dataId, length, rounded, dataAddress, readyAddress, code, data] {
        if (code == SimPersonality::kDataOk) {
            std::vector<std::uint8_t> padded(data);
            padded.resize(rounded, 0);
            const std::vector<std::uint8_t> wire = ReverseQuadlets(padded);
            const std::size_t chunk = std::max<std::uint32_t>(4, mConfig.dataChunk & ~3u);
            for (std::size_t at = 0; at < wire.size(); at += chunk) {
                const std::size_t n = std::min(chunk, wire.size() - at);
                Bus().WriteToHostLocked(*this, dataAddress + at,
                                        std::vector<std::uint8_t>(wire.begin() + long(at), wire.begin() + long(at + n)));
            }
        }
        SendReady(readyAddress, set, dataId, code, length);
    });
}

void SimCamera::SendReady(std::uint64_t address, std::uint8_t set, std::uint8_t dataId, std::uint32_t code,
                          std::uint32_t length)
{
    if (mFaults.dropReadyRecords > 0) {
        --mFaults.dropReadyRecords;
        return;
    }
    if (mFaults.readyCode) {
        code = mFaults.readyCode;
        mFaults.readyCode = 0;
    }
    if (mFaults.readyWrongDataId) {
        mFaults.readyWrongDataId = false;
        dataId = std::uint8_t(dataId + 1);
    }
    const std::uint32_t head = set | (std::uint32_t(dataId) << 8) | ((code & 0xFFF) << 16);
    WriteWords(address, {head, length}, 8);
}

void SimCamera::OnBatch(const std::vector<std::uint8_t>& block)
{
    ++mCounters.batches;
    mCounters.lastBatchBytes = std::uint32_t(block.size());
    for (std::size_t at = 0; at + 36 <= block.size(); at += 36) {
        ++mCounters.batchCommands;
        const std::uint8_t mark = block[at + 1];
        const std::uint16_t id = std::uint16_t(block[at + 2] | (block[at + 3] << 8));
        std::uint32_t command[8];
        for (std::size_t k = 0; k < 8; ++k)
            command[k] = SimWire::BatchWord(block.data() + at + 4, k);
        std::uint32_t answer[32];
        const std::uint8_t error = mPersonality->Operate(command, answer);
        if (mark != 2)
            continue;
        if (mFaults.dropBatchAnswers > 0) {
            --mFaults.dropBatchAnswers;
            continue;
        }
        answer[0] = (answer[0] & 0xFFFF0000u) | (std::uint32_t(error) << 8) | std::uint8_t(command[0]);
        std::vector<std::uint32_t> reply{std::uint32_t(id) << 16};
        reply.insert(reply.end(), std::begin(answer), std::end(answer));
        Later([this, reply] { WriteWords(mRanges[2], reply, 132); });
    }
}

const SimCamera::Ordered* SimCamera::FindOrdered(std::uint32_t index) const
{
    for (const auto& ordered : mOrdered)
        if (ordered.index == index)
            return &ordered;
    return nullptr;
}

void SimCamera::OnFrameRequest(const std::vector<std::uint8_t>& request)
{
    ++mCounters.frameRequests;
    mCounters.lastFrameRequest = request;
    if (TakeUnplugFault())
        return;
    const auto byte = [&request](std::size_t n) -> std::uint8_t { return n < request.size() ? request[n] : 0; };
    const std::uint8_t action = byte(0);
    std::vector<std::uint8_t> data;
    std::uint8_t success = 0;
    bool startStream = false;
    std::vector<std::uint32_t> plan;
    std::uint32_t cycles = 1;
    bool continuous = false;

    switch (action) {
    case 0: { // order a frame sequence
        const std::uint32_t count = byte(1);
        const std::uint32_t payload = mConfig.payload;
        std::vector<Ordered> ordered;
        for (std::uint32_t i = 0; i < count && success == 0; ++i) {
            const std::uint32_t index = byte(4 + i);
            const std::uint32_t bytes = mPersonality->FrameBytes(index);
            if (bytes == 0 || payload == 0)
                success = 1;
            else
                ordered.push_back({index, (bytes + payload - 1) / payload, mPersonality->FrameRepetitions(index)});
        }
        const int channel = success == 0 ? Bus().ReserveChannelLocked(*this, mConfig.channel) : -1;
        if (success == 0 && channel < 0)
            success = 2; // no channel free
        if (success == 0) {
            mOrdered = ordered;
            mChannelOpen = true;
            mChannel = std::uint32_t(channel);
            const std::uint32_t announced = mFaults.openPayload ? mFaults.openPayload : payload;
            data = {std::uint8_t(mChannel), mConfig.speed, std::uint8_t(announced), std::uint8_t(announced >> 8)};
            for (const auto& o : mOrdered) {
                const std::uint32_t word = (std::uint32_t(o.repetitions) << 24) | (o.packets & 0xFFFFFF);
                for (int b = 0; b < 4; ++b)
                    data.push_back(std::uint8_t(word >> (8 * b)));
            }
        }
        break;
    }
    case 1: { // start
        if (!mChannelOpen || mOrdered.empty()) {
            success = 1;
            break;
        }
        const std::uint32_t listed = byte(1);
        const std::uint8_t flags = byte(3);
        continuous = (flags & 0x10) != 0;
        cycles = std::max<std::uint32_t>(1, byte(2));
        if (flags & 0x01) {
            for (std::uint32_t i = 0; i < listed; ++i) {
                const std::uint32_t index = byte(4 + i);
                if (!FindOrdered(index)) {
                    success = 1;
                    break;
                }
                plan.push_back(index);
            }
        } else {
            for (const auto& o : mOrdered)
                plan.push_back(o.index);
        }
        startStream = success == 0 && !plan.empty();
        break;
    }
    case 10: // abort
        if (mFaults.refuseAborts > 0) {
            --mFaults.refuseAborts;
            success = 1;
            break;
        }
        StopStreaming();
        break;
    case 12: { // set frame parameters
        const std::uint32_t count = byte(1) / 4;
        std::vector<std::pair<std::uint8_t, std::uint16_t>> values;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = 4 + 4 * i;
            const std::uint32_t word = std::uint32_t(byte(at)) | (std::uint32_t(byte(at + 1)) << 8) |
                                       (std::uint32_t(byte(at + 2)) << 16) | (std::uint32_t(byte(at + 3)) << 24);
            values.emplace_back(std::uint8_t(word >> 24), std::uint16_t(word));
        }
        success = mPersonality->Features().Set(byte(2), values, byte(3));
        break;
    }
    case 13: { // query frame parameters
        std::vector<std::uint8_t> ids;
        for (std::uint32_t i = 0; i < byte(1) && 4 + i < request.size(); ++i)
            ids.push_back(byte(4 + i));
        success = mPersonality->Features().Query(byte(3), byte(2), ids, data);
        break;
    }
    case 15: // cancel the frame channel
        StopStreaming();
        mChannelOpen = false;
        mOrdered.clear();
        Bus().ReleaseChannelLocked(*this);
        break;
    default:
        success = 1;
        break;
    }

    if (mFaults.frameSuccess) {
        success = mFaults.frameSuccess;
        mFaults.frameSuccess = 0;
        startStream = false;
    }
    if (mFaults.dropFrameAnswers > 0) {
        --mFaults.dropFrameAnswers;
        return;
    }
    if (action == 1 && mFaults.dropStartAnswers > 0) {
        --mFaults.dropStartAnswers;
        if (startStream)
            StartStreaming(std::move(plan), cycles, continuous);
        return;
    }
    const std::uint8_t length = mFaults.frameAnswerLength ? mFaults.frameAnswerLength : std::uint8_t(data.size());
    std::vector<std::uint32_t> reply{std::uint32_t(action) | (std::uint32_t(length) << 8) |
                                     (std::uint32_t(success) << 24)};
    for (std::size_t at = 0; at < data.size(); at += 4) {
        std::uint32_t word = 0;
        for (std::size_t b = 0; b < 4 && at + b < data.size(); ++b)
            word |= std::uint32_t(data[at + b]) << (8 * b);
        reply.push_back(word);
    }
    const std::size_t bytes = std::min(kFrameAnswerBytes, reply.size() * 4);
    if (TakeBusyFault(mFaults.busyFrameAnswers)) {
        const std::vector<std::uint32_t> busy{(reply[0] & 0x00FFFFFFu) | (std::uint32_t(mFaults.busyCode) << 24)};
        Later([this, busy] { WriteWords(mRanges[5], busy, 4); });
        Later([this, reply, bytes] { Later([this, reply, bytes] { WriteWords(mRanges[5], reply, bytes); }); });
    } else {
        Later([this, reply, bytes] { WriteWords(mRanges[5], reply, bytes); });
    }
    if (startStream)
        StartStreaming(std::move(plan), cycles, continuous);
}

// ---- frame stream ----

void SimCamera::WriteFrameStatusLocked(std::uint8_t status, std::uint32_t frameIndex, std::uint32_t repetition,
                                       std::uint8_t status2)
{
    mCounters.frameStatuses.emplace_back(status, status2);
    const std::uint32_t head = 1u | (4u << 8) | (std::uint32_t(status) << 16);
    const std::uint32_t second = (frameIndex & 0xFF) | ((repetition & 0xFF) << 8) | (std::uint32_t(status2) << 24);
    WriteWords(mRanges[4], {head, second}, mFaults.frameStatusLength);
}

void SimCamera::StartStreaming(std::vector<std::uint32_t> plan, std::uint32_t cycles, bool continuous)
{
    StopStreaming();
    const std::uint64_t serial = mAcquisition.serial;
    mAcquisition = Acquisition();
    mAcquisition.serial = serial;
    mAcquisition.running = true;
    mAcquisition.plan = std::move(plan);
    mAcquisition.cycles = cycles;
    mAcquisition.continuous = continuous;
    mSent.clear();
    const std::uint64_t epoch = mStreamEpoch;
    const double exposure = mPersonality->ExposureSeconds(mAcquisition.plan.front());
    Later([this, epoch, exposure] {
        Bus().ScheduleLocked(this, exposure, [this, epoch] { EmitNextFrame(epoch); });
    });
}

void SimCamera::StopStreaming()
{
    mAcquisition.running = false;
    ++mStreamEpoch;
    Bus().PurgeStreamsLocked(*this);
    mPersonality->AcquisitionStopped();
}

void SimCamera::EmitNextFrame(std::uint64_t epoch)
{
    Acquisition& acq = mAcquisition;
    if (epoch != mStreamEpoch || !acq.running)
        return;
    if (acq.position >= acq.plan.size()) {
        acq.position = 0;
        ++acq.cycle;
        if (!acq.continuous && acq.cycle >= acq.cycles) {
            acq.running = false;
            return;
        }
    }
    const Ordered* ordered = FindOrdered(acq.plan[acq.position]);
    if (!ordered) {
        acq.running = false;
        return;
    }
    const std::uint32_t index = ordered->index;
    const std::uint32_t repetition = acq.repetition + 1;
    mPersonality->BeforeFrame(index, repetition, [this, epoch, index, repetition] {
        if (epoch == mStreamEpoch && mAcquisition.running)
            SendFrame(epoch, index, repetition);
    });
}

void SimCamera::SendFrame(std::uint64_t epoch, std::uint32_t index, std::uint32_t repetition)
{
    Acquisition& acq = mAcquisition;
    const Ordered* ordered = FindOrdered(index);
    if (!ordered) {
        acq.running = false;
        return;
    }
    const std::uint32_t payload = mConfig.payload;
    if (mFaults.silent) {
        acq.running = false;
        return;
    }
    auto frame = std::make_shared<std::vector<std::uint8_t>>(std::size_t(ordered->packets) * payload);
    std::function<void()> fill = mPersonality->PrepareFrame(index, repetition, acq.serial, *frame);
    if (!fill) {
        SendRendered(epoch, index, repetition, payload, std::move(frame));
        return;
    }
    // The rows are made off the bus thread: meanwhile the back answers the
    // host's requests, an abort among them, as a back does during readout.
    Bus().OffBusLocked(*this, [fill = std::move(fill), frame] { fill(); },
                       [this, epoch, index, repetition, payload, frame] {
                           if (epoch == mStreamEpoch && mAcquisition.running)
                               SendRendered(epoch, index, repetition, payload, frame);
                       });
}

void SimCamera::SendRendered(std::uint64_t epoch, std::uint32_t index, std::uint32_t repetition, std::uint32_t payload,
                             std::shared_ptr<std::vector<std::uint8_t>> frame)
{
    Acquisition& acq = mAcquisition;
    const Ordered* ordered = FindOrdered(index);
    if (!ordered) {
        acq.running = false;
        return;
    }
    std::fill_n(frame->begin(), std::min<std::size_t>(mFaults.wrongHeaderBytes, frame->size()), std::uint8_t(0xFF));
    mSent.push_back({index, repetition, acq.serial, frame});
    if (mSent.size() > kMaxSentFrames)
        mSent.pop_front();
    ++acq.serial;

    for (const std::uint8_t status : mFaults.progressStatuses)
        WriteFrameStatusLocked(status, index, repetition, 0);

    SimPacketRun run;
    run.frame = frame;
    run.payload = payload;
    run.channel = mChannel;
    run.headerChannel = mFaults.wrongChannelHeaders ? (mChannel + 1) % 64 : mChannel;
    run.reversedHeaders = mFaults.reversedHeaders;
    run.marksFrameStart = !mFaults.unmarkedFrames;
    run.skipped = mFaults.skipPackets;
    run.readout = mPersonality->ReadoutPace(index);
    const std::uint32_t total = ordered->packets;
    const auto stream = [this, &run](std::uint32_t first, std::uint32_t count) { StreamPackets(run, first, count); };

    if (mFaults.stallAfterPackets && mFaults.stallAfterPackets < total) {
        stream(0, mFaults.stallAfterPackets);
        acq.running = false; // the stream stops here for good
        return;
    }
    if (mFaults.busResetAfterPackets && mFaults.busResetAfterPackets < total) {
        const std::uint32_t at = mFaults.busResetAfterPackets;
        mFaults.busResetAfterPackets = 0;
        stream(0, at);
        Bus().AfterDeliveryLocked(*this, [this] { Bus().BusResetLocked(); });
        return;
    }
    if (mFaults.unplugAfterPackets && mFaults.unplugAfterPackets < total) {
        const std::uint32_t at = mFaults.unplugAfterPackets;
        mFaults.unplugAfterPackets = 0;
        stream(0, at);
        const std::uint64_t guid = GUID();
        Bus().AfterDeliveryLocked(*this, [this, guid] { Bus().UnplugLocked(guid); });
        return;
    }
    if (mFaults.headerDelay > 0 && total > 1) {
        stream(0, 1);
        Bus().ScheduleLocked(this, mFaults.headerDelay, [this, epoch, index, repetition, run] {
            if (epoch == mStreamEpoch && mAcquisition.running)
                SendFrameRest(epoch, index, repetition, run, 1);
        });
        return;
    }
    SendFrameRest(epoch, index, repetition, run, 0);
}

void SimCamera::StreamPackets(const SimPacketRun& run, std::uint32_t first, std::uint32_t count)
{
    // A duplicated packet ends one run and starts the next.
    std::uint32_t from = first;
    const std::uint32_t end = first + count;
    std::vector<std::uint32_t> twice = mFaults.duplicatePackets;
    std::sort(twice.begin(), twice.end());
    for (const std::uint32_t k : twice) {
        if (k < from || k >= end)
            continue;
        SimPacketRun part = run;
        part.first = from;
        part.count = k + 1 - from;
        Bus().StreamLocked(*this, std::move(part));
        from = k;
    }
    if (from >= end)
        return;
    SimPacketRun part = run;
    part.first = from;
    part.count = end - from;
    Bus().StreamLocked(*this, std::move(part));
}

void SimCamera::SendFrameRest(std::uint64_t epoch, std::uint32_t index, std::uint32_t repetition,
                              const SimPacketRun& run, std::uint32_t first)
{
    const Ordered* ordered = FindOrdered(index);
    if (!ordered) {
        mAcquisition.running = false;
        return;
    }
    const std::uint32_t total = ordered->packets;
    const bool lastApart = mFaults.statusBeforeLastPacket && total > first + 1;
    StreamPackets(run, first, (lastApart ? total - 1 : total) - first);
    std::shared_ptr<SimPacketRun> last;
    if (lastApart) {
        last = std::make_shared<SimPacketRun>(run);
        last->first = total - 1;
        last->count = 1;
    }
    // What follows the packets waits until they have all had their cycle.
    Bus().AfterDeliveryLocked(*this, [this, epoch, index, repetition, last] {
        mPersonality->AfterFrame(index, repetition, [this, epoch, index, repetition, last](std::uint8_t status,
                                                                                           std::uint8_t status2) {
            if (epoch == mStreamEpoch && mAcquisition.running)
                FinishFrame(epoch, index, repetition, status, status2, last.get());
        });
    });
}

void SimCamera::FinishFrame(std::uint64_t epoch, std::uint32_t index, std::uint32_t repetition, std::uint8_t status,
                            std::uint8_t status2, const SimPacketRun* lastPacket)
{
    if (!mFaults.noFrameStatus) {
        if (mFaults.frameStatus) {
            WriteFrameStatusLocked(mFaults.frameStatus, index, repetition, mFaults.frameStatus2);
            if (mFaults.frameStatusFrames > 0 && --mFaults.frameStatusFrames == 0)
                mFaults.frameStatus = 0;
        } else
            WriteFrameStatusLocked(status, index, repetition, status2);
    }
    if (lastPacket)
        Bus().StreamLocked(*this, *lastPacket);
    Acquisition& acq = mAcquisition;
    const Ordered* ordered = FindOrdered(index);
    if (!ordered || ++acq.repetition >= ordered->repetitions) {
        acq.repetition = 0;
        ++acq.position;
    }
    const double gap = mConfig.frameGap;
    Bus().AfterDeliveryLocked(*this, [this, epoch, gap] {
        if (gap > 0)
            Bus().ScheduleLocked(this, gap, [this, epoch] { EmitNextFrame(epoch); });
        else
            EmitNextFrame(epoch);
    });
}

// ---- the personality's port ----

void SimCamera::Port::After(double simulatedSeconds, std::function<void()> action)
{
    mCamera.Bus().ScheduleLocked(&mCamera, simulatedSeconds, std::move(action));
}

void SimCamera::Port::FrameStatus(std::uint8_t status, std::uint32_t frameIndex, std::uint32_t repetition,
                                  std::uint8_t status2)
{
    mCamera.WriteFrameStatusLocked(status, frameIndex, repetition, status2);
}
