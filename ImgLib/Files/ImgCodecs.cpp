#include "ImgCodecs.h"

#include "ImgLibDebug.h"

namespace {

constexpr const char* kSource = "ImgLib/Files/ImgCodecs";

[[noreturn]] void NotBuilt(int line) { ImgRaise(not_implemented("not implemented!"), kSource, line); }

} // namespace

ImgFileDecoder* ImgPSDecoder::CreatePSDecoder(std::int32_t, const char*) { NotBuilt(__LINE__); }
ImgFileEncoder* ImgPSEncoder::CreatePSEncoder(ImgImage&, std::int32_t) { NotBuilt(__LINE__); }
ImgFileDecoder* ImgTIFFDecoder::CreateTIFFDecoder(std::int32_t, const char*) { NotBuilt(__LINE__); }
ImgFileEncoder* ImgTIFFEncoder::CreateTIFFEncoder(ImgImage&, std::int32_t) { NotBuilt(__LINE__); }
