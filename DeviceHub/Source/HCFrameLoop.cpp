#include "HCFrameLoop.h"

#include "HCCamera.h"
#include "HCCorrectionData.h"
#include "HCCorrectionJob.h"
#include "HCImage.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCTransientIF.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>

namespace {

// The first status of a failed acquisition.
constexpr UInt32 kFirstFailedStatus = 0x10000;

} // namespace

void HCLogCaught(const char* signature) noexcept
{
    try {
        std::string line(signature);
        try {
            throw;
        } catch (const std::exception& exception) {
            line += " Caught std::exception=\"";
            line += exception.what();
            line += "\"!";
        } catch (const char* text) {
            line += " Caught std::exception=\"";
            line += text != nullptr ? text : "";
            line += "\"!";
        } catch (...) {
            line += " Caught unknown exception !";
        }
        HCLogLine(eHCDebugAllways, line.c_str());
    } catch (...) {
    }
}

const char* HCOnOff(int value)
{
    return value != 0 ? "on" : "off";
}

bool HCReadSwitch(const TKList<TKString>& params, int& value)
{
    int read = value;
    for (std::uint64_t i = 0; i < params.Count(); ++i) {
        const TKString& word = *params.Get(i);
        if (word.Compare(TKString("on"), true) == 0 || word.Compare(TKString("1"), false) == 0)
            read = 1;
        else if (word.Compare(TKString("off"), true) == 0 || word.Compare(TKString("0"), false) == 0)
            read = 0;
        else
            return false;
    }
    value = read;
    return true;
}

void HCAdvanceOffset(std::atomic<std::uint32_t>& offset, std::uint32_t step, std::uint32_t modulus)
{
    std::uint32_t now = offset.load();
    while (!offset.compare_exchange_weak(now, std::uint32_t(now + step) % modulus)) {
    }
}

void HCStartLiveCorrection(HCCamera& camera, HCImage& image, const TKList<unsigned int>& subActions,
                           HCCorrectionCallbackIF& callback, std::uint64_t context)
{
    auto* const data = new HCCorrectionData;
    HCCorrectionJob* job = nullptr;
    try {
        data->SetImage(&image);
        data->SetContext(context);
        data->SetMemoryType(HCMemoryMgr::eInternalMemory);
        job = new HCCorrectionJob(data, subActions, callback, HCCorrectionJob::kPriorityLive);
    } catch (...) {
        data->Release();
        throw;
    }
    // The job holds the data now.
    data->Release();
    camera.StartCorrection(*job);
}

UInt32 HCCheckFrame(const char* owner, const HCRawImage_v1& image, UInt32 status)
{
    const HCImageInfo_v1& info = image.Info;
    if (info.ImageDim.Dim.width != 0 && info.ImageDim.Dim.height != 0 && info.ImageDim.BitsPerPixel != 0)
        return status;
    char line[160];
    std::snprintf(line, sizeof line, "%s detected invalid image on status %u Set status to error.", owner,
                  unsigned(status));
    HCLogLine(eHCDebugAllways, line);
    return kFirstFailedStatus;
}

void HCEmulateFrame(HCMemoryIF& buffer, const HCImageInfo_v1& info, const std::function<void(HCMemoryIF&)>& draw,
                    const std::function<void(const HCRawImage_v1&)>& deliver)
{
    HCImage* frame = nullptr;
    try {
        draw(buffer);
        buffer.SetValid();
        _HCRawImage_ record;
        record.Info = info;
        frame = new HCImage(buffer, HCImage::kTypeImage);
        frame->SetRawImage(record);
        deliver(frame->GetRawImage());
    } catch (...) {
        if (frame != nullptr)
            frame->Release();
        buffer.Release();
        throw;
    }
    buffer.Release();
    frame->Release();
}

void HCFrameBuffers::Create(std::uint64_t size, int type)
{
    const std::lock_guard<std::recursive_mutex> hold(mLock);
    Destroy();
    for (HCMemoryIF*& slot : mBuffers)
        slot = HCMemoryMgr::GetInstance().Get(size, type, 0, 0, nullptr);
}

void HCFrameBuffers::Destroy()
{
    const std::lock_guard<std::recursive_mutex> hold(mLock);
    for (HCMemoryIF*& slot : mBuffers) {
        if (slot == nullptr)
            continue;
        // Ends the lock the memory object had from its making.
        static_cast<HCTransientIF&>(*slot).Unlock();
        slot->Release();
        slot = nullptr;
    }
}

HCMemoryIF* HCFrameBuffers::TakeFree(bool& missing)
{
    const std::lock_guard<std::recursive_mutex> hold(mLock);
    missing = false;
    for (HCMemoryIF* const slot : mBuffers) {
        if (slot == nullptr) {
            missing = true;
            return nullptr;
        }
        if (slot->GetRetainCount() < kFreeBelowRetainCount) {
            // Retained under the lock: a size change may release the slot as
            // soon as the lock is left.
            slot->Retain();
            return slot;
        }
    }
    return nullptr;
}

std::array<const void*, 3> HCFrameBuffers::Addresses() const
{
    const std::lock_guard<std::recursive_mutex> hold(mLock);
    return {mBuffers[0], mBuffers[1], mBuffers[2]};
}

void HCLoopStopper::Stop(std::atomic<int>& active, std::function<void()> end)
{
    const std::lock_guard<std::mutex> hold(mLock);
    if (mThread.joinable())
        mThread.join();
    active = 0;
    mThread = std::thread(std::move(end));
}

void HCLoopStopper::Join()
{
    const std::lock_guard<std::mutex> hold(mLock);
    if (mThread.joinable())
        mThread.join();
}

void HCEmulateCommand(HCDebug& object, const TKList<TKString>& params, std::atomic<int>& emulating,
                      std::atomic<int>& active, HCLoopStopper& stopper, std::function<void()> end)
{
    if (params.Count() == 0) {
        const TKString line =
            object.GetClass() + ": Emulator is " + HCOnOff(emulating) + ",Overview is " + HCOnOff(active);
        HCLogLine(eHCDebugInfo, line.GetCString());
        return;
    }
    int value = emulating;
    if (!HCReadSwitch(params, value)) {
        object.Help(params, 0);
        return;
    }
    if (value == emulating)
        return;
    // The loop counts as stopped from now on.
    if (active != 0)
        stopper.Stop(active, std::move(end));
    emulating = value;
}
