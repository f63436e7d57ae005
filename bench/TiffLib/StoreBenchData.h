#pragma once

// The database the store benchmarks read: 20 tables × 300 entities, every
// tenth value 32 bytes in a data area and the others inline integers; the
// names made once, so that no reader pays for them; and the best-of-turns
// timing the speed ratios use.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <chrono>
#include <vector>

namespace StoreBench {

constexpr int kTables = 20;
constexpr int kEntities = 300;

inline QString TableName(int t) { return QStringLiteral("Table%1").arg(t); }
inline QString EntityName(int e) { return QStringLiteral("Entity%1").arg(e); }
inline bool IsBlob(int e) { return e % 10 == 9; }

struct Names
{
    std::vector<QString> tables;
    std::vector<QString> entities;
};

inline const Names& AllNames()
{
    static const Names names = [] {
        Names n;
        for (int t = 0; t < kTables; ++t)
            n.tables.push_back(TableName(t));
        for (int e = 0; e < kEntities; ++e)
            n.entities.push_back(EntityName(e));
        return n;
    }();
    return names;
}

// Reads every entity by name with get(table, entity, value), where value is
// a QByteArray for the blobs and an int otherwise; the sum of the integers
// and the blob sizes.
template <typename Get>
long long SumEveryEntity(Get get)
{
    long long sum = 0;
    const Names& names = AllNames();
    for (const QString& table : names.tables)
        for (int e = 0; e < kEntities; ++e) {
            const QString& entity = names.entities[static_cast<std::size_t>(e)];
            if (IsBlob(e)) {
                QByteArray blob;
                get(table, entity, blob);
                sum += blob.size();
            } else {
                int value = 0;
                get(table, entity, value);
                sum += value;
            }
        }
    return sum;
}

inline double BestSeconds(long long (*reader)(), int turns)
{
    using Clock = std::chrono::steady_clock;
    double best = 1e9;
    for (int i = 0; i < turns; ++i) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(reader());
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

} // namespace StoreBench
