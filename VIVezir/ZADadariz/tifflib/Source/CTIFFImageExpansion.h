#pragma once

#include "CAutoMutex.h"
#include "CDBFile.h"
#include "CMutexAddon.h"
#include "CAddonTimer.h"
#include "CTIFFImage.h"
#include "CVelParamBack50453.h"
#include "CVelParamCamera50452.h"
#include "CVelParamCapture50590.h"
#include "CVelParamGeneral50586.h"
#include "CVelParamProcess50455.h"
#include "TiffTagValues.h"
#include "addon_xmp.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>
#include <type_traits>

// Codes of the image object beside the container's.
namespace ImageCode {

constexpr unsigned int kNewDatabaseFailed = 730;
constexpr unsigned int kForeignOwner = 740;
constexpr unsigned int kDatabaseOpenFailed = 750;
constexpr unsigned int kBadPrivateDataTag = 760;
constexpr unsigned int kPrivateDataNotInFile = 770;
constexpr unsigned int kNullValue = 850;
constexpr unsigned int kNullSize = 860;
constexpr unsigned int kNotSupported = 780;
constexpr unsigned int kBufferTooSmall = 830;

} // namespace ImageCode

namespace ImageType {

constexpr unsigned short kUndefined = 7;

} // namespace ImageType

// The TIFF image object the file plug-ins work with: the container plus one
// non-recursive lock that serialises every call, and the XMP packet (tag 700)
// and the private database (tag 50740) loaded on first use and stored back
// into their tags before the file is written.
//
// A database whose load failed (another owner's data, a wrong tag type, an
// unreadable image) stays failed until Close, Flush or Save: its setters and
// deleters answer the load's code and the tag is never replaced, so another
// maker's data survives.
class CTIFFImageExpansion : public CTIFFImage
{
public:
    enum EOperation : unsigned int { HAS = 0, SET = 1, GET = 2, SIZE = 5, DELETE = 6 };
    // Kinds of new image: one empty IFD; IFD 0 labelled, with an Exif IFD;
    // a DNG with preview and raw IFD; one the object cannot make.
    enum EImage : unsigned int { PLAIN_TIFF = 0, TIFF_WITH_EXIF = 1, DNG = 2, NOT_SUPPORTED = 3 };

    CTIFFImageExpansion();
    ~CTIFFImageExpansion() override;

    unsigned int Open(const QString& path);
    // Creates the file and fills the new image with the default tags of its
    // kind; nothing is written until Save, Flush or Close.
    unsigned int New(const QString& path, EImage kind);
    unsigned int Flush();
    unsigned int Save(const QString& path);
    unsigned int Close();
    bool IsOpen();
    unsigned int DataMustBeSwaped(bool& swap);
    unsigned int DeleteTag(unsigned int index, unsigned short tag);
    unsigned int SetFarData(unsigned int index, unsigned short tag, void* data, unsigned int size, bool append,
                            bool unused);
    unsigned int ReadFromFileAddress(QByteArray& bytes, unsigned int offset, unsigned int size);
    unsigned int ReadFromFileAddress(void** buffer, unsigned int offset, unsigned int size);
    QString GetFileName();
    QString GetFullFileName();
    int GetBitDepth() const { return m_nBitDepth; }
    void SetBitDepth(int depth) { m_nBitDepth = depth; }

    // Loading and storing of the database and the packet; the caller holds
    // the lock.
    unsigned int GetDNGPrivateData();
    unsigned int SetDNGPrivateData();
    CXmpAddon* GetDNGXMPData();
    unsigned int SetDNGXMPData();

    unsigned int DNGPrivateData(EOperation op, QByteArray* owner, QByteArray* data, unsigned int* size);
    unsigned int DNGPrivateData(EOperation op, QByteArray* owner, QByteArray* data, unsigned int* size, bool lock);
    unsigned int XMPData(EOperation op, unsigned int index, QByteArray* packet, unsigned int* size);
    unsigned int XMPData(EOperation op, unsigned int index, QByteArray* packet, unsigned int* size, bool lock);

    // Blobs of IFD 0: the back's blemish data and two ICC profiles. The
    // profiles' GET takes the buffer's capacity from `size`.
    unsigned int VTIBlemishData(EOperation op, QByteArray* data, unsigned int* size);
    unsigned int VTIInputProfile(EOperation op, void* buffer, unsigned int* size);
    unsigned int VTIOriginalWorkingSpaceProfile(EOperation op, void* buffer, unsigned int* size);

