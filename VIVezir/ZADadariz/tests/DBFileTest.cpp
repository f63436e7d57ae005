// The database's lifecycle: files of its own, images inside other files,
// buffers, saving, flushing in place, and the typed values.
#include "CDBFile.h"
#include "DBCodes.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

QString Table(int t) { return QStringLiteral("Table%1").arg(t); }

// Every typed overload, each entity a value of its own per table and row.
void FillEveryType(CDBFile& db, int tables, int rows)
{
    for (int t = 0; t < tables; ++t) {
        for (int r = 0; r < rows; ++r) {
            const QString e = QString::number(r);
            const int k = t * 100 + r;
            switch (r % 12) {
            case 0: ASSERT_EQ(db.SetEntity(Table(t), e, k % 2 == 0, true), 0u); break;
            case 1: ASSERT_EQ(db.SetEntity(Table(t), e, static_cast<char>('a' + k % 26), true), 0u); break;
            case 2: ASSERT_EQ(db.SetEntity(Table(t), e, static_cast<unsigned char>(k % 256), true), 0u); break;
            case 3: ASSERT_EQ(db.SetEntity(Table(t), e, static_cast<short>(-k), true), 0u); break;
            case 4: ASSERT_EQ(db.SetEntity(Table(t), e, static_cast<unsigned short>(k * 3), true), 0u); break;
            case 5: ASSERT_EQ(db.SetEntity(Table(t), e, -k * 1000, true), 0u); break;
            case 6: ASSERT_EQ(db.SetEntity(Table(t), e, static_cast<unsigned int>(k) * 70000u, true), 0u); break;
            case 7: ASSERT_EQ(db.SetEntity(Table(t), e, -(static_cast<long long>(k) << 40), true), 0u); break;
            case 8: ASSERT_EQ(db.SetEntity(Table(t), e, static_cast<unsigned long long>(k) << 50, true), 0u); break;
            case 9: ASSERT_EQ(db.SetEntity(Table(t), e, k + 0.25, true), 0u); break;
            case 10: ASSERT_EQ(db.SetEntity(Table(t), e, QStringLiteral("text ä %1").arg(k), true), 0u); break;
            default: ASSERT_EQ(db.SetEntity(Table(t), e, QByteArray(20 + k % 7, static_cast<char>(k)), true), 0u);
            }
        }
    }
}

template <typename T>
void ExpectValue(CDBFile& db, const QString& table, const QString& entity, const T& expected)
{
    T value{};
    EXPECT_EQ(db.GetEntity(table, entity, value), 0u) << qPrintable(table) << " " << qPrintable(entity);
    EXPECT_EQ(value, expected) << qPrintable(table) << " " << qPrintable(entity);
}

void ExpectEveryType(CDBFile& db, int tables, int rows)
{
    for (int t = 0; t < tables; ++t) {
        for (int r = 0; r < rows; ++r) {
            const QString e = QString::number(r);
            const int k = t * 100 + r;
            switch (r % 12) {
            case 0: ExpectValue(db, Table(t), e, k % 2 == 0); break;
            case 1: ExpectValue(db, Table(t), e, static_cast<char>('a' + k % 26)); break;
            case 2: ExpectValue(db, Table(t), e, static_cast<unsigned char>(k % 256)); break;
            case 3: ExpectValue(db, Table(t), e, static_cast<short>(-k)); break;
            case 4: ExpectValue(db, Table(t), e, static_cast<unsigned short>(k * 3)); break;
            case 5: ExpectValue(db, Table(t), e, -k * 1000); break;
            case 6: ExpectValue(db, Table(t), e, static_cast<unsigned int>(k) * 70000u); break;
            case 7: ExpectValue(db, Table(t), e, -(static_cast<long long>(k) << 40)); break;
            case 8: ExpectValue(db, Table(t), e, static_cast<unsigned long long>(k) << 50); break;
            case 9: ExpectValue(db, Table(t), e, k + 0.25); break;
            case 10: ExpectValue(db, Table(t), e, QStringLiteral("text ä %1").arg(k)); break;
            default: ExpectValue(db, Table(t), e, QByteArray(20 + k % 7, static_cast<char>(k)));
            }
        }
    }
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

TEST(DBFile, EmbeddedImageReadsRecordsOnlyAndEveryValueOnDemand)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray image;
    {
        CDBFile db;
        ASSERT_EQ(db.New("Embedded"), 0u);
        FillEveryType(db, 5, 20);
        ASSERT_EQ(db.Save(image), 0u);
        EXPECT_EQ(db.Save(dir.filePath("alone.db")), 0u);
        EXPECT_EQ(ReadAll(dir.filePath("alone.db")), image) << "saving to a file and to an array agree";
    }
    const QByteArray before(1000, 'B');
    const QByteArray after(333, 'A');
    const QString host = dir.filePath("host.bin");
    WriteAll(host, before + image + after);

    QFile file(host);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    {
        CDBFile db;
        ASSERT_EQ(db.Open(&file, 1000, QString()), 0u);
        EXPECT_EQ(db.GetDBName(), "Embedded");
        EXPECT_EQ(db.TableCount(), 5);
        // Only records were read: no data area is in memory yet.
        for (int t = 0; t < 5; ++t)
            for (const CDBEntity* entity : db.GetTable(Table(t))->Entities())
                EXPECT_FALSE(entity->IsLoaded() || entity->HasData()) << qPrintable(entity->GetEntityName());
        ExpectEveryType(db, 5, 20);

        QByteArray again;
        ASSERT_EQ(db.Save(again), 0u);
        EXPECT_EQ(again, image);
        EXPECT_EQ(db.Flush(), DBCode::kEmbeddedFlush) << "a flush would rewrite the host file";
        EXPECT_EQ(db.Close(), 0u);
    }
    EXPECT_TRUE(file.isOpen()) << "the caller's file stays open";
    file.close();
    EXPECT_EQ(ReadAll(host), before + image + after);
}

