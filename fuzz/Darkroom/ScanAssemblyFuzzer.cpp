// The scan assembly takes its geometry from the caller: plane and shot sizes,
// scan positions and steps, red offsets, regions, phase counts and shifts.
// Every operation must either refuse the geometry with -1 and leave the
// planes as they were, or work inside the planes; the planes are exactly as
// large as their sizes say, so the sanitizers see any access outside them.
#include "AssembleScanImage000.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Reads small numbers from the input, 0 when it runs out.
class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int Next(int low, int high)
    {
        const int byte = at_ < size_ ? data_[at_++] : 0;
        return low + byte % (high - low + 1);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct Plane
{
    Plane(int rows, int columns, Reader& in)
        : pixels(static_cast<std::size_t>(rows) * columns)
    {
        for (auto& p : pixels)
            p = static_cast<unsigned short>(in.Next(0, 255) * 64);
        view.Init(rows, columns, pixels.empty() ? nullptr : pixels.data());
    }
    std::vector<unsigned short> pixels;
    CI2Matrix view;
};

void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    const int rows = in.Next(0, 20);
    const int columns = in.Next(0, 20);
    const int otherRows = in.Next(0, 1) ? rows : in.Next(0, 20);
    Plane shot(in.Next(0, 12), in.Next(0, 12), in);
    Plane r(rows, columns, in), g1(rows, columns, in), g2(otherRows, columns, in), b(rows, columns, in);
    Plane counts(in.Next(0, 12), in.Next(0, 12), in);
    const int rotOffset = in.Next(-1, 4);
    RGBScanPosition position(in.Next(-1, 6), in.Next(-1, 6), in.Next(0, 8), in.Next(0, 8));
    RGBRotPosition anchor(position.PosX, position.PosY, position.StepX, position.StepY);

    const std::vector<unsigned short> before = r.pixels;
    if (AssembleScanImage000(rotOffset, &position, &shot.view, &r.view, &g1.view, &g2.view, &b.view) != 0)
        Expect(r.pixels == before);
    AssembleScanImage000(rotOffset, &position, &shot.view, &r.view, &g1.view, &g2.view, &b.view, in.Next(0, 16000),
                         &counts.view);
    AssembleScanImage001(rotOffset, &anchor, &shot.view, &r.view, &g1.view, &b.view);
    AssembleScanImage002(rotOffset, &anchor, &shot.view, &r.view, &g2.view, &b.view);
    EvaluateScanBorderMirrow000(rotOffset, &position, &r.view, &g1.view, &g2.view, &b.view);
    EvaluateScanBorderMirrow001(rotOffset, &position, &r.view, &g1.view, &g2.view, &b.view);
    ScanAssembleErgaenzung00(in.Next(0, 20000), &r.view, &g1.view, &b.view);

    CBereich_Offset region;
    region.Init2(in.Next(-1, 20), in.Next(-1, 20), in.Next(-1, 20), in.Next(-1, 20), 0);
    const int phases = in.Next(0, 48);
    double means[4][48] = {};
    double gains[4][48] = {};
    EvaluateScanStatistik000(&position, &region, &r.view, &g1.view, &g2.view, &b.view, 100, 16382, phases, means[0],
                             means[1], means[2], means[3]);
    EvaluateScanBalance000(phases, 50, means[0], means[1], means[2], means[3], gains[0], gains[1], gains[2],
                           gains[3]);
    ScanBalance002(&position, 50, 16383, phases, gains[0], gains[1], gains[2], gains[3], &r.view, &g1.view, &g2.view,
                   &b.view);
    const int outRows = in.Next(0, 20);
    const int outColumns = in.Next(0, 20);
    Plane outR(outRows, outColumns, in), outG(outRows, outColumns, in), outB(outRows, outColumns, in);
    ScanBalance000(&position, &region, 50, 16383, phases, gains[0], gains[1], gains[2], gains[3], &r.view, &g1.view,
                   &g2.view, &b.view, &outR.view, &outG.view, &outB.view);

    const int thresholdShift = in.Next(-1, 33);
    const int filterShift = in.Next(0, 40);
    const int maxGrey = in.Next(0, 1) ? 16383 : in.Next(0, 300);
    switch (in.Next(0, 6)) {
    case 0:
        ScanOut000(&region, &r.view, &g1.view, &g2.view, &b.view, &outR.view, &outG.view, &outB.view);
        break;
    case 1:
        ScanFilter000(&region, &r.view, &g1.view, &g2.view, &b.view, &outR.view, &outG.view, &outB.view);
        break;
    case 2:
        ScanFilter001(&region, maxGrey, &r.view, &g1.view, &g2.view, &b.view, &outR.view, &outG.view, &outB.view);
        break;
    case 3:
        ScanFilter002(&region, maxGrey, &r.view, &g1.view, &g2.view, &b.view, &outR.view, &outG.view, &outB.view);
        break;
    case 4:
        ScanFilter003(&region, maxGrey, thresholdShift, &r.view, &g1.view, &g2.view, &b.view, &outR.view,
                      &outG.view, &outB.view);
        break;
    case 5:
        ScanFilter004(&region, maxGrey, thresholdShift, filterShift, &r.view, &g1.view, &g2.view, &b.view,
                      &outR.view, &outG.view, &outB.view);
        break;
    default:
        ScanFilter004(&region, maxGrey, thresholdShift, filterShift, &r.view, &g1.view, &g2.view, &b.view);
        break;
    }
    return 0;
}