    // The container's primitives under the image lock.
    unsigned int AddIFD(unsigned int index, bool asNext);
    unsigned int IFDCount();
    unsigned int HasTag(unsigned int index, unsigned short tag);
    unsigned int SetTag(unsigned int index, CTag* tag);
    unsigned int SetTag(unsigned int index, unsigned short tag, unsigned short type, void* data, unsigned int count);
    unsigned int GetTagInfoOnly(unsigned int index, unsigned short tag, CTag** entry);
    unsigned int GetTag(unsigned int index, unsigned short tag, CTag** entry);
    unsigned int GetTag(unsigned int index, unsigned short tag, unsigned short& type, void** data,
                        unsigned int& count);
    unsigned int GetTagList(unsigned int index, QList<unsigned short>& tags);
    CIFD* GetIFD(unsigned int index);

    // Baseline tags. Each answers 0 or a code; see the value types above.
    unsigned int SamplesPerPixel(EOperation op, unsigned int ifd, unsigned short* value, unsigned int* size);
    unsigned int SamplesPerPixel(EOperation op, unsigned int ifd, unsigned short* value, unsigned int* size,
                                 bool lock);
    unsigned int MaxSampleValue(EOperation op, unsigned int ifd, QList<unsigned short>* value, unsigned int* size);
    unsigned int MinSampleValue(EOperation op, unsigned int ifd, QList<unsigned short>* value, unsigned int* size);
    unsigned int CellSize(EOperation op, unsigned int ifd, SSize* value, unsigned int* size);
    unsigned int ColorMap(EOperation op, unsigned int ifd, QList<unsigned short>* value, unsigned int* size);
    unsigned int Threshholding(EOperation op, unsigned int ifd, EThreshholding* value, unsigned int* size);
    unsigned int ExtraSamples(EOperation op, unsigned int ifd, QList<unsigned short>* value, unsigned int* size);
    unsigned int FillOrder(EOperation op, unsigned int ifd, unsigned short* value, unsigned int* size);
    unsigned int UnusedBytes(EOperation op, unsigned int ifd, SUnusedBytes* value, unsigned int* size);
    unsigned int GrayResponseCurve(EOperation op, unsigned int ifd, QList<unsigned short>* value,
                                   unsigned int* size);
    unsigned int GrayResponseUnit(EOperation op, unsigned int ifd, EGrayResponseUnit* value, unsigned int* size);
    unsigned int Copyright(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size);
    unsigned int PageNumber(EOperation op, unsigned int ifd, SPageNumber* value, unsigned int* size);
    unsigned int TiffICCProfile(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size);
    unsigned int TiffPSImageResources(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size);

    unsigned int SubfileType(EOperation op, unsigned int ifd, SSubfileType* value, unsigned int* size);
    unsigned int Resolution(EOperation op, unsigned int ifd, SResolution* value, unsigned int* size);
    unsigned int ImageDescription(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size);
    unsigned int Make(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size);
    unsigned int Model(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size);
    unsigned int Software(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size);
    unsigned int DateTime(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size);
    unsigned int Artist(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size);
    unsigned int HostComputer(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size);
    unsigned int PhotometricInterpretation(EOperation op, unsigned int ifd, EPhotometricInterpretation* value,
                                           unsigned int* size);
    unsigned int Orientation(EOperation op, unsigned int ifd, EOrientation* value, unsigned int* size);
    unsigned int PlanarConfiguration(EOperation op, unsigned int ifd, EPlanarConfiguration* value,
                                     unsigned int* size);
    unsigned int ExifVersion(EOperation op, QByteArray* value);
    static unsigned int GetTypeReducedResolutionImage() { return 1; }
    static unsigned int GetTypeFullResolutionImage() { return 0; }

