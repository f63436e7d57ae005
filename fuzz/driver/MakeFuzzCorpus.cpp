// Writes the seed corpus of every fuzz target into the source tree:
//   MakeFuzzCorpus <fuzz folder>
// Each target's folder, <area>/corpus/<target>/, is filled again with small
// inputs that reach each parser of the target, and a README.md that says in
// one line what each file exercises. The inputs are made by the product's
// own writers and the simulated back's builders with fixed values, so that a
// rerun writes the same bytes. Inputs that once found a fault are added by
// hand as regression-<name> with their line in the README; they are kept.
#include "CCRecords.h"
#include "Camera.h"
#include "ScanCal_Loden.h"
#include "SimLodenBack.h"
#include "SimLodenDataSets.h"
#include "TKPath.h"
#include "TKString.h"
#include "WhiteRef_Loden.h"

#include <lcms2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes Cat(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Counting(std::size_t n, std::uint8_t first = 0)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = std::uint8_t(first + i);
    return bytes;
}

void PutLE16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TKPath PathOf(const fs::path& path)
{
    return TKPath(TKString(path.c_str()));
}

// Points of a sensor whose response is straight from 0 to saturation.
std::vector<SimLodenDataSets::LinearityPoint> StraightResponse(std::uint32_t bits, std::uint32_t count)
{
    const std::uint32_t top = (1u << bits) - 1;
    std::vector<SimLodenDataSets::LinearityPoint> points;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto level = std::uint16_t(std::uint64_t(top) * i / (count - 1));
        points.push_back({level, {level, level, level, level}});
    }
    return points;
}

