// An open file with synchronous positioned I/O and up to six asynchronous
// requests in flight. Failures are logged and thrown as the XFile... classes.
#pragma once

#include "TKExport.h"

#include <FileManager.h>
#include <cstdint>

class TK_EXPORT TKFileRep {
public:
    static constexpr int kSlots = 6;

    // Takes ownership of an open fork reference (from TKFSOpen).
    explicit TKFileRep(int fork);
    TKFileRep(const TKFileRep&) = delete;
    TKFileRep& operator=(const TKFileRep&) = delete;
    ~TKFileRep();

    void SetPos(long long position);
    long long GetPos();
    long long GetEOF();
    void Skip(long long count);
    void FileSize(long long size);
    // Synchronous write/read at a position (-1: the current one); the count
    // becomes the count done.
    void Put(const void* buffer, long long& count, long long position = -1);
    void Get(void* buffer, long long& count, long long position = -1);
    // Start an asynchronous request; the buffer must stay valid until it has
    // finished. Answer the request's ticket.
    long Read(void* buffer, long long count, long long position = -1);
    long Write(const void* buffer, long long count, long long position = -1);
    int FreeThread();
    void WaitIO(long ticket);
    void WaitIO();
    bool PendingIO(long ticket);
    void Flush();
    void Sleep();

    int GetFork() const { return mFork; }

private:
    long Start(void* buffer, long long count, long long position, bool write);

    int mFork;
    FSForkIOParam mSlots[kSlots];
    long long mTickets[kSlots];
    long long mTicketCounter;
};
