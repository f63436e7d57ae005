#include "SimLodenBack.h"

#include "SimLodenCalibration.h"
#include "SimWire.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <type_traits>

using namespace SimWire;

namespace {

// Error byte of a command the back does not know.
constexpr std::uint8_t kUnknownCommand = 1;

struct Registers {
    std::uint8_t id;
    std::uint16_t min;
    std::uint16_t max;
    std::uint16_t mask;
    std::uint16_t value; // the same in all three frame slots unless set apart
};

std::uint32_t Round4(std::uint64_t n)
{
    return std::uint32_t((n + 3) & ~std::uint64_t(3));
}

} // namespace

std::uint32_t SimLodenBack::ModelId(Model model)
{
    return model == Model::L75H ? 2 : model == Model::L86H ? 6 : 7;
}

std::uint32_t SimLodenBack::Width(Model model)
{
    return model == Model::L75H ? 4992 : 6000;
}

std::uint32_t SimLodenBack::Height(Model model)
{
    return model == Model::L75H ? 6668 : 8000;
}

std::uint64_t SimLodenBack::Guid(Model model, std::uint16_t serial)
{
    return (kVendor << 40) | (std::uint64_t(ModelId(model)) << 16) | serial;
}

SimLodenBack::SimLodenBack(Model model) : mModel(model)
{
    firmware.text = "Loden main firmware";
    loader.text = "Loden loader";
    fpga.text = "Loden FPGA";
    for (std::uint8_t c = 0; c < 4; ++c)
        gainOffset[c] = {std::uint16_t(0x100 + c), std::uint16_t(0x40 + c)};
    for (std::size_t i = 0; i < inputPins.size(); ++i)
        inputPins[i] = std::uint8_t(i * 3 + 1);
    scanner8[0] = SimLodenDataSets::GridPattern(1, 4, 10);
    scanner8[1] = SimLodenDataSets::GridPattern(0, 9, 20);
    scanner8[2] = SimLodenDataSets::GridPattern(5, 16, 30);
    scanner8[3] = SimLodenDataSets::GridPattern(0, 25, 40);
    scanner8[4] = SimLodenDataSets::GridPattern(0, 36, 50);
    scanner16[0] = SimLodenDataSets::GridPattern(2, 4, 1000);
    scanner16[1] = SimLodenDataSets::GridPattern(3, 9, 2000);
    scanner16[2] = SimLodenDataSets::GridPattern(8, 16, 3000);
    whiteRef.width = Width(model);
    whiteRef.height = Height(model);
    AddFrameRegisters();
    UseSensorCalibration();
}

void SimLodenBack::UseSensorCalibration()
{
    blemishList = SimLodenCalibration::DefectList(Scene());
    linearity = SimLodenCalibration::Linearity(Scene());
    Rebuild();
}

// ---- frame registers ----

