#include "LargeBuffer.h"

#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = 2 * 1024 * 1024;

} // namespace

LargeBuffer::~LargeBuffer()
{
    Clear();
}

void LargeBuffer::Clear()
{
    if (m_data != nullptr)
        munmap(m_data, m_mapped);
    m_data = nullptr;
    m_size = 0;
    m_mapped = 0;
}

bool LargeBuffer::Resize(std::size_t size)
{
    Clear();
    if (size == 0)
        return true;
    const std::size_t mapped = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    // A hint only: without huge pages the buffer still works.
    madvise(memory, mapped, MADV_HUGEPAGE);
    m_data = static_cast<std::uint8_t*>(memory);
    m_size = size;
    m_mapped = mapped;
    return true;
}
