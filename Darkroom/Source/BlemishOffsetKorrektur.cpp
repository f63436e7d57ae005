#include "BlemishOffsetKorrektur.h"

#include "BayerMatrix.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kBitsPerWord = 32;
constexpr int kSizeCode = 7;

int WordsPerRow(int columns)
{
    return columns / kBitsPerWord + 1;
}

} // namespace

BlemishOffsetKorrektur000::BlemishOffsetKorrektur000(int threshold_, int offset_)
    : threshold(threshold_), offset(offset_)
{
}

BlemishOffsetKorrektur000::~BlemishOffsetKorrektur000() = default;

void BlemishOffsetKorrektur000::ParameterInitUndCheck(const CI2Matrix* image, const CI4Matrix* mask) const
{
    if (!darkroom::IsPlane(image) || !mask || mask->Rows != image->Rows ||
        mask->Columns != WordsPerRow(image->Columns) || (!mask->Elements && mask->Rows > 0))
        throw kSizeCode;
}

template <typename Mark>
void BlemishOffsetKorrektur000::MarkPixels(const CI2Matrix* image, const CI2Matrix* second, CI4Matrix* mask, Mark mark)
{
    ParameterInitUndCheck(image, mask);
    // The second image is read with the image's rows, so it must have them.
    if (second && (!darkroom::IsPlane(second) || !darkroom::SameSize(image, second)))
        throw kSizeCode;
    const int columns = image->Columns;
    const int words = mask->Columns;
    std::fill(mask->Elements, mask->Elements + static_cast<std::ptrdiff_t>(mask->Rows) * words, 0u);
    for (int r = 0; r < image->Rows; ++r)
    {
        const unsigned short* a = image->Pixels + static_cast<std::ptrdiff_t>(r) * columns;
        const unsigned short* b = second ? second->Pixels + static_cast<std::ptrdiff_t>(r) * columns : nullptr;
        std::uint32_t* bits = mask->Elements + static_cast<std::ptrdiff_t>(r) * words;
        for (int x = 0; x < columns; ++x)
            if (mark(static_cast<int>(a[x]), b ? static_cast<int>(b[x]) : 0))
                bits[x / kBitsPerWord] |= std::uint32_t{1} << (x % kBitsPerWord);
    }
}

int BlemishOffsetKorrektur000::Markierung(CI2Matrix* image, CI4Matrix* mask)
{
    MarkPixels(image, nullptr, mask, [&](int a, int) { return a >= threshold; });
    return 0;
}

int BlemishOffsetKorrektur000::Markierung2(CI2Matrix* image, CI2Matrix* second, CI4Matrix* mask)
{
    if (!second)
        throw kSizeCode;
    MarkPixels(image, second, mask, [&](int a, int b) {
        return a >= threshold || b >= threshold || static_cast<long long>(a) + offset < b;
    });
    return 0;
}

int BlemishOffsetKorrektur001::Markierung2(CI2Matrix* image, CI2Matrix* second, CI4Matrix* mask)
{
    if (!second)
        throw kSizeCode;
    MarkPixels(image, second, mask,
               [&](int a, int b) { return b >= threshold || static_cast<long long>(a) + offset < b; });
    return 0;
}

int BlemishOffsetKorrektur000::Korrektur(CI2Matrix* image, CI4Matrix* mask)
{
    ParameterInitUndCheck(image, mask);
    pointCorrector.KorrekturBildInit(image);
    const int words = mask->Columns;
    for (int r = 0; r < mask->Rows; ++r)
    {
        const std::uint32_t* row = mask->Elements + static_cast<std::ptrdiff_t>(r) * words;
        for (int w = 0; w < words; ++w)
        {
            // Zero words are skipped 32 pixels at a time; the set bits of a
            // word are corrected from its lowest (leftmost) pixel on.
            for (std::uint32_t bits = row[w]; bits != 0; bits &= bits - 1)
                pointCorrector.PunktdefektKorrektur(r, kBitsPerWord * w + __builtin_ctz(bits));
        }
    }
    return 0;
}
