// Files written through the image records, as other processes see them:
// the plug-in reopening them in a child process, and dcraw and LibRaw
// reading the raw image and its levels.
#include "RawDngImageFixture.h"

#include <QDir>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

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

// Runs `body` in a child process and returns what it wrote to the pipe.
std::vector<std::uint8_t> InChild(const std::function<std::vector<std::uint8_t>()>& body)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const std::vector<std::uint8_t> out = body();
        std::size_t at = 0;
        while (at < out.size()) {
            const ssize_t written = write(ends[1], out.data() + at, out.size() - at);
            if (written <= 0)
                _exit(2);
            at += std::size_t(written);
        }
        _exit(0);
    }
    close(ends[1]);
    std::vector<std::uint8_t> in;
    std::uint8_t chunk[65536];
    for (ssize_t got; (got = read(ends[0], chunk, sizeof(chunk))) > 0;)
        in.insert(in.end(), chunk, chunk + got);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return in;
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
            // the bridge keeps no reserved word and reports the raw depth for
            // the public thumbnail.
            if (answers[i].id == Id("Corr")) {
                RFPCorrectionMetaData kept = correction;
                kept.Reserved2 &= 0xFFFF;
                if (bridge)
                    kept.Reserved = kept.Reserved1 = kept.Reserved2 = 0;
                expected = BytesOf(kept);
            } else if (answers[i].id == Id("PTbD") && !bridge) {
                status = 200;
                expected.clear();
            } else if (answers[i].id == Id("PTbI") && bridge) {
                expected = BytesOf(Info(8, 6, 14, "RGB "));
            }
            EXPECT_EQ(answers[i].status, status);
            EXPECT_TRUE(answers[i].bytes == expected);
        }
    }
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
