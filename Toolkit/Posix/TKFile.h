// An open file with a read buffer that it owns and grows: Get reads into the
// buffer and hands it out until the next Get.
#pragma once

#include "TKExport.h"
#include "TKFileRep.h"

#include <MemoryManager.h>
#include <cstdint>

class TK_EXPORT TKFile {
public:
    // Takes over the open file given by the reference.
    explicit TKFile(int fileReference);
    TKFile(const TKFile&) = delete;
    TKFile& operator=(const TKFile&) = delete;
    ~TKFile();

    // Reads n bytes at the position into the buffer (at least 4096 bytes
    // large) and answers it; n becomes the count read. Throws the file's
    // errors, and XMemoryErr (-108) when no buffer can be had.
    void* Get(long long& n, long long position);
    std::int64_t GetBufferSize() const { return mBufferSize; }
    TKFileRep& GetFileRep() { return mFile; }

private:
    TKFileRep mFile;
    Ptr mBuffer;
    std::int64_t mBufferSize;
};