TEST(DBFile, BufferDatabaseReadsItsValuesAndCloseEmptiesTheBuffer)
{
    QByteArray image;
    {
        CDBFile db;
        ASSERT_EQ(db.New("InBuffer"), 0u);
        FillEveryType(db, 2, 12);
        // A database in memory reads its own values without any device.
        ExpectEveryType(db, 2, 12);
        ASSERT_EQ(db.Save(image), 0u);
    }
    QBuffer buffer(&image);
    CDBFile db;
    ASSERT_EQ(db.Open(&buffer), 0u);
    EXPECT_EQ(db.Open(&buffer), DBCode::kAlreadyOpen);
    EXPECT_EQ(db.Open(static_cast<QBuffer*>(nullptr)), DBCode::kNullBuffer);
    ASSERT_EQ(db.Open(&buffer), DBCode::kAlreadyOpen);
    ExpectEveryType(db, 2, 12);
    db.Close();
    EXPECT_FALSE(buffer.isOpen());
    EXPECT_TRUE(image.isEmpty());
}

TEST(DBFile, FlushRewritesInPlaceAndAfterASaveElsewhereRewritesMovedAreas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("own.db");
    {
        CDBFile db;
        ASSERT_EQ(db.New(path, "Own"), 0u);
        ASSERT_EQ(db.SetEntity("T", "first", 1.5, true), 0u);
        ASSERT_EQ(db.SetEntity("T", "second", 2.75, true), 0u);
        ASSERT_EQ(db.Flush(), 0u);
        const QByteArray flushed = ReadAll(path);
        QByteArray saved;
        ASSERT_EQ(db.Save(saved), 0u);
        EXPECT_EQ(flushed, saved) << "the file ends at the end of the directory";

        // "second" moves to where "first" lay in the file; in the saved
        // copy it already lies there, so only its bytes in the file differ.
        ASSERT_EQ(db.DeleteEntity("T", "first"), 0u);
        QByteArray elsewhere;
        ASSERT_EQ(db.Save(elsewhere), 0u);
        ASSERT_EQ(db.Flush(), 0u);
        EXPECT_EQ(ReadAll(path), elsewhere);
    }
    CDBFile db;
    ASSERT_EQ(db.Open(nullptr, 0, path), 0u);
    ExpectValue(db, "T", "second", 2.75);
    EXPECT_FALSE(db.HasEntity("T", "first"));
}