void SimLodenBack::AddFrameRegisters()
{
    const auto w = std::uint16_t(Width(mModel));
    const auto h = std::uint16_t(Height(mModel));
    // Two bytes per pixel at 24576 kHz, 16-bit swap on, no frame header.
    constexpr std::uint16_t kGeneral1 = 0x0144;
    const Registers table[] = {
        {0, 0, 0xFFFF, 0xFFFF, kGeneral1}, {1, 0, 0xFFFF, 0xFFFF, 0},      {2, 0, 0xFFFF, 0xFFFF, 0},
        {4, 0, 3, 0x0003, 0},             {5, 0, 0x0FFF, 0x0FFF, 0x100},  {6, 0, 3, 0x0003, 0},
        {7, 0, 0x0FFF, 0x0FFF, 0},        {24, 0, 0xFFFF, 0xFFFF, 0},     {26, 0, 0xFFFF, 0xFFFF, 0},
        // Bit 15 of the second enable word is reserved; the back takes it.
        {27, 0, 0x001F, 0x001F, 0},       {28, 0, 0xFFFF, 0xFFFF, 0},     {29, 0, 0x801F, 0x801F, 0},
        {32, 0, 0xFFFF, 0xFFFF, 0},       {42, 0, 0xFFFF, 0xFFFF, 0},     {43, 0, 0xFFFF, 0xFFFF, 0},
        {46, 0, 0x0FFF, 0x0FFF, 0},       {47, 0, 0x0FFF, 0x0FFF, 0},     {48, 0, 0xFFFF, 0xFFFF, 400},
        {49, 0, 0xFFFF, 0xFFFF, 0},       {50, 0, 0x0FFF, 0x0FFF, 0},     {51, 0, 0x0FFF, 0x0FFF, 0},
        {52, 1, 0x00FF, 0x00FF, 1},       {53, 0, 0x00FF, 0x00FF, 0},     {54, 0, 0xFFFF, 0xFFFF, 0},
        {55, 0, 0xFFFF, 0xFFFF, 0},       {56, 0, 0xFFFF, 0xFFFF, 0},     {57, 0, 0xFFFF, 0xFFFF, 0},
        {60, 0, 0xFFFF, 0xFFFF, 0},       {61, 0, 0xFFFF, 0xFFFF, 0},     {62, 0, 0xFFFF, 0xFFFF, 0},
        {63, 0, 0xFFFF, 0xFFFF, 0},       {64, 0, w, 0xFFFF, 0},          {65, 0, w, 0xFFFF, w},
        {66, 0, h, 0xFFFF, 0},            {67, 0, h, 0xFFFF, h},          {76, 0, 0xFFFF, 0xFFFF, 0x0001},
        {77, 0, 0xFFFF, 0xFFFF, 0x0001},
    };
    for (const Registers& r : table) {
        SimFrameFeatures::Feature feature;
        feature.id = r.id;
        feature.min = r.min;
        feature.max = r.max;
        feature.mask = r.mask;
        feature.value[0] = feature.value[1] = feature.value[2] = r.value;
        if (r.id == 32) {
            feature.value[1] = 1;
            feature.value[2] = 2;
        }
        features.Add(feature);
    }
    // The acquisition blocks. Their types are the firmware's: only the pin
    // fields of the wait and action blocks can be written.
    using Seq = SimLodenSequencer;
    const auto indirect = [](Seq::BlockType type, std::uint8_t firstRegister) {
        return std::uint16_t((firstRegister << 8) | (2 << 4) | type);
    };
    const std::uint16_t blocks[Seq::kBlocks] = {
        Seq::kFixed, Seq::kFixed, Seq::kFixed,
        Seq::kWaitForPinEvent,                  // 3: the adapter's release
        indirect(Seq::kScannerPosition, 50),    // 4: to the scanner position
        indirect(Seq::kDelay, 60),              // 5: the scanner settles
        Seq::kPinAction,                        // 6: prepare
        Seq::kWaitForPinEvent,                  // 7: the body starts the exposure
        indirect(Seq::kDelay, 54),              // 8: pre-delay
        Seq::kFixed,                            // 9: integration starts
        Seq::kPinAction,                        // 10: flash
        Seq::kWaitForPinEvent,                  // 11: the body ends the exposure
        indirect(Seq::kDelay, 48),              // 12: timed exposure
        Seq::kPinAction,                        // 13
        indirect(Seq::kDelay, 56),              // 14: post-delay
        Seq::kPinAction,                        // 15
        Seq::kFixed, Seq::kFixed, Seq::kFixed,  // 16 to 18: integration ends, read-out, transfer
        indirect(Seq::kDelay, 42),              // 19: flash delay
        Seq::kPinAction,                        // 20: the frame's end
    };
    for (std::uint32_t b = 0; b < Seq::kBlocks; ++b) {
        SimFrameFeatures::Feature feature;
        feature.id = std::uint8_t(Seq::kFirstBlockId + b);
        const std::uint16_t type = blocks[b] & 0xF;
        feature.mask = type == Seq::kWaitForPinEvent || type == Seq::kPinAction ? 0xFFF0 : 0x0000;
        feature.value[0] = feature.value[1] = feature.value[2] = blocks[b];
        features.Add(feature);
    }
}

std::uint16_t SimLodenBack::Register(std::uint8_t id, std::uint32_t frame) const
{
    const SimFrameFeatures::Feature* feature = features.Find(id);
    return feature && frame < SimFrameFeatures::kFrames ? feature->value[frame] : 0;
}

SimLodenReadout SimLodenBack::Readout(std::uint32_t frameIndex) const
{
    return SimLodenReadout(features, frameIndex, Width(mModel), Height(mModel), mModel != Model::L75H);
}

std::uint32_t SimLodenBack::FrameBytes(std::uint32_t frameIndex) const
{
    if (frameIndex >= SimFrameFeatures::kFrames)
        return 0;
    const std::uint64_t bytes = Readout(frameIndex).FrameBytes();
    return bytes > 0xFFFFFFFFu ? 0 : std::uint32_t(bytes);
}

// ---- white-reference flash ----

std::uint64_t SimLodenBack::FlashBytes() const
{
    const std::uint64_t bytesPerSample = (whiteRef.bitsPerSample + 7) / 8;
    return 2 * std::uint64_t(whiteRef.dataOffset) +
           std::uint64_t(whiteRef.width) * whiteRef.height * bytesPerSample;
}

std::uint32_t SimLodenBack::WhiteRefSets() const
{
    const std::uint64_t set = WhiteRefSetBytes();
    return std::uint32_t((FlashBytes() + set - 1) / set);
}

