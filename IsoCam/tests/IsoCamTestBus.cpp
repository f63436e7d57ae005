#include "IsoCamTestBus.h"

#include <cstdlib>
#include <cstring>

namespace {

// The library's diagnostic lines stay off in tests unless asked for.
const bool gQuiet = [] {
    setenv("ISOCAM_DIAGNOSTICS", "0", 0);
    return true;
}();

} // namespace

void Recorder::SetHook(std::function<void(const Event&)> hook)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mHook = std::move(hook);
}

void Recorder::Add(Event event)
{
    std::function<void(const Event&)> hook;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        hook = mHook;
    }
    if (hook)
        hook(event);
    std::lock_guard<std::mutex> lock(mMutex);
    mEvents.push_back(std::move(event));
    mCond.notify_all();
}

std::vector<Event> Recorder::Events()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEvents;
}

std::vector<Event> Recorder::Of(Event::Kind kind)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<Event> out;
    for (const auto& e : mEvents)
        if (e.kind == kind)
            out.push_back(e);
    return out;
}

bool Recorder::WaitCount(Event::Kind kind, std::size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mMutex);
    return mCond.wait_for(lock, limit, [&] {
        std::size_t n = 0;
        for (const auto& e : mEvents)
            n += e.kind == kind;
        return n >= count;
    });
}

void Recorder::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEvents.clear();
}

void Recorder::General(FireC_GEN_STATUS status, fusrval user, fuint nodes, fuint cameras, fuint64 guid)
{
    Event e(Event::General);
    e.status = status;
    e.a = nodes;
    e.b = cameras;
    e.guid = guid;
    static_cast<Recorder*>(user)->Add(std::move(e));
}

void Recorder::DeviceCallback(FireC_DEV_STATUS status, fusrval user, PFireC_MSG message)
{
    Event e(Event::Device);
    e.status = status;
    if (message)
        e.data.assign(*message, *message + sizeof *message);
    static_cast<Recorder*>(user)->Add(std::move(e));
}

void Recorder::FrameCallback(fuint status, fusrval user, PFireC_BUFFER buffer)
{
    Event e(Event::Frame);
    e.status = status;
    if (buffer) {
        e.pointer = buffer->data;
        // A progress report (the exposure's and transfer's stages, the
        // program's blocks) names a buffer still being filled: not copied.
        const bool progress = (status >= 1 && status <= 4) ||
                              (status >= FireC_FRAME_STATUS_BLOCK0 && status <= FireC_FRAME_STATUS_BLOCK20);
        if (!progress)
            e.data.assign(buffer->data, buffer->data + buffer->size);
    }
    static_cast<Recorder*>(user)->Add(std::move(e));
}

void Recorder::ResponseCallback(FireC_RESP_STATUS status, fusrval user, FireC_REQUEST* command)
{
    Event e(Event::Response);
    e.status = status;
    e.pointer = command;
    static_cast<Recorder*>(user)->Add(std::move(e));
}

void IsoCamBus::SetUp()
{
    Bus().Reset();
    Bus().SetTimeScale(0.01);
}

void IsoCamBus::TearDown()
{
    if (initialised) {
        EXPECT_EQ(FireC_Exit(), FireC_RES_OK);
    }
    Bus().Reset();
}

std::shared_ptr<SimCamera> IsoCamBus::Plug(fuint64 guid, bool placed)
{
    auto camera = std::make_shared<SimCamera>(guid);
    Bus().Plug(camera, placed);
    return camera;
}

std::shared_ptr<SimCamera> IsoCamBus::PlugAndConnect(fuint64 guid)
{
    std::shared_ptr<SimCamera> camera = Plug(guid);
    Init();
    Connect(guid);
    return camera;
}

void IsoCamBus::Init()
{
    ASSERT_EQ(FireC_Init(&Recorder::General, &events), FireC_RES_OK);
    initialised = true;
}

void IsoCamBus::Connect(fuint64 guid)
{
    ASSERT_TRUE(WaitUntil([&] {
        fuint count = 1;
        fuint64 found = guid;
        return FireC_FindCameras(~0ull, &count, &found) == FireC_RES_OK && count == 1;
    }));
    ASSERT_EQ(FireC_ConnectCamera(guid, &Recorder::DeviceCallback, &events), FireC_RES_OK);
}

std::vector<fuint> IsoCamBus::Open(fuint64 guid, const std::vector<fuint>& indices)
{
    FireC_FRAME_SEQUENCE* sequence = FireC_Alloc_FRAME_SEQUENCE(fuint(indices.size()));
    sequence->count = fuint(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        sequence->frames[i] = FireC_FRAME_SEQUENCE_ENTRY{indices[i], 0, 0};
    EXPECT_EQ(FireC_OpenFrameTransfer(guid, sequence), FireC_RES_OK);
    std::vector<fuint> sizes;
    for (std::size_t i = 0; i < indices.size(); ++i)
        sizes.push_back(sequence->frames[i].size);
    FireC_Free(sequence);
    return sizes;
}

FireC_RES IsoCamBus::Start(fuint64 guid, std::vector<std::vector<fuint8>>& buffers, fint repeat,
                           const std::vector<fuint>& frames)
{
    bufferRecords.clear();
    bufferPointers.clear();
    for (auto& b : buffers)
        bufferRecords.push_back(FireC_BUFFER{b.data(), fuint(b.size())});
    for (auto& r : bufferRecords)
        bufferPointers.push_back(&r);
    FireC_ACQPARA* parameters = FireC_Alloc_ACQPARA(fuint(std::max<std::size_t>(1, frames.size())));
    parameters->bufferCount = fuint(buffers.size());
    parameters->buffers = bufferPointers.data();
    parameters->repeat = repeat;
    parameters->frameCount = fuint(frames.size());
    parameters->callback = &Recorder::FrameCallback;
    parameters->user = &events;
    for (std::size_t i = 0; i < frames.size(); ++i)
        parameters->frames[i] = frames[i];
    const FireC_RES result = FireC_StartAcquisition(guid, parameters);
    FireC_Free(parameters);
    return result;
}
