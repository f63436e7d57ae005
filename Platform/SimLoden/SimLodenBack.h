// A simulated Loden back (the personality of a SimCamera): its identity and
// models, the operate commands a device handle sends with their answers,
// the stored data sets with their magics, sums and layouts, the
// white-reference flash sets, the image store, and about seventy frame
// registers with limits, masks and values for the still (0), detail (1)
// and live (2) frame slots. Everything is settable by tests.
//
// Each frame of an acquisition runs the slot's acquisition blocks on the
// sequencer (SimLodenSequencer), which drives and waits for the pins; a
// camera body hangs on the pins: output 1 driven high releases it, so that
// after its release delay it opens its shutter and raises input 2, and
// drops input 2 again when its exposure is over. The frame is read out of
// the sensor as the slot's registers say (SimLodenReadout) and shows a
// seeded scene (SimLodenScene) lit for as long as the shutter was open
// during the integration, shifted by the scanner's position. The calibration
// it stores (white reference, defect list, linearity points) is that
// sensor's and lens's (SimLodenCalibration).
//
// Byte order follows SimWire.h; nothing here converts on its own.
#pragma once

#include "SimFrameFeatures.h"
#include "SimLodenDataSets.h"
#include "SimLodenReadout.h"
#include "SimLodenScene.h"
#include "SimLodenSequencer.h"
#include "SimPersonality.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SimLodenBack : public SimPersonality, private SimLodenSequencer::Back {
public:
    enum class Model { L75H, L86H, KELD };
    static constexpr std::uint64_t kVendor = 3910;
    static constexpr std::uint32_t kSamplingBits = 14;
    static constexpr std::uint32_t kHeaderBytes = SimLodenReadout::kHeaderBytes;
    // The colour filter of every model, from the first row: red, green; green, blue.
    static constexpr char kPixelOrder[5] = "RGGB";
    // Readout speed: each output of the sensor clocks this many pixels a
    // second, and every sensor row takes a little longer for its transfer
    // into the output register. A sensor read in two halves reads them at
    // the same time.
    static constexpr double kPixelsPerSecond = 24e6;
    static constexpr double kRowShiftSeconds = 10e-6;
    // Pin levels as the pin commands read them.
    static constexpr std::uint8_t kLow = 1;
    static constexpr std::uint8_t kHigh = 2;

    static std::uint32_t ModelId(Model model);
    static std::uint32_t Width(Model model);
    static std::uint32_t Height(Model model);
    static std::uint64_t Guid(Model model, std::uint16_t serial);

    explicit SimLodenBack(Model model = Model::L75H);

    // ---- identity ----
    struct Version {
        std::uint8_t major = 3;
        std::uint8_t minor = 12;
        std::uint16_t w6 = 0x0607;
        std::uint8_t day = 21;
        std::uint8_t month = 9;
        std::uint16_t year = 2011;
        std::string text = "Loden firmware";
        std::uint64_t number = 0x0001000200030004ull;
        std::uint8_t v2major = 5;
        std::uint16_t v2minor = 0x0706;
    };
    Version version;          // command 1
    Version firmware;         // command 11, selector 0
    Version loader;           // command 11, selector 2
    Version fpga;             // command 11, selector 1
    bool fpgaPresent = true;
    std::uint8_t fpgaState = 5;
    std::uint16_t hwLength = 5;   // command 10, answer bytes 2-3
    std::uint8_t hwBits = 0x1E;   // command 10, answer byte 4
    struct State {
        std::uint8_t s1 = 1;
        std::uint16_t s2 = 2;
        std::uint16_t s3 = 3;
        std::uint16_t s4 = 4;
        std::uint32_t s5 = 5;
        std::uint8_t s6 = 6;
        std::uint8_t caps = 0x2D;
        std::uint8_t capsValid = 1;
    };
    State state; // command 17

    // ---- settable hardware ----
    std::map<std::uint8_t, std::pair<std::uint16_t, std::uint16_t>> gainOffset;
    std::uint16_t body = 0;
    std::array<std::uint8_t, 14> sensorStatus{};
    std::uint16_t buzzer = 0;
    std::uint16_t fan = 0;
    std::uint8_t peltierMode = 0;
    std::uint16_t peltierValue = 0;
    std::uint16_t scannerX = 0;
    std::uint16_t scannerY = 0;
    std::uint8_t scannerFlag = 0;
    std::array<std::uint8_t, 64> inputPins{};
    std::array<std::uint8_t, 64> outputPins{};
    std::map<std::uint16_t, std::uint16_t> power;
    std::array<std::int16_t, 5> orientationParam{{-480, 520, -470, 530, 500}};
    std::array<std::uint16_t, 4> orientationReadings{{1000, 3000, 2000, 2000}};
    std::array<std::uint8_t, 7> time{};
    bool released = false;

    // ---- image store ----
    std::vector<std::uint64_t> images{0x1001, 0x1002, 0x1003};
    std::vector<std::uint64_t> downloaded;
    std::uint32_t imageCounter = 3;
    std::uint8_t metaDataVersion = 9;

    // ---- commands ----
    // Every command block received, in order.
    std::vector<std::array<std::uint32_t, 8>> commands;
    // Error bytes answered per command code (absent: 0).
    std::map<std::uint8_t, std::uint8_t> commandErrors;

    // ---- data sets ----
    SimLodenDataSets::Partition partition;
    // The sensor's own defect list and response points
    // (UseSensorCalibration), unless a test sets others.
    std::vector<std::uint8_t> blemishList;
    std::vector<SimLodenDataSets::LinearityPoint> linearity;
    std::array<SimLodenDataSets::Pattern, 5> scanner8;
    std::array<SimLodenDataSets::Pattern, 3> scanner16;
    bool scannerSixteenBit = false;
    SimLodenDataSets::WhiteRefGeometry whiteRef;
    std::uint32_t blockSize = 4096;
    std::uint32_t blocksPerSet = 64; // a full white-reference set holds 256 KiB
    std::uint16_t directoryVersion = 2;
    // Set by Rebuild from the fields above; a test may change the bytes
    // afterwards to break them.
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::vector<std::uint8_t>> dataSets;
    // Sizes answered by command 37 in place of the stored ones.
    std::map<std::uint8_t, std::uint32_t> announced;
    // Blocks written by the host, the last per (data id, set).
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::vector<std::uint8_t>> written;
    // Data ids the back refuses to read (as unknown).
    std::vector<std::uint8_t> unreadable;
    // Bytes of the white-reference flash changed after it was built.
    std::map<std::uint64_t, std::uint8_t> flashPatches;

    // Builds the data sets, the directory and the white-reference flash
    // from the fields above.
    void Rebuild();
    // Takes the stored defect list and linearity points from the sensor as
    // it now is (seed and sensor), then rebuilds. The white reference always
    // follows the sensor and the lens.
    void UseSensorCalibration();
    // The white-reference flash as one run of bytes: the header at 0, the
    // image from 2 x dataOffset on. Byte p of the run.
    std::uint8_t FlashByte(std::uint64_t p) const;
    std::uint64_t FlashBytes() const;
    std::uint64_t WhiteRefSetBytes() const { return std::uint64_t(blockSize) * blocksPerSet; }
    std::uint32_t WhiteRefSets() const;
    // Sample i of the stored white-reference image: the flat field of the
    // sensor and lens (SimLodenCalibration), row by row over its geometry.
    std::uint16_t WhiteRefSample(std::uint64_t i) const;

    SimFrameFeatures features;
    // Simulated seconds between the start of an acquisition and the first
    // block of its program.
    double exposure = 0.001;

    // ---- the sensor, the scene and the body ----
    // Chooses the scene, its defects and the noise of every frame.
    std::uint64_t seed = 0x10DE;
    // Sensor temperature in degrees Celsius; the header carries hundredths.
    // It warms towards ambient + liveRise while live frames follow each
    // other and cools back towards ambient otherwise, with the time
    // constant, in simulated seconds.
    double temperature = 25.0;
    struct Warming {
        double ambient = 25.0;
        double liveRise = 8.0;
        double timeConstant = 300.0;
    };
    Warming warming;
    SimLodenScene::Sensor sensor;
    SimLodenScene::Lens lens;
    // What the lens sees: the scene, a flat white surface or nothing.
    SimLodenScene::Content content = SimLodenScene::Content::Chart;
    struct Body {
        bool releases = true;         // output 1 driven high releases the body
        double releaseDelay = 0.005;  // simulated seconds until it raises input 2
        double exposure = 0.02;       // simulated seconds until it drops input 2
        bool shutterHeldOpen = false; // its shutter stays open (live view, bulb)
    };
    Body cameraBody;
    // The scene of the back's sensor (built on first use; again after the
    // seed, the sensor, the lens or the content changed).
    const SimLodenScene& Scene() const;
    // Input and output pins (from 1) as the pin commands read them.
    std::uint8_t InputLevel(std::uint32_t pin) const override;
    std::uint8_t OutputLevel(std::uint32_t pin) const;
    // Changes an input pin as the body would; a waiting block sees it.
    void SetInputLevel(std::uint32_t pin, std::uint8_t level);
    // Grid cell of the scanner's position in the stored scanner patterns,
    // placed on the grid by the pattern's type as the plug-in places it: the
    // image of the scene moves that many sensor pixels right and down, so
    // that a shot lies where the cell its record names says. False when the
    // position is in no pattern.
    bool ScannerCell(std::int32_t& column, std::int32_t& row) const;
    // What the last frame's program did, and what the last frame saw.
    const SimLodenSequencer::Record& Program() const { return mSequencer.Last(); }
    bool ProgramRunning() const { return mSequencer.Running(); }
    bool ProgramWaiting() const { return mSequencer.Waiting(); }
    const SimLodenScene::Shot& LastShot() const { return mLastShot; }
    // The readout of a frame slot as its registers stand.
    SimLodenReadout Readout(std::uint32_t frameIndex) const;

    // ---- SimPersonality ----
    std::uint8_t Operate(const std::uint32_t (&command)[8], std::uint32_t (&answer)[32]) override;
    std::uint32_t WriteData(std::uint8_t dataId, std::uint8_t set, const std::uint8_t (&parameter)[8],
                            const std::vector<std::uint8_t>& data) override;
    std::uint32_t ReadData(std::uint8_t dataId, std::uint8_t set, const std::uint8_t (&parameter)[8],
                           std::uint32_t length, std::vector<std::uint8_t>& data) override;
    SimFrameFeatures& Features() override { return features; }
    // From the frame slot's registers: its area, binning and skipping,
    // bytes per pixel and frame header.
    std::uint32_t FrameBytes(std::uint32_t frameIndex) const override;
    double ExposureSeconds(std::uint32_t) const override { return exposure; }
    // The frame's header and its shot here; its rows later, from the scene
    // and the shot alone.
    std::function<void()> PrepareFrame(std::uint32_t frameIndex, std::uint32_t repetition, std::uint64_t serial,
                                       std::vector<std::uint8_t>& out) override;
    // Every output row takes the time of the sensor rows it bins and skips.
    SimReadoutPace ReadoutPace(std::uint32_t frameIndex) const override;
    // Simulated seconds to read one sensor row.
    double SensorRowSeconds() const;
    void Attach(SimBackPort& port) override { mPort = &port; }
    void BeforeFrame(std::uint32_t frameIndex, std::uint32_t repetition, std::function<void()> send) override;
    void AfterFrame(std::uint32_t frameIndex, std::uint32_t repetition,
                    std::function<void(std::uint8_t, std::uint8_t)> finish) override;
    void AcquisitionStopped() override;
    void PoweredOff() override;