// One target's folder with its index.
class Corpus {
public:
    Corpus(const fs::path& fuzz, const std::string& area, const std::string& target)
        : mFolder(fuzz / area / "corpus" / target), mTarget(target)
    {
        fs::create_directories(mFolder);
        std::ifstream old(mFolder / "README.md");
        for (std::string line; std::getline(old, line);)
            if (line.rfind("- `" + std::string(kKept), 0) == 0)
                mKept += line + "\n";
        for (const fs::directory_entry& entry : fs::directory_iterator(mFolder))
            if (entry.path().filename().string().rfind(kKept, 0) != 0)
                fs::remove(entry.path());
    }
    ~Corpus()
    {
        std::ofstream index(mFolder / "README.md");
        index << "# Seeds of " << mTarget << "\n\nWritten by fuzz/driver/MakeFuzzCorpus.cpp (rerun it after a "
              << "change of an input layout), but for the regression- inputs, added by hand.\n\n";
        index << mIndex << mKept;
    }
    void Add(const std::string& name, const std::string& what, const Bytes& bytes)
    {
        std::ofstream out(mFolder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        mIndex += "- `" + name + "`: " + what + "\n";
    }

private:
    static constexpr const char* kKept = "regression-";
    fs::path mFolder;
    std::string mTarget;
    std::string mIndex;
    std::string mKept;
};

// ---- Loden data sets ----

void DataSets(const fs::path& fuzz)
{
    using D = SimLodenDataSets;
    Corpus c(fuzz, "Loden", "LodenDataSetFuzzer");
    const Bytes partition = D::BuildPartition(D::Partition{});
    c.Add("partition", "data set 84, the partition with its board, sensor and camera numbers", Cat({0, 0}, partition));
    c.Add("partition-short", "data set 84 cut short inside the sensor number",
          Cat({0, 0}, Bytes(partition.begin(), partition.begin() + 20)));
    c.Add("blemish", "data set 86, a blemish list of 12 bytes with magic, length and sum",
          Cat({1, 0}, D::BuildBlemish(Counting(12, 7))));
    Bytes overlong = D::BuildBlemish(Counting(12, 7));
    PutLE16(overlong, 2, 40);
    c.Add("blemish-overlong", "data set 86 whose stated length passes its end (made right: sum fixed)",
          Cat({1, 1}, overlong));
    // Bit 0 of the shape byte keeps the magic; the bits above it pick the
    // depth less one.
    c.Add("linearity-8bit", "data set 88, six points of a straight response, normalised to an 8-bit table",
          Cat({2, 1 | (7 << 1)}, D::BuildLinearity(StraightResponse(8, 6))));
    c.Add("linearity-12bit", "data set 88, twelve points of a 14-bit response, normalised to a 12-bit table",
          Cat({2, 1 | (11 << 1)}, D::BuildLinearity(StraightResponse(14, 12))));
    std::vector<D::LinearityPoint> bent = StraightResponse(16, 20);
    for (std::size_t i = 0; i < bent.size(); i += 3)
        bent[i].output = {0xFFFF, 0, 0x8000, 0x10};
    c.Add("linearity-bent", "data set 88, twenty points of a 16-bit response with outliers, 10-bit table",
          Cat({2, 1 | (9 << 1)}, D::BuildLinearity(bent)));
    c.Add("linearity-bad-magic", "data set 88 with a wrong magic, refused before the table",
          Cat({2, 0}, D::BuildLinearity(StraightResponse(8, 6), 0x2121)));
    const std::vector<D::DirectoryEntry> entries = {D::EntryFor(84, 0, 255, 512), D::EntryFor(90, 0, 70000, 512),
                                                    D::EntryFor(96, 0, 256, 512)};
    c.Add("directory-v1", "data set 94, version 1: 1024 entries of 8 bytes and the trailing bytes",
          Cat({3, 1}, D::BuildDirectory(1, 1, 512, entries, Counting(1024))));
    c.Add("directory-v2", "data set 94, version 2: three entries of 10 bytes and 5 trailing bytes",
          Cat({3, 1 | (1 << 1)}, D::BuildDirectory(2, 1, 512, entries, Counting(5))));
    c.Add("scanner-8bit", "data set 96, 8-bit layout with all five patterns (4 to 36 positions)",
          Cat({4, 0}, D::BuildScannerPos8({D::GridPattern(1, 4, 1), D::GridPattern(2, 9, 2), D::GridPattern(3, 16, 3),
                                           D::GridPattern(5, 25, 4), D::GridPattern(8, 36, 5)})));
    c.Add("scanner-16bit", "data set 96, 16-bit layout with the patterns of 4, 9 and 16 positions",
          Cat({4, 0}, D::BuildScannerPos16({D::GridPattern(4, 4, 6), D::GridPattern(6, 9, 7), D::GridPattern(7, 16, 8)})));
    c.Add("scanner-bad-type", "data set 96, 8-bit layout with pattern types outside the eight symmetries",
          Cat({4, 1}, D::BuildScannerPos8({D::GridPattern(9, 4, 1), D::GridPattern(-1, 9, 2), D::Pattern{},
                                           D::Pattern{}, D::GridPattern(200, 36, 5)})));
}

// ---- Loden files ----

Bytes ShadingFile(const fs::path& scratch)
{
    constexpr std::uint32_t kWidth = 8;
    constexpr std::uint32_t kHeight = 6;
    std::vector<std::uint16_t> samples(kWidth * kHeight);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::uint16_t(100 + 3 * i);
    WhiteRef_Loden ref;
    ref.CreateFrom(samples.data(), kWidth, kHeight, 8, 4, 1);
    std::vector<double> table(256);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = 1.0 + double(i) / 256.0;
    ref.SetLinData(table.data(), table.size(), 8);
    ref.SetCCDSerial(4711);
    ref.SetCameraModel(9);
    ref.SetIntegrationTime(0.25);
    ref.SetCreationTime(0x0102030405060708ll);
    ref.SetCCDBatch("BATCH-7");
    ref.SetSensorNr("1234567");
    ref.SetVersionSW(0x00030100);
    const fs::path file = scratch / "1234567.REF";
    if (ref.Write(PathOf(file), nullptr) != 0)
        std::abort();
    return ReadFile(file);
}

Bytes ScannerFile(const fs::path& scratch)
{
    Camera camera((3910ull << 40) | (2ull << 16));
    for (const std::uint32_t n : {4u, 9u}) {
        TKList<Camera::ScannerPair> pairs;
        for (std::uint32_t k = 0; k < n; ++k)
            pairs.Append(Camera::ScannerPair{k % 3, k / 3, std::uint16_t(100 * k), std::uint16_t(50 * k)});
        camera.SetScannerPositions(pairs, n);
    }
    const fs::path file = scratch / "CC73301.SCF";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    camera.CreateScannerFile(fd);
    ::close(fd);
    Bytes bytes = ReadFile(file);
    // The creation time, fixed so that a rerun writes the same bytes.
    std::fill(bytes.begin() + 36, bytes.begin() + 44, std::uint8_t(0));
    return bytes;
}

Bytes Tiff(const char* mark, std::size_t dataBytes)
{
    Bytes file(std::size_t(WhiteRef_Loden::kTiffDataOffset), 0);
    std::memcpy(file.data(), mark, 4);
    return Cat(file, Counting(dataBytes, 1));
}

void Files(const fs::path& fuzz, const fs::path& scratch)
{
    Corpus c(fuzz, "Loden", "LodenFileFuzzer");
    const Bytes shading = ShadingFile(scratch);
    c.Add("shading", "a shading file (.REF) of an 8 x 6 reference with an 8-bit linearisation table",
          Cat({0, 0}, shading));
    c.Add("shading-header-only", "the header of that shading file without its samples",
          Cat({0, 0}, Bytes(shading.begin(), shading.begin() + 512)));
    c.Add("shading-swapped", "that shading file with its magic in the other byte order",
          Cat({0, 1 | 2}, shading));
    c.Add("tiff-little", "a little-endian TIFF white reference read as a block of 40 bytes", Cat({1, 5}, Tiff("II*\0", 40)));
    c.Add("tiff-big", "a big-endian TIFF white reference read as a block of 56 bytes", Cat({1, 7}, Tiff("MM\0*", 56)));
    const Bytes scanner = ScannerFile(scratch);
    c.Add("scanner-file", "a scanner-position file (.SCF) with the patterns of 4 and 9 positions",
          Cat({2, 0}, scanner));
    c.Add("scanner-file-short", "that scanner-position file cut inside its records",
          Cat({2, 0}, Bytes(scanner.begin(), scanner.begin() + std::min<std::size_t>(scanner.size(), 600))));
}

void ScanCal(const fs::path& fuzz, const fs::path& scratch)
{
    Corpus c(fuzz, "Loden", "LodenScanCalFuzzer");
    const fs::path file = scratch / "scanner.cal";
    ScanCal_Loden cal;
    cal.SetPath(PathOf(file));
    cal.SetCCDSerial(4711);
    for (const std::uint32_t key : {1u, 4u}) {
        TKList<ScanCal_Loden::ScannerPair> pairs;
        for (std::uint32_t k = 0; k < 2 + key; ++k) {
            ScanCal_Loden::ScannerPair pair{};
            for (std::size_t b = 0; b < sizeof pair.bytes; ++b)
                pair.bytes[b] = std::uint8_t(key * 31 + k * 7 + b);
            pairs.Append(pair);
        }
        if (cal.SetScannerPositions(pairs, key) != 0)
            std::abort();
    }
    const Bytes bytes = ReadFile(file);
    c.Add("two-lists", "a calibration file with lists under keys 1 and 4, read under key 1", Cat({0, 1}, bytes));
    c.Add("two-lists-write", "the same file read under key 4, then a list written back", Cat({0x80, 4}, bytes));
    c.Add("wrong-version", "the same file with version 7 and a record area made to fit the file",
          Cat({1 | 4 | 8 | (7 << 4), 1}, bytes));
    c.Add("swapped", "the same file with its magic in the other byte order", Cat({1 | 2, 1}, bytes));
    c.Add("empty-key", "a file of only a header, read under a key it does not hold",
          Cat({1, 6}, Bytes(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 516))));
}