    // Exif tags, in the image's Exif directory.
    unsigned int ExifExposureTime(EOperation op, URATIONAL64* value, unsigned int* size);
    unsigned int ExifFNumber(EOperation op, URATIONAL64* value, unsigned int* size);
    unsigned int ExifApertureValue(EOperation op, URATIONAL64* value, unsigned int* size);
    unsigned int ExifSubjectDistance(EOperation op, URATIONAL64* value, unsigned int* size);
    unsigned int ExifFocalLength(EOperation op, URATIONAL64* value, unsigned int* size);
    unsigned int ExifShutterSpeedValue(EOperation op, RATIONAL64* value, unsigned int* size);
    unsigned int ExifExposureProgram(EOperation op, unsigned short* value, unsigned int* size);
    unsigned int ExifISOSpeedRatings(EOperation op, unsigned short* value, unsigned int* size);
    unsigned int ExifMeteringMode(EOperation op, unsigned short* value, unsigned int* size);
    unsigned int ExifLightSource(EOperation op, unsigned short* value, unsigned int* size);
    unsigned int ExifFlash(EOperation op, unsigned short* value, unsigned int* size);
    unsigned int ExifExposureMode(EOperation op, unsigned short* value, unsigned int* size);
    unsigned int ExifWhiteBalance(EOperation op, unsigned short* value, unsigned int* size);
    unsigned int ExifDateTimeOriginal(EOperation op, QByteArray* value);
    unsigned int ExifDateTimeDigitized(EOperation op, QByteArray* value);

    // The generic Exif operations and the Exif text and byte functions; the
    // caller holds the lock.
    unsigned int DoExifASCII(EOperation op, unsigned short tag, QByteArray* value);
    unsigned int DoExifUNDEFINED(EOperation op, unsigned short tag, QByteArray* value);
    unsigned int DoExifSHORT(EOperation op, unsigned short tag, unsigned short* value, unsigned int* size);
    unsigned int DoExifRATIONAL(EOperation op, unsigned short tag, URATIONAL64* value, unsigned int* size);
    unsigned int DoExifSRATIONAL(EOperation op, unsigned short tag, RATIONAL64* value, unsigned int* size);
    unsigned int SetExifASCII(unsigned short tag, QByteArray text);
    QByteArray GetExifASCII(unsigned short tag);
    unsigned int SetExifUNDEFINED(unsigned short tag, QByteArray bytes);
    QByteArray GetExifUNDEFINED(unsigned short tag);

    // The tags that describe an IFD's pixel data.
    unsigned int ImageSize(EOperation op, unsigned int ifd, SSize* value, unsigned int* size);
    unsigned int StripData(EOperation op, unsigned int ifd, SStripData* value, unsigned int* size);
    unsigned int TileField(EOperation op, unsigned int ifd, STileField* value, unsigned int* size);
    unsigned int Compression(EOperation op, unsigned int ifd, ECompression* value, unsigned int* size);
    unsigned int BitsPerSample(EOperation op, unsigned int ifd, QList<unsigned short>* value, unsigned int* size);
    unsigned int BitsPerSample(EOperation op, unsigned int ifd, QList<unsigned short>* value, unsigned int* size,
                               bool lock);

    // The pixel data: uncompressed data lives in strips, compressed in
    // tiles. With `refer` the caller gets a pointer to data the image holds;
    // otherwise the data is copied into the caller's buffer of `size` bytes.
    unsigned int GetImageData(unsigned int ifd, unsigned int& width, unsigned int& height, void** data,
                              unsigned int& size, bool swap, bool& uncompressed, ECompression& compression,
                              bool refer);
    unsigned int GetOneImageTileData(unsigned int ifd, unsigned int tile, unsigned int& tileWidth,
                                     unsigned int& tileLength, void** data, unsigned int& size, bool swap,
                                     bool& uncompressed, ECompression& compression, bool refer);
    unsigned int SetImageData(unsigned int ifd, unsigned int width, unsigned int height, void* data,
                              unsigned int size, ECompression compression, bool& swapped);
    unsigned int SetSingleStripData(unsigned int ifd, unsigned int width, unsigned int height, void* data,
                                    unsigned int size);

