#include "SimLodenBack.h"

#include "SimWire.h"

#include <algorithm>
#include <cstring>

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
    for (std::uint8_t i = 0; i < 32; ++i)
        blemishList.push_back(std::uint8_t(i * 29 + 7));
    linearity = SimLodenDataSets::StraightResponse(kSamplingBits, 8);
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
        {27, 0, 0x001F, 0x001F, 0},       {28, 0, 0xFFFF, 0xFFFF, 0},     {29, 0, 0x001F, 0x001F, 0},
        {32, 0, 0xFFFF, 0xFFFF, 0},       {42, 0, 0xFFFF, 0xFFFF, 0},     {43, 0, 0xFFFF, 0xFFFF, 0},
        {46, 0, 0x0FFF, 0x0FFF, 0},       {47, 0, 0x0FFF, 0x0FFF, 0},     {48, 0, 0xFFFF, 0xFFFF, 400},
        {49, 0, 0xFFFF, 0xFFFF, 0},       {50, 0, 0x0FFF, 0x0000, 0},     {51, 0, 0x0FFF, 0x0000, 0},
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
    // Acquisition blocks 0 to 12, each a fixed block (type 3).
    for (std::uint8_t b = 0; b <= 12; ++b) {
        SimFrameFeatures::Feature feature;
        feature.id = std::uint8_t(80 + b);
        feature.value[0] = feature.value[1] = feature.value[2] = 0x0003;
        features.Add(feature);
    }
}

std::uint16_t SimLodenBack::Register(std::uint8_t id, std::uint32_t frame) const
{
    const SimFrameFeatures::Feature* feature = features.Find(id);
    return feature && frame < SimFrameFeatures::kFrames ? feature->value[frame] : 0;
}

SimLodenBack::FrameGeometry SimLodenBack::Geometry(std::uint32_t frameIndex) const
{
    FrameGeometry g;
    const std::uint16_t general1 = Register(0, frameIndex);
    const std::uint32_t width = std::uint32_t(std::max(0, Register(65, frameIndex) - Register(64, frameIndex)));
    const std::uint32_t height = std::uint32_t(std::max(0, Register(67, frameIndex) - Register(66, frameIndex)));
    const std::uint16_t binSkipX = Register(76, frameIndex);
    const std::uint16_t binSkipY = Register(77, frameIndex);
    const std::uint32_t stepX = std::max(1u, std::uint32_t(binSkipX & 0xF)) * (((binSkipX >> 4) & 0xF) + 1);
    const std::uint32_t stepY = std::max(1u, std::uint32_t(binSkipY & 0xF)) * (((binSkipY >> 4) & 0xF) + 1);
    g.width = (width + stepX - 1) / stepX;
    g.height = (height + stepY - 1) / stepY;
    g.bytesPerPixel = (general1 & 0x0100) ? 2 : 1;
    g.header = (general1 & 0x0200) ? kHeaderBytes : 0;
    return g;
}

std::uint32_t SimLodenBack::FrameBytes(std::uint32_t frameIndex) const
{
    if (frameIndex >= SimFrameFeatures::kFrames)
        return 0;
    const FrameGeometry g = Geometry(frameIndex);
    const std::uint64_t bytes = std::uint64_t(g.width) * g.height * g.bytesPerPixel + g.header;
    return bytes > 0xFFFFFFFFu ? 0 : std::uint32_t(bytes);
}

std::uint16_t SimLodenBack::FrameSample(std::uint32_t x, std::uint32_t y, std::uint64_t serial)
{
    static const std::uint16_t kLevel[2][2] = {{3000, 6000}, {6000, 2000}}; // [row][column]: R G / G B
    return std::uint16_t((kLevel[y % 2][x % 2] + x % 1024 + serial) & 0x3FFF);
}

void SimLodenBack::RenderFrame(std::uint32_t frameIndex, std::uint32_t repetition, std::uint64_t serial,
                               std::vector<std::uint8_t>& out)
{
    std::fill(out.begin(), out.end(), std::uint8_t(0));
    if (frameIndex >= SimFrameFeatures::kFrames)
        return;
    const FrameGeometry g = Geometry(frameIndex);
    if (out.size() < std::uint64_t(g.width) * g.height * g.bytesPerPixel + g.header)
        return;
    if (g.header) {
        PutLE32(out.data(), frameIndex);
        PutLE32(out.data() + 4, repetition);
        PutLE32(out.data() + 8, std::uint32_t(serial));
    }
    std::uint8_t* p = out.data() + g.header;
    for (std::uint32_t y = 0; y < g.height; ++y)
        for (std::uint32_t x = 0; x < g.width; ++x) {
            const std::uint16_t v = FrameSample(x, y, serial);
            if (g.bytesPerPixel == 2) {
                PutLE16(p, v);
                p += 2;
            } else {
                *p++ = std::uint8_t(v >> 6); // the top eight of fourteen bits
            }
        }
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

std::uint16_t SimLodenBack::WhiteRefSample(std::uint64_t i) const
{
    const std::uint64_t width = std::max<std::uint32_t>(1, whiteRef.width);
    const std::uint64_t x = i % width;
    const std::uint64_t y = i / width;
    const std::uint32_t mask = whiteRef.bitsPerSample >= 16 ? 0xFFFF : (1u << whiteRef.bitsPerSample) - 1;
    return std::uint16_t((3000 + (x * 7 + y * 13) % 5000) & mask);
}

std::uint8_t SimLodenBack::FlashByte(std::uint64_t p) const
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
    return byte < 2 ? std::uint8_t(WhiteRefSample(offset / bytesPerSample) >> (8 * byte)) : 0;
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
            for (std::size_t i = 0; i < 28; ++i)
                outputPins[i] = WordByte(command, 4 + i);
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
        for (std::uint32_t i = 0; i < length; ++i)
            data[i] = FlashByte(first + i);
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