// ---- frame header ----

Bytes Header(std::uint32_t firstRow, std::uint32_t endRow, std::uint32_t firstColumn, std::uint32_t endColumn,
             std::uint32_t ticks, std::uint16_t acceleration, std::uint8_t sampling)
{
    Bytes header(72, 0);
    const auto put = [&header](std::size_t offset, std::uint32_t value, std::size_t words) {
        for (std::size_t i = 0; i < words; ++i)
            header[offset + 2 * i] = std::uint8_t(value >> (8 * i));
    };
    put(8, sampling, 1);
    put(12, firstRow, 2);
    put(16, endRow, 2);
    put(20, firstColumn, 2);
    put(24, endColumn, 2);
    put(28, ticks, 3);
    for (std::size_t i = 0; i < 4; ++i)
        put(40 + 4 * i, acceleration + 40 * std::uint32_t(i), 2);
    put(56, 2500, 2);
    return header;
}

// Mode, model and binning bytes, orientation parameters, shot index and
// integration time in milliseconds.
Bytes FrameParameters(std::uint8_t mode, std::uint8_t model, std::uint8_t binning, std::int16_t g,
                      std::uint8_t shot, std::uint16_t ms)
{
    Bytes p = {mode, model, binning};
    for (const std::int16_t v : {std::int16_t(500), std::int16_t(1500), std::int16_t(480), std::int16_t(1520), g})
        p.insert(p.end(), {std::uint8_t(v), std::uint8_t(std::uint16_t(v) >> 8)});
    p.insert(p.end(), {shot, std::uint8_t(ms), std::uint8_t(ms >> 8)});
    return p;
}

