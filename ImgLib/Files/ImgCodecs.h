// The factories of the built-in codecs. The codecs themselves are not built
// yet: every factory throws not_implemented.
#pragma once

#include <cstdint>

class ImgFileDecoder;
class ImgFileEncoder;
class ImgImage;

struct ImgPSDecoder {
    static ImgFileDecoder* CreatePSDecoder(std::int32_t fileRef, const char* name);
};

struct ImgPSEncoder {
    static ImgFileEncoder* CreatePSEncoder(ImgImage& image, std::int32_t fileRef);
};

struct ImgTIFFDecoder {
    static ImgFileDecoder* CreateTIFFDecoder(std::int32_t fileRef, const char* name);
};

struct ImgTIFFEncoder {
    static ImgFileEncoder* CreateTIFFEncoder(ImgImage& image, std::int32_t fileRef);
};
