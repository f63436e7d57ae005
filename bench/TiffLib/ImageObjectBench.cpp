// The image object's private-data store and XMP forwarders against the same
// reads straight from the database and the packet, in the same run. The file
// (made once, in a temporary folder) holds 20 tables × 300 entities in tag
// 50740 and a packet of about 4 KB in tag 700. One turn opens the file,
// reads every entity and 40 packet properties, and closes it; the direct turn
// opens the container, opens the database at the tag's place in the file and
// parses the packet bytes, then reads the same. The counter
// "image_over_direct" is the image object's time over the direct time (aim:
// at most 1.2).
#include "CTIFFImage.h"
#include "CTIFFImageExpansion.h"
#include "StoreBenchData.h"
#include "TiffCodes.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>


namespace {

using namespace StoreBench;

constexpr unsigned short kPrivateTag = 50740;
constexpr unsigned short kXmpTag = 700;

// Forty packet properties of several shapes and schemas, with their types.
#define BENCH_PACKET_PROPERTIES(P)                                                                               \
    P(dcCreator, QList<QString>) P(dcSubject, QList<QString>) P(dcCoverage, QString) P(dcDate, QList<xmpDateTime>) \
    P(xmpRating, int) P(xmpCreatorTool, QString) P(xmpModifyDate, xmpDateTime) P(xmpLabel, QString)               \
    P(xmpRightsMarked, bool) P(xmpRightsOwner, QList<QString>) P(crsVersion, QString) P(crsExposure, double)      \
    P(crsAutoBrightness, bool) P(crsBrightness, int) P(crsContrast, int) P(crsSaturation, int)                     \
    P(crsSharpness, int) P(crsToneCurve, QList<QString>) P(crsWhiteBalance, QString) P(crsTemperature, int)       \
    P(crsTint, int) P(crsCropTop, double) P(exifExposureTime, xmpRational) P(exifFNumber, xmpRational)            \
    P(exifISOSpeedRatings, QList<int>) P(exifFocalLength, xmpRational) P(exifDateTimeOriginal, xmpDateTime)       \
    P(exifPixelXDimension, int) P(exifPixelYDimension, int) P(exifFlashFired, bool) P(exifGPSLatitude, QString)   \
    P(exifGPSLongitude, QString) P(exifGPSAltitude, xmpRational) P(tiffMake, QString) P(tiffModel, QString)       \
    P(tiffSoftware, QString) P(tiffImageWidth, int) P(tiffBitsPerSample, QList<int>)                             \
    P(tiffXResolution, xmpRational) P(tiffDateTime, xmpDateTime)

// Writes the file into a folder that lives as long as the program.
QString MakeFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("bench.tif"));
    CTIFFImageExpansion image;
    image.New(path, CTIFFImageExpansion::PLAIN_TIFF);
    unsigned int width = 8;
    image.SetTag(0u, 256, TiffType::kLong, &width, 1);
    for (int t = 0; t < kTables; ++t)
        for (int e = 0; e < kEntities; ++e) {
            if (IsBlob(e))
                image.SetDNGPrivateDataParameter(TableName(t), EntityName(e), QByteArray(32, char(e)));
            else
                image.SetDNGPrivateDataParameter(TableName(t), EntityName(e), t * 1000 + e);
        }
    QList<QString> words;
    for (int i = 0; i < 40; ++i)
        words << QStringLiteral("keyword-%1").arg(i);
    image.XMP_dcSubject(true, words);
    QString text = QStringLiteral("Bench Maker");
    image.XMP_tiffMake(true, text);
    int rating = 4;
    image.XMP_xmpRating(true, rating);
    image.Close();
    return path;
}

const QString& FilePath()
{
    static const QTemporaryDir dir;
    static const QString path = MakeFile(dir);
    return path;
}

#define BENCH_READ_FORWARDER(name, type) \
    {                                    \
        type value{};                    \
        found += image.XMP_##name(false, value); \
    }
#define BENCH_READ_ACCESSOR(name, type) \
    {                                   \
        type value{};                   \
        found += packet.name(false, value); \
    }

long long ReadThroughImage()
{
    CTIFFImageExpansion image;
    image.Open(FilePath());
    const long long sum = SumEveryEntity([&](const QString& table, const QString& entity, auto& value) {
        image.GetDNGPrivateDataParameter(table, entity, value);
    });
    int found = 0;
    BENCH_PACKET_PROPERTIES(BENCH_READ_FORWARDER)
    image.Close();
    return sum + found;
}

long long ReadDirectly()
{
    CTIFFImage container;
    container.Open(FilePath());
    unsigned short type = 0;
    unsigned int offset = 0;
    unsigned int count = 0;
    container.GetTagDataOffset(0u, kPrivateTag, type, offset, count);
    CDBFile db;
    db.Open(&container.GetInternalQFileObject(), static_cast<unsigned long long>(offset) + 8, QString());
    const long long sum = SumEveryEntity([&](const QString& table, const QString& entity, auto& value) {
        db.GetEntity(table, entity, value);
    });
    void* bytes = nullptr;
    container.GetTag(0u, kXmpTag, type, &bytes, count);
    CXmpAddon packet;
    packet.parseFromBuffer(QByteArray(static_cast<const char*>(bytes), static_cast<int>(count)));
    int found = 0;
    BENCH_PACKET_PROPERTIES(BENCH_READ_ACCESSOR)
    db.Close();
    container.Close();
    return sum + found;
}

void BM_ImageObjectReadsStoreAndPacket(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadThroughImage());
    state.SetItemsProcessed(state.iterations() * kTables * kEntities);
}
BENCHMARK(BM_ImageObjectReadsStoreAndPacket)->Unit(benchmark::kMillisecond);

void BM_DirectReadsOfDatabaseAndPacket(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadDirectly());
    state.SetItemsProcessed(state.iterations() * kTables * kEntities);
}
BENCHMARK(BM_DirectReadsOfDatabaseAndPacket)->Unit(benchmark::kMillisecond);

// Both in alternating turns, the best turn of each over all iterations: the
// time ratio (alternating spreads the load of a shared machine over both).
void BM_ImageObjectAgainstDirectReads(benchmark::State& state)
{
    double image = 1e9;
    double direct = 1e9;
    for (auto _ : state)
        for (int turn = 0; turn < 5; ++turn) {
            image = std::min(image, BestSeconds(ReadThroughImage, 1));
            direct = std::min(direct, BestSeconds(ReadDirectly, 1));
        }
    state.counters["image_over_direct"] = image / direct;
    CTIFFImage container;
    unsigned int packetBytes = 0;
    if (container.Open(FilePath()) == TiffCode::kOk)
        container.GetTagDataByteCounts(0u, kXmpTag, packetBytes);
    state.counters["packet_bytes"] = packetBytes;
}
BENCHMARK(BM_ImageObjectAgainstDirectReads)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