void FrameHeaders(const fs::path& fuzz)
{
    Corpus c(fuzz, "Loden", "LodenFrameHeaderFuzzer");
    c.Add("still-75h", "a whole still frame of the 75H, one shot of 1/125 s, level",
          Cat(Header(6, 6668 + 5, 24, 4992 + 24, 32, 1000, 0x21), FrameParameters(0, 0, 1, 1000, 0, 8)));
    c.Add("live-86h-binned", "a live frame of the 86H binned by 3, read in two halves",
          Cat(Header(6, 8000 + 5, 24, 6000 + 24, 4000, 900, 0x10), FrameParameters(8, 1, 3, 1000, 0, 2000)));
    c.Add("sixteen-shot", "the ninth shot of a sixteen-shot capture on the Keldra, tilted, 4 s",
          Cat(Header(106, 2005, 124, 3024, 16000, 1400, 0x33), FrameParameters(7, 2, 1, 800, 9, 4000)));
    c.Add("outside-sensor", "a header whose area ends past the sensor: the image is refused",
          Cat(Header(6, 9000, 24, 7000, 32, 1000, 0x21), FrameParameters(0, 0, 1, 1000, 0, 8)));
    c.Add("no-gravity-unit", "orientation parameters without a unit of acceleration (no tilt to measure)",
          Cat(Header(6, 105, 24, 124, 1, 0, 0xFF), FrameParameters(9, 0, 0, 0, 0, 0)));
}

// ---- text commands ----

void TextCommands(const fs::path& fuzz)
{
    Corpus loden(fuzz, "Loden", "LodenTextCommandFuzzer");
    loden.Add("debug-channels", "the debug command by channel name, number and quoted word",
              Text("Debug on Back\ndebug ON 3\nDEBUG 'BackMgr' on\nDebug off info"));
    loden.Add("debug-odd", "a channel that does not exist, escapes and an unclosed quote",
              Text("Debug off -1\nDebug on \\tInfo \"Back\nDebug 4294967298 on"));
    loden.Add("back-command", "a command naming a back by its GUID, and one naming none",
              Text("4302762573922370 status\n0 status\nNothing off"));
    Corpus hub(fuzz, "CameraHub", "CameraHubTextCommandFuzzer");
    hub.Add("debug-switches", "the debug command switching all channels and single ones",
            Text("debug on\ndebug 3 off\n  debug   2  off \ndebug 9 on\ndebug off"));
    hub.Add("debug-odd", "channel numbers past the int range, a word in place of on or off, another command",
            Text("debug 4294967298 on\ndebug -4294967294 on\ndebug 4 maybe\ndebug\nother 1 on"));
}

// ---- operate answers ----