TEST(DBFile, LifecycleRefusals)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.db");
    CDBFile db;
    EXPECT_EQ(db.Open(nullptr, 0, missing), DBCode::kHeaderSeek);
    EXPECT_FALSE(QFile::exists(missing));
    db.Close();
    QFile closed(dir.filePath("closed.db"));
    EXPECT_EQ(db.Open(&closed, 0, QString()), DBCode::kHeaderSeek);
    EXPECT_EQ(db.Open(&closed, 16, QString()), DBCode::kNotOpen);
    db.Close();

    QBuffer buffer;
    EXPECT_EQ(db.ReadDBHeader(&closed, &buffer, 0), DBCode::kBothDevices);
    EXPECT_EQ(db.ReadDBHeader(nullptr, nullptr, 0), DBCode::kNoDevice);

    EXPECT_EQ(db.New("Empty"), 0u);
    QByteArray bytes("stale");
    EXPECT_EQ(db.Save(bytes), DBCode::kNothingToWrite);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(db.Flush(), DBCode::kNoFile);
}

TEST(DBFile, TablesThatAreAllEmptyAreWrittenAsADatabaseWithoutTables)
{
    CDBFile db;
    ASSERT_EQ(db.New("Hollow"), 0u);
    ASSERT_EQ(db.AddTable("A"), 0u);
    ASSERT_EQ(db.AddTable("B"), 0u);
    QByteArray image;
    ASSERT_EQ(db.Save(image), 0u);
    EXPECT_EQ(image.size(), 272);
    EXPECT_EQ(db.TableCount(), 0) << "empty tables are not kept";
    QBuffer buffer(&image);
    CDBFile reopened;
    EXPECT_EQ(reopened.Open(&buffer), DBCode::kNoDirectory);
    EXPECT_EQ(reopened.GetDBName(), "Hollow");
    EXPECT_EQ(reopened.TableCount(), 0);
}

TEST(DBFile, DoublesKeepTheirDecimalFormAndSignedOnesTheirSign)
{
    const unsigned long long p17 = 100000000000000000ull;
    struct Case
    {
        double value;
        unsigned long long code;
        long long numerator;
        unsigned long long denominator;
        unsigned long long places;
    };
    const Case cases[] = {
        {12.5, 13, 12500000000000000, 1000000000000000, 15},
        {0.1, 13, static_cast<long long>(p17 / 10), p17, 17},
        {0.0, 13, 0, p17, 17},
        {5000000000.25, 13, 50000000002500000, 10000000, 7},
        // 0.7 as a double lies just below 0.7; its digits are truncated.
        {-0.7, 12, -69999999999999992, p17, 17},
        {1e18, 12, 1000000000000000000, 1, 0},
    };
    CDBFile db;
    ASSERT_EQ(db.New("Doubles"), 0u);
    for (const Case& c : cases) {
        ASSERT_EQ(db.SetEntity("D", "v", c.value, true), 0u) << c.value;
        unsigned long long code = 0;
        unsigned long long count = 0;
        void* data = nullptr;
        ASSERT_EQ(db.GetEntity("D", "v", code, &data, count), 0u);
        EXPECT_EQ(code, c.code) << c.value;
        long long words[3];
        std::memcpy(words, data, sizeof words);
        EXPECT_EQ(words[0], c.numerator) << c.value;
        EXPECT_EQ(static_cast<unsigned long long>(words[1]), c.denominator) << c.value;
        EXPECT_EQ(static_cast<unsigned long long>(words[2]), c.places) << c.value;
        ExpectValue(db, "D", "v", c.value);
    }
    for (const double refused : {std::nan(""), std::numeric_limits<double>::infinity(), -1e19}) {
        EXPECT_EQ(db.SetEntity("D", "refused", refused, true), DBCode::kDoubleOutOfRange);
        EXPECT_FALSE(db.HasEntity("D", "refused"));
    }
    const unsigned long long zeroDenominator[3] = {5, 0, 1};
    ASSERT_EQ(db.SetEntity("D", "zero", 13, zeroDenominator, 1, false), 0u);
    double value = 1.0;
    EXPECT_EQ(db.GetEntity("D", "zero", value), 0u);
    EXPECT_EQ(value, 0.0);
}

