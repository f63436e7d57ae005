// The back's camera-data files: the white reference (built from the back's
// own when the folder's copy is missing or unusable) and the scanner-position
// file in the camera-data folder, copies of white-reference pixels for the
// camera core, user shading files and a new white reference taken from a
// calibration image.
#include "Back_Loden.h"

#include "BackLodenCommon.h"
#include "LodenDebug.h"
#include "TKFileSystem.h"
#include "TKLogFile.h"
#include "TKMemory.h"

#include <cstdlib>
#include <cstring>
#include <functional>

using namespace BackLoden;

namespace {

constexpr const char* kSource = "Source/Back_Loden";

constexpr int kIOErr = -36;
constexpr int kEOFErr = -39;
constexpr int kFileNotFound = -43;
constexpr int kParamErr = -50;
constexpr int kFolderNotFound = -120;
constexpr int kUserCanceled = -128;

bool FolderExists(const TKPath& folder)
{
    return folder.HasPath() && TKFSIsFolder(folder);
}

std::uint32_t DecimalOf(const char* text)
{
    return std::uint32_t(std::strtoul(text, nullptr, 10));
}

std::string PathText(const TKPath& path)
{
    return path.GetFilePath().GetCString(kTKEncodingUTF8);
}

void LogFile(const char* before, const TKPath& path, const char* after, int code)
{
    if (LodenDebug::On(LodenDebug::kBack))
        DebugStream() << before << "\"" << PathText(path).c_str() << "\"" << after << code << "!\n";
}

// The geometry of the white reference stored in the back.
struct BackWhiteRef {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bits = 0;
    std::uint64_t size = 0;
};

// False when the back's header describes no image that can be read.
bool StoredWhiteRef(const Camera& camera, BackWhiteRef& out)
{
    const Camera::WhiteRefHeader& stored = camera.GetWhiteRefHeader();
    out.width = stored.Dimension1();
    out.height = stored.Dimension2();
    out.bits = stored.BitsPerSample();
    out.size = stored.ImageBytes();
    // The shading file holds at most 16 bits a sample.
    return out.size != 0 && out.bits <= 16;
}

// The header fields and linearisation data of a white-reference file made
// from the back's stored reference.
void DescribeBackWhiteRef(WhiteRef_Loden& ref, Camera& camera, std::uint32_t model)
{
    const Camera::WhiteRefHeader& stored = camera.GetWhiteRefHeader();
    ref.Reset();
    ref.SetCameraModel(model);
    ref.SetCCDSerial(DecimalOf(camera.GetSensorNr()));
    ref.SetCreationTime(std::int64_t(stored.Field(88)) * 65536);
    ref.SetIntegrationTime(stored.Field(28) * 0.00025);
    ref.SetVersionSW(1);
    ref.SetLinData(camera.GetLinearizationData(), camera.GetLinearizationSize(), camera.GetProperties().bitsPerSample);
}

// The camera core's progress callback, with a memory of a stop it asked
// for: every later report is answered with a stop without asking again, so a
// step that does not end on the answer (the back's read) is followed by one
// that does.
struct HostProgress {
    static bool Call(UInt32 done, UInt32 total, void* user)
    {
        auto* self = static_cast<HostProgress*>(user);
        if (!self->stopped && self->callback(done, total, self->user))
            self->stopped = true;
        return self->stopped;
    }
    QVPProgress* callback;
    void* user;
    bool stopped = false;
};

} // namespace

// ---- progress ----

Back_Loden::Progress::Progress(QVPProgress* callback, void* user) : mCallback(callback), mUser(user) {}

std::uint32_t Back_Loden::Progress::SetMaximum(std::uint32_t maximum)
{
    const std::uint32_t old = mMaximum;
    mMaximum = maximum;
    return old;
}

std::uint32_t Back_Loden::Progress::SetOffset(std::uint32_t offset)
{
    const std::uint32_t old = mOffset;
    mOffset = offset;
    return old;
}