void Commands(const fs::path& fuzz)
{
    Corpus c(fuzz, "Loden", "LodenCameraCommandFuzzer");
    static const char* const kNames[] = {"versions",    "fpga-loader",  "hardware",    "state",
                                         "data-info",   "images-flash", "gain-body",   "sensor-scanner",
                                         "pins-power",  "orientation",  "temperature", "partition",
                                         "blemish",     "linearity",    "flash-info",  "whiteref-info",
                                         "scanner-pos"};
    static const char* const kWhat[] = {
        "the back's and the firmware's versions",
        "the FPGA's version (valid flag set) and the loader's",
        "the hardware properties",
        "the camera state with its capabilities",
        "the size of data set 84 and the image count",
        "the image metadata info and the flash set-up",
        "gain and offset, the body code and the fan",
        "the sensor status and the scanner position",
        "input and output pins and a power line",
        "the orientation parameters, then an orientation reading",
        "the temperature parameters, then a reading",
        "data set 84 fetched at the size the answer announces",
        "data set 86 fetched at the size the answer announces",
        "data set 88 fetched at the size the answer announces",
        "the directory of stored data sets (no operate answer of its own)",
        "the white-reference header at the size the answer announces",
        "data set 96 (no operate answer of its own)",
    };
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        // Each answer's words count up; byte 2 has its top bit set (a valid
        // FPGA image) and the sizes in them stay small.
        Bytes answer = Counting(128, std::uint8_t(i));
        answer[2] = 0x80;
        for (std::size_t b = 12; b < 24; ++b)
            answer[b] = b % 4 == 0 ? 0x40 : 0;
        Bytes input = {0, std::uint8_t(i)};
        for (int k = 0; k < 2; ++k) {
            input.push_back(0);
            input.insert(input.end(), answer.begin(), answer.end());
        }
        c.Add(kNames[i], std::string(kWhat[i]) + ", answered by counting words", input);
    }
    c.Add("error-answers", "the versions asked twice, answered with error codes 1 and 0x80",
          Cat(Cat({1, 0, 0, 1}, Bytes(128, 0)), Cat({0x80}, Bytes(128, 0xFF))));
    c.Add("own-answers", "four requests answered by the back's own words (no scripted answers)", {3, 0, 4, 9, 10});
}

// ---- frame features ----

void FrameFeatures(const fs::path& fuzz)
{
    Corpus c(fuzz, "Loden", "LodenFrameFeatureFuzzer");
    const SimLodenBack back(SimLodenBack::Model::L75H);
    Bytes features;
    for (const SimFrameFeatures::Feature& f : back.features.All())
        for (const std::uint32_t v : {std::uint32_t(f.id), std::uint32_t(f.min), std::uint32_t(f.min >> 8),
                                      std::uint32_t(f.max), std::uint32_t(f.max >> 8), std::uint32_t(f.mask),
                                      std::uint32_t(f.mask >> 8), std::uint32_t(f.value[0]),
                                      std::uint32_t(f.value[0] >> 8)})
            features.push_back(std::uint8_t(v));
    c.Add("loden-75h", "the features of a 75H, listed through the inquiry, read for slot 0 and changed",
          Cat({0, 0, 0, 2, 10, 11}, features));
    c.Add("no-inquiry", "the same features without the inquiry sub-action (one block), model of slot 2",
          Cat({2, 0, 0, 1, 11}, features));
    c.Add("interim-write", "the same features, the model binned 1 x 2 and its changes written as interim",
          Cat({8 | (1 << 4), 0, 0, 2, 10, 11}, features));
    Bytes many;
    for (std::uint32_t id = 1; id <= 100; ++id)
        many.insert(many.end(), {std::uint8_t(id), 0, 0, 0xFF, 0x0F, 0xFF, 0x00, std::uint8_t(id), 0});
    c.Add("hundred-features", "100 features in three blocks: more than a back may list",
          Cat({0, 0, 0, 2, 10, 11}, many));
    c.Add("wrong-length", "the features with answer lengths stated as 200 bytes", Cat({1, 200, 0, 2, 10, 11}, features));
    c.Add("failed-query", "the first query failing with success code 17, model of a slot past the three",
          Cat({2 | 4, 0, 17, 2, 10, 11}, features));
}

// ---- body telegrams ----

// A message of the back: kind, then an answer part's index, bytes, part
// count and error, its data from byte 8.
Bytes Part(std::uint8_t index, std::uint8_t parts, const Bytes& data, std::uint8_t error = 0, std::uint8_t kind = 0x20,
           std::uint8_t stated = 0)
{
    Bytes message = {kind, index, stated ? stated : std::uint8_t(data.size()), parts, error, 0, 0, 0};
    message.insert(message.end(), data.begin(), data.end());
    return Cat({std::uint8_t(message.size())}, message);
}