void SimLodenBack::EnsureWhiteRef(std::uint64_t first, std::uint64_t end) const
{
    const std::lock_guard<std::recursive_mutex> lock(mWhiteRefLock);
    const SimLodenScene& scene = Scene();
    const std::uint32_t width = std::min(whiteRef.width, scene.Width());
    const std::uint32_t height = std::min(whiteRef.height, scene.Height());
    if (mWhiteRefGeneration != mSceneGeneration || width != mWhiteRefWidth || height != mWhiteRefHeight) {
        mWhiteRef.reset();
        mWhiteRefSize = 0;
        mWhiteRefRows.assign(height, 0);
        mWhiteRefGeneration = mSceneGeneration;
        mWhiteRefWidth = width;
        mWhiteRefHeight = height;
    }
    if (first >= end || width == 0 || height == 0)
        return;
    // Samples past the image's width or height stand for its last row.
    const std::uint64_t stride = std::max<std::uint32_t>(1, whiteRef.width);
    const auto firstRow = std::uint32_t(std::min<std::uint64_t>(first / stride, height - 1));
    const auto endRow = std::uint32_t(std::min<std::uint64_t>((end - 1) / stride, height - 1)) + 1;
    // The rows are computed as they are read; the rest of the image is
    // never written, so it is left unset (a full white reference is tens of
    // megabytes, and most readers want its header and a few rows).
    if (!mWhiteRef) {
        mWhiteRefSize = std::size_t(width) * height;
        mWhiteRef.reset(new std::uint16_t[mWhiteRefSize]);
    }
    std::uint32_t y = firstRow;
    while (y < endRow) {
        if (mWhiteRefRows[y]) {
            ++y;
            continue;
        }
        std::uint32_t run = y;
        while (run < endRow && !mWhiteRefRows[run])
            ++run;
        SimLodenCalibration::WhiteRefRows(scene, width, y, run, mWhiteRef.get() + std::size_t(y) * width);
        std::fill(mWhiteRefRows.begin() + y, mWhiteRefRows.begin() + run, std::uint8_t(1));
        y = run;
    }
}

std::uint16_t SimLodenBack::WhiteRefSample(std::uint64_t i) const
{
    const std::lock_guard<std::recursive_mutex> lock(mWhiteRefLock);
    EnsureWhiteRef(i, i + 1);
    return StoredSample(i);
}

std::uint16_t SimLodenBack::StoredSample(std::uint64_t i) const
{
    // A geometry larger than the sensor repeats its last row and column.
    const std::uint64_t width = std::max<std::uint32_t>(1, whiteRef.width);
    const std::uint64_t x = std::min<std::uint64_t>(i % width, std::max(1u, mWhiteRefWidth) - 1);
    const std::uint64_t y = std::min<std::uint64_t>(i / width, std::max(1u, mWhiteRefHeight) - 1);
    const std::uint32_t mask = whiteRef.bitsPerSample >= 16 ? 0xFFFF : (1u << whiteRef.bitsPerSample) - 1;
    const std::size_t at = std::size_t(y * mWhiteRefWidth + x);
    return std::uint16_t((at < mWhiteRefSize ? mWhiteRef[at] : 0) & mask);
}

std::pair<std::uint64_t, std::uint64_t> SimLodenBack::FlashSamples(std::uint64_t first, std::uint64_t end) const
{
    const std::uint64_t start = 2 * std::uint64_t(whiteRef.dataOffset);
    const std::uint64_t bytesPerSample = (whiteRef.bitsPerSample + 7) / 8;
    if (bytesPerSample == 0 || end <= start || end <= first)
        return {0, 0};
    const std::uint64_t from = first > start ? (first - start) / bytesPerSample : 0;
    return {from, (end - start + bytesPerSample - 1) / bytesPerSample};
}

std::uint8_t SimLodenBack::FlashByte(std::uint64_t p) const
{
    const std::lock_guard<std::recursive_mutex> lock(mWhiteRefLock);
    const auto [first, end] = FlashSamples(p, p + 1);
    EnsureWhiteRef(first, end);
    return StoredFlashByte(p);
}

std::uint8_t SimLodenBack::StoredFlashByte(std::uint64_t p) const
{
    if (const auto patch = flashPatches.find(p); patch != flashPatches.end())
        return patch->second;
    if (p < 604) {
        static thread_local std::vector<std::uint8_t> header;
        header = SimLodenDataSets::BuildWhiteRefHeader(whiteRef);
        return header[p];
    }
    const std::uint64_t start = 2 * std::uint64_t(whiteRef.dataOffset);
    if (p < start || p >= FlashBytes())
        return 0;
    const std::uint64_t bytesPerSample = (whiteRef.bitsPerSample + 7) / 8;
    const std::uint64_t offset = p - start;
    const std::uint64_t byte = offset % bytesPerSample;
    return byte < 2 ? std::uint8_t(StoredSample(offset / bytesPerSample) >> (8 * byte)) : 0;
}

