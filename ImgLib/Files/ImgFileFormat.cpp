#include "ImgFileFormat.h"

#include "ImgLibDebug.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Files/ImgFileFormat";
constexpr std::size_t kMaxPascalLength = 255;

template <typename Entry>
const Entry* Find(const Entry* table, std::uint32_t count, std::uint32_t tag)
{
    for (std::uint32_t i = 0; i < count; ++i)
        if (table[i].tag == tag)
            return &table[i];
    return nullptr;
}

template <typename Entry>
bool Enumerate(const Entry* table, std::uint32_t count, std::uint32_t& index, std::uint32_t& tag, char* name,
               std::size_t nameSize)
{
    if (index >= count)
        return false;
    tag = table[index].tag;
    if (nameSize > 0) {
        const std::size_t length = std::min(std::strlen(table[index].name), nameSize - 1);
        std::memcpy(name, table[index].name, length);
        name[length] = '\0';
    }
    ++index;
    return true;
}

template <typename Entry>
bool Enumerate(const Entry* table, std::uint32_t count, std::uint32_t& index, std::uint32_t& tag,
               unsigned char (&name)[256])
{
    if (index >= count)
        return false;
    tag = table[index].tag;
    const std::size_t length = std::min(std::strlen(table[index].name), kMaxPascalLength);
    name[0] = static_cast<unsigned char>(length);
    std::memcpy(name + 1, table[index].name, length);
    ++index;
    return true;
}

} // namespace

ImgFileFormat::DecoderEntry ImgFileFormat::sFileDecoder[kMaxEntries] = {};
ImgFileFormat::EncoderEntry ImgFileFormat::sFileEncoder[kMaxEntries] = {};
std::uint32_t ImgFileFormat::sNLoaders = 0;
std::uint32_t ImgFileFormat::sNSavers = 0;

void ImgFileFormat::RegisterDecoder(std::uint32_t tag, const char* name, DecoderFactory factory)
{
    if (sNLoaders >= kMaxEntries)
        ImgRaise(std::length_error("std::length_error"), kSource, 40);
    sFileDecoder[sNLoaders++] = {tag, name, factory};
}

void ImgFileFormat::RegisterEncoder(std::uint32_t tag, const char* name, EncoderFactory factory)
{
    if (sNSavers >= kMaxEntries)
        ImgRaise(std::length_error("std::length_error"), kSource, 49);
    sFileEncoder[sNSavers++] = {tag, name, factory};
}

ImgFileDecoder* ImgFileFormat::CreateDecoder(std::uint32_t tag, std::int32_t fileRef)
{
    const DecoderEntry* entry = FindDecoderByTag(tag);
    if (entry == nullptr)
        ImgRaise(std::invalid_argument("std::invalid_argument"), kSource, 61);
    return entry->factory(fileRef, entry->name);
}

ImgFileEncoder* ImgFileFormat::CreateEncoder(ImgImage& image, std::uint32_t tag, std::int32_t fileRef)
{
    const EncoderEntry* entry = FindEncoderByTag(tag);
    if (entry == nullptr)
        ImgRaise(std::invalid_argument("std::invalid_argument"), kSource, 70);
    return entry->factory(image, fileRef);
}

const ImgFileFormat::DecoderEntry* ImgFileFormat::FindDecoderByTag(std::uint32_t tag)
{
    return Find(sFileDecoder, sNLoaders, tag);
}

const ImgFileFormat::EncoderEntry* ImgFileFormat::FindEncoderByTag(std::uint32_t tag)
{
    return Find(sFileEncoder, sNSavers, tag);
}

bool ImgFileFormat::GetDecoder(std::uint32_t& index, std::uint32_t& tag, char* name, std::size_t nameSize)
{
    return Enumerate(sFileDecoder, sNLoaders, index, tag, name, nameSize);
}

bool ImgFileFormat::GetDecoder(std::uint32_t& index, std::uint32_t& tag, unsigned char (&name)[256])
{
    return Enumerate(sFileDecoder, sNLoaders, index, tag, name);
}

bool ImgFileFormat::GetEncoder(std::uint32_t& index, std::uint32_t& tag, char* name, std::size_t nameSize)
{
    return Enumerate(sFileEncoder, sNSavers, index, tag, name, nameSize);
}

bool ImgFileFormat::GetEncoder(std::uint32_t& index, std::uint32_t& tag, unsigned char (&name)[256])
{
    return Enumerate(sFileEncoder, sNSavers, index, tag, name);
}
