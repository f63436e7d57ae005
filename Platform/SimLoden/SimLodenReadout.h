// How a simulated Loden back reads one frame slot out of its sensor, from the
// slot's registers: the area of interest (64 to 67), binning and skipping
// (76, 77: bin1 in bits 0-3, skip1 in bits 4-7), and the data format of
// register 0 (two bytes per pixel when bit 8 is set, else one byte reduced as
// bits 14-15 say; the two bytes swapped when bit 2 is set; the 72-byte frame
// header when bit 9 is set).
//
// Rows: out of every bin1 + skip1 rows of the area, bin1 are averaged into
// one; a last incomplete group is dropped. Columns: one in every
// bin1 + skip1. The two larger sensors are read in two halves that meet at
// column 3000, each from its outer edge: with an odd column step an area
// across the seam takes ceil(w / step) columns of each half, and otherwise
// (even step, one half, or the undivided sensor) width / step columns from
// its first one.
//
// The frame header is 36 little-endian 16-bit words, each carrying one byte
// in its low byte (wider values over consecutive words, low byte first): the
// area as first and end row (y0 + 6, y1 + 5) and first and end column
// (x0 + 24, x1 + 24), the integration in ticks of 250 us, four acceleration
// readings, the raw temperature (hundredths of a degree) and the sampling
// byte (column step - 1, row step - 1, a nibble each). Words 0 to 3 carry
// the frame index, the repetition and the frame's serial; the host does not
// read them. High bytes carry a filler.
#pragma once

#include "SimFrameFeatures.h"
#include "SimLodenScene.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class SimLodenReadout {
public:
    static constexpr std::uint32_t kHeaderBytes = 72;
    static constexpr std::uint32_t kSeam = 3000;
    static constexpr std::uint8_t kHeaderFiller = 0x5A;

    struct Header {
        std::uint32_t frameIndex = 0;
        std::uint32_t repetition = 0;
        std::uint64_t serial = 0;
        std::uint32_t integrationTicks = 0;
        std::array<std::uint16_t, 4> acceleration{};
        std::uint16_t rawTemperature = 0;
    };

    // The readout the registers of frame slot `frame` ask for. twoHalves:
    // the sensor is read in two halves that meet at column 3000.
    SimLodenReadout(const SimFrameFeatures& registers, std::uint32_t frame, std::uint32_t sensorWidth,
                    std::uint32_t sensorHeight, bool twoHalves);

    std::uint32_t Width() const { return std::uint32_t(mColumns.size()); }
    std::uint32_t Height() const { return mRows; }
    std::uint32_t BytesPerPixel() const { return mBytesPerPixel; }
    std::uint32_t HeaderBytes() const { return mHeader ? kHeaderBytes : 0; }
    std::uint64_t FrameBytes() const;
    // Sensor columns of an output pixel row, ascending.
    const std::vector<std::uint32_t>& Columns() const { return mColumns; }
    // First sensor row of output row j and how many rows it averages.
    std::uint32_t SensorRow(std::uint32_t j) const { return mY0 + j * mRowStep; }
    std::uint32_t RowsBinned() const { return mRowBin; }

    // Writes the header (when the slot has one) into the first bytes of out.
    void WriteHeader(const Header& header, std::uint8_t* out, std::size_t size) const;
    // Renders output rows first .. first + count - 1 into the frame at out
    // (size bytes; rows that do not fit are cut).
    void RenderRows(const SimLodenScene::Exposure& exposure, std::uint32_t first, std::uint32_t count,
                    std::uint8_t* out, std::size_t size) const;
    // A 14-bit sample as one byte, by reduce type (0 square root, 1 low
    // byte, 2 high bits).
    static std::uint8_t Reduce(std::uint16_t sample, std::uint32_t type);

private:
    std::uint32_t mX0 = 0, mX1 = 0, mY0 = 0, mY1 = 0;
    std::vector<std::uint32_t> mColumns;
    bool mContiguous = false;
    std::uint32_t mColumnStep = 1;
    std::uint32_t mRows = 0;
    std::uint32_t mRowStep = 1;
    std::uint32_t mRowBin = 1;
    std::uint32_t mBytesPerPixel = 2;
    bool mSwap = false;
    std::uint32_t mReduce = 0;
    bool mHeader = false;
};
