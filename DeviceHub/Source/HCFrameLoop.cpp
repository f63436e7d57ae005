#include "HCFrameLoop.h"

#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCTransientIF.h"

#include <exception>
#include <string>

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

HCMemoryIF* HCFrameBuffers::TakeFree(const char* missing)
{
    const std::lock_guard<std::recursive_mutex> hold(mLock);
    for (HCMemoryIF* const slot : mBuffers) {
        if (slot == nullptr)
            HCRaiseAssertion(missing, __FILE__, __LINE__);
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