void BodyTelegrams(const fs::path& fuzz)
{
    Corpus c(fuzz, "Loden", "LodenBodyTelegramFuzzer");
    c.Add("three-parts", "a telegram answered in three parts that join to 24 data bytes",
          Cat(Cat(Cat({3, 0xA0, 255, 0xA1, 0}, Part(0, 3, Counting(10, 0xA1))), Part(1, 3, Counting(10, 0xAB))),
              Part(2, 3, Counting(5, 0xB5))));
    c.Add("stray-parts", "parts out of order, overlong, of another count, then the answer",
          Cat(Cat(Cat(Cat(Cat({1, 0xA0, 255, 0xA1, 0}, Part(1, 2, Counting(4))), Part(0, 2, Bytes(120, 0x55), 0, 0x20, 121)),
                      Part(0, 2, Counting(3, 0xA1))),
                  Part(1, 3, Counting(4))),
              Part(1, 2, Counting(2, 0xA4))));
    c.Add("too-long-answer", "240 bytes in two parts: more than the record's 128 data bytes",
          Cat(Cat({1, 0xA0, 255, 0xA1, 0}, Part(0, 2, Bytes(120, 0x11))), Part(1, 2, Bytes(120, 0x22))));
    c.Add("broadcast", "a telegram to address 0, written twice, its first answer in one part",
          Cat({1, 0x00, 255, 0xA1, 0}, Part(0, 1, Counting(3, 0x61))));
    c.Add("error-part", "an answer part carrying error 5", Cat({1, 0xA0, 255, 0xA1, 0}, Part(0, 2, Counting(4), 5)));
    c.Add("body-message", "a message of the body for the camera core, and one of an unknown kind",
          Cat(Cat({1, 0xA0, 255, 0xA1, 0}, Part(9, 9, Counting(100), 0, 0x21)), Part(0, 1, Counting(4), 0, 0x42)));
    c.Add("refused-records", "a record of the wrong size with an odd write address", {129, 0xA1, 4, 0xA0, 1});
}

// ---- IsoCam ----

void IsoCam(const fs::path& fuzz)
{
    Corpus answers(fuzz, "IsoCam", "IsoCamAnswerFuzzer");
    // Records {kind, length, bytes}; kinds as the target numbers them.
    const auto record = [](std::uint8_t kind, const Bytes& bytes) {
        return Cat({kind, std::uint8_t(bytes.size())}, bytes);
    };
    const Bytes frameStatus = {0, 5, 0, 0, 0, 1, 0, 0};
    answers.Add("frame-status", "a frame-status report: frame 0, first repetition, finished",
                record(0, frameStatus));
    answers.Add("frame-param", "a frame-parameter answer that succeeds, with two feature words",
                record(1, {0x0A, 8, 0, 0, 0x10, 0, 0, 0x41, 0x20, 0, 0, 0x42}));
    Bytes responseA(132, 0);
    responseA[4] = 0x42;
    answers.Add("response-a", "an operate answer (132 bytes) for the pending operate command", record(2, responseA));
    answers.Add("response-b", "a batch answer for the pending batch command", record(3, Bytes(132, 1)));
    answers.Add("read-data", "data read from the camera into the pending read, at its data range",
                record(4, Counting(40, 3)));
    answers.Add("ready", "a ready record for the pending write, at its ready range",
                record(5, {2, 0, 0, 0, 0x40, 0, 0, 0, 0, 3, 0, 0, 13, 0, 0, 0}));
    answers.Add("message", "a 128-byte device message", record(6, Counting(128)));
    answers.Add("iso-packets", "an isochronous buffer of one packet, then a slot with its marker",
                Cat(record(7, Counting(24)), record(8, Counting(24, 0x80))));
    answers.Add("watchdog-flush", "a status report, the frame watchdog and a receive flush",
                Cat(Cat(record(0, {0, 3, 0, 0, 0, 1, 0, 0}), record(9, {})), record(10, {})));

    Corpus dispatch(fuzz, "IsoCam", "IsoCamDispatchFuzzer");
    // Records {tag, route, length, bytes}: route bits 1-2 pick the address.
    const auto write = [](std::uint8_t tag, std::uint8_t route, const Bytes& bytes) {
        return Cat({tag, route, std::uint8_t(bytes.size())}, bytes);
    };
    dispatch.Add("operate-answer", "an operate answer by range tag", write(0, 0, responseA));
    dispatch.Add("batch-answer", "a batch answer by range tag", write(1, 0, Bytes(132, 1)));
    dispatch.Add("message", "a device message by range tag", write(2, 0, Counting(128)));
    dispatch.Add("frame-status", "a frame-status report by range tag", write(3, 0, frameStatus));
    dispatch.Add("frame-param", "a frame-parameter answer by range tag", write(4, 0, {0x0A, 4, 0, 0, 0x10, 0, 0, 0x41}));
    dispatch.Add("ready-and-read", "a ready record at the ready range, data at the read range (both read tags)",
                 Cat(Cat(write(6, 2, {2, 0, 0, 0, 0x40, 0, 0, 0, 0, 3, 0, 0, 13, 0, 0, 0}), write(7, 4, Counting(40))),
                     write(8, 4 | (1 << 5), Counting(32))));
    dispatch.Add("strays", "an unknown tag, a write of another node, a read, and skipped requests",
                 Cat(Cat(Cat(write(200, 0, Counting(8)), write(0, 1, responseA)), write(5, 8, {})), write(6, 0x12, {})));
}