void SimLodenBack::Rebuild()
{
    // Sets are numbered by one byte: a large reference takes larger sets.
    const std::uint64_t blocksNeeded = (FlashBytes() + 255ull * blockSize - 1) / (255ull * blockSize);
    blocksPerSet = std::max<std::uint32_t>(blocksPerSet, std::uint32_t(blocksNeeded));

    dataSets.clear();
    dataSets[{84, 0}] = SimLodenDataSets::BuildPartition(partition);
    dataSets[{86, 0}] = SimLodenDataSets::BuildBlemish(blemishList);
    dataSets[{88, 0}] = SimLodenDataSets::BuildLinearity(linearity);
    dataSets[{96, 0}] = scannerSixteenBit ? SimLodenDataSets::BuildScannerPos16(scanner16)
                                          : SimLodenDataSets::BuildScannerPos8(scanner8);

    std::vector<SimLodenDataSets::DirectoryEntry> entries;
    for (const auto& [key, bytes] : dataSets)
        entries.push_back(SimLodenDataSets::EntryFor(key.first, key.second, bytes.size(), blockSize));
    const std::uint32_t sets = WhiteRefSets();
    const std::uint64_t setBytes = WhiteRefSetBytes();
    for (std::uint32_t s = 0; s < sets; ++s) {
        const std::uint64_t bytes = std::min(setBytes, FlashBytes() - s * setBytes);
        entries.push_back(SimLodenDataSets::EntryFor(90, std::uint8_t(s), bytes, blockSize));
    }
    const std::vector<std::uint8_t> trailing{'L', 'O', 'D', 'E', 'N'};
    dataSets[{94, 0}] =
        SimLodenDataSets::BuildDirectory(directoryVersion, std::uint16_t(sets), blockSize, entries, trailing);
}

// ---- commands ----

void SimLodenBack::AnswerVersion(const Version& v, std::size_t textBytes, std::uint32_t (&answer)[32]) const
{
    SetWordByte(answer, 4, v.major);
    SetWordByte(answer, 5, v.minor);
    SetWordU16(answer, 6, v.w6);
    SetWordByte(answer, 8, v.day);
    SetWordByte(answer, 9, v.month);
    SetWordU16(answer, 10, v.year);
    for (std::size_t i = 0; i < textBytes && i < v.text.size(); ++i)
        SetWordByte(answer, 12 + i, std::uint8_t(v.text[i]));
    if (12 + textBytes <= 116) {
        SetWordU32(answer, 116, std::uint32_t(v.number >> 32));
        SetWordU32(answer, 120, std::uint32_t(v.number));
        SetWordByte(answer, 124, v.v2major);
        SetWordU16(answer, 125, v.v2minor);
    }
}