void Back_Loden::Progress::SetOffset()
{
    mOffset += mLastTotal;
    mLastPosition = 0;
    mLastTotal = 0;
}

bool Back_Loden::Progress::UpdateProgressIndicator(long position, long total)
{
    if (!mCallback)
        return false;
    mLastPosition = std::uint32_t(position);
    mLastTotal = std::uint32_t(total);
    if (total != 0 && mMaximum != 0)
        return mCallback(mOffset + mLastPosition, mMaximum, mUser);
    return mCallback(0, 0, mUser);
}

// ---- file names ----

bool Back_Loden::FileOfBack(const TKPath& folder, const char* text, const char* extension, TKPath& file) const
{
    if (!IsSafeFileNameText(text))
        return false;
    std::string name(text);
    name += extension;
    file = folder;
    file.AppendPathComponent(TKString(name.c_str()));
    return true;
}

std::uint32_t Back_Loden::CameraModelOfType() const
{
    return mType == kKELD ? 12 : mType == kL86H ? 11 : 9;
}

// ---- the camera-data folder ----

TKStatus Back_Loden::SetCameraDataPath(const TKPath& folder, QVPProgress* progress, void* user)
{
    if (!IsValid())
        tk_raise_assertion("IsValid()", kSource, __LINE__);
    if (!FolderExists(folder))
        return kFolderNotFound;
    // Both names come from the back: neither file is touched unless both are
    // plain names.
    TKPath whiteRef;
    TKPath scannerFile;
    if (!FileOfBack(folder, mCamera->GetSensorNr(), ".REF", whiteRef) ||
        !FileOfBack(folder, mCamera->GetCCDBoardNr(), ".SCF", scannerFile))
        return kParamErr;
    mCameraDataFolder = folder;
    mWhiteRefFile = whiteRef;
    HostProgress host{progress, user};
    Progress steps(progress ? &HostProgress::Call : nullptr, &host);
    steps.SetMaximum(GetWhiteRefFileSize());

    // The back's own patterns, kept for a reset: taken before the first
    // scanner file is applied, which replaces them in the device handle.
    if (mDefault16Positions.Count() == 0 && mDefault4Positions.Count() == 0) {
        mDefault16Positions = mCamera->GetScannerPositions(16);
        mDefault4Positions = mCamera->GetScannerPositions(4);
    }
    if (const int result = CreateScannerFile(true))
        return result;
    if (const int result = ReadScannerData())
        return result;

    const int read = ReadWhiteRefFile(&steps);
    // Only a file that is missing, not a white reference (its header was
    // refused) or cut short is rebuilt from the back; any other failure (a
    // stop asked by the progress among them) leaves the file alone.
    const bool notWhiteRef = read == kParamErr && !mWhiteRef.IsValid(WhiteRef_Loden::kHeader);
    if (read != kFileNotFound && read != kEOFErr && !notWhiteRef)
        return read;
    const int built = BuildWhiteRefFromBack(steps);
    // A stop asked during the back's read ends the write at its first
    // report, before the file is replaced.
    return host.stopped ? kUserCanceled : built;
}

int Back_Loden::BuildWhiteRefFromBack(Progress& steps)
{
    BackWhiteRef stored;
    if (!StoredWhiteRef(*mCamera, stored))
        return kIOErr;
    DescribeBackWhiteRef(mWhiteRef, *mCamera, CameraModelOfType());
    steps.SetMaximum(std::uint32_t(2 * stored.size + WhiteRef_Loden::kHeaderSize + mWhiteRef.LinDataSize()));

    TKMemory block;
    if (mCamera->ReadWhiteRef(block, &steps) != FireC_RES_OK)
        return kIOErr;
    mWhiteRef.CreateFrom(block.Buffer(), stored.width, stored.height, stored.bits, 4, 1);
    steps.SetOffset();
    // Written beside the old file and put in its place when complete.
    return mWhiteRef.Write(mWhiteRefFile, &steps);
}

