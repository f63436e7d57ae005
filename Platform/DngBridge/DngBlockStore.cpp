#include "DngBlockStore.h"

#include "Limits.h"

#include <cstring>

namespace DngBlockStore {

const char kOwner[] = "Tarvik DNG bridge";
const std::size_t kOwnerBytes = sizeof(kOwner);

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

// A bounded reader: every field is checked against the bytes left.
class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool U32(std::uint32_t& value) { return Little(value, 4); }
    bool U64(std::uint64_t& value) { return Little(value, 8); }
    std::size_t Left() const { return m_size - m_pos; }
    const std::uint8_t* Take(std::size_t bytes)
    {
        if (bytes > Left())
            return nullptr;
        const std::uint8_t* at = m_data + m_pos;
        m_pos += bytes;
        return at;
    }

private:
    template <typename T>
    bool Little(T& value, int bytes)
    {
        const std::uint8_t* at = Take(std::size_t(bytes));
        if (at == nullptr)
            return false;
        value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = T(value << 8 | at[i]);
        return true;
    }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace

bool Encode(const Blocks& blocks, std::vector<std::uint8_t>& payload)
{
    std::uint64_t total = kOwnerBytes + 8;
    for (const auto& block : blocks)
        total += 16 + block.second.size();
    if (total > DngBridgeLimits::kMaxFileBytes || blocks.size() > DngBridgeLimits::kMaxBlocks)
        return false;
    payload.clear();
    payload.reserve(std::size_t(total));
    payload.insert(payload.end(), kOwner, kOwner + kOwnerBytes);
    PutU32(payload, kFormatVersion);
    PutU32(payload, std::uint32_t(blocks.size()));
    for (const auto& block : blocks) {
        PutU32(payload, block.first);
        PutU32(payload, 0);
        PutU64(payload, block.second.size());
        payload.insert(payload.end(), block.second.begin(), block.second.end());
    }
    return true;
}

Decoded Decode(const std::uint8_t* data, std::size_t size, Blocks& blocks)
{
    blocks.clear();
    if (data == nullptr || size < kOwnerBytes || std::memcmp(data, kOwner, kOwnerBytes) != 0)
        return Decoded::kNotOurs;
    Reader in(data + kOwnerBytes, size - kOwnerBytes);
    std::uint32_t version = 0;
    std::uint32_t count = 0;
    if (!in.U32(version) || version != kFormatVersion || !in.U32(count) || count > DngBridgeLimits::kMaxBlocks)
        return Decoded::kDamaged;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t id = 0;
        std::uint32_t reserved = 0;
        std::uint64_t bytes = 0;
        if (!in.U32(id) || !in.U32(reserved) || !in.U64(bytes) || bytes > in.Left())
            break;
        const std::uint8_t* at = in.Take(std::size_t(bytes));
        if (blocks.count(id) != 0)
            break;
        blocks[id].assign(at, at + bytes);
        if (i + 1 == count)
            return Decoded::kOurs;
    }
    if (count == 0)
        return Decoded::kOurs;
    blocks.clear();
    return Decoded::kDamaged;
}

} // namespace DngBlockStore
