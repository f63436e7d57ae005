#include "CImageOperator.h"

CImageOperator::CImageOperator() = default;

CImageOperator::~CImageOperator() { Close(0); }

template <typename Start>
unsigned int CImageOperator::Add(Start start, unsigned long long& id)
{
    id = 0;
    auto image = std::make_unique<CTIFFImageExpansion>();
    unsigned int code = start(*image);
    // The container answers 0 for a path without a file and opens nothing;
    // a handle must never name an image without its file.
    if (code == 0 && !image->IsOpen())
        code = ImageCode::kOpenFailed;
    if (code != 0)
        return code;
    id = image->GetID();
    m_listImages.push_back(std::move(image));
    return 0;
}

unsigned int CImageOperator::Open(const QString& path, unsigned long& handle)
{
    const std::lock_guard<std::mutex> hold(m_Mutex);
    unsigned long long id = 0;
    const unsigned int code = Add([&](CTIFFImageExpansion& image) { return image.Open(path); }, id);
    handle = static_cast<unsigned long>(id);
    return code;
}

unsigned int CImageOperator::New(unsigned int& handle, const QString& path, CTIFFImageExpansion::EImage kind)
{
    const std::lock_guard<std::mutex> hold(m_Mutex);
    unsigned long long id = 0;
    const unsigned int code = Add([&](CTIFFImageExpansion& image) { return image.New(path, kind); }, id);
    handle = static_cast<unsigned int>(id);
    return code;
}

unsigned int CImageOperator::Save(unsigned int handle, const QString& path)
{
    const std::lock_guard<std::mutex> hold(m_Mutex);
    int position = -1;
    CTIFFImageExpansion* image = GetImage(handle, position);
    return image ? image->Save(path) : ImageCode::kUnknownHandle;
}

unsigned int CImageOperator::Flush(unsigned int handle)
{
    const std::lock_guard<std::mutex> hold(m_Mutex);
    int position = -1;
    CTIFFImageExpansion* image = GetImage(handle, position);
    return image ? image->Flush() : ImageCode::kUnknownHandle;
}

void CImageOperator::Close(unsigned int handle)
{
    const std::lock_guard<std::mutex> hold(m_Mutex);
    if (handle == 0) {
        m_listImages.clear();
        return;
    }
    int position = -1;
    CTIFFImageExpansion* image = GetImage(handle, position);
    if (image && image->IsOpen())
        m_listImages.erase(m_listImages.begin() + position);
}

bool CImageOperator::IsOpen(unsigned int handle)
{
    const std::lock_guard<std::mutex> hold(m_Mutex);
    int position = -1;
    CTIFFImageExpansion* image = GetImage(handle, position);
    return image && image->IsOpen();
}

CTIFFImageExpansion* CImageOperator::GetImage(unsigned int handle)
{
    const std::lock_guard<std::mutex> hold(m_Mutex);
    int position = -1;
    return GetImage(handle, position);
}

CTIFFImageExpansion* CImageOperator::GetImage(unsigned int handle, int& position)
{
    position = -1;
    if (handle == 0)
        return nullptr;
    for (std::size_t i = 0; i < m_listImages.size(); ++i)
        if (m_listImages[i]->GetID() == handle) {
            position = static_cast<int>(i);
            return m_listImages[i].get();
        }
    return nullptr;
}

int CImageOperator::GetBitDepth(unsigned int handle)
{
    const std::lock_guard<std::mutex> hold(m_Mutex);
    int position = -1;
    CTIFFImageExpansion* image = GetImage(handle, position);
    return image ? image->GetBitDepth() : -1;
}

void CImageOperator::SetBitDepth(unsigned int handle, int depth)
{
    const std::lock_guard<std::mutex> hold(m_Mutex);
    int position = -1;
    if (CTIFFImageExpansion* image = GetImage(handle, position))
        image->SetBitDepth(depth);
}
