// A document's development settings saved into a container image through
// the loaded plug-in (the private-data entity writes of every record, then
// Flush), against the same entity writes into a bare database and its save,
// and against that save committed to a file with the syncs Flush makes; and
// the same document saved again over itself.
#include "CDBFile.h"
#include "CTIFFImageExpansion.h"
#include "DngBridgeTestFiles.h"
#include "RawDngApi.h"
#include "RawFilePluginShared.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

using namespace RawFile;

namespace {

struct Record
{
    UInt32 id;
    std::vector<unsigned char> bytes;
};

template <typename T>
Record RecordOf(UInt32 id, const T& value)
{
    Record record{id, std::vector<unsigned char>(sizeof(value))};
    std::memcpy(record.bytes.data(), &value, sizeof(value));
    return record;
}

// Every development record of a document, curves filled to their slots.
std::vector<Record> Document()
{
    RFPColorBalance balance{};
    balance.Gain1 = 2;
    balance.Gain2 = 1;
    balance.Gain3 = 1.5;
    RFPChannelAdjustment adjustment{1.1, 1.0, 0.9, 1, {}};
    RFPGradationCurve curves{};
    for (int c = 0; c < 4; ++c) {
        curves.NumCurvePoints[c] = 12;
        for (int i = 0; i < 24; ++i)
            curves.Points[c][i] = i / 24.0;
    }
    RFPFilmType film{};
    for (int c = 0; c < 4; ++c) {
        film.NumCurvePoints[c] = 16;
        for (int i = 0; i < 32; ++i)
            film.Points[c][i] = i / 32.0;
    }
    RFPColorWorld world{};
    world.CameraProfileName.AssignASCII("Camera profile");
    world.WorkspaceProfileName.AssignASCII("Working space");
    const double gamma = 2.2;
    const SInt32 rating = 3;
    const UInt32 locked = 0;
    const UInt64 mask = 0xFFFF;
    return {
        RecordOf(Id("CBal"), balance),
        RecordOf(Id("Gamm"), gamma),
        RecordOf(Id("Brgs"), adjustment),
        RecordOf(Id("Cntr"), adjustment),
        RecordOf(Id("Satn"), adjustment),
        RecordOf(Id("Sens"), RFPSensitivity{200, 1, {}}),
        RecordOf(Id("Neat"), RFPNINoiseFilter{0.1, 0.2, 0.3, 0.4, 1, 0, 1, {}}),
        RecordOf(Id("UMsk"), RFPUnsharpMask{1.5, 0.8, 3, 1, {}}),
        RecordOf(Id("DsNt"), RFPDesaturateNeutrals{1, 1}),
        RecordOf(Id("Ornt"), RFPOrientation{90, 0, {}}),
        RecordOf(Id("Crop"), RFPCrop{0.1, 0.1, 0.9, 0.9, 1, {}, 3, 2}),
        RecordOf(Id("ORng"), RFPOutputRange{0, 1, 300, 16, {}}),
        RecordOf(Id("Rtng"), rating),
        RecordOf(Id("Lock"), locked),
        RecordOf(Id("PMsk"), mask),
        RecordOf(Id("Grad"), curves),
        RecordOf(Id("FTyp"), film),
        RecordOf(Id("ColW"), world),
    };
}

// A small DNG whose private tag holds the container's own database.
QString MakeContainerFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("pristine.dng"));
    if (!DngTestFiles::WriteContainerDng(path, 64, 48))
        std::abort();
    return path;
}

RawDngApi& Plugin()
{
    RawDngApi* api = RawDngApi::Get();
    if (api == nullptr)
        std::abort();
    return *api;
}

QVPHandle OpenPath(const QString& path)
{
    QVPHandle handle = nullptr;
    if (Plugin().Open(path, handle) != 0)
        std::abort();
    return handle;
}

void SaveDocument(QVPHandle handle, const std::vector<Record>& records)
{
    for (const Record& record : records)
        if (Plugin().Set(handle, record.id, record.bytes.data(), record.bytes.size()) != 0)
            std::abort();
    if (Plugin().Flush(handle) != 0)
        std::abort();
}

// One entity as the database keeps it.
struct Entity
{
    QString table;
    QString name;
    unsigned long long code;
    unsigned long long count;
    QByteArray bytes;
};

