// A simulated Loden back (the personality of a SimCamera): its identity and
// models, the operate commands a device handle sends with their answers,
// the stored data sets with their magics, sums and layouts, the
// white-reference flash sets, the image store, and about fifty frame
// registers with limits, masks and values for the still (0), detail (1)
// and live (2) frame slots. Everything is settable by tests.
//
// Byte order follows SimWire.h; nothing here converts on its own.
#pragma once

#include "SimFrameFeatures.h"
#include "SimLodenDataSets.h"
#include "SimPersonality.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class SimLodenBack : public SimPersonality {
public:
    enum class Model { L75H, L86H, KELD };
    static constexpr std::uint64_t kVendor = 3910;
    static constexpr std::uint32_t kSamplingBits = 14;
    static constexpr std::uint32_t kHeaderBytes = 72;
    // The colour filter of every model, from the first row: red, green; green, blue.
    static constexpr char kPixelOrder[5] = "RGGB";
    // A sample of a rendered frame: a level per colour of the filter, rising
    // along the row, plus the frame's serial.
    static std::uint16_t FrameSample(std::uint32_t x, std::uint32_t y, std::uint64_t serial);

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
    // The white-reference flash as one run of bytes: the header at 0, the
    // image from 2 x dataOffset on. Byte p of the run.
    std::uint8_t FlashByte(std::uint64_t p) const;
    std::uint64_t FlashBytes() const;
    std::uint64_t WhiteRefSetBytes() const { return std::uint64_t(blockSize) * blocksPerSet; }
    std::uint32_t WhiteRefSets() const;
    // Sample i of the stored white-reference image.
    std::uint16_t WhiteRefSample(std::uint64_t i) const;

    SimFrameFeatures features;
    double exposure = 0.001;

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
    void RenderFrame(std::uint32_t frameIndex, std::uint32_t repetition, std::uint64_t serial,
                     std::vector<std::uint8_t>& out) override;

private:
    struct FrameGeometry {
        std::uint32_t width = 0;  // pixels after binning and skipping
        std::uint32_t height = 0;
        std::uint32_t bytesPerPixel = 1;
        std::uint32_t header = 0;
    };
    FrameGeometry Geometry(std::uint32_t frameIndex) const;
    void AddFrameRegisters();
    void AnswerVersion(const Version& v, std::size_t textBytes, std::uint32_t (&answer)[32]) const;
    std::uint16_t Register(std::uint8_t id, std::uint32_t frame) const;

    Model mModel;
};