std::uint8_t SimLodenBack::Operate(const std::uint32_t (&command)[8], std::uint32_t (&answer)[32])
{
    std::fill(std::begin(answer), std::end(answer), 0u);
    std::array<std::uint32_t, 8> copy;
    std::copy(std::begin(command), std::end(command), copy.begin());
    commands.push_back(copy);
    const std::uint8_t code = WordByte(command, 0);
    const std::uint8_t s1 = WordByte(command, 1);
    const std::uint8_t s2 = WordByte(command, 2);
    const std::uint8_t s3 = WordByte(command, 3);
    const auto arg16 = [&command](std::size_t n) { return WordU16(command, n); };
    const auto arg32 = [&command](std::size_t n) { return WordU32(command, n); };
    const auto imageId = [&] { return std::uint64_t(arg32(4)) | (std::uint64_t(arg32(8)) << 32); };

    std::uint8_t error = 0;
    switch (code) {
    case 1:
        AnswerVersion(version, 104, answer);
        break;
    case 11:
        if (s3 == 0) {
            AnswerVersion(firmware, 96, answer);
        } else if (s3 == 1) {
            SetWordByte(answer, 2, std::uint8_t((fpgaState & 0x7F) | (fpgaPresent ? 0x80 : 0)));
            if (fpgaPresent)
                AnswerVersion(fpga, 56, answer);
        } else if (s3 == 2) {
            AnswerVersion(loader, 116, answer);
        } else {
            error = kUnknownCommand;
        }
        break;
    case 10:
        SetWordU16(answer, 2, hwLength);
        SetWordByte(answer, 4, hwBits);
        break;
    case 17:
        SetWordByte(answer, 8, state.s1);
        SetWordU16(answer, 10, state.s2);
        SetWordU16(answer, 12, state.s3);
        SetWordU16(answer, 14, state.s4);
        SetWordU32(answer, 20, state.s5);
        SetWordByte(answer, 24, state.s6);
        SetWordByte(answer, 25, state.caps);
        SetWordByte(answer, 27, state.capsValid);
        break;
    case 37: { // size of a data set
        const auto found = announced.find(s2);
        const auto stored = dataSets.find({s2, 0});
        const std::uint32_t size = found != announced.end()  ? found->second
                                   : stored != dataSets.end() ? std::uint32_t(stored->second.size())
                                                              : 0;
        SetWordU16(answer, 6, s2);
        SetWordU32(answer, 8, 1);
        SetWordU32(answer, 12, size);
        break;
    }
    case 21:
        switch (s3) {
        case 0:
            SetWordU32(answer, 4, std::uint32_t(images.size()));
            break;
        case 1:
            SetWordByte(answer, 4, 1);
            SetWordByte(answer, 5, metaDataVersion);
            SetWordU16(answer, 6, 480);
            break;
        case 2:
            images.erase(std::remove(images.begin(), images.end(), imageId()), images.end());
            break;
        case 4:
            downloaded.push_back(imageId());
            break;
        case 5:
            imageCounter = 0;
            break;
        default:
            error = kUnknownCommand;
            break;
        }
        break;
    case 22:
        released = true;
        break;
    case 20:
        time = {s1, s2, WordByte(command, 4), WordByte(command, 5), WordByte(command, 6), WordByte(command, 7),
                WordByte(command, 8)};
        break;
    case 48: // flash setup: four values derived from the arguments
        for (std::size_t i = 0; i < 4; ++i)
            SetWordU16(answer, 4 + 2 * i, std::uint16_t(s1 + arg16(2) + i));
        break;
    case 82:
        SetWordU16(answer, 4, gainOffset[s1].first);
        SetWordU16(answer, 6, gainOffset[s1].second);
        break;
    case 81:
        gainOffset[s1] = {arg16(4), arg16(6)};
        break;
    case 38:
        if (s3 == 1)
            SetWordU16(answer, 4, body);
        else
            body = arg16(4);
        break;
    case 88:
        for (std::size_t i = 0; i < sensorStatus.size(); ++i)
            SetWordByte(answer, 4 + i, sensorStatus[i]);
        break;
    case 87:
        for (std::size_t i = 0; i < sensorStatus.size(); ++i)
            sensorStatus[i] = WordByte(command, 4 + i);
        break;
    case 19:
        buzzer = arg16(4);
        break;
    case 25:
        if (s3 == 1)
            SetWordU16(answer, 4, fan);
        else
            fan = arg16(4);
        break;
    case 3:
        peltierMode = s1;
        peltierValue = arg16(2);
        break;
    case 23:
        if (s1 == 12) {
            SetWordU16(answer, 4, scannerX);
            SetWordU16(answer, 6, scannerY);
            SetWordByte(answer, 8, scannerFlag);
        } else {
            scannerX = arg16(4);
            scannerY = arg16(6);
            scannerFlag = WordByte(command, 8);
        }
        break;
    case 79:
        if (s1 == 12) {
            const auto& pins = s3 == 0 ? inputPins : outputPins;
            for (std::size_t i = 0; i < pins.size(); ++i)
                SetWordByte(answer, 4 + i, pins[i]);
        } else {
            // Seven words of 2-bit pin actions: 0 leaves a pin, 1 drives it
            // low, 2 high, 3 toggles it.
            for (std::uint32_t pin = 1; pin <= 7 * 16; ++pin) {
                const std::uint8_t byte = WordByte(command, 4 + (pin - 1) / 4);
                ApplyOutput(pin, std::uint8_t((byte >> (2 * ((pin - 1) % 4))) & 3));
            }
        }
        break;
    case 86:
        SetWordU16(answer, 6, power[arg16(4)]);
        break;
    case 85:
        power[arg16(4)] = arg16(6);
        break;
    case 83:
        for (std::size_t i = 0; i < orientationParam.size(); ++i)
            SetWordU16(answer, 4 + 2 * i, std::uint16_t(orientationParam[i]));
        break;
    case 53:
        for (std::size_t i = 0; i < orientationReadings.size(); ++i)
            SetWordU16(answer, 4 + 2 * i, orientationReadings[i]);
        break;
    default:
        error = kUnknownCommand;
        break;
    }
    const auto forced = commandErrors.find(code);
    return forced != commandErrors.end() ? forced->second : error;
}

// ---- data blocks ----

std::uint32_t SimLodenBack::WriteData(std::uint8_t dataId, std::uint8_t set, const std::uint8_t (&)[8],
                                      const std::vector<std::uint8_t>& data)
{
    const bool known = dataId == 2 || dataId == 4 || (dataId == 5 && set <= 1) || dataId == 64;
    if (!known)
        return kDataUnknownId;
    written[{dataId, set}] = data;
    return kDataOk;
}

