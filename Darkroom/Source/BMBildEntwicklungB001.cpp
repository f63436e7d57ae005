#include "BMBildEntwicklungB002.h"

#include "BayerMatrix.h"
#include "CTimeTable.h"
#include "ImageChecks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Positions in a 2x2 cell (row * 2 + column) of red, the two greens and
// blue for a red offset: red where the offset says, blue diagonally
// opposite, the greens at the other two.
struct CellLayout
{
    int red;
    int green1;
    int green2;
    int blue;
};

CellLayout LayoutOf(int redOffset)
{
    return {redOffset, redOffset ^ 1, redOffset ^ 2, redOffset ^ 3};
}

constexpr int kLargestBlack = 65535;

inline unsigned char Mean(unsigned char a, unsigned char b)
{
    return static_cast<unsigned char>((a + b) >> 1);
}

// Floor of v / 2, also for negative v.
inline std::int64_t FloorHalf(std::int64_t v)
{
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}

}  // namespace

bool BMBildEntwicklungB001::CanDevelop(const CI2Matrix* mosaic, const C3I1Matrix* output) const
{
    if (!darkroom::IsPlane(mosaic) || !output || output->Columns != mosaic->Columns || output->Rows != mosaic->Rows)
        return false;
    const int rows = mosaic->Rows;
    const int columns = mosaic->Columns;
    // A black level beyond the 16-bit range could carry the 64-bit sums past
    // their range.
    const int blackLevel = Einstellungen.BlackLevel;
    if ((!output->Pixels && rows > 0 && columns > 0) || !Lut || Einstellungen.MaxGrey < 0 ||
        Einstellungen.MaxGrey > 65535 || blackLevel < -kLargestBlack || blackLevel > kLargestBlack)
        return false;
    const std::size_t bytes = 3 * static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    return !darkroom::Overlaps(output->Pixels, bytes, mosaic->Pixels,
                               2 * static_cast<std::size_t>(darkroom::PixelCount(mosaic)));
}

int BMBildEntwicklungB001::Phase() const
{
    const int phase = Einstellungen.RedOffset;
    return phase >= 0 && phase <= 3 ? phase : 0;
}

int BMBildEntwicklungB001::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return DevelopCells(mosaic, output, Phase(), nullptr, false, "BMBildEntwicklungB001");
}

int BMBildEntwicklungB001::DevelopCells(CI2Matrix* mosaic, C3I1Matrix* output, int phase, const int* caps,
                                        bool clearRest, const char* label)
{
    development::StartTable(*Zeittabelle);
    if (!CanDevelop(mosaic, output))
        return kRefused;
    const int rows = mosaic->Rows;
    const int columns = mosaic->Columns;
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(columns);

    const std::array<int, 9> fixed = Einstellungen.FixedPointMatrix();
    const std::int64_t m[9] = {fixed[0], fixed[1], fixed[2], fixed[3], fixed[4], fixed[5], fixed[6], fixed[7], fixed[8]};
    const int shift = development::ShiftTo8Bits(Einstellungen.MaxGrey);
    const int maxGrey = Einstellungen.MaxGrey;
    const std::int64_t black = Einstellungen.BlackLevel;
    constexpr std::int64_t kNoCap = std::numeric_limits<std::int64_t>::max();
    const std::int64_t cap[3] = {caps ? caps[0] : kNoCap, caps ? caps[1] : kNoCap, caps ? caps[2] : kNoCap};
    const CellLayout layout = LayoutOf(phase);
    const unsigned short* lut = Lut;

    unsigned char* out = output->Pixels;
    const auto pixel = [&](int r, int c) { return out + static_cast<std::size_t>(r) * rowBytes + 3 * static_cast<std::size_t>(c); };
    const auto level = [&](std::int64_t v) -> unsigned char {
        const std::int64_t index = v < 0 ? 0 : std::min<std::int64_t>(v >> 10, maxGrey);
        return static_cast<unsigned char>(lut[index] >> shift);
    };
    if (rows == 0 || columns == 0) {
        Zeittabelle->AddEintrag(1, label);
        return 0;
    }

    // Cells at even rows r >= 2 with r < R - 2, even columns c >= 2 with
    // c < C - 2; 0 stands for none.
    const int lastCellRow = rows >= 5 ? ((rows - 3) / 2) * 2 : 0;
    const int lastCellColumn = columns >= 5 ? ((columns - 3) / 2) * 2 : 0;
    const int tailEnd = clearRest ? columns : std::min(columns, lastCellColumn + 3);
    std::memset(pixel(0, 0), 0, rowBytes);
    for (int r = 2; r <= lastCellRow; r += 2) {
        const unsigned short* top = mosaic->Pixels + static_cast<std::size_t>(r) * columns;
        const unsigned short* bottom = top + columns;
        std::memset(pixel(r, 0), 0, 3);
        std::memset(pixel(r - 1, 0), 0, 3);
        for (int c = 2; c <= lastCellColumn; c += 2) {
            const std::int64_t cell[4] = {top[c], top[c + 1], bottom[c], bottom[c + 1]};
            const std::int64_t red = std::min(cell[layout.red] - black, cap[0]);
            const std::int64_t green = std::min(FloorHalf(cell[layout.green1] + cell[layout.green2] - 2 * black), cap[1]);
            const std::int64_t blue = std::min(cell[layout.blue] - black, cap[2]);
            unsigned char* here = pixel(r, c);
            for (int i = 0; i < 3; ++i)
                here[i] = level(m[3 * i] * red + m[3 * i + 1] * green + m[3 * i + 2] * blue);
            unsigned char* left = pixel(r, c - 1);
            const unsigned char* farLeft = pixel(r, c - 2);
            unsigned char* up = pixel(r - 1, c);
            const unsigned char* farUp = pixel(r - 2, c);
            unsigned char* diagonal = pixel(r - 1, c - 1);
            const unsigned char* farDiagonal = pixel(r - 2, c - 1);
            for (int i = 0; i < 3; ++i) {
                left[i] = Mean(here[i], farLeft[i]);
                up[i] = Mean(here[i], farUp[i]);
                diagonal[i] = Mean(left[i], farDiagonal[i]);
            }
        }
        // The columns after the last cell in both rows of the cell row.
        if (tailEnd > lastCellColumn + 1) {
            const std::size_t tail = 3 * static_cast<std::size_t>(tailEnd - lastCellColumn - 1);
            std::memset(pixel(r, lastCellColumn + 1), 0, tail);
            std::memset(pixel(r - 1, lastCellColumn + 1), 0, tail);
        }
    }
    // The row after the last cell row (row 1 without cells) and, to clear
    // the rest, every row below it.
    const int clearEnd = clearRest ? rows : std::min(rows, lastCellRow + 2);
    for (int r = lastCellRow + 1; r < clearEnd; ++r)
        std::memset(pixel(r, 0), 0, rowBytes);
    Zeittabelle->AddEintrag(1, label);
    return 0;
}