    // DNG tags. The identification and colour tags live in IFD 0; the
    // levels, the mosaic and the geometry in the IFD given, the raw image's.
    // Where two value types serve one tag (BlackLevel, WhiteLevel), each
    // overload writes its own TIFF type and reads the other's too.
    unsigned int DNGVersion(EOperation op, SDNGVersion* value, unsigned int* size);
    unsigned int DNGBackwardVersion(EOperation op, SDNGVersion* value, unsigned int* size);
    unsigned int UniqueCameraModel(EOperation op, QByteArray* value, unsigned int* size);
    unsigned int ColorMatrix1(EOperation op, QList<RATIONAL64>* value, unsigned int* size);
    unsigned int ColorMatrix2(EOperation op, QList<RATIONAL64>* value, unsigned int* size);
    unsigned int CameraCalibration1(EOperation op, QList<RATIONAL64>* value, unsigned int* size);
    unsigned int CameraCalibration2(EOperation op, QList<RATIONAL64>* value, unsigned int* size);
    unsigned int AsShotPreProfileMatrix(EOperation op, QList<RATIONAL64>* value, unsigned int* size);
    unsigned int CurrentPreProfileMatrix(EOperation op, QList<RATIONAL64>* value, unsigned int* size);
    unsigned int AnalogBalance(EOperation op, QList<URATIONAL64>* value, unsigned int* size);
    unsigned int AsShotNeutral(EOperation op, QList<URATIONAL64>* value, unsigned int* size);
    unsigned int BaselineExposure(EOperation op, RATIONAL64* value, unsigned int* size);
    unsigned int BaselineNoise(EOperation op, URATIONAL64* value, unsigned int* size);
    unsigned int BaselineSharpness(EOperation op, URATIONAL64* value, unsigned int* size);
    unsigned int LinearResponseLimit(EOperation op, URATIONAL64* value, unsigned int* size);
    unsigned int ShadowScale(EOperation op, URATIONAL64* value, unsigned int* size);
    unsigned int CalibrationIlluminant1(EOperation op, ECalibrationIlluminant* value, unsigned int* size);
    unsigned int CalibrationIlluminant2(EOperation op, ECalibrationIlluminant* value, unsigned int* size);
    // The ICC profiles: SET stores *size bytes; GET takes the buffer's
    // capacity from *size and refuses (830) a profile that does not fit.
    unsigned int AsShotICCProfile(EOperation op, void* buffer, unsigned int* size);
    unsigned int CurrentICCProfile(EOperation op, void* buffer, unsigned int* size);
    unsigned int CameraSerialNumber(EOperation op, QByteArray* value, unsigned int* size);
    unsigned int RawDataUniqueID(EOperation op, QByteArray* value, unsigned int* size);
    unsigned int BlackLevelRepeatDim(EOperation op, unsigned int ifd, SBlackLevelRepeatDim* value, unsigned int* size);
    unsigned int BlackLevel(EOperation op, unsigned int ifd, QList<unsigned int>* value, unsigned int* size);
    unsigned int BlackLevel(EOperation op, unsigned int ifd, QList<URATIONAL64>* value, unsigned int* size);
    unsigned int BlackLevelDeltaV(EOperation op, unsigned int ifd, QList<RATIONAL64>* value, unsigned int* size);
    unsigned int WhiteLevel(EOperation op, unsigned int ifd, QList<unsigned short>* value, unsigned int* size);
    unsigned int WhiteLevel(EOperation op, unsigned int ifd, QList<unsigned int>* value, unsigned int* size);
    unsigned int MaskedAreas(EOperation op, unsigned int ifd, QList<unsigned int>* value, unsigned int* size);
    unsigned int CFARepeatPatternDim(EOperation op, unsigned int ifd, SCFARepeatPatternDim* value, unsigned int* size);
    unsigned int CFAPattern(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size);
    unsigned int CFAPlaneColor(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size);
    unsigned int CFALayout(EOperation op, unsigned int ifd, unsigned short* value, unsigned int* size);
    unsigned int BayerGreenSplit(EOperation op, unsigned int ifd, unsigned int* value, unsigned int* size);
    unsigned int DefaultScale(EOperation op, unsigned int ifd, SDefaultScale* value, unsigned int* size);
    unsigned int DefaultCropOrigin(EOperation op, unsigned int ifd, SDefaultCropOrigin* value, unsigned int* size);
    unsigned int DefaultCropSize(EOperation op, unsigned int ifd, SDefaultCropSize* value, unsigned int* size);
    unsigned int BestQualityScale(EOperation op, unsigned int ifd, URATIONAL64* value, unsigned int* size);
    unsigned int AntiAliasStrength(EOperation op, unsigned int ifd, URATIONAL64* value, unsigned int* size);
    unsigned int ActiveArea(EOperation op, unsigned int ifd, SActiveArea* value, unsigned int* size);

