#include "DngBridgeTestFiles.h"

#include "CTIFFImageExpansion.h"
#include "TKString.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/wait.h>
#include <unistd.h>
#include <QStandardPaths>

namespace DngTestFiles {

TKPath PathOf(const QString& file)
{
    return TKPath(TKString(file.toUtf8().constData(), 1));
}

std::unique_ptr<DngHelper> Open(const QString& file, DNGType type)
{
    return std::make_unique<DngHelper>(PathOf(file), type);
}

std::vector<std::uint16_t> Ramp(unsigned int width, unsigned int height, unsigned int bits)
{
    std::vector<std::uint16_t> samples(std::size_t(width) * height);
    const unsigned int mask = (1u << bits) - 1;
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            samples[std::size_t(y) * width + x] = std::uint16_t((7 * x + 13 * y) & mask);
    return samples;
}

bool WriteRampDng(const QString& file, unsigned int width, unsigned int height, unsigned int bits)
{
    DngHelper dng(PathOf(file), kDNGTypeOwn);
    if (dng.CreateOstraneDNG() != 0)
        return false;
    PublicData* pub = dng.GetPublicData();
    OstranePrivateData* ost = dng.GetOstranePrivateData();
    pub->rawWidth = width;
    pub->rawHeight = height;
    pub->rawSampleBits = 16;
    pub->rawLayout = DngBlockStore::FourCC('R', 'G', 'G', 'B');
    pub->blackLevel = 256;
    ost->backBitsPerPixel = bits;
    dng.SetOstranePrivateData(true);
    const std::vector<std::uint16_t> ramp = Ramp(width, height, bits);
    return dng.WriteImageData(ramp.data(), ramp.size() * 2) == 0 && dng.Flush() == 0;
}

namespace {

using Op = CTIFFImageExpansion::EOperation;

// `privateData` null: no tag 50740; empty: the container's own database
// with one table of the test's; else the tag's bytes.
bool WriteWith(const QString& file, CTIFFImageExpansion::EImage kind, const std::vector<std::uint8_t>* privateData,
               unsigned int width = 4, unsigned int height = 4)
{
    CTIFFImageExpansion image;
    if (image.New(file, kind) != 0)
        return false;
    if (privateData != nullptr && privateData->empty()) {
        // The database is written only with a table in it.
        if (!image.SetDNGPrivateDataParameter(QStringLiteral("TestFile1"), QStringLiteral("1Written"), true))
            return false;
    } else if (privateData != nullptr) {
        image.SetTag(0, 50740, 1, const_cast<std::uint8_t*>(privateData->data()), unsigned(privateData->size()));
    }
    const unsigned int raw = kind == CTIFFImageExpansion::DNG ? 1 : 0;
    std::vector<std::uint8_t> rgb(std::size_t(8) * 8 * 3, 0x40);
    if (kind == CTIFFImageExpansion::DNG) {
        SSize side{8, 8};
        image.ImageSize(Op::SET, 0, &side, nullptr);
        SStripData strip{8, {0}, {unsigned(rgb.size())}};
        image.StripData(Op::SET, 0, &strip, nullptr);
        image.SetFarData(0, 273, rgb.data(), unsigned(rgb.size()), false, false);
    }
    std::vector<std::uint16_t> samples = Ramp(width, height, 14);
    bool swapped = false;
    if (image.SetImageData(raw, width, height, samples.data(), unsigned(samples.size() * 2), CompressionNone, swapped) != 0)
        return false;
    return image.Close() == 0;
}

} // namespace

bool WriteForeignDng(const QString& file, unsigned int width, unsigned int height)
{
    return WriteWith(file, CTIFFImageExpansion::DNG, nullptr, width, height);
}

bool WriteVelmoraDng(const QString& file)
{
    std::vector<std::uint8_t> payload = {'V', 'E', 'L', 'M', 'O', 'R', 'A', 0, 1, 2, 3, 4};
    return WriteWith(file, CTIFFImageExpansion::DNG, &payload);
}

bool WriteContainerDng(const QString& file, unsigned int width, unsigned int height)
{
    const std::vector<std::uint8_t> ownDatabase;
    return WriteWith(file, CTIFFImageExpansion::DNG, &ownDatabase, width, height);
}

bool WritePlainTiff(const QString& file)
{
    return WriteWith(file, CTIFFImageExpansion::PLAIN_TIFF, nullptr);
}

bool WriteDngWithPrivateData(const QString& file, const std::vector<std::uint8_t>& payload)
{
    return WriteWith(file, CTIFFImageExpansion::DNG, &payload);
}

bool WriteMarlo65Dng(const QString& file, const PublicData& pub, const Marlo65PrivateData& marlo)
{
    const auto* pubBytes = reinterpret_cast<const std::uint8_t*>(&pub);
    const auto* marloBytes = reinterpret_cast<const std::uint8_t*>(&marlo);
    DngBlockStore::Blocks blocks;
    blocks[DngBlockStore::Block::kPublic].assign(pubBytes, pubBytes + sizeof(pub));
    blocks[DngBlockStore::Block::kMarlo65].assign(marloBytes, marloBytes + sizeof(marlo));
    std::vector<std::uint8_t> payload;
    return DngBlockStore::Encode(blocks, payload) && WriteDngWithPrivateData(file, payload);
}

std::vector<std::uint16_t> SamplesOfTiff(const QString& file, unsigned int& width, unsigned int& height)
{
    CTIFFImageExpansion image;
    if (image.Open(file) != 0)
        return {};
    void* data = nullptr;
    unsigned int size = 0;
    bool uncompressed = false;
    ECompression compression = CompressionNone;
    if (image.GetImageData(0, width, height, &data, size, true, uncompressed, compression, true) != 0)
        return {};
    const auto* samples = static_cast<const std::uint16_t*>(data);
    return std::vector<std::uint16_t>(samples, samples + size / 2);
}

std::vector<ToolSamples> RawSamplesByTools(const QString& dir, const QString& file)
{
    std::vector<ToolSamples> read(2);
    read[0].reader = QStringLiteral("dcraw");
    read[1].reader = QStringLiteral("unprocessed_raw");
    const ToolResult dcraw = RunTool(dir, QStringLiteral("dcraw"),
                                     {QStringLiteral("-D"), QStringLiteral("-4"), QStringLiteral("-T"),
                                      QStringLiteral("-c"), file});
    const QString fromDcraw = QDir(dir).filePath(QStringLiteral("dcraw.tiff"));
    QFile out(fromDcraw);
    if (dcraw.exitCode == 0 && out.open(QIODevice::WriteOnly) && out.write(dcraw.out) == dcraw.out.size()) {
        out.close();
        read[0].samples = SamplesOfTiff(fromDcraw, read[0].width, read[0].height);
    }
    read[0].error = dcraw.err;
    const ToolResult libraw = RunTool(dir, QStringLiteral("unprocessed_raw"), {QStringLiteral("-T"), file});
    if (libraw.exitCode == 0)
        read[1].samples =
            SamplesOfTiff(QDir(dir).filePath(file + QStringLiteral(".tiff")), read[1].width, read[1].height);
    read[1].error = libraw.err;
    return read;
}

QList<QByteArray> ExiftoolComplaints(const QString& dir, const QString& file)
{
    const ToolResult exif = RunTool(dir, QStringLiteral("exiftool"),
                                    {QStringLiteral("-validate"), QStringLiteral("-warning"), QStringLiteral("-a"), file});
    if (exif.exitCode != 0 || !exif.out.contains("Validate"))
        return {QByteArray("exiftool did not validate: ") + exif.out + exif.err};
    QList<QByteArray> complaints;
    for (const QByteArray& line : exif.out.split('\n')) {
        if (line.trimmed().isEmpty() || line.contains("xpacket"))
            continue;
        if (!line.startsWith("Validate") || !(line.contains("OK") || line.contains("1 minor warning")))
            complaints.append(line);
    }
    return complaints;
}

bool HaveTool(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

ToolResult RunTool(const QString& dir, const QString& program, const QStringList& arguments)
{
    ToolResult result;
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return result;
    process.waitForFinished(-1);
    result.ran = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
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

} // namespace DngTestFiles
