// The registry of image codecs: two tables of 32 decoders and encoders,
// looked up by four-character tag; the first entry with a tag wins.
#pragma once

#include <cstddef>
#include <cstdint>

class ImgFileDecoder;
class ImgFileEncoder;
class ImgImage;

class ImgFileFormat {
public:
    static constexpr std::uint32_t kMaxEntries = 32;

    using DecoderFactory = ImgFileDecoder* (*)(std::int32_t fileRef, const char* name);
    using EncoderFactory = ImgFileEncoder* (*)(ImgImage& image, std::int32_t fileRef);

    struct DecoderEntry {
        std::uint32_t tag;
        const char* name;
        DecoderFactory factory;
    };
    struct EncoderEntry {
        std::uint32_t tag;
        const char* name;
        EncoderFactory factory;
    };

    // A 33rd registration throws std::length_error; the name is not copied.
    static void RegisterDecoder(std::uint32_t tag, const char* name, DecoderFactory factory);
    static void RegisterEncoder(std::uint32_t tag, const char* name, EncoderFactory factory);
    // A tag without entry throws std::invalid_argument.
    static ImgFileDecoder* CreateDecoder(std::uint32_t tag, std::int32_t fileRef);
    static ImgFileEncoder* CreateEncoder(ImgImage& image, std::uint32_t tag, std::int32_t fileRef);
    static const DecoderEntry* FindDecoderByTag(std::uint32_t tag);
    static const EncoderEntry* FindEncoderByTag(std::uint32_t tag);
    // Enumeration: for a valid index answers the tag and the name, steps
    // the index and answers true. The name is a C string cut to fit the
    // buffer's size, or at most 255 characters behind a length byte (the
    // buffer holds 256 bytes).
    static bool GetDecoder(std::uint32_t& index, std::uint32_t& tag, char* name, std::size_t nameSize);
    static bool GetDecoder(std::uint32_t& index, std::uint32_t& tag, unsigned char (&name)[256]);
    static bool GetEncoder(std::uint32_t& index, std::uint32_t& tag, char* name, std::size_t nameSize);
    static bool GetEncoder(std::uint32_t& index, std::uint32_t& tag, unsigned char (&name)[256]);

    static DecoderEntry sFileDecoder[kMaxEntries];
    static EncoderEntry sFileEncoder[kMaxEntries];
    static std::uint32_t sNLoaders;
    static std::uint32_t sNSavers;
};