    // Text tags without the lock: SetASCII stores the text and a NUL;
    // GetASCII gives all stored bytes of an ASCII tag, or nothing.
    unsigned int SetASCII(unsigned int index, unsigned short tag, QByteArray text);
    QByteArray GetASCII(unsigned int index, unsigned short tag);

    // --- Plug-in support: orientation arithmetic and subfile kinds ---
    // A rotation angle in degrees as the rotation code 1, 6, 3 or 8.
    static EOrientation GetAbsoluteDNGOrientation(int angle);
    // Rotating by the first code, then by the second; mirrored codes give 1.
    static EOrientation AddOrientations(EOrientation first, EOrientation second);
    // The rotation that, added to the second code, gives the first.
    static EOrientation SubOrientations(EOrientation first, EOrientation second);
    static SSubfileType GetTypeMultiPageImage();
    static SSubfileType GetTypeTransparencyMaskImage();

    // --- Plug-in support: the private-data store (tag 50740) ---
    // Each call takes the image lock and loads the store on first use; false
    // when the store cannot be loaded or the store operation fails. Sets and
    // deletes mark the private data changed, so Close, Flush and Save write
    // the tag back. Typed values: bool, char, unsigned char, short, unsigned
    // short, int, unsigned int, long long, unsigned long long, double,
    // QString and QByteArray; a value is read with the type it was stored as.
    bool HasDNGPrivateData(const QString& table);
    template <typename T>
    bool SetDNGPrivateDataParameter(const QString& table, const QString& entity, const T& value)
    {
        static_assert(IsPrivateDataValue<T>::value, "not a type the private-data store keeps");
        return UsePrivateData(true, [&](CDBFile& store) { return store.SetEntity(table, entity, value, true); });
    }
    bool SetDNGPrivateDataParameter(const QString& table, const QString& entity, unsigned long long type,
                                    void* data, unsigned long long size);
    template <typename T>
    bool GetDNGPrivateDataParameter(const QString& table, const QString& entity, T& value)
    {
        static_assert(IsPrivateDataValue<T>::value, "not a type the private-data store keeps");
        return UsePrivateData(false, [&](CDBFile& store) {
            return store.GetEntity(&GetInternalQFileObject(), table, entity, value);
        });
    }
    // The data pointer points into the store: valid while the entity stays
    // unchanged and the store is not released (Close, Flush, Save).
    bool GetDNGPrivateDataParameter(const QString& table, const QString& entity, unsigned long long& type,
                                    void** data, unsigned long long& size);
    // Copies the entity's bytes into the buffer without keeping them in the
    // store; false, with the buffer untouched, unless `size` is the entity's.
    bool GetDNGPrivateDataParameterBestMatchUnbuffered(const QString& table, const QString& entity, void* buffer,
                                                       unsigned long long size);
    bool GetDNGPrivateDataParameterSize(const QString& table, const QString& entity, unsigned long long& size);
    bool DeleteDNGPrivateData(const QString& table, const QString& entity);
    bool DeleteDNGPrivateData(const QString& table);