private:
    void AddFrameRegisters();
    void AnswerVersion(const Version& v, std::size_t textBytes, std::uint32_t (&answer)[32]) const;
    // A pin action (0 none, 1 low, 2 high, 3 toggle) on output pin (from 1).
    void ApplyOutput(std::uint32_t pin, std::uint8_t action);
    void ReleaseBody();
    void SetShutter(bool open);
    // Seconds the shutter was open between two moments of the clock.
    double OpenSeconds(double from, double to) const;
    // Brings the temperature to the clock's time before a frame.
    void WarmUp(bool live);
    // Makes the white-reference image follow the sensor and the geometry
    // and makes its rows that hold samples first .. end - 1; byte p of the
    // flash from it once made.
    void EnsureWhiteRef(std::uint64_t first, std::uint64_t end) const;
    std::uint8_t StoredFlashByte(std::uint64_t p) const;
    std::uint16_t StoredSample(std::uint64_t i) const;
    // The samples that flash bytes first .. end - 1 hold.
    std::pair<std::uint64_t, std::uint64_t> FlashSamples(std::uint64_t first, std::uint64_t end) const;

    // ---- SimLodenSequencer::Back ----
    std::uint16_t Register(std::uint8_t id, std::uint32_t frame) const override;
    void DriveOutputs(const std::array<std::uint8_t, 6>& actions) override;
    void MoveScanner(std::uint16_t x, std::uint16_t y) override;
    double Now() const override { return mNow; }
    void After(double seconds, std::function<void()> action) override;
    void Status(std::uint8_t status, std::uint32_t frame, std::uint32_t repetition, std::uint8_t status2) override;

    Model mModel;
    SimBackPort* mPort = nullptr;
    SimLodenSequencer mSequencer{*this};
    double mNow = 0;                 // the back's simulated clock
    std::uint64_t mBodyCycle = 0;    // the body's release under way
    std::vector<std::pair<double, double>> mShutterOpen; // recent open intervals (end: still open)
    mutable std::shared_ptr<const SimLodenScene> mScene; // shared with the frames being rendered
    SimLodenScene::Shot mLastShot;
    double mThermalClock = 0;
    bool mLastFrameLive = false;
    // The white reference as far as made (the rows flagged; the others are
    // unset), and what it was made from.
    mutable std::recursive_mutex mWhiteRefLock;
    mutable std::unique_ptr<std::uint16_t[]> mWhiteRef;
    mutable std::size_t mWhiteRefSize = 0;
    mutable std::vector<std::uint8_t> mWhiteRefRows;
    mutable std::uint64_t mSceneGeneration = 0;    // scenes built so far
    mutable std::uint64_t mWhiteRefGeneration = 0; // the scene the white reference came from
    mutable std::uint32_t mWhiteRefWidth = 0;
    mutable std::uint32_t mWhiteRefHeight = 0;
};