std::uint32_t SimLodenBack::ReadData(std::uint8_t dataId, std::uint8_t set, const std::uint8_t (&parameter)[8],
                                     std::uint32_t length, std::vector<std::uint8_t>& data)
{
    if (std::find(unreadable.begin(), unreadable.end(), dataId) != unreadable.end())
        return kDataUnknownId;
    const std::uint64_t imageId = LE64(parameter);
    switch (dataId) {
    case 90: {
        if (set >= WhiteRefSets())
            return kDataFalseSet;
        const std::uint64_t first = set * WhiteRefSetBytes();
        const std::uint64_t size = std::min(WhiteRefSetBytes(), FlashBytes() - first);
        if (length > Round4(size))
            return kDataFalseLength;
        data.resize(length);
        const std::lock_guard<std::recursive_mutex> lock(mWhiteRefLock);
        const auto [firstSample, endSample] = FlashSamples(first, first + length);
        EnsureWhiteRef(firstSample, endSample);
        for (std::uint32_t i = 0; i < length; ++i)
            data[i] = StoredFlashByte(first + i);
        return kDataOk;
    }
    case 32: { // image list: one id of 8 bytes per image
        if (length > Round4(8 * images.size()))
            return kDataFalseLength;
        data.assign(length, 0);
        for (std::size_t i = 0; i < images.size() && 8 * i + 8 <= length; ++i)
            for (int b = 0; b < 8; ++b)
                data[8 * i + std::size_t(b)] = std::uint8_t(images[i] >> (8 * b));
        return kDataOk;
    }
    case 33: { // metadata records of the image named by the parameter
        if (set > 1 || length % 480 != 0)
            return kDataFalseLength;
        data.assign(length, 0xEE);
        for (std::uint32_t r = 0; r < length / 480; ++r) {
            std::uint8_t* record = data.data() + 480 * r;
            record[0] = metaDataVersion;
            record[1] = 0;
            PutLE32(record + 8, std::uint32_t(imageId));
            PutLE32(record + 248, 0x2468);
        }
        return kDataOk;
    }
    case 34: // thumbnail: interleaved r, g, b
        data.resize(length);
        for (std::uint32_t i = 0; i < length; ++i)
            data[i] = std::uint8_t(i % 3 == 0 ? i / 3 : i % 3 == 1 ? 0x80 : imageId);
        return kDataOk;
    default:
        break;
    }
    const auto it = dataSets.find({dataId, set});
    if (it == dataSets.end())
        return kDataUnknownId;
    // A set reads in whole quadlets: its padded length may be asked for.
    if (length > Round4(it->second.size()))
        return kDataFalseLength;
    data.assign(length, 0);
    std::copy_n(it->second.begin(), std::min<std::size_t>(length, it->second.size()), data.begin());
    return kDataOk;
}

// ---- pins and the body ----

std::uint8_t SimLodenBack::InputLevel(std::uint32_t pin) const
{
    if (pin < 1 || pin > inputPins.size() * 4)
        return 0;
    return std::uint8_t((inputPins[(pin - 1) / 4] >> (2 * ((pin - 1) % 4))) & 3);
}

std::uint8_t SimLodenBack::OutputLevel(std::uint32_t pin) const
{
    if (pin < 1 || pin > outputPins.size() * 4)
        return 0;
    return std::uint8_t((outputPins[(pin - 1) / 4] >> (2 * ((pin - 1) % 4))) & 3);
}

void SimLodenBack::SetInputLevel(std::uint32_t pin, std::uint8_t level)
{
    if (pin < 1 || pin > inputPins.size() * 4)
        return;
    const std::uint8_t before = InputLevel(pin);
    const unsigned shift = 2 * ((pin - 1) % 4);
    std::uint8_t& byte = inputPins[(pin - 1) / 4];
    byte = std::uint8_t((byte & ~(3u << shift)) | ((level & 3u) << shift));
    mSequencer.InputChanged(pin, before, std::uint8_t(level & 3));
}

void SimLodenBack::ApplyOutput(std::uint32_t pin, std::uint8_t action)
{
    if (action == 0 || pin < 1 || pin > outputPins.size() * 4)
        return;
    const std::uint8_t level = action == 3 ? (OutputLevel(pin) == kHigh ? kLow : kHigh) : action;
    const unsigned shift = 2 * ((pin - 1) % 4);
    std::uint8_t& byte = outputPins[(pin - 1) / 4];
    byte = std::uint8_t((byte & ~(3u << shift)) | (level << shift));
    if (pin == 1 && level == kHigh)
        ReleaseBody();
}

void SimLodenBack::ReleaseBody()
{
    if (!cameraBody.releases)
        return;
    // A new release starts the body's cycle afresh.
    const std::uint64_t cycle = ++mBodyCycle;
    if (InputLevel(2) == kHigh) {
        SetShutter(false);
        SetInputLevel(2, kLow);
    }
    After(cameraBody.releaseDelay, [this, cycle] {
        if (cycle != mBodyCycle)
            return;
        SetShutter(true);
        SetInputLevel(2, kHigh);
        After(cameraBody.exposure, [this, cycle] {
            if (cycle != mBodyCycle)
                return;
            SetShutter(false);
            SetInputLevel(2, kLow);
        });
    });
}

