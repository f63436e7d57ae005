// The database against a plain reader, in the same run: a database of 20
// tables × 300 entities opened from a buffer and every entity read by name,
// against a reader that decodes the same records into QHash tables and looks
// the names up there. The database should reach at least a third of the
// plain reader's speed (the counter "db_speed_vs_plain").
#include "CDBFile.h"
#include "StoreBenchData.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace {

using namespace StoreBench;

const QByteArray& Image()
{
    static const QByteArray image = [] {
        CDBFile db;
        db.New(QStringLiteral("Bench"));
        for (int t = 0; t < kTables; ++t) {
            for (int e = 0; e < kEntities; ++e) {
                if (IsBlob(e))
                    db.SetEntity(TableName(t), EntityName(e), QByteArray(32, static_cast<char>(e)), true);
                else
                    db.SetEntity(TableName(t), EntityName(e), t * 1000 + e, true);
            }
        }
        QByteArray bytes;
        db.Save(bytes);
        return bytes;
    }();
    return image;
}

long long ReadWithDatabase()
{
    QByteArray image = Image();
    QBuffer buffer(&image);
    CDBFile db;
    db.Open(&buffer);
    return SumEveryEntity([&](const QString& table, const QString& entity, auto& value) {
        db.GetEntity(table, entity, value);
    });
}

// The plain reader: little-endian images only, no checks beyond the ends.
struct PlainEntity
{
    unsigned long long code = 0;
    unsigned long long count = 0;
    const char* value = nullptr; // the value field in the image
};

std::uint64_t U64(const char* p) { return qFromLittleEndian<quint64>(p); }

QString Name(const char* field)
{
    const void* end = std::memchr(field, 0, 256);
    return QString::fromLatin1(field, end ? static_cast<int>(static_cast<const char*>(end) - field) : 256);
}

long long ReadWithPlainHash()
{
    const QByteArray image = Image();
    const char* base = image.constData();
    QHash<QString, QHash<QString, PlainEntity>> tables;
    const char* directory = base + U64(base + 8);
    const unsigned long long tableCount = U64(directory);
    for (unsigned long long t = 0; t < tableCount; ++t) {
        const char* table = base + U64(directory + 8 + 8 * t);
        const QString tableName = Name(table);
        if (tables.contains(tableName))
            continue;
        QHash<QString, PlainEntity>& entities = tables[tableName];
        const unsigned long long count = U64(table + 256);
        entities.reserve(static_cast<int>(count));
        for (unsigned long long e = 0; e < count; ++e) {
            const char* record = table + 264 + 280 * e;
            const QString name = Name(record);
            if (!entities.contains(name))
                entities.insert(name, PlainEntity{U64(record + 256), U64(record + 264), record + 272});
        }
    }
    long long sum = 0;
    const Names& names = AllNames();
    for (const QString& table : names.tables) {
        const QHash<QString, PlainEntity>& entities = tables[table];
        for (int e = 0; e < kEntities; ++e) {
            const PlainEntity entity = entities.value(names.entities[static_cast<std::size_t>(e)]);
            if (IsBlob(e)) {
                const QByteArray blob(base + U64(entity.value), static_cast<int>(entity.count));
                sum += blob.size();
            } else {
                int value = 0;
                std::memcpy(&value, entity.value, sizeof value);
                sum += value;
            }
        }
    }
    return sum;
}

void BM_DbFileOpenAndReadEveryEntity(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWithDatabase());
    state.SetItemsProcessed(state.iterations() * kTables * kEntities);
}
BENCHMARK(BM_DbFileOpenAndReadEveryEntity)->Unit(benchmark::kMillisecond);

void BM_PlainHashReadEveryEntity(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWithPlainHash());
    state.SetItemsProcessed(state.iterations() * kTables * kEntities);
}
BENCHMARK(BM_PlainHashReadEveryEntity)->Unit(benchmark::kMillisecond);

// Both readers in turns, the best turn of each: the speed ratio.
void BM_DbFileAgainstPlainHash(benchmark::State& state)
{
    double ratio = 0;
    for (auto _ : state) {
        const double db = BestSeconds(ReadWithDatabase, 5);
        const double plain = BestSeconds(ReadWithPlainHash, 5);
        ratio = plain / db;
    }
    state.counters["db_speed_vs_plain"] = ratio;
}
BENCHMARK(BM_DbFileAgainstPlainHash)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
