// Files written through the image records, as other processes see them:
// the plug-in reopening them in a child process, and dcraw and LibRaw
// reading the raw image and its levels.
#include "RawDngImageFixture.h"

#include <QDir>

#include <cstring>

using namespace ImageTest;

namespace {

// One record as it travels: the id, the status of the read and its bytes.
struct Answer
{
    UInt32 id = 0;
    int status = 0;
    std::vector<std::uint8_t> bytes;
};

struct Sent
{
    const char* id;
    std::vector<std::uint8_t> bytes;
};

template <typename Record>
std::vector<std::uint8_t> BytesOf(const Record& record)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    return std::vector<std::uint8_t>(bytes, bytes + sizeof(record));
}

void Append(std::vector<std::uint8_t>& out, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}


// Opens the file and reads every record of `sent`, each into a buffer of
// the size sent (blemish data into the plug-in's own buffer).
std::vector<std::uint8_t> ReadAll(const RawDngApi& api, const QString& file, const std::vector<Sent>& sent)
{
    std::vector<std::uint8_t> out;
    QVPHandle handle = nullptr;
    if (api.Open(file, handle) != 0)
        return out;
    for (const Sent& record : sent) {
        std::vector<std::uint8_t> buffer(record.bytes.size());
        QVPData query = QVPRecord(IdOf(record.id), 0, buffer.data(), buffer.size());
        const int status = api.Get(handle, query);
        const UInt64 length = status == 0 ? query.length : 0;
        Append(out, &status, sizeof(status));
        Append(out, &length, sizeof(length));
        Append(out, query.pData, std::size_t(length));
    }
    api.Close(handle);
    return out;
}

std::vector<Answer> Parse(const std::vector<std::uint8_t>& in, const std::vector<Sent>& sent)
{
    std::vector<Answer> answers;
    std::size_t at = 0;
    for (const Sent& record : sent) {
        Answer answer;
        UInt64 length = 0;
        if (at + sizeof(answer.status) + sizeof(length) > in.size())
            break;
        std::memcpy(&answer.status, in.data() + at, sizeof(answer.status));
        std::memcpy(&length, in.data() + at + sizeof(answer.status), sizeof(length));
        at += sizeof(answer.status) + sizeof(length);
        if (length > in.size() - at)
            break;
        answer.id = IdOf(record.id);
        answer.bytes.assign(in.begin() + std::ptrdiff_t(at), in.begin() + std::ptrdiff_t(at + length));
        at += std::size_t(length);
        answers.push_back(answer);
    }
    return answers;
}

// Every record of `sent`, read from the file in a child process, comes back
// as sent.
void ExpectReadBackInChild(const RawDngApi& api, const QString& file, const std::vector<Sent>& sent)
{
    const std::vector<Answer> answers = Parse(InChild([&] { return ReadAll(api, file, sent); }), sent);
    ASSERT_EQ(answers.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(answers[i].status, 0) << sent[i].id;
        EXPECT_TRUE(answers[i].bytes == sent[i].bytes) << sent[i].id;
    }
}

} // namespace