std::uint32_t Back_Loden::GetWhiteRefFileSize()
{
    if (!FolderExists(mCameraDataFolder) || mWhiteRef.ReadHeader(mWhiteRefFile, nullptr) != 0)
        return 0;
    return std::uint32_t(mWhiteRef.FileSize());
}

int Back_Loden::ReadWhiteRefFile(Progress* progress)
{
    if (!FolderExists(mCameraDataFolder))
        return kFolderNotFound;
    // Read afresh: a file without a table must not keep the last one's.
    mWhiteRef.Reset();
    if (const int result = mWhiteRef.Read(mWhiteRefFile, progress)) {
        LogFile("mWhiteRefFile.Read() failed with ", mWhiteRefFile, " by reading ", result);
        return result;
    }
    if (mWhiteRef.GetHeader().versionSW != 0)
        return 0;
    // A file without linearisation data gets the back's table.
    mWhiteRef.SetLinData(mCamera->GetLinearizationData(), mCamera->GetLinearizationSize(),
                         mCamera->GetProperties().bitsPerSample);
    mWhiteRef.SetVersionSW(1);
    if (const int result = mWhiteRef.Write(mWhiteRefFile, nullptr)) {
        if (LodenDebug::On(LodenDebug::kBack))
            DebugStream() << "mWhiteRefFile.Write() failed with " << result << "\n";
        return result;
    }
    mWhiteRef.ReadHeader(mWhiteRefFile, nullptr);
    return 0;
}

TKStatus Back_Loden::CopyCameraData(const TKPath& folder, QVPProgress* progress, void* user)
{
    BackWhiteRef stored;
    if (!StoredWhiteRef(*mCamera, stored) || !mWhiteRefFile.HasPath())
        return kParamErr;
    if (!FolderExists(mCameraDataFolder))
        return kFolderNotFound;
    TKPath source;
    if (!FileOfBack(folder, mCamera->GetCameraNr(), ".Sensor.white.dng", source))
        return kParamErr;
    // The white reference in memory is released after each use of its
    // pixels or linearisation data: the header fields and linearisation
    // data come again from the file being replaced, or from the back when
    // that file cannot be read.
    mWhiteRef.Reset();
    if (mWhiteRef.Read(mWhiteRefFile, WhiteRef_Loden::kHeader | WhiteRef_Loden::kLinData, nullptr) != 0)
        DescribeBackWhiteRef(mWhiteRef, *mCamera, CameraModelOfType());
    Progress steps(progress, user);
    steps.SetMaximum(std::uint32_t(2 * stored.size + WhiteRef_Loden::kHeaderSize + mWhiteRef.LinDataSize()));
    TKMemory block;
    if (block.Alloc(static_cast<unsigned long>(stored.size)) != 0)
        return eQVP_OutOfMemory;
    if (const int result = WhiteRef_Loden::ReadWhiteRefFromTiffOrDNG(source, block, &steps))
        return result;
    mWhiteRef.CreateFrom(block.Buffer(), stored.width, stored.height, stored.bits, 4, 1);
    steps.SetOffset();
    return mWhiteRef.Write(mWhiteRefFile, &steps);
}

// ---- white-reference pixels ----

TKStatus Back_Loden::GetWhiteRef(void* buffer, UInt32 size)
{
    if (!buffer || size == 0)
        return kParamErr;
    if (!mWhiteRefFile.HasPath())
        return kFileNotFound;
    int result = mWhiteRef.ReadData(mWhiteRefFile, nullptr);
    if (result == 0) {
        if (size >= mWhiteRef.DataSize() && mWhiteRef.GetData())
            std::memcpy(buffer, mWhiteRef.GetData(), mWhiteRef.DataSize());
        else
            result = kParamErr;
    }
    mWhiteRef.Reset();
    return result;
}