void SimLodenBack::SetShutter(bool open)
{
    constexpr double kOpen = std::numeric_limits<double>::infinity();
    const bool isOpen = !mShutterOpen.empty() && mShutterOpen.back().second == kOpen;
    if (open && !isOpen) {
        constexpr std::size_t kKept = 64;
        if (mShutterOpen.size() >= kKept)
            mShutterOpen.erase(mShutterOpen.begin());
        mShutterOpen.emplace_back(mNow, kOpen);
    } else if (!open && isOpen) {
        mShutterOpen.back().second = mNow;
    }
}

double SimLodenBack::OpenSeconds(double from, double to) const
{
    const double span = std::max(0.0, to - from);
    if (cameraBody.shutterHeldOpen)
        return span;
    double open = 0;
    for (const auto& [start, end] : mShutterOpen)
        open += std::max(0.0, std::min(to, end) - std::max(from, start));
    return std::min(open, span);
}

// ---- the sequencer's back ----

void SimLodenBack::DriveOutputs(const std::array<std::uint8_t, 6>& actions)
{
    for (std::uint32_t k = 0; k < actions.size(); ++k)
        ApplyOutput(k + 1, actions[k]);
}

void SimLodenBack::MoveScanner(std::uint16_t x, std::uint16_t y)
{
    scannerX = x;
    scannerY = y;
}

void SimLodenBack::After(double seconds, std::function<void()> action)
{
    if (!mPort)
        return;
    const double due = mNow + std::max(0.0, seconds);
    mPort->After(seconds, [this, due, action = std::move(action)] {
        mNow = std::max(mNow, due);
        action();
    });
}

void SimLodenBack::Status(std::uint8_t status, std::uint32_t frame, std::uint32_t repetition, std::uint8_t status2)
{
    if (mPort)
        mPort->FrameStatus(status, frame, repetition, status2);
}

bool SimLodenBack::ScannerCell(std::int32_t& column, std::int32_t& row) const
{
    column = row = 0;
    std::vector<const SimLodenDataSets::Pattern*> patterns;
    if (scannerSixteenBit)
        for (const auto& p : scanner16)
            patterns.push_back(&p);
    else
        for (const auto& p : scanner8)
            patterns.push_back(&p);
    for (const SimLodenDataSets::Pattern* p : patterns) {
        const auto n = std::int32_t(p->pairs.size());
        const auto side = std::int32_t(std::lround(std::sqrt(double(n))));
        if (p->type < 1 || p->type > 8 || side * side != n)
            continue;
        for (std::int32_t k = 0; k < n; ++k) {
            const auto& [px, py] = p->pairs[std::size_t(k)];
            if (std::uint16_t(px) != scannerX || std::uint16_t(py) != scannerY)
                continue;
            const std::int32_t r = k / side;
            const std::int32_t c = k % side;
            const std::int32_t last = side - 1;
            // The eight ways a pattern's list can lie on its grid.
            const std::int32_t cells[8][2] = {{c, r},        {last - c, last - r}, {last - c, r}, {c, last - r},
                                              {r, c},        {last - r, last - c}, {r, last - c}, {last - r, c}};
            column = cells[p->type - 1][0];
            row = cells[p->type - 1][1];
            return true;
        }
    }
    return false;
}

// ---- frames ----

const SimLodenScene& SimLodenBack::Scene() const
{
    static_assert(std::is_trivially_copyable_v<SimLodenScene::Sensor>, "the sensor compares byte for byte");
    static_assert(std::is_trivially_copyable_v<SimLodenScene::Lens>, "the lens compares byte for byte");
    const bool same = mScene && mScene->Seed() == seed && mScene->Shows() == content &&
                      std::memcmp(&mScene->SensorModel(), &sensor, sizeof sensor) == 0 &&
                      std::memcmp(&mScene->LensModel(), &lens, sizeof lens) == 0;
    if (!same) {
        const std::uint32_t seam = mModel == Model::L75H ? 0 : SimLodenReadout::kSeam;
        mScene = std::make_shared<const SimLodenScene>(Width(mModel), Height(mModel), seed, sensor, lens, content, seam);
        ++mSceneGeneration;
    }
    return *mScene;
}

void SimLodenBack::WarmUp(bool live)
{
    const double elapsed = std::max(0.0, mNow - mThermalClock);
    const double target = warming.ambient + (live && mLastFrameLive ? warming.liveRise : 0.0);
    temperature = target + (temperature - target) * std::exp(-elapsed / std::max(1e-3, warming.timeConstant));
    mThermalClock = mNow;
    mLastFrameLive = live;
}