TEST_F(RawDngImageRecords, EveryRecordReadsBackInAnotherProcess)
{
    constexpr unsigned int width = 64;
    constexpr unsigned int height = 48;
    const std::vector<std::uint16_t> ramp = Ramp(width, height, 14);
    std::vector<std::uint8_t> raw(ramp.size() * 2);
    std::memcpy(raw.data(), ramp.data(), raw.size());
    const RFPCorrectionMetaData correction = Correction();

    for (const bool bridge : {false, true}) {
        SCOPED_TRACE(bridge ? "bridge" : "container");
        const char* name = bridge ? "bridge.dng" : "container.dng";
        std::vector<Sent> sent = {
            {"RawI", BytesOf(Info(width, height, 14, "RGGB"))},
            {"RawD", raw},
            {"PrvI", BytesOf(Info(10, 10, 8, "ILV ", Id("SQRT")))},
            {"PrvD", Pattern(300, 1)},
            {"TmbI", BytesOf(Info(10, 30, 8, "ILV "))},
            {"TmbD", Pattern(900, 2)},
            {"PTbI", BytesOf(Info(8, 6, 8, "RGB "))},
            {"PTbD", Pattern(8 * 6 * 3, 3)},
            {"Corr", BytesOf(correction)},
            {"ImgN", BytesOf(Name(12))},
        };
        if (!bridge)
            sent.push_back({"Blem", Pattern(5000, 4)});
        QVPHandle file = bridge ? BridgeFile(name) : ContainerFile(name);
        ASSERT_NE(file, nullptr);
        for (const Sent& record : sent)
            ASSERT_EQ(m_api->Set(file, IdOf(record.id), record.bytes.data(), record.bytes.size()), 0) << record.id;
        Done(file);

        const std::vector<Answer> answers = Parse(InChild([&] { return ReadAll(*m_api, File(name), sent); }), sent);
        ASSERT_EQ(answers.size(), sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            SCOPED_TRACE(sent[i].id);
            std::vector<std::uint8_t> expected = sent[i].bytes;
            int status = 0;
            // The documented losses: the container keeps the low half of the
            // last reserved word and cannot read the public thumbnail back;
            // the bridge keeps no reserved word.
            if (answers[i].id == Id("Corr")) {
                RFPCorrectionMetaData kept = correction;
                kept.Reserved2 &= 0xFFFF;
                if (bridge)
                    kept.Reserved = kept.Reserved1 = kept.Reserved2 = 0;
                expected = BytesOf(kept);
            } else if (answers[i].id == Id("PTbD") && !bridge) {
                status = 200;
                expected.clear();
            }
            EXPECT_EQ(answers[i].status, status);
            EXPECT_TRUE(answers[i].bytes == expected);
        }
    }
}

// A container flushed several times keeps serving what it holds between
// the flushes: the preview and thumbnail set before the first flush read
// back after each one in this process, and after the last in another, with
// the records set in between.
TEST_F(RawDngImageRecords, ContainerReadsBackAcrossSeveralFlushes)
{
    const double gamma = 2.2;
    const std::vector<Sent> first = {
        {"PrvI", BytesOf(Info(10, 10, 8, "ILV ", Id("SQRT")))},
        {"PrvD", Pattern(300, 1)},
        {"TmbI", BytesOf(Info(10, 30, 8, "ILV "))},
        {"TmbD", Pattern(900, 2)},
    };
    const std::vector<Sent> second = {{"Gamm", BytesOf(gamma)}, {"Blem", Pattern(5000, 4)}};
    std::vector<Sent> all = first;
    all.insert(all.end(), second.begin(), second.end());

    QVPHandle file = ContainerFile("flushes.dng");
    ASSERT_NE(file, nullptr);
    const auto readsBack = [&](const std::vector<Sent>& records) {
        for (const Sent& record : records) {
            std::vector<std::uint8_t> buffer(record.bytes.size());
            QVPData query = QVPRecord(IdOf(record.id), 0, buffer.data(), buffer.size());
            ASSERT_EQ(m_api->Get(file, query), 0) << record.id;
            const auto* got = static_cast<const std::uint8_t*>(query.pData);
            EXPECT_TRUE(std::vector<std::uint8_t>(got, got + query.length) == record.bytes) << record.id;
        }
    };
    for (const Sent& record : first)
        ASSERT_EQ(m_api->Set(file, IdOf(record.id), record.bytes.data(), record.bytes.size()), 0) << record.id;
    ASSERT_EQ(m_api->Flush(file), 0);
    readsBack(first);
    for (const Sent& record : second)
        ASSERT_EQ(m_api->Set(file, IdOf(record.id), record.bytes.data(), record.bytes.size()), 0) << record.id;
    ASSERT_EQ(m_api->Flush(file), 0);
    readsBack(all);
    Done(file);

    ExpectReadBackInChild(*m_api, File("flushes.dng"), all);
}