TKStatus Back_Loden::LoadWhiteRef(void* buffer, UInt32 size, const TKPath& file)
{
    if (!buffer || size == 0)
        return kParamErr;
    if (!TKFSPathExists(file))
        return kFileNotFound;
    WhiteRef_Loden reference;
    if (const int result = reference.ReadData(file, nullptr))
        return result;
    if (size < reference.DataSize() || !reference.GetData())
        return kParamErr;
    std::memcpy(buffer, reference.GetData(), reference.DataSize());
    return 0;
}

TKStatus Back_Loden::SaveWhiteRef(const void* image, UInt32 size, const PIImageInfo& info, const PIMetaData& meta,
                                  const TKPath& file)
{
    if (!image || size == 0)
        return kParamErr;
    // The pixels are read from the camera core's buffer: it must hold them.
    const std::uint64_t needed = Image_Loden::ComputeSize(info.dimX, info.dimY, info.bitsPerPixel, 1);
    if (info.dimX == 0 || info.dimY == 0 || info.bitsPerPixel == 0 || info.bitsPerPixel > 16 || needed > size)
        return kParamErr;
    TKPath folder;
    file.GetParentFileSpecifier(folder);
    if (!FolderExists(folder))
        return kFolderNotFound;

    // The whole file is written beside the old one and then replaces it, so
    // a failed write leaves the old file as it was.
    if (TKFSPathExists(file) && LodenDebug::On(LodenDebug::kBack))
        DebugStream() << "Loden - user shading file \"" << PathText(file).c_str()
                      << "\" does already exist, file will be replaced now.\n";
    WhiteRef_Loden reference;
    reference.SetCameraModel(10);
    reference.SetCCDSerial(std::uint32_t(TKString(mCamera->GetSensorNr()).GetIntValue()));
    reference.SetCreationTime(std::int64_t(meta.dateTime));
    reference.SetSensorNr(mCamera->GetSensorNr());
    reference.SetIntegrationTime(meta.integrationTime);
    reference.CreateFrom(image, info.dimX, info.dimY, info.bitsPerPixel, 4, 1);
    reference.SetLinData(mCamera->GetLinearizationData(), mCamera->GetLinearizationSize(),
                         mCamera->GetProperties().bitsPerSample);
    const int result = reference.Write(file, nullptr);
    if (result != 0)
        LogFile("Loden - failed to save user shading file ", file, " with errorcode ", result);
    return result;
}

// ---- the scanner-position file ----

namespace {

// Opens the file, lets `use` read or write it and closes it: 0 or the
// failing step's code.
int UseFile(const TKPath& path, char mode, const std::function<void(int)>& use)
{
    int fd = -1;
    if (const int result = TKFSOpen(path, mode, fd)) {
        if (LodenDebug::On(LodenDebug::kBack))
            DebugStream() << "TKFSOpen() failed with " << result << "\n";
        return result;
    }
    use(fd);
    if (const int result = TKFSClose(fd)) {
        if (LodenDebug::On(LodenDebug::kBack))
            DebugStream() << "TKFSClose() failed with " << result << "\n";
        return result;
    }
    return 0;
}

} // namespace

int Back_Loden::CreateScannerFile(bool onlyIfMissing)
{
    if (!FolderExists(mCameraDataFolder))
        return kFolderNotFound;
    TKPath path;
    if (!FileOfBack(mCameraDataFolder, mCamera->GetCCDBoardNr(), ".SCF", path))
        return kParamErr;
    if (onlyIfMissing && TKFSPathExists(path))
        return 0;
    return UseFile(path, 'w', [this](int fd) { mCamera->CreateScannerFile(fd); });
}

int Back_Loden::ReadScannerData()
{
    if (!IsValid())
        tk_raise_assertion("IsValid()", kSource, __LINE__);
    if (!FolderExists(mCameraDataFolder))
        return kFolderNotFound;
    TKPath path;
    if (!FileOfBack(mCameraDataFolder, mCamera->GetCCDBoardNr(), ".SCF", path))
        return kParamErr;
    if (!TKFSPathExists(path))
        return kFileNotFound;
    return UseFile(path, 'r', [this](int fd) { mCamera->SetScannerFile(fd); });
}