// ---- camera core records ----

void Records(const fs::path& fuzz)
{
    Corpus c(fuzz, "CameraHub", "CameraHubRecordsFuzz");
    const PIMetaData meta = CCWireMetaData(CCInitialMetaData());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&meta);
    c.Add("initial-metadata", "the camera core's initial metadata as a plug-in sends it, repeated into every record",
          Bytes(bytes, bytes + sizeof meta));
    c.Add("counting", "bytes counting up, repeated into every record", Counting(256));
    c.Add("all-ones", "every byte 0xFF: counts and lengths at their largest", Bytes(64, 0xFF));
    c.Add("one-byte", "a single byte 1 repeated into every record", {1});
}

// ---- ICC profiles ----

Bytes Saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    // The creation date and the profile id, fixed so that a rerun writes the
    // same bytes.
    if (bytes.size() >= 128) {
        std::fill(bytes.begin() + 24, bytes.begin() + 36, std::uint8_t(0));
        std::fill(bytes.begin() + 84, bytes.begin() + 100, std::uint8_t(0));
    }
    return bytes;
}

void IccProfiles(const fs::path& fuzz)
{
    Corpus c(fuzz, "Toolkit", "ToolkitIccProfileFuzzer");
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    std::vector<cmsUInt16Number> entries(16);
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = cmsUInt16Number(65535.0 * (double(i) / 15) * (double(i) / 15));
    cmsToneCurve* table = cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(entries.size()), entries.data());
    cmsToneCurve* tables[3] = {table, table, table};
    cmsHPROFILE rgb = cmsCreateRGBProfile(&white, &primaries, tables);
    cmsMLU* description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US", "Seed RGB");
    cmsWriteTag(rgb, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    c.Add("rgb-table-curves", "an RGB matrix profile with 16-entry 'curv' tone curves and a description",
          Cat({0}, Saved(rgb)));
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* gammas[3] = {gamma, gamma, gamma};
    c.Add("rgb-gamma", "an RGB matrix profile whose tone curves are one gamma value, intent 1, draft quality",
          Cat({2 | (1 << 3)}, Saved(cmsCreateRGBProfile(&white, &primaries, gammas))));
    c.Add("srgb-parametric", "the sRGB profile, whose tone curves are parametric (not 'curv')",
          Cat({0}, Saved(cmsCreate_sRGBProfile())));
    c.Add("gray", "a grey profile with a gamma curve, best quality", Cat({2 << 3}, Saved(cmsCreateGrayProfile(&white, gamma))));
    c.Add("lab", "a Lab identity profile, intent 3", Cat({6}, Saved(cmsCreateLab4Profile(nullptr))));
    Bytes header = Counting(128);
    c.Add("header-only", "a header of counting bytes with its size and signature made right", Cat({1}, header));
    cmsFreeToneCurve(table);
    cmsFreeToneCurve(gamma);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <fuzz folder of the source tree>\n", argv[0]);
        return 2;
    }
    const fs::path fuzz = argv[1];
    const fs::path scratch = fs::temp_directory_path() / ("fuzz-corpus-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    DataSets(fuzz);
    Files(fuzz, scratch);
    ScanCal(fuzz, scratch);
    FrameHeaders(fuzz);
    TextCommands(fuzz);
    Commands(fuzz);
    FrameFeatures(fuzz);
    BodyTelegrams(fuzz);
    IsoCam(fuzz);
    Records(fuzz);
    IccProfiles(fuzz);
    fs::remove_all(scratch);
    return 0;
}
