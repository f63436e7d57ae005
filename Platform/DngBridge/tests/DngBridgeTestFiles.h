#pragma once

#include "DngHelper.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Files and helpers the bridge's tests share.
namespace DngTestFiles {

TKPath PathOf(const QString& file);
std::unique_ptr<DngHelper> Open(const QString& file, DNGType type = kDNGTypeOwn);

// The raw test pattern: (7x + 13y) mod 2^bits, RGGB, as 16-bit samples.
std::vector<std::uint16_t> Ramp(unsigned int width, unsigned int height, unsigned int bits);
// Creates `file` as a bridge DNG holding the ramp, black level 256, and
// flushes it; false on any failure.
bool WriteRampDng(const QString& file, unsigned int width, unsigned int height, unsigned int bits);

// A DNG of another maker (no private data of ours), written with the
// container: a tiny CFA raw of `width` x `height`.
bool WriteForeignDng(const QString& file, unsigned int width, unsigned int height);
// A DNG whose tag 50740 begins with the container's own owner text.
bool WriteVelmoraDng(const QString& file);
// A DNG the container wrote, its private data in the container's own
// database (one table, "TestFile1"): the plug-in's container road. IFD 0 an 8 x 8 RGB
// preview, IFD 1 a 14-bit RGGB ramp of `width` x `height`.
bool WriteContainerDng(const QString& file, unsigned int width = 4, unsigned int height = 4);
// A plain TIFF without DNG tags.
bool WritePlainTiff(const QString& file);
// A DNG whose tag 50740 holds `payload`.
bool WriteDngWithPrivateData(const QString& file, const std::vector<std::uint8_t>& payload);
// A file of the bridge's layout holding only `pub` and the Marlo65 record
// `marlo`, which the bridge opens read only.
bool WriteMarlo65Dng(const QString& file, const PublicData& pub, const Marlo65PrivateData& marlo);

// The 16-bit samples of IFD 0 of a TIFF another program wrote; empty when
// it cannot be read.
std::vector<std::uint16_t> SamplesOfTiff(const QString& file, unsigned int& width, unsigned int& height);

// The raw samples that dcraw (-D -4 -T) and LibRaw's unprocessed_raw (-T)
// read from `file` in `dir`, one entry per reader; a reader that failed has
// no samples and its error text.
struct ToolSamples
{
    QString reader;
    unsigned int width = 0;
    unsigned int height = 0;
    std::vector<std::uint16_t> samples;
    QByteArray error;
};
std::vector<ToolSamples> RawSamplesByTools(const QString& dir, const QString& file);

// The lines of `exiftool -validate -warning -a` on `file` in `dir` that are
// not a clean validation (the XMP wrapper's one minor warning allowed);
// one line saying so when exiftool fails or validates nothing.
QList<QByteArray> ExiftoolComplaints(const QString& dir, const QString& file);

struct ToolResult
{
    bool ran = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs a program with a fixed argument vector (no shell) in `dir`.
ToolResult RunTool(const QString& dir, const QString& program, const QStringList& arguments);
bool HaveTool(const QString& program);

// Runs `body` in a child process and returns what it wrote; nothing when
// the child did not end normally with status 0.
std::vector<std::uint8_t> InChild(const std::function<std::vector<std::uint8_t>()>& body);

} // namespace DngTestFiles
