// The light a simulated Loden back sees and the sensor it falls on. The
// scene is built once from a seed: a band of colour gradients, a colour
// chart of 24 patches in a frame, and a band of fine detail (a line chirp up
// to the pixel pitch in each direction and a pixel checkerboard), under a
// lens that loses light towards the corners. The sensor adds a pedestal,
// dark current that grows with integration time and doubles every few
// degrees, photon and read noise, a few hot and dead pixels and one
// defective column.
//
// The clean scene is a few rows of light per colour and per kind of row, so
// that a sample costs a table read, a few multiplications and a hash: the
// noise comes from a hash of the seed, the frame's serial and the position,
// never from a generator that must run through every pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class SimLodenScene {
public:
    static constexpr std::uint32_t kMaxSample = 16383; // 14 bits

    struct Sensor {
        double pedestal = 128;         // DN with no light and no dark current
        double readNoise = 6;          // DN, standard deviation
        double electronsPerDN = 1.5;   // photon noise: variance = signal / electronsPerDN
        double lightRate = 560000;     // DN per second of open shutter at scene level 1
        double darkRate = 4;           // DN per second at the reference temperature
        double referenceTemperature = 20;
        double darkDoublingDegrees = 6; // dark current doubles every so many degrees
        double hotPixelRate = 20000;   // dark DN per second of a hot pixel at the reference temperature
        double columnOffset = 300;     // DN the defective column adds
        double corner = 0.35;          // light lost in the corners of the image
    };

    enum class DefectKind { Hot, Dead };
    struct Defect {
        std::uint32_t x;
        std::uint32_t y;
        DefectKind kind;
    };

    // What one frame of the sensor saw.
    struct Shot {
        double openSeconds = 0;        // the shutter was open this long during the integration
        double integrationSeconds = 0; // the sensor integrated this long (dark current)
        double temperature = 25;       // degrees Celsius
        std::int32_t shiftX = 0;       // the scene lies this many sensor pixels to the left
        std::int32_t shiftY = 0;       // and up (the scanner moved the sensor)
        std::uint64_t serial = 0;      // chooses the noise of the frame
    };

    SimLodenScene(std::uint32_t width, std::uint32_t height, std::uint64_t seed);
    SimLodenScene(std::uint32_t width, std::uint32_t height, std::uint64_t seed, const Sensor& sensor);

    std::uint32_t Width() const { return mWidth; }
    std::uint32_t Height() const { return mHeight; }
    std::uint64_t Seed() const { return mSeed; }
    const Sensor& SensorModel() const { return mSensor; }
    // Hot and dead pixels, sorted by row and column.
    const std::vector<Defect>& Defects() const { return mDefects; }
    std::uint32_t DefectiveColumn() const { return mDefectiveColumn; }
    // Scene level (0..1) of colour c (0 red, 1 green, 2 blue) that reaches
    // sensor pixel (x, y) before the lens loses any.
    float Light(std::uint32_t x, std::uint32_t y, std::uint32_t colour, const Shot& shot) const;
    // Colour of the filter over sensor pixel (x, y): red, green; green, blue.
    static std::uint32_t FilterColour(std::uint32_t x, std::uint32_t y) { return (x & 1) + (y & 1); }

    // One frame's exposure, ready to sample rows from several threads.
    class Exposure {
    public:
        Exposure(const SimLodenScene& scene, const Shot& shot);
        // Samples of sensor row y at columns x0 .. x0 + count - 1 (float DN,
        // not yet rounded or clipped).
        void SampleRow(std::uint32_t y, std::uint32_t x0, std::size_t count, float* out) const;
        // The same at the listed columns (ascending).
        void SampleColumns(std::uint32_t y, const std::uint32_t* columns, std::size_t count, float* out) const;
        // Mean and standard deviation of sensor pixel (x, y) without noise.
        double Mean(std::uint32_t x, std::uint32_t y) const;
        double Sigma(std::uint32_t x, std::uint32_t y) const;

    private:
        struct RowTerms {
            const float* light; // per column, with the lens and the open time
            float scale;        // of the row, with the lens
            std::uint32_t key;  // noise of the row
        };
        RowTerms Row(std::uint32_t y) const;
        void ApplyDefects(std::uint32_t y, std::uint32_t x0, const std::uint32_t* columns, std::size_t count,
                          float* out) const;
        double Dark(std::uint32_t x, std::uint32_t y) const;

        const SimLodenScene& mScene;
        Shot mShot;
        float mDark;     // DN of dark current of a normal pixel
        float mHotExtra; // DN a hot pixel adds
        // [kind][row parity][column]: light of the filter colour, lens and open time included.
        std::vector<float> mMosaic;
    };

private:
    enum RowKind : std::uint8_t {
        kGradient,
        kBackground,
        kChartFrame,
        kPatchRow0, // four rows of patches
        kVerticalLines = kPatchRow0 + 4,
        kFlat,
        kCheckerA,
        kCheckerB,
        kRowKinds
    };
    void BuildScene();
    void BuildDefects();
    const float* LightRow(std::uint32_t kind, std::uint32_t colour) const
    {
        return mLight.data() + (std::size_t(kind) * 3 + colour) * mWidth;
    }

    std::uint32_t mWidth;
    std::uint32_t mHeight;
    std::uint64_t mSeed;
    Sensor mSensor;
    // [kind][colour][column]: scene level of the row kind.
    std::vector<float> mLight;
    std::vector<std::uint8_t> mRowKind;
    std::vector<float> mRowScale;
    std::vector<float> mLensX;
    std::vector<float> mLensY;
    std::vector<Defect> mDefects;
    std::uint32_t mDefectiveColumn = 0;
};