    // --- Plug-in support: the private parameter blocks of tags 50452, 50453,
    // 50455, 50586 and 50590 in IFD 0 ---
    // Parses the blocks not parsed yet (UTF-8 text up to the first NUL); a
    // missing, non-ASCII or empty tag is looked for again next time. The
    // caller holds the lock.
    void GetVelmoraParams();
    // One getter per setting: the image lock, the blocks, then the block's
    // getter for the shot (0 and 1 the plain key, n >= 2 the key "_n");
    // false, with the value untouched, when the block does not exist.
    bool VTIGetBaseISO(unsigned short shot, int& value);
    bool VTIGetPixelPitch(unsigned short shot, int& value);
    bool VTIGetTargetBlackValue(unsigned short shot, int& value);
    bool VTIGetBackIdentifier(unsigned short shot, QString& value);
    bool VTIGetSerialNumberInternal(unsigned short shot, QString& value);
    bool VTIGetSerialNumberVelmora(unsigned short shot, QString& value);
    bool VTIGetCameraIdentifier(unsigned short shot, QString& value);
    bool VTIGetSerialNumber(unsigned short shot, QString& value);
    bool VTIGetMaxExpTime(unsigned short shot, double& value);
    bool VTIGetMinExpTime(unsigned short shot, double& value);
    bool VTIGetPostDelay(unsigned short shot, double& value);
    bool VTIGetPreDelay(unsigned short shot, double& value);
    bool VTIGetFlashDelay(unsigned short shot, double& value);
    bool VTIGetMaster(unsigned short shot, int& value);
    bool VTIGetAdaptiveCompensation(unsigned short shot, int& value);
    bool VTIGetColorConversion(unsigned short shot, QList<double>& value);
    bool VTIGetColorConversionName(unsigned short shot, QString& value);
    bool VTIGetColorConversionType(unsigned short shot, int& value);
    bool VTIGetColorEngine(unsigned short shot, int& value);
    bool VTIGetCurve(unsigned short shot, QList<double>& value);
    bool VTIGetCurveAuto(unsigned short shot, bool& value);
    bool VTIGetCurveName(unsigned short shot, QString& value);
    bool VTIGetDesaturateNeutrals(unsigned short shot, int& value);
    bool VTIGetHue(unsigned short shot, double& value, bool& enabled);
    bool VTIGetSaturation(unsigned short shot, double& value, bool& enabled);
    bool VTIGetLightness(unsigned short shot, double& value, bool& enabled);
    bool VTIGetContrast(unsigned short shot, double& value, bool& enabled);
    bool VTIGetExposureCompensation(unsigned short shot, int& value);
    bool VTIGetMoireSuppression(unsigned short shot, int& value);
    bool VTIGetNeutral(unsigned short shot, QList<double>& value);
    bool VTIGetTint(unsigned short shot, QList<unsigned int>& value);
    bool VTIGetROI(unsigned short shot, QList<unsigned int>& value);
    bool VTIGetScale(unsigned short shot, QList<unsigned int>& value);
    bool VTIGetGrisol(unsigned short shot, QList<double>& value);
    bool VTIGetUnsharpMask(unsigned short shot, QList<unsigned int>& value);
    bool VTIGetSelection(unsigned short shot, QList<unsigned int>& value);
    bool VTIGetTesselonStitched(unsigned short shot, int& value);
    bool VTIGetTesselonTile(unsigned short shot, int& value);
    bool VTIGetNumberOfShots(unsigned short shot, int& value);
    bool VTIGetPreview(unsigned short shot, int& value);

    // --- Plug-in support: the XMP packet (tag 700), property by property ---
    // XMP_<accessor> for every property accessor of CXmpAddon, with its
    // arguments: under the image lock, on the packet loaded on first use; a
    // call with `set` marks the packet for write-back whatever it answered.
#define TIFF_XMP_DECLARE_SINGLE(accessor, key, name, type, extra) bool XMP_##accessor(bool set, type& value);
#define TIFF_XMP_DECLARE_LIST(accessor, key, name, type, container, fallback) \
    bool XMP_##accessor(bool set, QList<type>& value);
#define TIFF_XMP_DECLARE_LANG(accessor, key, name, type, container) \
    bool XMP_##accessor(bool set, type& value, QString language);
#define TIFF_XMP_DECLARE_OWN(accessor, type) bool XMP_##accessor(bool set, type& value);
    XMP_ALL_TABLES(TIFF_XMP_DECLARE_SINGLE, TIFF_XMP_DECLARE_LIST, TIFF_XMP_DECLARE_LANG, TIFF_XMP_DECLARE_SINGLE)
    XMP_OWN_SHAPES(TIFF_XMP_DECLARE_OWN)
#undef TIFF_XMP_DECLARE_SINGLE
#undef TIFF_XMP_DECLARE_LIST
#undef TIFF_XMP_DECLARE_LANG
#undef TIFF_XMP_DECLARE_OWN
    // Stamps exif:DateTimeOriginal and exif:DateTimeDigitized with the same
    // current local second and marks the packet; always 0.
    int XMP_exifSetDateTimeNowHelper();

private:
    template <typename T>
    struct IsPrivateDataValue
        : std::integral_constant<bool, IsStoredInteger<T>::value || std::is_same<T, bool>::value ||
                                           std::is_same<T, double>::value || std::is_same<T, QString>::value ||
                                           std::is_same<T, QByteArray>::value>
    {
    };
    // Runs one store operation under the image lock on the loaded store;
    // true when it answers 0. A change marks the private data whatever the
    // operation answered.
    template <typename Operation>
    bool UsePrivateData(bool change, Operation operation)
    {
        CAutoMutex hold(&m_Lock);
        if (GetDNGPrivateData() != 0 || !m_pPrivateData)
            return false;
        const unsigned int result = operation(*m_pPrivateData);
        if (change)
            m_bPrivateDataChanged = true;
        return result == 0;
    }

