#include "TKFileRep.h"

#include "TKCommonTime.h"
#include "TKFileSystem.h"
#include "XErr.h"

namespace {

constexpr const char* kSourceFile = "Toolkit/Posix/TKFileRep";
constexpr unsigned long kPollMs = 50; // three ticks of the classic 60 Hz clock

template <typename E>
[[noreturn]] void fail(int status, int line)
{
    const E error(status);
    LogException(error, status, kSourceFile, line);
    throw error;
}

} // namespace

TKFileRep::TKFileRep(int fork) : mFork(fork), mTicketCounter(1)
{
    for (int i = 0; i < kSlots; ++i)
        mTickets[i] = 1;
    TKFSSeek(mFork, 0);
}

TKFileRep::~TKFileRep()
{
    for (bool running = true; running;) {
        running = false;
        for (const auto& slot : mSlots)
            running = running || slot.ioResult.load(std::memory_order_acquire) > 0;
        if (running)
            Sleep();
    }
    TKFSClose(mFork);
}

void TKFileRep::SetPos(long long position)
{
    const int err = TKFSSeek(mFork, position);
    if (err != noErr)
        fail<XFileErr>(err, __LINE__);
}

long long TKFileRep::GetPos()
{
    long long position = 0;
    const int err = TKFSGetPos(mFork, position);
    if (err != noErr)
        fail<XFileErr>(err, __LINE__);
    return position;
}

long long TKFileRep::GetEOF()
{
    long long size = 0;
    const int err = TKFSGetSize(mFork, size);
    if (err != noErr)
        fail<XFileReadErr>(err, __LINE__);
    return size;
}

void TKFileRep::Skip(long long count)
{
    const int err = FSSetForkPosition(mFork, fsFromMark, count);
    if (err != noErr)
        fail<XFileReadErr>(err, __LINE__);
}

void TKFileRep::FileSize(long long size)
{
    const int err = TKFSSetSize(mFork, size);
    if (err != noErr)
        fail<XFileWriteErr>(err, __LINE__);
}

void TKFileRep::Put(const void* buffer, long long& count, long long position)
{
    if (position >= 0) {
        if (position > GetEOF())
            FileSize(position + count);
        SetPos(position);
    }
    const int err = TKFSWrite(mFork, count, buffer);
    if (err != noErr)
        fail<XFileWriteErr>(err, __LINE__);
}

void TKFileRep::Get(void* buffer, long long& count, long long position)
{
    if (position >= 0)
        SetPos(position);
    const int err = TKFSRead(mFork, count, buffer);
    if (err != noErr)
        fail<XFileReadErr>(err, __LINE__);
}

int TKFileRep::FreeThread()
{
    for (;;) {
        for (int i = 0; i < kSlots; ++i) {
            const int result = mSlots[i].ioResult.load(std::memory_order_acquire);
            if (result < 0)
                fail<XFileErr>(result, __LINE__);
            if (result == 0)
                return i;
        }
        Sleep();
    }
}

long TKFileRep::Start(void* buffer, long long count, long long position, bool write)
{
    const int slot = FreeThread();
    // The position is fixed now, so requests queued behind each other each
    // keep the position they were given.
    FSForkIOParam& pb = mSlots[slot];
    pb.forkRefNum = mFork;
    pb.positionMode = fsFromStart;
    pb.positionOffset = position >= 0 ? position : GetPos();
    pb.requestCount = std::uint32_t(count);
    pb.buffer = buffer;
    pb.actualCount.store(0, std::memory_order_relaxed);
    mTickets[slot] = ++mTicketCounter;
    if (!write)
        PBReadForkAsync(&pb);
    else
        PBWriteForkAsync(&pb);
    // The mark moves past the request, as the file system would move it.
    TKFSSeek(mFork, pb.positionOffset + count);
    return long(mTickets[slot]);
}

long TKFileRep::Read(void* buffer, long long count, long long position) { return Start(buffer, count, position, false); }

long TKFileRep::Write(const void* buffer, long long count, long long position)
{
    return Start(const_cast<void*>(buffer), count, position, true);
}

void TKFileRep::WaitIO(long ticket)
{
    for (int i = 0; i < kSlots; ++i) {
        if (mTickets[i] != ticket)
            continue;
        int result;
        while ((result = mSlots[i].ioResult.load(std::memory_order_acquire)) > 0)
            Sleep();
        if (result < 0)
            fail<XFileErr>(result, __LINE__);
        return;
    }
}

void TKFileRep::WaitIO()
{
    for (int i = 0; i < kSlots; ++i)
        WaitIO(long(mTickets[i]));
}

bool TKFileRep::PendingIO(long ticket)
{
    for (int i = 0; i < kSlots; ++i) {
        if (mTickets[i] == ticket)
            return mSlots[i].ioResult.load(std::memory_order_acquire) > 0;
    }
    return false;
}

void TKFileRep::Flush()
{
    WaitIO();
    const int err = TKFSFlush(mFork);
    if (err != noErr)
        fail<XFileErr>(err, __LINE__);
}

void TKFileRep::Sleep() { tk_sleep_ms(kPollMs); }