TEST(DBFile, TypedGetsAcceptOnlyTheirCodeAndCount)
{
    CDBFile db;
    ASSERT_EQ(db.New("Typed"), 0u);
    ASSERT_EQ(db.SetEntity("T", "int", 7, true), 0u);
    ASSERT_EQ(db.SetEntity("T", "true", true, true), 0u);
    ASSERT_EQ(db.SetEntity("T", "two", static_cast<unsigned char>(2), true), 0u);
    ASSERT_EQ(db.SetEntity("T", "x", QStringLiteral("x"), true), 0u);

    unsigned int asUnsigned = 9;
    EXPECT_EQ(db.GetEntity("T", "int", asUnsigned), DBCode::kNoValueOfType);
    EXPECT_EQ(asUnsigned, 0u);
    ExpectValue(db, "T", "true", static_cast<unsigned char>(1));
    bool flag = true;
    EXPECT_EQ(db.GetEntity("T", "two", flag), 0u);
    EXPECT_FALSE(flag);
    ExpectValue(db, "T", "x", 'x');
    QString text = "preset";
    EXPECT_EQ(db.GetEntity("T", "missing", text), DBCode::kNoValueOfType);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(db.GetEntity("Nope", "int", text), DBCode::kNoSuchTable);

    // An empty text stores nothing but its table.
    EXPECT_EQ(db.SetEntity("Fresh", "e", QString(), true), 0u);
    EXPECT_TRUE(db.HasTable("Fresh"));
    EXPECT_FALSE(db.HasEntity("Fresh", "e"));
    EXPECT_EQ(db.SetEntity("T", QString(257, 'n'), 1, true), DBCode::kNameTooLong);
    EXPECT_EQ(db.SetEntity(QString(), "e", 1, true), DBCode::kNoSuchTable);

    // Setting an existing entity moves it to the end.
    ASSERT_EQ(db.SetEntity("T", "int", 8, true), 0u);
    QList<QString> names;
    ASSERT_EQ(db.GetEntityList("T", names), 0u);
    EXPECT_EQ(names, (QList<QString>{"true", "two", "x", "int"}));
}

TEST(DBFile, TableAndEntityNamesFollowTheirRules)
{
    CDBFile db;
    ASSERT_EQ(db.New("Names"), 0u);
    EXPECT_EQ(db.AddTable(""), DBCode::kEmptyTableName);
    EXPECT_EQ(db.AddTable(QString(257, 't')), DBCode::kNameTooLong);
    EXPECT_EQ(db.AddTable(QString(256, 't')), 0u);
    EXPECT_EQ(db.AddTable(QString(256, 't')), DBCode::kTableExists);
    EXPECT_FALSE(db.HasTable(QString(256, 'T')));
    QList<QString> names{"stale"};
    EXPECT_EQ(db.GetEntityList("none", names), DBCode::kNoSuchTable);
    EXPECT_EQ(names, QList<QString>{"stale"});
    EXPECT_EQ(db.GetEntityList(QString(256, 't'), names), DBCode::kNoEntities);
    EXPECT_TRUE(names.isEmpty());

    // A Latin-1 name equals itself once stored and read back.
    const QString cafe = QString::fromUtf8("Café");
    ASSERT_EQ(db.SetEntity(cafe, cafe, 1, true), 0u);
    ASSERT_EQ(db.SetEntity("Other", "e", 2, true), 0u);
    QByteArray image;
    ASSERT_EQ(db.Save(image), 0u);
    QBuffer buffer(&image);
    CDBFile reopened;
    ASSERT_EQ(reopened.Open(&buffer), 0u);
    EXPECT_TRUE(reopened.HasEntity(cafe, cafe));
    EXPECT_EQ(reopened.AddTable(cafe), DBCode::kTableExists);

    // Renaming to a taken name: lookups find the earlier table.
    EXPECT_EQ(reopened.RenameTable("Other", cafe), 0u);
    EXPECT_EQ(reopened.GetTableIndex(cafe), 0);
    EXPECT_EQ(reopened.RenameEntity("Nope", "e", "f"), DBCode::kNoSuchTable);
    EXPECT_EQ(reopened.DeleteTable(cafe), 0u);
    EXPECT_TRUE(reopened.HasEntity(cafe, "e")) << "the renamed table is found now";
    EXPECT_EQ(reopened.RenameEntity(cafe, "e", "f"), 0u);
    EXPECT_TRUE(reopened.HasEntity(cafe, "f"));
    EXPECT_EQ(reopened.DeleteTable(cafe), 0u);
    EXPECT_EQ(reopened.GetTableList(names), DBCode::kNoTables);
}