    // One parameter-block getter under the image lock, after the blocks
    // were looked for.
    template <typename Block, typename... Out>
    bool VelmoraGet(std::unique_ptr<Block> CTIFFImageExpansion::*block,
                    bool (Block::*getter)(unsigned short, Out&...) const, unsigned short shot, Out&... out);
    // One packet accessor call under the image lock.
    template <typename Accessor>
    bool ForwardXmp(bool set, Accessor accessor);
    template <typename Block>
    void LoadVelmoraBlock(std::unique_ptr<Block>& block, unsigned short tag);
    void ReleaseVelmoraBlocks();

    // One accessor call: the image lock (when asked) and the marker named
    // after the accessor and its operation; the marker ends before the lock
    // is freed. Then the lock-free bodies shared by accessors of one shape.
    class Call
    {
    public:
        Call(CMutexAddon* mutex, bool lock, const char* name, EOperation op)
            : m_Hold(mutex, lock), m_Marker(QStringLiteral("CTIFFImageExpansion::") + QLatin1String(name))
        {
            static const char* const words[] = {"HAS", "SET", "GET", "", "", "SIZE", "DELETE"};
            if (static_cast<unsigned int>(op) <= DELETE)
                m_Marker.SetFunctionParameterName(QLatin1String(words[op]));
        }

    private:
        CAutoMutex m_Hold;
        CAddonTimer m_Marker;
    };
    unsigned int ShortTag(EOperation op, unsigned int ifd, unsigned short tag, unsigned short* value,
                          unsigned short preset);
    template <typename E>
    unsigned int EnumShortTag(EOperation op, unsigned int ifd, unsigned short tag, E* value, unsigned short preset);
    unsigned int ShortListTag(EOperation op, unsigned int ifd, unsigned short tag, QList<unsigned short>* value);
    unsigned int BlockTag(EOperation op, unsigned int ifd, unsigned short tag, unsigned short type, QByteArray* value,
                          unsigned int* size);
    // A record of two single-valued tags: HAS and GET ask the first tag
    // first; SET writes the second first when asked.
    unsigned int PairTag(EOperation op, unsigned int ifd, unsigned short type, unsigned short firstTag,
                         unsigned int* first, unsigned short secondTag, unsigned int* second, bool writeSecondFirst);
    // One value of the Exif tag, of the given type and `bytes` long.
    unsigned int DoExifScalar(EOperation op, unsigned short tag, unsigned short type, void* value, std::size_t bytes,
                              const void* preset, unsigned int* size);
    QByteArray GetExifBlock(unsigned short tag, unsigned short type);
    unsigned int DoExifBlock(EOperation op, unsigned short tag, QByteArray* value, bool text);
    // A list of SHORT or LONG offsets or counts: the lookup's code; `typed`
    // tells whether the type was one of the two.
    unsigned int ReadIndexList(unsigned int ifd, unsigned short tag, QList<unsigned int>& list, bool& typed);
    unsigned int ReadShortOrLong(unsigned int ifd, unsigned short tag, unsigned int& value);
    unsigned int WriteLongList(unsigned int ifd, unsigned short tag, const QList<unsigned int>& list);
    // Copies the held blocks, or reads the file areas, of an offsets tag
    // into a buffer, each after the previous (only block `only` when it is
    // not negative); 830 when one does not fit.
    unsigned int CopyBlocks(unsigned int ifd, CTag* offsets, char* buffer, unsigned int capacity, int only);
    unsigned int StartRead(unsigned int ifd, void** data, unsigned int& size, bool swap, bool& uncompressed,
                           ECompression& compression, bool refer, const char* reader);
    void SwapSixteenBit(unsigned int ifd, void* buffer, unsigned int capacity);
    unsigned int TextTag(EOperation op, unsigned int ifd, unsigned short tag, QByteArray* value);
    // One value of a single-valued SHORT or LONG tag: 300 for another type
    // or count.
    unsigned int ReadSingle(unsigned int ifd, unsigned short tag, unsigned short type, unsigned int& value);
    unsigned int ReadFixed(unsigned int ifd, unsigned short tag, unsigned short type, void* out, std::size_t bytes,
                           unsigned int count = 1);
    unsigned int WriteSingle(unsigned int ifd, unsigned short tag, unsigned short type, unsigned int value);

