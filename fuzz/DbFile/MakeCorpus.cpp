// Writes the seed images of the database fuzz target with the database's
// own writer (not run by the tests):
//   build/asan/fuzz/DbFile/MakeDbFileCorpus fuzz/DbFile/corpus
#include "CDBFile.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray EveryType()
{
    CDBFile db;
    db.New("DNGPrivateData");
    db.SetEntity("Values", "bool", true, true);
    db.SetEntity("Values", "char", 'c', true);
    db.SetEntity("Values", "short", static_cast<short>(-3), true);
    db.SetEntity("Values", "ushort", static_cast<unsigned short>(3), true);
    db.SetEntity("Values", "int", -70000, true);
    db.SetEntity("Values", "uint", 70000u, true);
    db.SetEntity("Values", "int64", -(1ll << 40), true);
    db.SetEntity("Values", "uint64", 1ull << 50, true);
    db.SetEntity("Values", "double", 12.5, true);
    db.SetEntity("Values", "negative", -0.75, true);
    db.SetEntity("Values", "text", QStringLiteral("a longer text value"), true);
    db.SetEntity("Values", "bytes", QByteArray(40, 'b'), true);
    db.SetEntity("Rating1", "1Rating", 3, true);
    QByteArray image;
    db.Save(image);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    root.mkpath("DbFileFuzzer");
    const QDir dir(root.filePath("DbFileFuzzer"));
    const QByteArray image = EveryType();
    bool ok = Write(dir.filePath("every-type"), image);
    // The same image with a table whose only entity was removed: one table.
    CDBFile small;
    small.New("Small");
    small.SetEntity("Rating1", "1Rating", 3, true);
    QByteArray one;
    small.Save(one);
    ok = Write(dir.filePath("one-inline-value"), one) && ok;
    // Cut inside the entity records of the second table.
    ok = Write(dir.filePath("every-type-cut"), image.left(image.size() * 2 / 3)) && ok;
    return ok ? 0 : 1;
}
