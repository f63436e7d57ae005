#include "DngBridgeStatus.h"
#include "DngBridgeTestFiles.h"

#include "CTIFFImageExpansion.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

using namespace DngTestFiles;

namespace {

class DngHelperTest : public ::testing::Test
{
protected:
    QString File(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

template <typename Record>
std::vector<std::uint8_t> Bytes(const Record& record)
{
    const auto* at = reinterpret_cast<const std::uint8_t*>(&record);
    return std::vector<std::uint8_t>(at, at + sizeof(Record));
}

template <typename Record>
void Fill(Record& record, std::uint8_t seed)
{
    auto* at = reinterpret_cast<std::uint8_t*>(&record);
    for (std::size_t i = 0; i < sizeof(Record); ++i)
        at[i] = std::uint8_t(seed + i * 31);
}

std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(seed ^ (i * 7));
    return bytes;
}

// Everything a reopened file hands out, as bytes, for comparing files
// across processes.
std::vector<std::uint8_t> Snapshot(DngHelper& dng)
{
    std::vector<std::uint8_t> all;
    PublicData pub{};
    if (dng.GetPublicData(pub) == 0) {
        delete[] pub.array;
        pub.array = nullptr;
        const std::vector<std::uint8_t> bytes = Bytes(pub);
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    OstranePrivateData ost{};
    if (dng.GetOstranePrivateData(ost) == 0) {
        const std::vector<std::uint8_t> bytes = Bytes(ost);
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    XMPMetaData xmp{};
    if (dng.GetXMPMetaData(xmp) == 0) {
        const std::vector<std::uint8_t> bytes = Bytes(xmp);
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    std::vector<std::uint8_t> block(4096);
    for (auto read : {&DngHelper::ReadPreviewData, &DngHelper::ReadThumbnailData, &DngHelper::ReadCameraICCProfile,
                      &DngHelper::ReadWorkspaceICCProfile, &DngHelper::ReadCameraMatrixProfile}) {
        std::fill(block.begin(), block.end(), 0);
        if ((dng.*read)(block.data(), block.size()) == 0)
            all.insert(all.end(), block.begin(), block.end());
    }
    std::vector<std::uint8_t> raw(std::size_t(pub.rawWidth * pub.rawHeight * 2));
    if (!raw.empty() && dng.ReadImageData(raw.data(), raw.size()) == 0)
        all.insert(all.end(), raw.begin(), raw.end());
    return all;
}

// The snapshot of `file` as another process sees it.
std::vector<std::uint8_t> SnapshotInChild(const QString& file)
{
    return InChild([&] {
        DngHelper dng(PathOf(file), kDNGTypeOwn);
        return Snapshot(dng);
    });
}

// A new file with every record and block set and a small raw image.
void WriteEverything(DngHelper& dng, std::uint8_t seed)
{
    PublicData* pub = dng.GetPublicData();
    Fill(*pub, seed);
    pub->array = nullptr;
    pub->arrayCount = 0;
    pub->rawWidth = 64;
    pub->rawHeight = 48;
    pub->rawLayout = DngBlockStore::FourCC('G', 'R', 'B', 'G');
    pub->rawBitsPerSample = 14;
    pub->thumbnailWidth = 4;
    pub->thumbnailHeight = 2;
    pub->cameraMatrixValid = 0;
    std::memset(pub->make, 0, sizeof(pub->make));
    std::strcpy(pub->make, "Tarvik test make");
    std::memset(pub->cameraModel, 0, sizeof(pub->cameraModel));
    std::strcpy(pub->cameraModel, "Test back");
    std::memset(pub->software, 0, sizeof(pub->software));
    Fill(*dng.GetOstranePrivateData(), std::uint8_t(seed + 1));
    Fill(*dng.GetXMPMetaData(), std::uint8_t(seed + 2));
    ASSERT_EQ(dng.SetOstranePrivateData(true), 0);
    ASSERT_EQ(dng.SetXMPMetaDataData(true), 0);
    ASSERT_EQ(dng.SetPublicData(), 0);
    const std::vector<std::uint8_t> preview = Pattern(3000, seed);
    const std::vector<std::uint8_t> profile = Pattern(700, std::uint8_t(seed + 3));
    const std::vector<std::uint8_t> thumbnail = Pattern(4 * 2 * 3, std::uint8_t(seed + 4));
    ASSERT_EQ(dng.WritePreviewData(preview.data(), preview.size()), 0);
    ASSERT_EQ(dng.WriteThumbnailData(profile.data(), 100), 0);
    ASSERT_EQ(dng.WriteCameraICCProfile(profile.data(), profile.size()), 0);
    ASSERT_EQ(dng.WriteWorkspaceICCProfile(preview.data(), 900), 0);
    ASSERT_EQ(dng.WriteCameraMatrixProfile(profile.data(), 64), 0);
    ASSERT_EQ(dng.WritePublicThumbnailData(thumbnail.data(), thumbnail.size()), 0);
    const std::vector<std::uint16_t> raw = Ramp(64, 48, 14);
    ASSERT_EQ(dng.WriteImageData(raw.data(), raw.size() * 2), 0);
}

} // namespace

TEST_F(DngHelperTest, RecordsAndBlocksReadBackByteIdenticalInAnotherProcess)
{
    const QString file = File("all.dng");
    std::vector<std::uint8_t> before;
    {
        DngHelper dng(PathOf(file), kDNGTypeOwn);
        ASSERT_EQ(dng.CreateOstraneDNG(), 0);
        WriteEverything(dng, 5);
        ASSERT_EQ(dng.Flush(), 0);
        before = Snapshot(dng);
    }
    const std::vector<std::uint8_t> after = SnapshotInChild(file);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before);

    const auto dng = Open(file);
    EXPECT_EQ(dng->GetDngPrivateDataFormat(), DngPrivateDataFormat::kOwn);
    PublicData pub{};
    ASSERT_EQ(dng->GetPublicData(pub), 0);
    ASSERT_NE(pub.array, nullptr);
    EXPECT_EQ(pub.arrayCount, 24u);
    EXPECT_EQ(pub.thumbnailBlockSize, 24u);
    delete[] pub.array;
}

TEST_F(DngHelperTest, FormatTellsWhichFilesTheBridgeTakes)
{
    ASSERT_TRUE(WriteRampDng(File("own.dng"), 16, 8, 14));
    ASSERT_TRUE(WriteForeignDng(File("foreign.dng"), 8, 6));
    ASSERT_TRUE(WriteVelmoraDng(File("velmora.dng")));
    ASSERT_TRUE(WritePlainTiff(File("plain.tif")));
    std::vector<std::uint8_t> damaged(DngBlockStore::kOwner, DngBlockStore::kOwner + DngBlockStore::kOwnerBytes);
    damaged.insert(damaged.end(), {1, 0, 0, 0, 1, 0, 0, 0, 'P', 'U', 'B', 'L', 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(WriteDngWithPrivateData(File("damaged.dng"), damaged));
    Marlo65PrivateData marlo{};
    marlo.pixmapBitsPerSample = 8;
    std::strcpy(marlo.bodyName, "Marlo body");
    ASSERT_TRUE(WriteMarlo65Dng(File("marlo.dng"), PublicData{}, marlo));

    const struct
    {
        const char* file;
        DNGType type;
        int format;
    } cases[] = {
        {"own.dng", kDNGTypeOwn, DngPrivateDataFormat::kOwn},
        {"own.dng", kDNGTypeForeign, DngPrivateDataFormat::kDeclined},
        {"marlo.dng", kDNGTypeOwn, DngPrivateDataFormat::kMarlo65},
        {"foreign.dng", kDNGTypeOwn, DngPrivateDataFormat::kDeclined},
        {"foreign.dng", kDNGTypeForeign, DngPrivateDataFormat::kForeign},
        {"velmora.dng", kDNGTypeOwn, DngPrivateDataFormat::kDeclined},
        {"velmora.dng", kDNGTypeForeign, DngPrivateDataFormat::kDeclined},
        {"plain.tif", kDNGTypeForeign, DngPrivateDataFormat::kDeclined},
        {"damaged.dng", kDNGTypeOwn, DngPrivateDataFormat::kDeclined},
        {"missing.dng", kDNGTypeOwn, DngPrivateDataFormat::kDeclined},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.file) + " type " + std::to_string(row.type));
        EXPECT_EQ(Open(File(row.file), row.type)->GetDngPrivateDataFormat(), row.format);
    }

    const auto marloFile = Open(File("marlo.dng"));
    EXPECT_TRUE(marloFile->HasMarlo65PrivateData());
    EXPECT_FALSE(marloFile->HasOstranePrivateData());
    Marlo65PrivateData read{};
    ASSERT_EQ(marloFile->GetMarlo65PrivateData(read), 0);
    EXPECT_STREQ(read.bodyName, "Marlo body");
}

TEST_F(DngHelperTest, ForeignDngFillsPublicDataFromItsTagsAndStaysReadOnly)
{
    ASSERT_TRUE(WriteForeignDng(File("foreign.dng"), 8, 6));
    const auto dng = Open(File("foreign.dng"), kDNGTypeForeign);
    PublicData pub{};
    ASSERT_EQ(dng->GetPublicData(pub), 0);
    delete[] pub.array;
    EXPECT_EQ(pub.rawWidth, 8u);
    EXPECT_EQ(pub.rawHeight, 6u);
    EXPECT_EQ(pub.rawSampleBits, 16u);
    EXPECT_EQ(pub.rawBitsPerSample, 14u); // white level 16383
    EXPECT_EQ(pub.rawLayout, DngBlockStore::FourCC('G', 'R', 'B', 'G')); // the container's default pattern
    EXPECT_STREQ(pub.make, "Velmora");
    EXPECT_EQ(pub.cameraMatrixValid, 1);
    EXPECT_NEAR(pub.cameraMatrix[0], 0.9022, 1e-9);
    std::vector<std::uint16_t> raw(8 * 6);
    ASSERT_EQ(dng->ReadImageData(raw.data(), raw.size() * 2), 0);
    EXPECT_EQ(raw, Ramp(8, 6, 14));
    EXPECT_EQ(dng->GetOstranePrivateData(), nullptr);
    EXPECT_EQ(dng->WriteImageData(raw.data(), raw.size() * 2), DngBridgeStatus::kReadOnly);
}

TEST_F(DngHelperTest, ForeignCompressedRawAnswersAStatusInsteadOfSamples)
{
    const QString file = File("compressed.dng");
    ASSERT_TRUE(WriteForeignDng(file, 8, 6));
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(file), 0u);
        ECompression jpeg = CompressionJPEG;
        ASSERT_EQ(image.Compression(CTIFFImageExpansion::SET, 1, &jpeg, nullptr), 0u);
        ASSERT_EQ(image.Close(), 0u);
    }
    const auto dng = Open(file, kDNGTypeForeign);
    ASSERT_EQ(dng->GetDngPrivateDataFormat(), DngPrivateDataFormat::kForeign);
    std::vector<std::uint16_t> raw(8 * 6, 0x7777);
    EXPECT_EQ(dng->ReadImageData(raw.data(), raw.size() * 2), DngBridgeStatus::kCompressedRaw);
    EXPECT_EQ(raw, std::vector<std::uint16_t>(8 * 6, 0x7777));
}

TEST_F(DngHelperTest, CreateNeverReplacesAnExistingFile)
{
    const QString file = File("taken.dng");
    {
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
    }
    DngHelper dng(PathOf(file), kDNGTypeOwn);
    EXPECT_EQ(dng.CreateOstraneDNG(), DngBridgeStatus::kFileExists);
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep me"));
}

TEST_F(DngHelperTest, BlocksRefuseShortBuffersAndProfilesCanBeDeleted)
{
    DngHelper dng(PathOf(File("blocks.dng")), kDNGTypeOwn);
    ASSERT_EQ(dng.CreateOstraneDNG(), 0);
    const std::vector<std::uint8_t> profile = Pattern(300, 9);
    ASSERT_EQ(dng.WriteCameraICCProfile(profile.data(), profile.size()), 0);
    EXPECT_EQ(dng.GetOstranePrivateData()->cameraICCProfileSize, 300u);
    std::vector<std::uint8_t> shorter(299, 0xAA);
    EXPECT_EQ(dng.ReadCameraICCProfile(shorter.data(), shorter.size()), DngBridgeStatus::kBufferTooSmall);
    EXPECT_EQ(shorter, std::vector<std::uint8_t>(299, 0xAA));
    EXPECT_EQ(dng.ReadCameraICCProfile(nullptr, 300), DngBridgeStatus::kBadParameter);
    std::vector<std::uint8_t> exact(300);
    ASSERT_EQ(dng.ReadCameraICCProfile(exact.data(), exact.size()), 0);
    EXPECT_EQ(exact, profile);
    EXPECT_EQ(dng.DeleteCameraICCProfile(), 0);
    EXPECT_EQ(dng.ReadCameraICCProfile(exact.data(), exact.size()), DngBridgeStatus::kNoData);
    EXPECT_EQ(dng.GetOstranePrivateData()->cameraICCProfilePresent, 0);
    EXPECT_EQ(dng.DeleteWorkspaceICCProfile(), DngBridgeStatus::kNoData);
    // A raw block that does not match the raw image's size is refused at Flush.
    PublicData* pub = dng.GetPublicData();
    pub->rawWidth = 4;
    pub->rawHeight = 4;
    ASSERT_EQ(dng.WriteImageData(profile.data(), 30), 0);
    EXPECT_EQ(dng.Flush(), DngBridgeStatus::kRawSizeMismatch);
}

TEST_F(DngHelperTest, FlushAfterRenameWritesTheRenamedFileOnly)
{
    const QString first = File("first.dng");
    const QString renamed = File("renamed.dng");
    DngHelper dng(PathOf(first), kDNGTypeOwn);
    ASSERT_EQ(dng.CreateOstraneDNG(), 0);
    WriteEverything(dng, 1);
    ASSERT_EQ(dng.Flush(), 0);
    ASSERT_EQ(std::rename(QFile::encodeName(first).constData(), QFile::encodeName(renamed).constData()), 0);
    dng.GetXMPMetaData()->tint = 4242;
    ASSERT_EQ(dng.Flush(), 0);
    EXPECT_FALSE(QFile::exists(first));
    const auto reopened = Open(renamed);
    XMPMetaData xmp{};
    ASSERT_EQ(reopened->GetXMPMetaData(xmp), 0);
    EXPECT_EQ(xmp.tint, 4242);
}

// The child writes a second version of the file and is stopped by the file
// size limit at 20 points of the flush's appended bytes; each leftover file
// opens as the first version or the second, never as something else.
TEST_F(DngHelperTest, FlushKilledAtAnyMomentLeavesTheOldOrTheNewFile)
{
    const QString file = File("crash.dng");
    const QString copy = File("crash-copy.dng");
    {
        DngHelper dng(PathOf(file), kDNGTypeOwn);
        ASSERT_EQ(dng.CreateOstraneDNG(), 0);
        WriteEverything(dng, 1);
        ASSERT_EQ(dng.Flush(), 0);
    }
    const std::vector<std::uint8_t> oldSnapshot = SnapshotInChild(file);
    const qint64 oldSize = QFileInfo(file).size();
    QFile::copy(file, copy);
    // One complete run measures the new version and its size.
    {
        DngHelper dng(PathOf(copy), kDNGTypeOwn);
        WriteEverything(dng, 77);
        ASSERT_EQ(dng.Flush(), 0);
    }
    const std::vector<std::uint8_t> newSnapshot = SnapshotInChild(copy);
    const qint64 newSize = QFileInfo(copy).size();
    ASSERT_GT(newSize, oldSize);
    ASSERT_NE(oldSnapshot, newSnapshot);

    int sawOld = 0;
    int sawNew = 0;
    for (int moment = 0; moment < 20; ++moment) {
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(file, copy));
        const rlim_t limit = rlim_t(oldSize + (newSize - oldSize) * moment / 20);
        const pid_t child = fork();
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
            DngHelper dng(PathOf(copy), kDNGTypeOwn);
            WriteEverything(dng, 77);
            rlimit size{limit, limit};
            setrlimit(RLIMIT_FSIZE, &size);
            dng.Flush();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::vector<std::uint8_t> seen = SnapshotInChild(copy);
        SCOPED_TRACE("moment " + std::to_string(moment));
        EXPECT_TRUE(seen == oldSnapshot || seen == newSnapshot);
        sawOld += seen == oldSnapshot;
        sawNew += seen == newSnapshot;
    }
    EXPECT_GT(sawOld, 0);
}
