// The back object's camera-data files on a simulated back: the white
// reference built from the back only when the folder's copy is missing or
// unusable, a stop asked by the progress, user shading files written whole,
// a new white reference from a calibration image, the scanner-position file,
// and names made from the back's texts.
#include "BackTestSupport.h"
#include "TKString.h"
#include "TestSupport.h"
#include "WhiteRef_Loden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using Model = SimLodenBack::Model;

constexpr std::uint32_t kPixels = LodenTestBack::kWhiteRefWidth * LodenTestBack::kWhiteRefHeight;
constexpr std::uint32_t kDataBytes = kPixels * 2; // 14 bits in two bytes
// The simulated back's texts.
constexpr const char* kWhiteRefName = "1234567.REF";
constexpr const char* kScannerName = "CC73301.SCF";
constexpr const char* kCalibrationName = "L75H042.Sensor.white.dng";

ShadingFileHeader HeaderOf(const std::string& bytes)
{
    ShadingFileHeader header{};
    if (bytes.size() >= sizeof header)
        std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

std::vector<std::uint16_t> PixelsOf(const std::string& bytes)
{
    std::vector<std::uint16_t> pixels(kPixels);
    if (bytes.size() >= WhiteRef_Loden::kHeaderSize + kDataBytes)
        std::memcpy(pixels.data(), bytes.data() + WhiteRef_Loden::kHeaderSize, kDataBytes);
    return pixels;
}

PIImageInfo Info(std::uint32_t width, std::uint32_t height)
{
    PIImageInfo info{};
    info.dimX = width;
    info.dimY = height;
    info.bitsPerPixel = 14;
    return info;
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::uint16_t> Seeded(std::uint32_t seed, std::size_t n)
{
    std::mt19937 random(seed);
    std::vector<std::uint16_t> samples(n);
    for (auto& s : samples)
        s = std::uint16_t(random() % 16384);
    return samples;
}

// The camera core's progress: records reports, asks to stop at the n-th
// (counted from 1; 0 never).
struct HostProgress {
    explicit HostProgress(std::size_t stop = 0) : stopAt(stop) {}
    static bool Call(UInt32 done, UInt32 total, void* user)
    {
        auto* self = static_cast<HostProgress*>(user);
        self->reports.emplace_back(done, total);
        return self->stopAt != 0 && self->reports.size() >= self->stopAt;
    }
    std::size_t stopAt;
    std::vector<std::pair<UInt32, UInt32>> reports;
};

// Files larger than the limit cannot be written while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &mOld);
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mOld;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mOld{};
    void (*mOldHandler)(int) = SIG_DFL;
};

class LodenBackCameraData : public LodenBackObject {
protected:
    void SetUp() override
    {
        LodenBackObject::SetUp();
        fs::create_directory(data);
    }

    TKStatus SetFolder(HostProgress* progress = nullptr)
    {
        return back->SetCameraDataPath(PathOf(data), progress ? &HostProgress::Call : nullptr, progress);
    }
    // The back refuses to read its white reference from now on.
    void WhiteRefUnreadable()
    {
        Edit([](SimLodenBack& b) { b.unreadable.push_back(Camera::kIdWhiteRef); });
    }
    std::vector<std::uint16_t> BackPixels()
    {
        return Read<std::vector<std::uint16_t>>([](LodenTestBack& b) {
            std::vector<std::uint16_t> pixels(kPixels);
            for (std::uint32_t i = 0; i < kPixels; ++i)
                pixels[i] = b.WhiteRefSample(i);
            return pixels;
        });
    }
    std::vector<std::uint16_t> HostCopy()
    {
        std::vector<std::uint16_t> pixels(kPixels);
        EXPECT_EQ(back->GetWhiteRef(pixels.data(), kDataBytes), 0);
        return pixels;
    }
    // A calibration image with these samples in folder, as a little-endian
    // TIFF whose data starts at 2048.
    static void WriteCalibration(const std::string& folder, const std::vector<std::uint16_t>& samples)
    {
        std::string bytes(2048, '\0');
        bytes.replace(0, 4, std::string("II*\0", 4));
        bytes.append(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
        writeFile(folder + "/" + kCalibrationName, bytes);
    }

    TempFolder root;
    // The camera-data folder, inside root so that a name leading out of it
    // would show.
    const std::string data = root / "data";
    const std::string whiteRef = data + "/" + kWhiteRefName;
};

} // namespace

TEST_F(LodenBackCameraData, EmptyFolderGetsScannerFileAndWhiteRefBuiltFromTheBack)
{
    ConnectBack(Model::L86H);
    HostProgress progress;
    ASSERT_EQ(SetFolder(&progress), 0);
    EXPECT_EQ(Entries(data), (std::vector<std::string>{kWhiteRefName, kScannerName}));

    const std::string file = readFile(whiteRef);
    const ShadingFileHeader header = HeaderOf(file);
    EXPECT_EQ(header.magic, WhiteRef_Loden::kMagic);
    EXPECT_EQ(header.cameraModel, 11u);
    EXPECT_EQ(header.ccdSerial, 1234567u);
    EXPECT_EQ(header.width, LodenTestBack::kWhiteRefWidth);
    EXPECT_EQ(header.height, LodenTestBack::kWhiteRefHeight);
    EXPECT_EQ(header.bitsPerSample, 14u);
    EXPECT_EQ(header.versionSW, 1u);
    EXPECT_EQ(header.integrationTime, 100u);                  // 400 ticks of 250 us
    EXPECT_EQ(header.creationTime, std::int64_t(0x5F000000) * 65536);
    EXPECT_EQ(header.linCount, 4u << 14);                     // a table for each channel of the 14-bit back
    EXPECT_EQ(file.size(), WhiteRef_Loden::kHeaderSize + kDataBytes + 8ull * header.linCount);
    EXPECT_EQ(PixelsOf(file), BackPixels());
    EXPECT_EQ(HostCopy(), BackPixels());

    // One job for the camera core: positions rise to the whole.
    ASSERT_FALSE(progress.reports.empty());
    for (std::size_t i = 1; i < progress.reports.size(); ++i)
        if (progress.reports[i].second != 0) {
            EXPECT_LE(progress.reports[i].first, progress.reports[i].second) << i;
        }
    EXPECT_NE(progress.reports.back().second, 0u);

    // Scanner file: the back's sensor and its 4- and 16-position patterns.
    const std::string scanner = readFile(data + "/" + kScannerName);
    ASSERT_GE(scanner.size(), 512u);
    EXPECT_EQ(scanner.substr(0, 4), "LDFS");
}

TEST_F(LodenBackCameraData, GoodFileIsReadAndTheBackNotAsked)
{
    ConnectBack();
    ASSERT_EQ(SetFolder(), 0);
    // The user's reference differs from the back's in one pixel.
    std::string file = readFile(whiteRef);
    file[WhiteRef_Loden::kHeaderSize] ^= 0x5A;
    writeFile(whiteRef, file);
    WhiteRefUnreadable();

    ASSERT_EQ(SetFolder(), 0);
    EXPECT_TRUE(readFile(whiteRef) == file);
    std::vector<std::uint16_t> expected = BackPixels();
    expected[0] ^= 0x5A;
    EXPECT_EQ(HostCopy(), expected);
}

TEST_F(LodenBackCameraData, FileWithoutLinearisationGetsTheBacksTableOnce)
{
    ConnectBack();
    ASSERT_EQ(SetFolder(), 0);
    const std::string built = readFile(whiteRef);
    // As an older program wrote it: software version 0, no table.
    std::string old = built.substr(0, WhiteRef_Loden::kHeaderSize + kDataBytes);
    ShadingFileHeader header = HeaderOf(old);
    header.versionSW = 0;
    header.linCount = 0;
    std::memcpy(old.data(), &header, sizeof header);
    writeFile(whiteRef, old);
    WhiteRefUnreadable();

    ASSERT_EQ(SetFolder(), 0);
    EXPECT_TRUE(readFile(whiteRef) == built);
    ASSERT_EQ(SetFolder(), 0);
    EXPECT_TRUE(readFile(whiteRef) == built);
}

TEST_F(LodenBackCameraData, RefusedFoldersAndBuffersChangeNothing)
{
    ConnectBack();
    std::vector<std::uint16_t> pixels(kPixels);
    EXPECT_EQ(back->GetWhiteRef(pixels.data(), kDataBytes), -43) << "no camera-data folder yet";
    EXPECT_EQ(back->SetCameraDataPath(PathOf(root / "none"), nullptr, nullptr), -120);
    writeFile(root / "plain", "x");
    EXPECT_EQ(back->SetCameraDataPath(PathOf(root / "plain"), nullptr, nullptr), -120);
    EXPECT_EQ(Entries(root.path()), (std::vector<std::string>{"data", "plain"}));
    EXPECT_TRUE(Entries(data).empty());

    ASSERT_EQ(SetFolder(), 0);
    EXPECT_EQ(back->GetWhiteRef(nullptr, kDataBytes), -50);
    EXPECT_EQ(back->GetWhiteRef(pixels.data(), 0), -50);
    EXPECT_EQ(back->GetWhiteRef(pixels.data(), kDataBytes - 1), -50);
    EXPECT_EQ(HostCopy(), BackPixels()) << "a refused copy leaves the next one whole";
}

TEST_F(LodenBackCameraData, MissingBadOrShortFileIsRebuiltFromTheBack)
{
    ConnectBack();
    ASSERT_EQ(SetFolder(), 0);
    const std::string built = readFile(whiteRef);
    struct Row {
        const char* name;
        std::function<void(std::string&)> spoil; // null: the file is removed
    };
    const Row rows[] = {
        {"missing", nullptr},
        {"bad magic", [](std::string& f) { f[0] = 'X'; }},
        {"empty", [](std::string& f) { f.clear(); }},
        {"header cut", [](std::string& f) { f.resize(300); }},
        {"sensor data cut", [](std::string& f) { f.resize(WhiteRef_Loden::kHeaderSize + kDataBytes - 1); }},
        {"linearisation cut", [](std::string& f) { f.pop_back(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.spoil) {
            std::string spoilt = built;
            row.spoil(spoilt);
            writeFile(whiteRef, spoilt);
        } else {
            fs::remove(whiteRef);
        }
        EXPECT_EQ(SetFolder(), 0);
        EXPECT_TRUE(readFile(whiteRef) == built);
        EXPECT_EQ(Entries(data), (std::vector<std::string>{kWhiteRefName, kScannerName}));
    }
}

TEST_F(LodenBackCameraData, FileFailingForOtherReasonsIsLeftAlone)
{
    ConnectBack();
    ASSERT_EQ(SetFolder(), 0);
    // A white reference with a sample depth no sensor has.
    std::string strange = readFile(whiteRef);
    ShadingFileHeader header = HeaderOf(strange);
    header.bitsPerSample = 100;
    std::memcpy(strange.data(), &header, sizeof header);
    writeFile(whiteRef, strange);
    EXPECT_EQ(SetFolder(), -50);
    EXPECT_TRUE(readFile(whiteRef) == strange);

    // A folder in the file's place.
    fs::remove(whiteRef);
    fs::create_directory(whiteRef);
    EXPECT_NE(SetFolder(), 0);
    EXPECT_TRUE(fs::is_directory(whiteRef));
    EXPECT_EQ(Entries(data), (std::vector<std::string>{kWhiteRefName, kScannerName}));
}

TEST_F(LodenBackCameraData, FileUnusableAndBackUnreadableKeepsTheFile)
{
    ConnectBack();
    ASSERT_EQ(SetFolder(), 0);
    std::string spoilt = readFile(whiteRef);
    spoilt.resize(1000);
    writeFile(whiteRef, spoilt);
    WhiteRefUnreadable();
    EXPECT_EQ(SetFolder(), -36);
    EXPECT_TRUE(readFile(whiteRef) == spoilt);
    EXPECT_EQ(Entries(data), (std::vector<std::string>{kWhiteRefName, kScannerName}));
}

TEST_F(LodenBackCameraData, StopAskedByProgressEndsAtOnceAndLeavesTheFile)
{
    ConnectBack();
    // How many reports a rebuild makes: the last one comes from the write.
    HostProgress counting;
    ASSERT_EQ(SetFolder(&counting), 0);
    const std::size_t rebuildReports = counting.reports.size();
    ASSERT_GE(rebuildReports, 3u);
    const std::string good = readFile(whiteRef);
    std::string badMagic = good;
    badMagic[1] = 'X';

    struct Row {
        const char* name;
        const std::string* file; // null: no file
        std::size_t stopAt;
    };
    const Row rows[] = {
        {"good file, first report", &good, 1},
        {"good file, last report", &good, 0},
        {"bad file, first report", &badMagic, 1},
        {"no file, first report of the back's read", nullptr, 1},
        {"no file, last report of the write", nullptr, rebuildReports},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.file)
            writeFile(whiteRef, *row.file);
        else
            fs::remove(whiteRef);
        std::size_t stopAt = row.stopAt;
        if (stopAt == 0) {
            HostProgress reading;
            ASSERT_EQ(SetFolder(&reading), 0);
            stopAt = reading.reports.size();
        }
        HostProgress stopping(stopAt);
        EXPECT_EQ(SetFolder(&stopping), -128);
        EXPECT_EQ(stopping.reports.size(), stopAt) << "reports after the stop";
        if (row.file) {
            EXPECT_TRUE(readFile(whiteRef) == *row.file);
            EXPECT_EQ(Entries(data), (std::vector<std::string>{kWhiteRefName, kScannerName}));
        } else {
            EXPECT_EQ(Entries(data), (std::vector<std::string>{kScannerName}));
        }
    }
}

TEST_F(LodenBackCameraData, SavedShadingFileReplacesTheOldOneWhole)
{
    ConnectBack();
    ASSERT_EQ(SetFolder(), 0);
    const std::string target = root / "user.shading";
    // An older, longer file (the new one is about 525 kB): nothing of it
    // may remain.
    writeFile(target, std::string(600000, 'o'));

    const std::uint32_t width = 20;
    const std::uint32_t height = 10;
    const std::vector<std::uint16_t> image = Seeded(7, width * height);
    const PIImageInfo info = Info(width, height);
    PIMetaData meta{};
    meta.dateTime = 0x0123456789ull;
    meta.integrationTime = 0.25;
    ASSERT_EQ(back->SaveWhiteRef(image.data(), UInt32(image.size() * 2), info, meta, PathOf(target)), 0);

    const std::string file = readFile(target);
    const ShadingFileHeader header = HeaderOf(file);
    EXPECT_EQ(header.cameraModel, 10u);
    EXPECT_EQ(header.ccdSerial, 1234567u);
    EXPECT_STREQ(header.sensorNr, "1234567");
    EXPECT_EQ(header.creationTime, 0x0123456789ll);
    EXPECT_EQ(header.integrationTime, 250u);
    EXPECT_EQ(header.width, width);
    EXPECT_EQ(header.bitsPerSample, 14u);
    EXPECT_EQ(file.size(), WhiteRef_Loden::kHeaderSize + image.size() * 2 + 8ull * header.linCount);

    std::vector<std::uint16_t> loaded(image.size());
    EXPECT_EQ(back->LoadWhiteRef(loaded.data(), UInt32(loaded.size() * 2), PathOf(target)), 0);
    EXPECT_EQ(loaded, image);
    EXPECT_EQ(back->LoadWhiteRef(loaded.data(), UInt32(loaded.size() * 2 - 1), PathOf(target)), -50);
    EXPECT_EQ(back->LoadWhiteRef(loaded.data(), 8, PathOf(root / "none")), -43);
}

TEST_F(LodenBackCameraData, FailedOrRefusedSaveLeavesTheOldFile)
{
    ConnectBack();
    const std::string target = root / "user.shading";
    const std::string old(4000, 'o');
    writeFile(target, old);
    const std::uint32_t width = 64;
    const std::uint32_t height = 48;
    const std::vector<std::uint16_t> image = Seeded(3, width * height);
    const UInt32 bytes = UInt32(image.size() * 2);
    const PIMetaData meta{};

    struct Row {
        const char* name;
        const void* image;
        UInt32 size;
        PIImageInfo info;
        std::string file;
        TKStatus expected; // 1: any failure
    };
    const Row rows[] = {
        {"no image", nullptr, bytes, Info(width, height), target, -50},
        {"no length", image.data(), 0, Info(width, height), target, -50},
        {"buffer smaller than the image", image.data(), bytes - 1, Info(width, height), target, -50},
        {"folder missing", image.data(), bytes, Info(width, height), root / "none/user.shading", -120},
        {"write fails", image.data(), bytes, Info(width, height), target, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TKStatus result = 0;
        {
            // The new file outgrows the limit; the old one is below it.
            const FileSizeLimit limit(row.expected == 1 ? 5000 : RLIM_INFINITY);
            result = back->SaveWhiteRef(row.image, row.size, row.info, meta, PathOf(row.file));
        }
        if (row.expected == 1)
            EXPECT_NE(result, 0);
        else
            EXPECT_EQ(result, row.expected);
        EXPECT_TRUE(readFile(target) == old);
        EXPECT_EQ(Entries(root.path()), (std::vector<std::string>{"data", "user.shading"}));
    }
}

TEST_F(LodenBackCameraData, CopyCameraDataTakesPixelsAndKeepsTheFilesDescription)
{
    ConnectBack(Model::KELD);
    ASSERT_EQ(SetFolder(), 0);
    const ShadingFileHeader before = HeaderOf(readFile(whiteRef));
    ASSERT_NE(before.linCount, 0u);
    // The host's copy releases the white reference in memory.
    HostCopy();

    const std::string source = root / "source";
    fs::create_directory(source);
    const std::vector<std::uint16_t> samples = Seeded(11, kPixels);
    WriteCalibration(source, samples);
    HostProgress progress;
    ASSERT_EQ(back->CopyCameraData(PathOf(source), &HostProgress::Call, &progress), 0);
    EXPECT_FALSE(progress.reports.empty());

    const std::string file = readFile(whiteRef);
    const ShadingFileHeader after = HeaderOf(file);
    EXPECT_EQ(after.cameraModel, 12u);
    EXPECT_EQ(after.ccdSerial, before.ccdSerial);
    EXPECT_EQ(after.creationTime, before.creationTime);
    EXPECT_EQ(after.integrationTime, before.integrationTime);
    EXPECT_EQ(after.versionSW, before.versionSW);
    EXPECT_EQ(after.linCount, before.linCount);
    EXPECT_EQ(file.size(), WhiteRef_Loden::kHeaderSize + kDataBytes + 8ull * after.linCount);
    EXPECT_EQ(PixelsOf(file), samples);
    EXPECT_EQ(HostCopy(), samples);
}

TEST_F(LodenBackCameraData, CopyCameraDataRefusesBadSourcesAndTargets)
{
    ConnectBack();
    const std::string source = root / "source";
    fs::create_directory(source);
    WriteCalibration(source, Seeded(5, kPixels));
    EXPECT_EQ(back->CopyCameraData(PathOf(source), nullptr, nullptr), -50) << "no camera-data folder yet";

    ASSERT_EQ(SetFolder(), 0);
    const std::string built = readFile(whiteRef);
    const std::string calibration = readFile(source + "/" + kCalibrationName);
    struct Row {
        const char* name;
        std::function<void()> spoil;
        TKStatus expected; // 1: any failure
    };
    const Row rows[] = {
        {"source missing", [&] { fs::remove(source + "/" + kCalibrationName); }, 1},
        {"source one byte short", [&] { writeFile(source + "/" + kCalibrationName, calibration.substr(1)); }, -36},
        {"stop asked", [] {}, -128},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(source + "/" + kCalibrationName, calibration);
        row.spoil();
        HostProgress stopping(row.expected == -128 ? 1 : 0);
        const TKStatus result = back->CopyCameraData(PathOf(source), &HostProgress::Call, &stopping);
        if (row.expected == 1)
            EXPECT_NE(result, 0);
        else
            EXPECT_EQ(result, row.expected);
        EXPECT_TRUE(readFile(whiteRef) == built);
        EXPECT_EQ(Entries(data), (std::vector<std::string>{kWhiteRefName, kScannerName}));
    }

    // The camera-data folder gone: nothing is written anywhere.
    fs::remove_all(data);
    EXPECT_EQ(back->CopyCameraData(PathOf(source), nullptr, nullptr), -120);
    EXPECT_FALSE(fs::exists(data));
}

TEST_F(LodenBackCameraData, ScannerFileIsKeptAndItsEditsWinOverTheBack)
{
    ConnectBack();
    ASSERT_EQ(SetFolder(), 0);
    Camera& camera = back->GetCamera();
    const TKList<Camera::ScannerPair> backFour = camera.GetScannerPositions(4);
    ASSERT_EQ(backFour.Count(), 4u);
    const auto firstX = [&camera] { return camera.GetScannerPositions(4).Get(0)->positionX; };

    // The file edited: the first position of the 4-position pattern moved,
    // first in a file that names another sensor, which is ignored.
    const std::string scannerPath = data + "/" + kScannerName;
    const std::string made = readFile(scannerPath);
    ASSERT_GE(made.size(), 512u + 12u);
    std::string edited = made;
    edited[512 + 8] = char(edited[512 + 8] + 1);
    std::string otherSensor = edited;
    otherSensor[8] = char(otherSensor[8] + 1);
    writeFile(scannerPath, otherSensor);
    ASSERT_EQ(SetFolder(), 0);
    EXPECT_EQ(firstX(), backFour.Get(0)->positionX);

    writeFile(scannerPath, edited);
    ASSERT_EQ(SetFolder(), 0);
    EXPECT_TRUE(readFile(scannerPath) == edited) << "an existing file is not written again";
    EXPECT_EQ(firstX(), std::uint16_t(backFour.Get(0)->positionX + 1));

    // A reset restores the back's own positions, however often the folder
    // was set since the file was edited.
    ASSERT_EQ(SetFolder(), 0);
    ASSERT_EQ(Set(eScannerDataTag, eResetScannerDataSubTag, nullptr, 0, tk_fourcc("4Sht")), 0);
    const TKList<Camera::ScannerPair> reset = camera.GetScannerPositions(4);
    ASSERT_EQ(reset.Count(), 4u);
    for (std::uint64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(reset.Get(i)->positionX, backFour.Get(i)->positionX) << i;
        EXPECT_EQ(reset.Get(i)->positionY, backFour.Get(i)->positionY) << i;
    }
    // Saved, the file holds the back's positions again.
    ASSERT_EQ(Set(eScannerDataTag, eSaveScannerDataSubTag, nullptr, 0), 0);
    const std::string saved = readFile(scannerPath);
    EXPECT_EQ(saved.size(), made.size());
    EXPECT_TRUE(saved.compare(0, 36, made, 0, 36) == 0) << "the header up to its creation time";
    EXPECT_TRUE(saved.compare(512, std::string::npos, made, 512) == 0) << "the records";
}

// Names made from texts the back sends: anything but a plain name is
// refused before a file is made.
struct HostileText {
    const char* name;
    std::string SimLodenDataSets::Partition::*field;
    const char* text;
};

class LodenBackHostileNames : public LodenBackCameraData, public ::testing::WithParamInterface<HostileText> {};

TEST_P(LodenBackHostileNames, AreRefusedAndNothingIsCreated)
{
    const HostileText row = GetParam();
    ConnectBack(Model::L75H, [&row](LodenTestBack& b) { b.partition.*row.field = row.text; });
    const std::string source = root / "source";
    fs::create_directory(source);
    const bool cameraText = row.field == &SimLodenDataSets::Partition::cameraNr;
    if (!cameraText) {
        EXPECT_EQ(SetFolder(), -50);
        EXPECT_TRUE(Entries(data).empty());
    } else {
        ASSERT_EQ(SetFolder(), 0);
        const std::string built = readFile(whiteRef);
        EXPECT_EQ(back->CopyCameraData(PathOf(source), nullptr, nullptr), -50);
        EXPECT_TRUE(readFile(whiteRef) == built);
        EXPECT_EQ(Entries(data), (std::vector<std::string>{kWhiteRefName, kScannerName}));
    }
    EXPECT_EQ(Entries(root.path()), (std::vector<std::string>{"data", "source"}));
    EXPECT_TRUE(Entries(source).empty());
}

INSTANTIATE_TEST_SUITE_P(
    BackTexts, LodenBackHostileNames,
    ::testing::Values(HostileText{"SensorUp", &SimLodenDataSets::Partition::sensorNr, "../x"},
                      HostileText{"SensorEmpty", &SimLodenDataSets::Partition::sensorNr, ""},
                      HostileText{"SensorBlank", &SimLodenDataSets::Partition::sensorNr, "12 4567"},
                      HostileText{"CCDUp", &SimLodenDataSets::Partition::ccdBoardNr, "../x"},
                      HostileText{"CCDEmpty", &SimLodenDataSets::Partition::ccdBoardNr, ""},
                      HostileText{"CCDDots", &SimLodenDataSets::Partition::ccdBoardNr, ".."},
                      HostileText{"CameraUp", &SimLodenDataSets::Partition::cameraNr, "../x"},
                      HostileText{"CameraEmpty", &SimLodenDataSets::Partition::cameraNr, ""},
                      HostileText{"CameraSlash", &SimLodenDataSets::Partition::cameraNr, "a/b"}),
    [](const ::testing::TestParamInfo<HostileText>& row) { return std::string(row.param.name); });
