// What a simulated Loden back's sensor records: the light of the scene
// through the lens (SimLodenOptics) falling on the sensor (SimLodenSensor),
// frame by frame.
//
// A pixel collects photo-electrons in proportion to the light, its own gain
// and the time the shutter was open; dark current that grows with the
// integration time and doubles every few degrees; amplifier glow near its
// output; with the shutter open during the readout, smear from the light
// of its whole column; and, next to a highlight that overfills its
// neighbours, the charge they spill along the column (blooming). The count
// is drawn from the Poisson law; the response bends near full well as the
// sensor's response points say; the offsets of pixel, column, row and
// output are added, with the row and column banding of the frame, and read
// noise from the normal law. Hot pixels carry their own dark current with
// its shot noise, dead pixels see nothing, blinking pixels jump up in some
// frames, partial columns carry an offset.
//
// Every draw comes from a hash of the seed, the frame's serial and the
// position, so a frame renders the same on any number of threads.
#pragma once

#include "SimLodenOptics.h"
#include "SimLodenSensor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

class SimLodenScene {
    // Charge spilled from an overfilled column: rows first .. last hold
    // `fill` electrons.
    struct Bloom {
        std::uint32_t x, first, last;
        double fill;
    };

public:
    static constexpr std::uint32_t kMaxSample = SimLodenSensor::kMaxSample;
    using Sensor = SimLodenSensor::Params;
    using Lens = SimLodenOptics::Lens;
    using Content = SimLodenOptics::Content;
    using DefectKind = SimLodenSensor::DefectKind;
    using Defect = SimLodenSensor::Defect;

    // What one frame of the sensor saw.
    struct Shot {
        double openSeconds = 0;        // the shutter was open this long during the integration
        double integrationSeconds = 0; // the sensor integrated this long (dark current)
        double temperature = 25;       // degrees Celsius
        // The scanner moved the sensor so that the image of the scene lies
        // this many sensor pixels to the right and down of where it lies
        // with the scanner at rest: sensor pixel (x, y) sees what pixel
        // (x - shiftX, y - shiftY) sees at rest.
        std::int32_t shiftX = 0;
        std::int32_t shiftY = 0;
        std::uint64_t serial = 0;      // chooses the noise of the frame
        bool openDuringReadout = false; // the shutter stayed open while the rows were shifted out
    };

    SimLodenScene(std::uint32_t width, std::uint32_t height, std::uint64_t seed);
    SimLodenScene(std::uint32_t width, std::uint32_t height, std::uint64_t seed, const Sensor& sensor);
    // seam: first column of the sensor's right output, 0 for one output.
    SimLodenScene(std::uint32_t width, std::uint32_t height, std::uint64_t seed, const Sensor& sensor,
                  const Lens& lens, Content content, std::uint32_t seam);

    std::uint32_t Width() const { return mWidth; }
    std::uint32_t Height() const { return mHeight; }
    std::uint64_t Seed() const { return mSeed; }
    const Sensor& SensorModel() const { return mSensor.Parameters(); }
    const Lens& LensModel() const { return mLens; }
    const SimLodenOptics& Optics() const { return mOptics; }
    const SimLodenSensor& Pixels() const { return mSensor; }
    Content Shows() const { return mOptics.Shows(); }
    // Colour of the filter over sensor pixel (x, y): red, green; green, blue.
    static std::uint32_t FilterColour(std::uint32_t x, std::uint32_t y) { return (x & 1) + (y & 1); }

    // The image the lens casts on the sensor before the colour filters: the
    // mean signal in DN of red, green and blue that a pixel of nominal gain
    // at (x, y) would collect during the shot.
    std::array<double, 3> IdealRgb(std::uint32_t x, std::uint32_t y, const Shot& shot) const;
    // The mean signal in DN above black of pixel (x, y) under a uniform
    // white surface that gives `whiteDN` in green at the centre, read out as
    // every frame is (the flat field of this sensor and lens).
    double FlatSignal(std::uint32_t x, std::uint32_t y, double whiteDN) const;

    // One frame's exposure, ready to sample rows from several threads.
    class Exposure {
    public:
        Exposure(const SimLodenScene& scene, const Shot& shot);
        // Samples of sensor row y at columns x0 .. x0 + count - 1 (float DN,
        // not yet rounded or clipped).
        void SampleRow(std::uint32_t y, std::uint32_t x0, std::size_t count, float* out) const;
        // The same at the listed columns (ascending).
        void SampleColumns(std::uint32_t y, const std::uint32_t* columns, std::size_t count, float* out) const;
        // Mean (within the sample range) and standard deviation of sensor
        // pixel (x, y) in this frame.
        double Mean(std::uint32_t x, std::uint32_t y) const;
        double Sigma(std::uint32_t x, std::uint32_t y) const;

    private:
        struct RowTerms {
            std::uint32_t y;
            std::int64_t sceneY;
            std::uint64_t key;  // noise of the row
            float offset;       // fixed and temporal banding of the row
            float glow;         // electrons of glow next to an output, for this row
        };
        // What decides a pixel's sample.
        struct Terms {
            double electrons; // mean charge
            double offset;    // DN
            double dnPerElectron;
            std::uint32_t position; // colour position
        };
        RowTerms Row(std::uint32_t y) const;
        Terms At(std::uint32_t x, const RowTerms& row) const;
        void Defective(std::uint32_t x, const RowTerms& row, Terms& terms) const;
        float Draw(const Terms& terms, std::uint64_t key) const;
        void ApplyDefects(const RowTerms& row, std::uint32_t x0, const std::uint32_t* columns, std::size_t count,
                          float* out) const;
        Terms Full(std::uint32_t x, std::uint32_t y) const;

        const SimLodenScene& mScene;
        Shot mShot;
        std::uint64_t mFrameKey;
        double mLight;    // electrons of a white surface in green at the centre
        double mDark;     // electrons of dark current of a typical pixel
        double mHot;      // electrons of dark current of a typical hot pixel
        double mGlow;     // electrons of glow next to an output
        std::vector<float> mColumnOffset; // fixed and temporal banding and output offsets
        std::shared_ptr<const std::vector<float>> mSmear; // electrons per column, or null
        std::shared_ptr<const std::vector<Bloom>> mBlooms; // or null
    };

private:
    // The spills next to the highlights for a scanner shift and the
    // electrons of white in green at the centre, sorted by column (made on
    // first use; only charge from light spills).
    std::shared_ptr<const std::vector<Bloom>> Blooms(std::int32_t shiftX, std::int32_t shiftY, double light) const;

    // Light of each column summed over its rows (coarsely), for smear; one
    // per scanner shift, made on first use.
    std::shared_ptr<const std::vector<float>> ColumnLight(std::int32_t shiftX, std::int32_t shiftY) const;

    std::uint32_t mWidth;
    std::uint32_t mHeight;
    std::uint64_t mSeed;
    Lens mLens;
    SimLodenOptics mOptics;
    SimLodenSensor mSensor;
    mutable std::mutex mCacheLock;
    mutable std::map<std::pair<std::int32_t, std::int32_t>, std::shared_ptr<const std::vector<float>>> mColumnLight;
    mutable std::map<std::tuple<std::int32_t, std::int32_t, double>, std::shared_ptr<const std::vector<Bloom>>>
        mBlooms;
};