// The entities a saved document left in the file's database.
std::vector<Entity> EntitiesOf(const QString& path)
{
    CTIFFImageExpansion image;
    if (image.Open(path) != 0)
        std::abort();
    unsigned short type = 0;
    void* data = nullptr;
    unsigned int count = 0;
    if (image.GetTag(0, 50740, type, &data, count) != 0)
        std::abort();
    // The tag holds the owner's name and a NUL before the database.
    const auto* bytes = static_cast<const char*>(data);
    const int skip = int(::strnlen(bytes, count)) + 1;
    QByteArray stored(bytes + skip, int(count) - skip);
    image.Close();
    QBuffer buffer(&stored); // the database opens it itself
    CDBFile db;
    if (db.Open(&buffer) != 0)
        std::abort();
    std::vector<Entity> entities;
    QList<QString> tables;
    db.GetTableList(tables);
    for (const QString& table : tables) {
        QList<QString> names;
        db.GetEntityList(table, names);
        for (const QString& name : names) {
            Entity entity{table, name, 0, 0, {}};
            void* value = nullptr;
            unsigned long long size = 0;
            if (db.GetEntity(table, name, entity.code, &value, entity.count) != 0
                || db.GetEntitySize(table, name, size) != 0)
                std::abort();
            entity.bytes = QByteArray(static_cast<const char*>(value), int(size));
            entities.push_back(entity);
        }
    }
    return entities;
}

// Each round saves the records into a fresh copy of source at path; only
// the save is timed.
void TimedSaves(benchmark::State& state, const QString& source, const QString& path,
                const std::vector<Record>& records)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        QFile::copy(source, path);
        const QVPHandle handle = OpenPath(path);
        state.ResumeTiming();
        SaveDocument(handle, records);
        state.PauseTiming();
        Plugin().Close(handle);
        state.ResumeTiming();
    }
    state.counters["entities"] = double(EntitiesOf(path).size());
    state.counters["fileBytes"] = double(QFile(path).size());
}

void BM_ContainerDocumentSaveAndFlush(benchmark::State& state)
{
    QTemporaryDir dir;
    TimedSaves(state, MakeContainerFile(dir), dir.filePath(QStringLiteral("document.dng")), Document());
}

// The same document saved again into a file that already holds it: every
// value replaces one of its name.
void BM_ContainerDocumentResaveAndFlush(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.dng"));
    QFile::copy(MakeContainerFile(dir), saved);
    const std::vector<Record> records = Document();
    const QVPHandle first = OpenPath(saved);
    SaveDocument(first, records);
    Plugin().Close(first);
    TimedSaves(state, saved, dir.filePath(QStringLiteral("document.dng")), records);
}

// The entities a saved document leaves, read back from a saved file.
std::vector<Entity> DocumentEntities(const QTemporaryDir& dir, const QString& pristine)
{
    const QString path = dir.filePath(QStringLiteral("entities.dng"));
    QFile::copy(pristine, path);
    const QVPHandle handle = OpenPath(path);
    SaveDocument(handle, Document());
    Plugin().Close(handle);
    return EntitiesOf(path);
}

QByteArray SaveBareDatabase(const std::vector<Entity>& entities)
{
    CDBFile db;
    db.New(QStringLiteral("DNGPrivateData"));
    for (const Entity& entity : entities)
        db.SetEntity(entity.table, entity.name, entity.code, entity.bytes.constData(), entity.count, true);
    QByteArray saved;
    if (db.Save(saved) != 0)
        std::abort();
    return saved;
}

void BM_BareDatabaseSave(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::vector<Entity> entities = DocumentEntities(dir, MakeContainerFile(dir));
    for (auto _ : state) {
        const QByteArray saved = SaveBareDatabase(entities);
        benchmark::DoNotOptimize(saved.data());
        state.counters["dbBytes"] = double(saved.size());
    }
    state.counters["entities"] = double(entities.size());
}

// The fair reference for Flush, which must sync: the bare save, then the
// saved database appended to a copy of the same file and committed the way
// Flush commits (sync, an 8-byte pointer at the start, sync again).
void BM_BareDatabaseSaveAndSync(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString pristine = MakeContainerFile(dir);
    const std::vector<Entity> entities = DocumentEntities(dir, pristine);
    const QString path = dir.filePath(QStringLiteral("document.dng"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        QFile::copy(pristine, path);
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
            std::abort();
        const QByteArray header = file.read(8);
        state.ResumeTiming();
        const QByteArray saved = SaveBareDatabase(entities);
        if (!file.seek(file.size()) || file.write(saved) != saved.size() || ::fsync(file.handle()) != 0
            || !file.seek(0) || file.write(header) != 8 || ::fsync(file.handle()) != 0)
            std::abort();
        state.PauseTiming();
        file.close();
        state.ResumeTiming();
    }
    state.counters["entities"] = double(entities.size());
}

} // namespace

BENCHMARK(BM_ContainerDocumentSaveAndFlush)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ContainerDocumentResaveAndFlush)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDatabaseSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareDatabaseSaveAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();