// A value set again takes the place of the first entity of its name and
// moves to the end; where a name is held twice, removing the first leaves
// the other one found.
TEST(DBFile, ReplacedValuesMoveToTheEndAndLookupsFindTheFirstOfAName)
{
    CDBFile db;
    ASSERT_EQ(db.New("Replace"), 0u);
    for (const auto& [name, value] : {std::pair<const char*, int>{"a", 1}, {"b", 2}, {"c", 3}})
        ASSERT_EQ(db.SetEntity("T", name, value, true), 0u);
    ASSERT_EQ(db.SetEntity("T", "b", 20, true), 0u);
    QList<QString> names;
    ASSERT_EQ(db.GetEntityList("T", names), 0u);
    EXPECT_EQ(names, (QList<QString>{"a", "c", "b"}));
    ExpectValue(db, "T", "b", 20);

    ASSERT_EQ(db.RenameEntity("T", "c", "a"), 0u);
    ExpectValue(db, "T", "a", 1);
    ASSERT_EQ(db.SetEntity("T", "a", 10, true), 0u);
    ASSERT_EQ(db.GetEntityList("T", names), 0u);
    EXPECT_EQ(names, (QList<QString>{"a", "b", "a"}));
    ExpectValue(db, "T", "a", 3);
    ASSERT_EQ(db.DeleteEntity("T", "a"), 0u);
    ExpectValue(db, "T", "a", 10);
    ASSERT_EQ(db.DeleteEntity("T", "a"), 0u);
    EXPECT_FALSE(db.HasEntity("T", "a"));
    ExpectValue(db, "T", "b", 20);
}

namespace {

QStringList g_Messages;

void Capture(QtMsgType, const QMessageLogContext&, const QString& text) { g_Messages.append(text); }

} // namespace

TEST(DBFile, MessagesNameTheOperationAndQuoteTheName)
{
    CDBFile db;
    ASSERT_EQ(db.New("Messages"), 0u);
    ASSERT_EQ(db.AddTable("T"), 0u);
    g_Messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Capture);
    db.AddTable("T");
    db.DeleteTable("T");
    db.DeleteTable("T");
    db.SetEntity("U", QString(257, 'n'), 1, true);
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_Messages,
              (QStringList{
                  "-=<(ERROR)>=- CDBFile: AddTable() - Unable to add the table to the internal table list bcoz the "
                  "table name allready exists ( \"T\" ).",
                  "-=<(ERROR)>=- CDBFile: DeleteTable() - Table successfully deleted from the table list ( \"T\" ).",
                  "-=<(ERROR)>=- CDBFile: DeleteTable() - Unable to delete the table bcoz table wasen't found in the "
                  "table list ( \"T\" ).",
                  "-=<(ERROR)>=- CDBTable: SetEntity() - Invalid entity name ( \"" + QString(257, 'n') + "\" ).",
              }));
}

TEST(DBFile, CopiesIntoACallersBufferOnlyAtTheValuesExactSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("copy.db");
    {
        CDBFile db;
        ASSERT_EQ(db.New(path, "Copy"), 0u);
        ASSERT_EQ(db.SetEntity("T", "blob", QByteArray("0123456789"), true), 0u);
        ASSERT_EQ(db.SetEntity("T", "int", 5, true), 0u);
        ASSERT_EQ(db.Flush(), 0u);
    }
    CDBFile db;
    ASSERT_EQ(db.Open(nullptr, 0, path), 0u);
    char target[10];
    std::memset(target, '#', sizeof target);
    EXPECT_EQ(db.GetEntityBestMatchUnbuffered("T", "blob", target, 9), DBCode::kSizeMismatch);
    EXPECT_EQ(QByteArray(target, 10), QByteArray(10, '#'));
    EXPECT_EQ(db.GetEntityBestMatchUnbuffered("T", "blob", target, 10), 0u);
    EXPECT_EQ(QByteArray(target, 10), QByteArray("0123456789"));
    EXPECT_FALSE(db.GetTable("T")->GetEntity("blob")->IsLoaded()) << "the copy is not kept";
    int value = 0;
    EXPECT_EQ(db.GetEntityBestMatchUnbuffered("T", "int", &value, sizeof value), 0u);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(db.ReadExternalDataFromFile(nullptr, 0, "T", "int", &value, 4), DBCode::kNoFile);
    unsigned long long size = 0;
    EXPECT_EQ(db.GetEntitySize("T", "blob", size), 0u);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(db.GetEntitySize("T", "none", size), DBCode::kNoSuchEntity);
}
