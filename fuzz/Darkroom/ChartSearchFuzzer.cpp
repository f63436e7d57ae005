// A client describes where a chart lies in an image: cell edges and pitches,
// corner centres and window sizes may say anything, and the windows may
// reach past the image. The searches must measure within the image, give
// every patch means within 14 bits and finite deviations, and mark exactly
// the windows that counted nothing. Grids are kept to a few patches a side so
// that one input stays quick.
#include "BayerMatrix.h"
#include "ColorCheckerFunktionen.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int Byte()
    {
        return pos_ < size_ ? data_[pos_++] : 0;
    }
    int Small()  // -128 ... 127
    {
        return static_cast<std::int8_t>(Byte());
    }
    int Wide()  // -32768 ... 32767
    {
        return static_cast<std::int16_t>(Byte() | (Byte() << 8));
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

void Check(FarbTripelVektor& means, FarbTripelVektor& deviations, IVektor& empty, int patches)
{
    if (means.Count != patches || deviations.Count != patches || empty.Count != patches)
        __builtin_trap();
    for (int k = 0; k < patches; ++k)
        for (int c = 0; c < 3; ++c) {
            const double m = means.GetElement(k)->Values[c];
            const double d = deviations.GetElement(k)->Values[c];
            if (!(m >= 0.0 && m <= 16383.0) || !std::isfinite(d) || d < 0.0)
                __builtin_trap();
            if (empty.Elements[k] != 0 && empty.Elements[k] != 1)
                __builtin_trap();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    const int rows = 1 + in.Byte() % 48;
    const int columns = 1 + in.Byte() % 48;
    std::vector<unsigned short> pixels(static_cast<std::size_t>(rows) * columns);
    for (auto& p : pixels)
        p = static_cast<unsigned short>(in.Byte() * 97);  // some above 16383
    CI2Matrix image;
    image.Init(rows, columns, pixels.data());

    ColorCheckerTafelsuche_Prm cells;
    cells.firstRowTop = in.Small();
    cells.firstRowBottom = in.Wide();
    cells.secondRowTop = in.Wide();
    cells.rowCount = in.Byte() % 8;
    cells.firstColumnLeft = in.Small();
    cells.firstColumnRight = in.Wide();
    cells.secondColumnLeft = in.Wide();
    cells.columnCount = in.Byte() % 8;
    cells.bayerPhase = in.Small();
    FarbTripelVektor means(0), deviations(0);
    IVektor empty(0);
    if (ColorCheckerTafelsuche(&cells, &image, &means, &deviations, &empty) != 1)
        __builtin_trap();
    Check(means, deviations, empty, cells.rowCount * cells.columnCount);
    ColorCheckerTafelsuchePrmOrdnung(&cells);

    ColorTableSearch_Prm corners;
    double* coordinates[8] = {&corners.firstLineStartRow, &corners.firstLineStartColumn, &corners.lastLineStartRow,
                              &corners.lastLineStartColumn, &corners.firstLineEndRow, &corners.firstLineEndColumn,
                              &corners.lastLineEndRow, &corners.lastLineEndColumn};
    for (double* c : coordinates)
        *c = in.Wide() / 64.0;
    corners.lineCount = 2 + in.Byte() % 6;
    corners.patchesPerLine = 2 + in.Byte() % 6;
    corners.halfHeight = in.Wide() / 16.0;
    corners.halfWidth = in.Wide() / 16.0;
    corners.bayerPhase = in.Small();
    const int patches = corners.lineCount * corners.patchesPerLine;
    if (ColorTableSearch(&corners, &image, &means, &deviations, &empty) != 1)
        __builtin_trap();
    Check(means, deviations, empty, patches);
    if (ColorTableSearch(&corners, &image, &image, &image, &means, &deviations, &empty) != 1)
        __builtin_trap();
    Check(means, deviations, empty, patches);
    return 0;
}
