// The fixed properties of a simulated Loden back's sensor, drawn once from a
// seed: what each pixel, column and row adds or multiplies, the two readout
// halves that meet at the seam with their own gain, offset and amplifier
// glow, the response that bends and saturates near full well, and the
// defects (hot, dead and blinking pixels, clusters, partial columns).
//
// Per-pixel values come from a hash of the seed and the position, so that
// nothing per pixel is stored. Signals are in DN above the black level
// unless said; charge in electrons.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class SimLodenSensor {
public:
    static constexpr std::uint32_t kMaxSample = 16383; // 14 bits

    struct Params {
        double pedestal = 128;         // DN with no light and no dark current
        double readNoise = 6;          // DN, standard deviation
        double electronsPerDN = 1.5;   // conversion gain of the left (or only) output
        double lightRate = 560000;     // DN per second of open shutter of a white surface, green, centre
        double darkRate = 4;           // DN per second at the reference temperature
        double referenceTemperature = 20;
        double darkDoublingDegrees = 6; // dark current doubles every so many degrees
        double hotPixelRate = 20000;   // dark DN per second of a typical hot pixel at the reference temperature
        double columnOffset = 300;     // DN a partial-column defect adds
        double pixelGainSpread = 0.01; // relative
        double pixelOffsetSpread = 1;  // DN
        double darkSpread = 0.15;      // relative spread of dark current between pixels
        double columnBanding = 1.2;    // DN, fixed per column
        double rowBanding = 0.8;       // DN, fixed per row
        double columnNoise = 0.3;      // DN, per column and frame
        double rowNoise = 0.7;         // DN, per row and frame
        double seamGain = 1.015;       // gain of the right output against the left
        double seamOffset = 7;         // DN the right output adds
        double glowRate = 300;         // DN per second of amplifier glow next to an output
        double glowReach = 0.03;       // of the width: the glow falls by e over this distance
        double rowShiftSeconds = 4e-6; // a row's shift in the readout (smear with the shutter open)
        double blinkOffset = 60;       // DN a blinking pixel adds when it is up
        double blinkRate = 0.4;        // share of frames in which it is up
    };

    enum class DefectKind { Hot, Dead, Blinking };
    struct Defect {
        std::uint32_t x;
        std::uint32_t y;
        DefectKind kind;
        bool listed;          // named by the back's stored defect list
        std::int32_t cluster; // index into Clusters(), or -1
        float strength;       // a hot pixel's dark current against a typical one
    };
    // A small group of neighbouring defective pixels of one kind.
    struct Cluster {
        std::uint32_t x, y, width, height;
        std::uint32_t mask; // bit (row * width + column) set where defective
        DefectKind kind;
    };
    // A column that carries an offset from one row to another.
    struct ColumnDefect {
        std::uint32_t x, first, last;
    };
    // What a pixel adds or multiplies, fixed for good.
    struct Fixed {
        float gain;   // of the light
        float offset; // DN
        float dark;   // of the dark current
    };
    // The response, as points shared by the four colour positions: a signal
    // in DN that a straight response would give, and what each position
    // gives. Straight lines join the points; the last output of a position
    // is its saturation.
    struct ResponsePoint {
        std::uint32_t input;
        std::array<std::uint32_t, 4> output;
    };

    // seam: first column of the right output, or 0 for one output.
    SimLodenSensor(std::uint32_t width, std::uint32_t height, std::uint64_t seed, std::uint32_t seam,
                   const Params& params);

    const Params& Parameters() const { return mParams; }
    std::uint32_t Seam() const { return mSeam; }
    Fixed FixedAt(std::uint32_t x, std::uint32_t y) const;
    // The offsets of a column (its banding and its output) and of a row.
    float ColumnOffset(std::uint32_t x) const { return mColumnOffset[x]; }
    float RowOffset(std::uint32_t y) const { return mRowOffset[y]; }
    // DN per electron of the output a column is read through.
    float DnPerElectron(std::uint32_t x) const { return mDnPerElectron[x]; }
    // The glow at a pixel, as a share of the glow next to its output.
    float GlowX(std::uint32_t x) const { return mGlowX[x]; }
    float GlowY(std::uint32_t y) const { return mGlowY[y]; }

    // Colour position 0 to 3: 2 x (row mod 2) + column mod 2.
    static std::uint32_t Position(std::uint32_t x, std::uint32_t y) { return 2 * (y & 1) + (x & 1); }
    // DN a signal gives (both above black) at colour position p, and the
    // slope of that response.
    double Response(std::uint32_t p, double signal) const;
    double Slope(std::uint32_t p, double signal) const;
    // The smallest signal at which position p is saturated.
    double Saturation(std::uint32_t p) const { return mSaturation[p]; }
    const std::vector<ResponsePoint>& ResponsePoints() const { return mPoints; }

    // Defects, sorted by row and column; cluster members among them.
    const std::vector<Defect>& Defects() const { return mDefects; }
    const std::vector<Cluster>& Clusters() const { return mClusters; }
    const std::vector<ColumnDefect>& Columns() const { return mColumns; }
    // The defect at a pixel, or null.
    const Defect* DefectAt(std::uint32_t x, std::uint32_t y) const;
    // First defect of row y (Defects().end() when none).
    std::vector<Defect>::const_iterator FirstOfRow(std::uint32_t y) const;
    // Whether a pixel is defective in any way (point, cluster or column).
    bool IsDefective(std::uint32_t x, std::uint32_t y) const;

private:
    void BuildPatterns();
    void BuildResponse();
    void BuildDefects();

    std::uint32_t mWidth, mHeight;
    std::uint64_t mSeed;
    std::uint32_t mSeam;
    Params mParams;
    std::vector<float> mColumnOffset, mRowOffset, mDnPerElectron, mGlowX, mGlowY;
    std::vector<ResponsePoint> mPoints;
    std::array<double, 4> mSaturation{};
    std::array<std::size_t, 4> mStraightPoints{}; // points from the first on that lie on the straight line
    std::vector<Defect> mDefects;
    std::vector<Cluster> mClusters;
    std::vector<ColumnDefect> mColumns;
};
