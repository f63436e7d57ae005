#pragma once

#include "CSingleton.h"
#include "CTIFFImageExpansion.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace ImageCode {

// A path that names no file: the container opens nothing.
constexpr unsigned int kOpenFailed = 950;
// Save or Flush of a handle that names no image of the table.
constexpr unsigned int kUnknownHandle = 330;

} // namespace ImageCode

// The open images of one plug-in, by number: a plug-in's C entry points hand
// numbers across, never pointers. A handle is the image's object id, so it
// is unique within the process and never 0. The table owns its images; one
// mutex serialises every operation, and an image's own lock is taken inside
// it where the image's member uses it.
class CImageOperator : public CSingleton<CImageOperator>
{
public:
    CImageOperator();
    virtual ~CImageOperator();
    CImageOperator(const CImageOperator&) = delete;
    CImageOperator& operator=(const CImageOperator&) = delete;

    unsigned int Open(const QString& path, unsigned long& handle);
    unsigned int New(unsigned int& handle, const QString& path, CTIFFImageExpansion::EImage kind);
    unsigned int Save(unsigned int handle, const QString& path);
    unsigned int Flush(unsigned int handle);
    // Handle 0 closes every image; otherwise an image whose file is open.
    void Close(unsigned int handle);
    bool IsOpen(unsigned int handle);
    // The pointer stays valid until the handle is closed.
    CTIFFImageExpansion* GetImage(unsigned int handle);
    // The same without the mutex, for callers that hold it; -1 as position
    // when the handle names no image.
    CTIFFImageExpansion* GetImage(unsigned int handle, int& position);
    int GetBitDepth(unsigned int handle);
    void SetBitDepth(unsigned int handle, int depth);

private:
    // Runs the opening or creation on a new image and keeps it on success.
    template <typename Start>
    unsigned int Add(Start start, unsigned long long& id);

    std::mutex m_Mutex;
    std::vector<std::unique_ptr<CTIFFImageExpansion>> m_listImages;
};