    // The default tags of the new image kinds, written through the accessors.
    unsigned int FillExifTIFF();
    unsigned int FillDNG();
    // Lock-free bodies of the DNG accessors. Type masks hold bit 1 << type
    // for each TIFF type a GET takes.
    unsigned int TagSize(unsigned int ifd, unsigned short tag, unsigned int* size);
    // All values of a tag, each as a rational: SHORT and LONG values v as
    // v/1, (S)RATIONAL ones bit for bit. The container's code; 300 without
    // data or for a type outside `accepted`.
    unsigned int ReadRationals(unsigned int ifd, unsigned short tag, unsigned int accepted,
                               QList<URATIONAL64>& values);
    // A list tag: SET writes `setType`, GET converts each stored value.
    template <typename T>
    unsigned int ListTag(EOperation op, unsigned int ifd, unsigned short tag, unsigned short setType,
                         unsigned int accepted, T (*convert)(URATIONAL64), QList<T>* value, unsigned int* size);
    // A record of `count` values of one type, fields in declared order; GET
    // presets it and wants exactly that type and count.
    unsigned int RecordTag(EOperation op, unsigned int ifd, unsigned short tag, unsigned short type,
                           unsigned int count, void* value, std::size_t bytes, const void* preset, unsigned int* size,
                           bool sizeSupported);
    // A record of two or four rationals or integers that also reads from
    // SHORT and LONG (and RATIONAL, when accepted) values.
    unsigned int WideRecordTag(EOperation op, unsigned int ifd, unsigned short tag, unsigned short setType,
                               unsigned int accepted, unsigned int count, void* value, std::size_t bytes,
                               unsigned int* size);
    unsigned int VersionTag(EOperation op, unsigned short tag, SDNGVersion* value, unsigned int* size);
    unsigned int IlluminantTag(EOperation op, unsigned short tag, ECalibrationIlluminant* value, unsigned int* size,
                               bool onlyOne);

    // All bytes of a tag of the wanted type: the container's code, or 300
    // for another type or no data.
    unsigned int GetBlock(unsigned int index, unsigned short tag, unsigned short wanted, QByteArray& bytes);
    // A BYTE tag as a whole: SET of fewer than 2 bytes stores nothing.
    unsigned int ByteBlob(EOperation op, unsigned int index, unsigned short tag, QByteArray* bytes,
                          unsigned int* size);
    unsigned int ProfileBlob(EOperation op, unsigned short tag, unsigned short type, void* buffer, unsigned int* size);
    unsigned int LoadPrivateData();
    // Binds a database just saved into the private-data entry to the place
    // a flush wrote that entry; false when the entry cannot be found.
    bool BindStoredPrivateData(CDBFile& store);
    unsigned int StoreChanged();
    void ReleaseLoaded();

    CMutexAddon m_Lock;
    int m_nBitDepth = 16;
    QByteArray m_MakerName;
    std::unique_ptr<CXmpAddon> m_pXmp;
    std::unique_ptr<CDBFile> m_pPrivateData;
    bool m_bPrivateDataChanged = false;
    bool m_bXmpChanged = false;
    // The code of the last load of the database; non-zero keeps it failed.
    unsigned int m_nPrivateDataLoadCode = 0;
    // The parameter blocks, parsed on first use and kept until Close.
    std::unique_ptr<CVelParamBack50453> m_pVelBack;
    std::unique_ptr<CVelParamCamera50452> m_pVelCamera;
    std::unique_ptr<CVelParamProcess50455> m_pVelProcess;
    std::unique_ptr<CVelParamGeneral50586> m_pVelGeneral;
    std::unique_ptr<CVelParamCapture50590> m_pVelCapture;
};

// An enumeration of TIFF codes travels as its low 16 bits.
template <typename E>
inline unsigned int CTIFFImageExpansion::EnumShortTag(EOperation op, unsigned int ifd, unsigned short tag, E* value,
                                               unsigned short preset)
{
    unsigned short v = value ? static_cast<unsigned short>(*value & 0xFFFF) : 0;
    const unsigned int code = ShortTag(op, ifd, tag, value ? &v : nullptr, preset);
    if (op == GET && value != nullptr)
        *value = static_cast<E>(v);
    return code;
}
