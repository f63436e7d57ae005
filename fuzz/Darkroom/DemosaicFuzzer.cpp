// A demosaic request is a caller's region, red offset, parameter blocks and
// raw pixels, and a raw frame holds whatever the sensor delivered: any of
// them may be out of range. Every request must either be refused with a code
// or demosaic inside the planes it was given; the planes are exactly the
// size asked for, so the sanitizers see any write past them.
#include "HalmoInterpolationsInterface1.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Reads the input front to back; past its end every read gives 0.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    int Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int Short() { return static_cast<std::int16_t>(Byte() | Byte() << 8); }
    int Word() { return static_cast<int>(static_cast<std::uint32_t>(Short() & 0xffff) |
                                         static_cast<std::uint32_t>(Short() & 0xffff) << 16); }
    const std::uint8_t* Rest(std::size_t& count) const
    {
        count = at_ < size_ ? size_ - at_ : 0;
        return data_ + at_;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

int Slack(Input& in)
{
    const int b = in.Byte();
    return b % 8 == 0 ? -1 : b % 3;
}

// The ids of every kind of demosaic: held 0xx variants, the default for an
// unknown id, the D and G series, a per-call variant and a highframe id.
constexpr int kIds[] = {2018, 2042, 2015, 5,    2133, 2105, 2204, 2019, 3002, -1,   2027, 2032,
                        2034, 2035, 2036, 2037, 2038, 2041, 2109, 2113, 2114, 2117, 2119, 2131};

struct Buffer
{
    Buffer(int rows, int columns) : pixels(static_cast<std::size_t>(rows) * columns)
    {
        view.Rows = rows;
        view.Columns = columns;
        view.Pixels = pixels.empty() ? nullptr : pixels.data();
    }
    std::vector<unsigned short> pixels;
    CI2Matrix view;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const int id = kIds[in.Byte() % (sizeof kIds / sizeof kIds[0])];
    const int rows = in.Byte() % 49;
    const int columns = in.Byte() % 49;
    // Mostly regions near the raw image's own, which reach the variants;
    // now and then anything at all.
    const bool wild = in.Byte() % 4 == 0;
    const int firstRow = wild ? in.Byte() % 64 - 16 : in.Byte() % 8 - 4;
    const int firstColumn = wild ? in.Byte() % 64 - 16 : in.Byte() % 8 - 4;
    const int lastRow = wild ? firstRow + in.Byte() % 64 - 8 : rows - 1 - in.Byte() % 8;
    const int lastColumn = wild ? firstColumn + in.Byte() % 64 - 8 : columns - 1 - in.Byte() % 8;
    CBereich_Offset region;
    region.Init2(firstColumn, firstRow, lastColumn, lastRow, wild ? in.Byte() % 8 - 2 : in.Byte() % 4);
    // Planes of the region's size or a little larger, now and then one pixel
    // too small, or of the raw image's size.
    const bool rawSized = in.Byte() % 4 == 0;
    const int planeRows = std::max(0, (rawSized ? rows : lastRow - firstRow + 1) + Slack(in));
    const int planeColumns = std::max(0, (rawSized ? columns : lastColumn - firstColumn + 1) + Slack(in));

    int general[40] = {};
    general[0] = in.Byte() % 4 == 0 ? in.Word() : 1 + in.Short() % 16384;
    int demosaic[40] = {};
    double doubles[30] = {};
    const bool setDemosaic = in.Byte() % 2 == 1;
    for (int i = 0; i < 9; ++i)
        demosaic[i] = in.Byte() % 4 == 0 ? in.Word() : in.Short() % 64;
    doubles[0] = in.Short() / 256.0;

    // One interface serves every input, as one serves a client's requests:
    // the variant an input leaves held is the one the next input meets
    // (making an interface costs more than most demosaics here).
    static const std::unique_ptr<HalmoInterpolationsInterface1> interface(
        static_cast<HalmoInterpolationsInterface1*>(CreateHalmoInterpolationsInterface(16383)));
    if (!interface)
        return 0;
    interface->SetParameter(1999, general, doubles);
    if (setDemosaic)
        interface->SetParameter(2000, demosaic, doubles);

    Buffer raw(rows, columns);
    std::size_t count = 0;
    const std::uint8_t* pixels = in.Rest(count);
    for (std::size_t i = 0; i < raw.pixels.size() && count > 0; ++i)
        raw.pixels[i] = static_cast<unsigned short>(pixels[(2 * i) % count] | pixels[(2 * i + 1) % count] << 8);
    Buffer red(planeRows, planeColumns), green(planeRows, planeColumns), blue(planeRows, planeColumns);

    interface->GetMaxBMIRand(id);
    interface->GetMaxSendCount(id, &region, &raw.view);
    interface->BayermaskenInterpolationOhneRand(id, &region, &raw.view, &red.view, &green.view, &blue.view);
    return 0;
}