void SimLodenBack::BeforeFrame(std::uint32_t frameIndex, std::uint32_t repetition, std::function<void()> send)
{
    mSequencer.Start(frameIndex, repetition, std::move(send));
}

void SimLodenBack::AfterFrame(std::uint32_t, std::uint32_t, std::function<void(std::uint8_t, std::uint8_t)> finish)
{
    mSequencer.Finish(std::move(finish));
}

void SimLodenBack::AcquisitionStopped()
{
    mSequencer.Stop();
}

void SimLodenBack::PoweredOff()
{
    mSequencer.Stop();
    ++mBodyCycle;
    SetShutter(false);
    const unsigned shift = 2;
    inputPins[0] = std::uint8_t((inputPins[0] & ~(3u << shift)) | (kLow << shift));
}

double SimLodenBack::SensorRowSeconds() const
{
    const std::uint32_t width = Width(mModel);
    const std::uint32_t columns = mModel == Model::L75H ? width : std::max(SimLodenReadout::kSeam, width - SimLodenReadout::kSeam);
    return double(columns) / kPixelsPerSecond + kRowShiftSeconds;
}

SimReadoutPace SimLodenBack::ReadoutPace(std::uint32_t frameIndex) const
{
    SimReadoutPace pace;
    if (frameIndex >= SimFrameFeatures::kFrames)
        return pace;
    const SimLodenReadout readout = Readout(frameIndex);
    const std::uint32_t step = readout.Height() > 1 ? readout.SensorRow(1) - readout.SensorRow(0) : 1;
    pace.leadBytes = readout.HeaderBytes();
    pace.rowBytes = readout.Width() * readout.BytesPerPixel();
    pace.rows = readout.Height();
    pace.rowSeconds = std::max(1u, step) * SensorRowSeconds();
    return pace;
}

std::function<void()> SimLodenBack::PrepareFrame(std::uint32_t frameIndex, std::uint32_t repetition,
                                                 std::uint64_t serial, std::vector<std::uint8_t>& out)
{
    std::fill(out.begin(), out.end(), std::uint8_t(0));
    if (frameIndex >= SimFrameFeatures::kFrames)
        return {};
    const SimLodenReadout readout = Readout(frameIndex);
    const SimLodenSequencer::Record& program = mSequencer.Last();
    const bool ran = program.frame == frameIndex;
    const double start = ran ? program.integrationStart : mNow;
    const double end = ran ? program.integrationEnd : mNow;

    // The live slot keeps the sensor busy: it warms while live frames follow each other.
    constexpr std::uint32_t kLiveFrame = 2;
    WarmUp(frameIndex == kLiveFrame);
    SimLodenScene::Shot shot;
    shot.integrationSeconds = std::max(0.0, end - start);
    shot.openSeconds = OpenSeconds(start, end);
    shot.temperature = temperature;
    shot.openDuringReadout = cameraBody.shutterHeldOpen ||
                             (!mShutterOpen.empty() && std::isinf(mShutterOpen.back().second));
    ScannerCell(shot.shiftX, shot.shiftY);
    shot.serial = serial;
    mLastShot = shot;

    SimLodenReadout::Header header;
    header.frameIndex = frameIndex;
    header.repetition = repetition;
    header.serial = serial;
    header.integrationTicks = std::uint32_t(std::lround(shot.integrationSeconds / SimLodenSequencer::kTickSeconds));
    header.acceleration = orientationReadings;
    header.rawTemperature = std::uint16_t(std::clamp(std::lround(temperature * 100.0), 0L, 0xFFFFL));
    readout.WriteHeader(header, out.data(), out.size());

    Scene();
    // The rows read nothing of the back but the scene, which a change of the
    // back's settings replaces rather than alters.
    return [scene = mScene, shot, readout, &out] {
        const SimLodenScene::Exposure exposure(*scene, shot);
        const std::uint32_t rows = readout.Height();
        const std::uint64_t pixels = std::uint64_t(readout.Width()) * rows * readout.RowsBinned();
        // A large frame is rendered in bands of rows on all cores.
        constexpr std::uint64_t kPixelsPerThread = 1u << 18;
        const unsigned threads = unsigned(std::clamp<std::uint64_t>(pixels / kPixelsPerThread, 1,
                                                                    std::max(1u, std::thread::hardware_concurrency())));
        if (threads == 1) {
            readout.RenderRows(exposure, 0, rows, out.data(), out.size());
            return;
        }
        std::vector<std::thread> bands;
        const std::uint32_t per = (rows + threads - 1) / threads;
        for (unsigned t = 0; t < threads; ++t)
            bands.emplace_back([&, t] { readout.RenderRows(exposure, t * per, per, out.data(), out.size()); });
        for (std::thread& band : bands)
            band.join();
    };
}