// The public thumbnail keeps the depth the host sent: read back in another
// process, written as IFD 0's BitsPerSample (9 to 16 bits in 16-bit words)
// and seen so by other programs, while a capture of another depth is in the
// same file.
TEST_F(RawDngImageRecords, BridgePublicThumbnailKeepsItsDepth)
{
    constexpr unsigned int width = 6;
    constexpr unsigned int height = 4;
    constexpr std::size_t pixels = width * height;
    const std::vector<std::uint16_t> ramp = Ramp(8, 8, 14);
    const struct
    {
        unsigned int depth;
        unsigned short written;
    } cases[] = {{8, 8}, {16, 16}, {12, 16}};
    for (const auto& [depth, written] : cases) {
        SCOPED_TRACE(depth);
        const std::size_t sampleBytes = written / 8u;
        const std::vector<Sent> sent = {
            {"PTbI", BytesOf(Info(width, height, depth, "RGB "))},
            {"PTbD", Pattern(unsigned(pixels * 3 * sampleBytes), depth)},
        };
        QVPHandle file = BridgeFile("depth.dng");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(m_api->Set(file, Id("RawI"), Info(8, 8, 14, "RGGB")), 0);
        ASSERT_EQ(m_api->Set(file, Id("RawD"), ramp.data(), ramp.size() * 2), 0);
        for (const Sent& record : sent)
            ASSERT_EQ(m_api->Set(file, IdOf(record.id), record.bytes.data(), record.bytes.size()), 0) << record.id;
        Done(file);

        ExpectReadBackInChild(*m_api, File("depth.dng"), sent);

        // IFD 0 holds the planes interleaved, in samples of the depth sent.
        {
            Inspect image(File("depth.dng"));
            ASSERT_TRUE(image.ok);
            EXPECT_EQ(image.Bits(0), (QList<unsigned short>{written, written, written}));
            const std::vector<std::uint8_t> stored = image.Pixels(0);
            const std::vector<std::uint8_t>& planes = sent[1].bytes;
            ASSERT_EQ(stored.size(), planes.size());
            for (std::size_t p = 0; p < pixels; ++p)
                for (std::size_t c = 0; c < 3; ++c)
                    EXPECT_EQ(std::memcmp(&stored[(p * 3 + c) * sampleBytes], &planes[(c * pixels + p) * sampleBytes],
                                          sampleBytes),
                              0)
                        << p << " " << c;
        }

        const QString bits = QString::number(written);
        if (HaveTool(QStringLiteral("exiftool"))) {
            const ToolResult shown = RunTool(m_dir.path(), QStringLiteral("exiftool"),
                                             {QStringLiteral("-s3"), QStringLiteral("-IFD0:BitsPerSample"),
                                              QStringLiteral("depth.dng")});
            EXPECT_EQ(shown.out.trimmed(), QStringLiteral("%1 %1 %1").arg(bits).toLatin1()) << shown.err.constData();
        }
        if (HaveTool(QStringLiteral("tiffinfo"))) {
            const ToolResult shown = RunTool(m_dir.path(), QStringLiteral("tiffinfo"), {QStringLiteral("depth.dng")});
            // The first directory listed is IFD 0.
            const int first = shown.out.indexOf("Bits/Sample:");
            ASSERT_GE(first, 0) << shown.out.constData();
            EXPECT_TRUE(shown.out.mid(first).startsWith(("Bits/Sample: " + bits).toLatin1()))
                << shown.out.constData();
        }
        QFile::remove(File("depth.dng"));
    }
}

// A file written before the thumbnail's depth was kept (no depth stored)
// still answers the capture's depth, and its thumbnail stays 8-bit.
TEST_F(RawDngImageRecords, BridgePublicThumbnailWithoutStoredDepthAnswersTheCaptureDepth)
{
    const std::vector<std::uint16_t> ramp = Ramp(8, 8, 14);
    const std::vector<std::uint8_t> thumbnail = Pattern(6 * 4 * 3, 9);
    QVPHandle file = BridgeFile("older.dng");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(m_api->Set(file, Id("RawI"), Info(8, 8, 14, "RGGB")), 0);
    ASSERT_EQ(m_api->Set(file, Id("RawD"), ramp.data(), ramp.size() * 2), 0);
    ASSERT_EQ(m_api->Set(file, Id("PTbI"), Info(6, 4, 8, "ILV ")), 0);
    ASSERT_EQ(m_api->Set(file, Id("PTbD"), thumbnail.data(), thumbnail.size()), 0);
    Done(file);
    {
        const auto older = Open(File("older.dng"));
        ASSERT_TRUE(older != nullptr);
        PublicData* pub = older->GetPublicData();
        ASSERT_NE(pub, nullptr);
        ASSERT_EQ(pub->thumbnailBitsPerSample, 8u);
        pub->thumbnailBitsPerSample = 0;
        older->SetPublicData();
        ASSERT_EQ(older->Flush(), 0);
    }

    file = Opened("older.dng");
    ASSERT_NE(file, nullptr);
    RFPImageInfo info{};
    ASSERT_EQ(m_api->Get(file, Id("PTbI"), info), 0);
    const RFPImageInfo expected = Info(6, 4, 14, "ILV ");
    EXPECT_EQ(std::memcmp(&info, &expected, sizeof(info)), 0);
    Inspect written(File("older.dng"));
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.Bits(0), (QList<unsigned short>{8, 8, 8}));
    EXPECT_TRUE(written.Pixels(0) == thumbnail);
}

namespace {

constexpr unsigned int kWidth = 4000;
constexpr unsigned int kHeight = 3000;

// Writes a capture through the records: the RGGB ramp of `bits` and black
// 256.
bool WriteCapture(const RawDngApi& api, QVPHandle file, unsigned int width, unsigned int height, unsigned int bits)
{
    const std::vector<std::uint16_t> ramp = Ramp(width, height, bits);
    RFPCorrectionMetaData correction{};
    correction.BlackOffset = 256;
    return api.Set(file, Id("RawI"), Info(width, height, bits, "RGGB")) == 0
        && api.Set(file, Id("RawD"), ramp.data(), ramp.size() * 2) == 0 && api.Set(file, Id("Corr"), correction) == 0
        && api.Flush(file) == 0 && api.Close(file) == 0;
}

} // namespace

TEST_F(RawDngImageRecords, DcrawAndLibRawReadTheCaptureOnBothRoads)
{
    if (!HaveTool(QStringLiteral("dcraw")) || !HaveTool(QStringLiteral("unprocessed_raw"))
        || !HaveTool(QStringLiteral("raw-identify")))
        GTEST_SKIP() << "dcraw or libraw-bin missing (scripts/packages.txt installs them)";
    const std::vector<std::uint16_t> ramp = Ramp(kWidth, kHeight, 14);
    for (const bool bridge : {false, true}) {
        SCOPED_TRACE(bridge ? "bridge" : "container");
        const QString name = bridge ? QStringLiteral("bridge.dng") : QStringLiteral("container.dng");
        QVPHandle file = bridge ? BridgeFile("bridge.dng") : ContainerFile("container.dng");
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(WriteCapture(*m_api, file, kWidth, kHeight, 14));
        m_open.clear();

        for (const ToolSamples& read : RawSamplesByTools(m_dir.path(), name)) {
            SCOPED_TRACE(read.reader.toStdString());
            EXPECT_EQ(read.width, kWidth) << read.error.constData();
            EXPECT_EQ(read.height, kHeight);
            EXPECT_TRUE(read.samples == ramp);
        }
        const ToolResult identify = RunTool(m_dir.path(), QStringLiteral("raw-identify"), {QStringLiteral("-v"), name});
        ASSERT_EQ(identify.exitCode, 0) << identify.err.constData();
        for (const char* expected : {"Filter pattern: RGGB", "black: 256", "Highlight linearity limits: 16383"})
            EXPECT_TRUE(identify.out.contains(expected)) << expected << "\n" << identify.out.constData();
        if (HaveTool(QStringLiteral("exiftool"))) {
            const QList<QByteArray> complaints = ExiftoolComplaints(m_dir.path(), name);
            EXPECT_TRUE(complaints.isEmpty()) << complaints.join('\n').constData();
        }
    }
}

// The white level follows the stored depth: a 16-bit capture is not clipped
// at 14 bits.
TEST_F(RawDngImageRecords, LibRawSeesTheWhiteLevelOfTheDepth)
{
    if (!HaveTool(QStringLiteral("raw-identify")))
        GTEST_SKIP() << "libraw-bin missing (scripts/packages.txt installs it)";
    const struct
    {
        bool bridge;
        unsigned int bits;
        const char* limit;
    } cases[] = {{false, 16, "Highlight linearity limits: 65535"}, {true, 16, "Highlight linearity limits: 65535"},
                 {false, 12, "Highlight linearity limits: 4095"}, {true, 12, "Highlight linearity limits: 4095"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.bridge ? "bridge " : "container ") + std::to_string(row.bits));
        QVPHandle file = row.bridge ? BridgeFile("depth.dng") : ContainerFile("depth.dng");
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(WriteCapture(*m_api, file, 64, 48, row.bits));
        m_open.clear();
        const ToolResult identify =
            RunTool(m_dir.path(), QStringLiteral("raw-identify"), {QStringLiteral("-v"), QStringLiteral("depth.dng")});
        ASSERT_EQ(identify.exitCode, 0) << identify.err.constData();
        EXPECT_TRUE(identify.out.contains(row.limit)) << identify.out.constData();
        QFile::remove(File("depth.dng"));
    }
}
