#include "HCConversion.h"

#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"

#include "HCDebug.h"
#include "TKLogFile.h"
#include "XDebug.h"

#include <cstring>

HCBufferIF::~HCBufferIF() noexcept(false) = default;

namespace {

constexpr HCVersion kVersion1{0, 0, 1};
constexpr TKURat32_t kZeroFraction{0, 1};

UInt32 versionValue(const HCVersion& version)
{
    UInt32 value = 0;
    std::memcpy(&value, &version, sizeof value);
    return value;
}

HCVersion versionOf(UInt32 value)
{
    HCVersion version{};
    std::memcpy(&version, &value, sizeof version);
    return version;
}

// The numbers of a back description as the camera core carries them: one
// block of the sensor's numbers, the sensitivities, the interface and the
// piezo ranges, in the devices' order and the machine's byte order.
struct BackNumbers {
    UInt32 sensorType;
    UInt32 dimX;
    UInt32 dimY;
    UInt32 bitsPerPixel;
    double pitchX;
    double pitchY;
    double rotation;
    double lineReadOutTime;
    double lineSummationTime;
    UInt32 asa;
    UInt32 asaMin;
    UInt32 asaMax;
    UInt32 interfaceCode;
    HCRange piezoRangeX;
    HCRange piezoRangeY;
};
static_assert(sizeof(BackNumbers) == kPIBackNumbersSize && offsetof(BackNumbers, pitchX) == 16
                  && offsetof(BackNumbers, asa) == 56 && offsetof(BackNumbers, piezoRangeX) == 72,
              "the back's numbers fill the camera core's block exactly");

// Piezo values of one shot inside the camera core's metadata.
struct ShotPiezo {
    double x;
    double y;
};
static_assert(sizeof(ShotPiezo) == sizeof(CCMetaData::shotData), "a shot's piezo pair fills the shot data");
static_assert(sizeof(HCRange) == sizeof(CCScannerData::headerValues), "the scanner range fills the header values");
static_assert(sizeof(double) * 2 == sizeof(CCScannerPos::values), "the piezo pair fills a position's values");

// Rule 8 reads the per-shot entry at the shot's index; an index past the
// arrays (device input) copies none.
bool shotIndexFits(UInt32 index)
{
    if (index < eHCMaxNumShots)
        return true;
    if (HCDebugOn(eHCDebugAllways))
        DebugStream() << __FILE__ << "(" << __LINE__ << "): MultiShotIndex " << static_cast<unsigned long long>(index)
                      << " is out of range, no shot position copied\n";
    return false;
}

HCVersionInfo makeVersionInfo()
{
    HCVersionInfo info{};
    return info;
}

HCScannerData_v1 makeScannerData()
{
    HCScannerData_v1 data{};
    data.Version = kVersion1;
    return data;
}

HCImageInfo_v1 makeImageInfo()
{
    HCImageInfo_v1 info{};
    info.Version = kVersion1;
    return info;
}

HCImageMetaData_v1 makeMetaData()
{
    HCImageMetaData_v1 meta{};
    meta.Version = kVersion1;
    meta.Aperture = kZeroFraction;
    meta.ExposureTime = kZeroFraction;
    meta.FocalLength = kZeroFraction;
    meta.Distance = kZeroFraction;
    return meta;
}

const HCImageInfo_v1 sImageInfo = makeImageInfo();
const HCImageMetaData_v1 sMetaData = makeMetaData();
const HCVersionInfo sVersionInfo = makeVersionInfo();

HCRawImage_v1 makeRawImage()
{
    HCRawImage_v1 image{};
    image.Version = kVersion1;
    image.Data = nullptr;
    image.Info = sImageInfo;
    image.MetaData = sMetaData;
    return image;
}

HCSensorMetaData_v1 makeSensor()
{
    HCSensorMetaData_v1 sensor{};
    sensor.Version = kVersion1;
    return sensor;
}

const HCSensorMetaData_v1 sSensor = makeSensor();

HCBackMetaData_v1 makeBack()
{
    HCBackMetaData_v1 back{};
    back.Version = kVersion1;
    back.Sensor = sSensor;
    back.Firmware = sVersionInfo;
    back.LCA = sVersionInfo;
    back.Hardware = sVersionInfo;
    return back;
}

HCBodyMetaData_v1 makeBody()
{
    HCBodyMetaData_v1 body{};
    body.Version = kVersion1;
    body.Firmware = sVersionInfo;
    body.Hardware = sVersionInfo;
    return body;
}

HCShaderInfo_v1 makeShaderInfo()
{
    HCShaderInfo_v1 info{};
    info.Version = kVersion1;
    return info;
}

const HCRawImage_v1 sRawImage = makeRawImage();
const HCBodyMetaData_v1 sBody = makeBody();
const HCShaderInfo_v1 sShaderInfo = makeShaderInfo();

HCImageContext_v1 makeContext()
{
    HCImageContext_v1 context{};
    context.Version = kVersion1;
    context.RawImage = sRawImage;
    context.ShaderInfo = sShaderInfo;
    context.BodyMetaData = sBody;
    return context;
}

CCScannerData makeCCScannerData()
{
    CCScannerData data{};
    data.version = kCCRecordVersion;
    return data;
}

CCImageInfo makeCCImageInfo()
{
    CCImageInfo info{};
    info.version = kCCRecordVersion;
    return info;
}

CCMetaData makeCCMetaData()
{
    CCMetaData meta{};
    meta.version = kCCRecordVersion;
    meta.aperture = kZeroFraction;
    meta.exposureTime = kZeroFraction;
    meta.focalLength = kZeroFraction;
    meta.distance = kZeroFraction;
    return meta;
}

const CCImageInfo sCCImageInfo = makeCCImageInfo();
const CCMetaData sCCMetaData = makeCCMetaData();

CCRawImage makeCCRawImage()
{
    CCRawImage image{};
    image.version = kCCRecordVersion;
    image.imageInfo = sCCImageInfo;
    image.metaData = sCCMetaData;
    return image;
}

// Defaults made once, on first use.
template <class T> const T& zeroDefault()
{
    static const T sDefault{};
    return sDefault;
}

template <class T, T (*make)()> const T& madeDefault()
{
    static const T sDefault = make();
    return sDefault;
}

} // namespace

const HCVersionInfo& HCDefaultRecord(const HCVersionInfo*)
{
    return sVersionInfo;
}
const HCBuffer& HCDefaultRecord(const HCBuffer*)
{
    return zeroDefault<HCBuffer>();
}
const HCRect& HCDefaultRecord(const HCRect*)
{
    return zeroDefault<HCRect>();
}
const HCScannerPos& HCDefaultRecord(const HCScannerPos*)
{
    return zeroDefault<HCScannerPos>();
}
const HCScannerData_v1& HCDefaultRecord(const HCScannerData_v1*)
{
    return madeDefault<HCScannerData_v1, makeScannerData>();
}
const HCImageInfo_v1& HCDefaultRecord(const HCImageInfo_v1*)
{
    return sImageInfo;
}
const HCImageMetaData_v1& HCDefaultRecord(const HCImageMetaData_v1*)
{
    return sMetaData;
}
const HCRawImage_v1& HCDefaultRecord(const HCRawImage_v1*)
{
    return sRawImage;
}
const HCSensorMetaData_v1& HCDefaultRecord(const HCSensorMetaData_v1*)
{
    return sSensor;
}
const HCBodyMetaData_v1& HCDefaultRecord(const HCBodyMetaData_v1*)
{
    return sBody;
}
const HCBackMetaData_v1& HCDefaultRecord(const HCBackMetaData_v1*)
{
    return madeDefault<HCBackMetaData_v1, makeBack>();
}
const HCShaderImageInfo& HCDefaultRecord(const HCShaderImageInfo*)
{
    return zeroDefault<HCShaderImageInfo>();
}
const HCBlackShadingEntry& HCDefaultRecord(const HCBlackShadingEntry*)
{
    return zeroDefault<HCBlackShadingEntry>();
}
const HCShaderInfo_v1& HCDefaultRecord(const HCShaderInfo_v1*)
{
    return sShaderInfo;
}
const HCImageContext_v1& HCDefaultRecord(const HCImageContext_v1*)
{
    return madeDefault<HCImageContext_v1, makeContext>();
}
const CCVersionInfo& HCDefaultRecord(const CCVersionInfo*)
{
    return zeroDefault<CCVersionInfo>();
}
const CCBuffer& HCDefaultRecord(const CCBuffer*)
{
    return zeroDefault<CCBuffer>();
}
const CCRect& HCDefaultRecord(const CCRect*)
{
    return zeroDefault<CCRect>();
}
const CCScannerPos& HCDefaultRecord(const CCScannerPos*)
{
    return zeroDefault<CCScannerPos>();
}
const CCScannerData& HCDefaultRecord(const CCScannerData*)
{
    return madeDefault<CCScannerData, makeCCScannerData>();
}
const CCImageInfo& HCDefaultRecord(const CCImageInfo*)
{
    return sCCImageInfo;
}
const CCMetaData& HCDefaultRecord(const CCMetaData*)
{
    return sCCMetaData;
}
const CCRawImage& HCDefaultRecord(const CCRawImage*)
{
    return madeDefault<CCRawImage, makeCCRawImage>();
}
const CCBodyMetaData& HCDefaultRecord(const CCBodyMetaData*)
{
    return zeroDefault<CCBodyMetaData>();
}
const CCBackMetaData& HCDefaultRecord(const CCBackMetaData*)
{
    return zeroDefault<CCBackMetaData>();
}

// Rule 1: the same 32-bit value both ways.
_HCVersion_::_HCVersion_()
    : mVersion{}
{
}
_HCVersion_::_HCVersion_(const HCVersion& version)
    : mVersion(version)
{
}
_HCVersion_::~_HCVersion_()
{
    Reset();
}
void _HCVersion_::Reset()
{
    mVersion = HCVersion{};
}
_HCVersion_& _HCVersion_::operator=(const HCVersion& version)
{
    mVersion = version;
    return *this;
}
_HCVersion_::operator CCVersion() const
{
    return versionValue(mVersion);
}

_CCVersion_::_CCVersion_()
    : mVersion(0)
{
}
_CCVersion_::_CCVersion_(CCVersion version)
    : mVersion(version)
{
}
_CCVersion_::~_CCVersion_()
{
    Reset();
}
void _CCVersion_::Reset()
{
    mVersion = 0;
}
_CCVersion_& _CCVersion_::operator=(CCVersion version)
{
    mVersion = version;
    return *this;
}
_CCVersion_::operator HCVersion() const
{
    return versionOf(mVersion);
}

// Rule 2.
CCVersionInfo HCConvert(const HCVersionInfo& from)
{
    CCVersionInfo to;
    to.version = versionValue(from.Version);
    to.dateTime = static_cast<UInt64>(from.DateTime);
    to.text = from.Description;
    return to;
}

HCVersionInfo HCConvert(const CCVersionInfo& from)
{
    HCVersionInfo to = sVersionInfo;
    to.Version = versionOf(from.version);
    to.DateTime = static_cast<SInt64>(from.dateTime);
    to.Description = from.text;
    return to;
}

// Rule 3: the camera core counts the size in 32 bits.
CCBuffer HCConvert(const HCBuffer& from)
{
    return CCBuffer{from.Buffer, from.Size & 0xffffffffu};
}

HCBuffer HCConvert(const CCBuffer& from)
{
    return HCBuffer{from.data, from.size & 0xffffffffu};
}

// Rule 4: corners and extents, modulo 2^32 both ways.
CCRect HCConvert(const HCRect& from)
{
    return CCRect{from.upperleft.x, from.upperleft.y, from.lowerright.x - from.upperleft.x,
                  from.lowerright.y - from.upperleft.y};
}

HCRect HCConvert(const CCRect& from)
{
    return HCRect{{from.left, from.top}, {from.left + from.width, from.top + from.height}};
}

// Rule 5.
CCScannerPos HCConvert(const HCScannerPos& from)
{
    CCScannerPos to{};
    to.word0 = from.X;
    to.word1 = from.Y;
    const double piezo[2] = {from.PiezoX, from.PiezoY};
    std::memcpy(to.values, piezo, sizeof piezo);
    to.value = from.Spare;
    return to;
}

HCScannerPos HCConvert(const CCScannerPos& from)
{
    double piezo[2];
    std::memcpy(piezo, from.values, sizeof piezo);
    return HCScannerPos{from.word0, from.word1, piezo[0], piezo[1], from.value};
}

// Rule 6: every position, whatever the count says.
CCScannerData HCConvert(const HCScannerData_v1& from)
{
    CCScannerData to = makeCCScannerData();
    to.header0 = from.Param1;
    to.header1 = from.Param2;
    std::memcpy(to.headerValues, &from.Range, sizeof from.Range);
    to.count = from.Count;
    for (UInt32 i = 0; i < eHCMaxNumShots; ++i)
        to.entries[i] = HCConvert(from.Positions[i]);
    return to;
}

HCScannerData_v1 HCConvert(const CCScannerData& from)
{
    HCScannerData_v1 to = makeScannerData();
    to.Param1 = from.header0;
    to.Param2 = from.header1;
    std::memcpy(&to.Range, from.headerValues, sizeof to.Range);
    to.Count = from.count;
    for (UInt32 i = 0; i < eHCMaxNumShots; ++i)
        to.Positions[i] = HCConvert(from.entries[i]);
    return to;
}

// Rule 7: the pixel order is derived from the type, never carried.
CCImageInfo HCConvert(const HCImageInfo_v1& from)
{
    CCImageInfo to = sCCImageInfo;
    to.dimX = from.ImageDim.Dim.width;
    to.dimY = from.ImageDim.Dim.height;
    to.bitsPerPixel = from.ImageDim.BitsPerPixel;
    to.acquisitionMode = from.AcquisitionMode;
    to.imageType = from.ImageType;
    to.compression = from.Compression;
    to.posX = from.PosX;
    to.posY = from.PosY;
    to.imageFormat = from.ImageFormat;
    return to;
}

HCImageInfo_v1 HCConvert(const CCImageInfo& from)
{
    HCImageInfo_v1 to = sImageInfo;
    to.ImageDim.Dim.width = from.dimX;
    to.ImageDim.Dim.height = from.dimY;
    to.ImageDim.BitsPerPixel = from.bitsPerPixel;
    to.AcquisitionMode = from.acquisitionMode;
    to.ImageType = from.imageType;
    to.PixelOrder = from.imageType == tk_fourcc("RGB ") ? tk_fourcc("PLAN") : 0;
    to.Compression = from.compression;
    to.PosX = from.posX;
    to.PosY = from.posY;
    to.ImageFormat = from.imageFormat;
    return to;
}

// Rule 8: the camera core holds one shot's position and piezo pair.
CCMetaData HCConvert(const HCImageMetaData_v1& from)
{
    CCMetaData to{};
    to.version = kCCRecordVersion;
    to.imageSource = from.ImageSource;
    to.dateTime = static_cast<UInt64>(from.CaptureTime);
    to.numShots = from.NumShots;
    to.integrationTime = from.IntegrationTime;
    to.demoireeLevel = from.DemoireeLevel;
    to.rotation = from.Rotation;
    to.inclination = from.Inclination;
    to.blackOffset = from.BlackOffset;
    to.digitalGain = from.DigitalGain;
    to.analogGain = from.AnalogGain;
    to.temperature = from.Temperature;
    to.aperture = from.Aperture;
    to.exposureTime = from.ExposureTime;
    to.focalLength = from.FocalLength;
    to.distance = from.Distance;
    to.exposureProgram = from.ExposureProgram;
    to.exposureMode = from.ExposureMode;
    to.lightMeteringMode = from.LightMeteringMode;
    to.flash = from.Flash;
    to.whiteBalanceMode = from.WhiteBalanceMode;
    to.exifLightSource = from.ExifLightSource;
    std::memcpy(to.modeWords, from.Spare16, sizeof to.modeWords);
    to.imageID = from.ImageID;
    to.imageCounter = from.ImageCounter;
    to.asaUser = from.ASAUser;
    to.asaSensor = from.ASASensor;
    to.lightSource = from.LightSource;
    std::memcpy(to.whiteBalance, from.WhiteBalance, sizeof to.whiteBalance);
    to.multishotIndex = from.MultiShotIndex;
    if (shotIndexFits(from.MultiShotIndex)) {
        const UInt32 i = from.MultiShotIndex;
        to.shotPosition[0] = from.ShotPosition[i].x;
        to.shotPosition[1] = from.ShotPosition[i].y;
        const ShotPiezo piezo{from.PiezoPosition[i].x, from.PiezoPosition[i].y};
        std::memcpy(to.shotData, &piezo, sizeof piezo);
    }
    to.furtherWord = from.Spare32;
    to.isShaded = from.IsShaded;
    return to;
}

HCImageMetaData_v1 HCConvert(const CCMetaData& from)
{
    HCImageMetaData_v1 to = makeMetaData();
    to.ImageSource = from.imageSource;
    to.CaptureTime = static_cast<SInt64>(from.dateTime);
    to.NumShots = from.numShots;
    to.IntegrationTime = from.integrationTime;
    to.DemoireeLevel = from.demoireeLevel;
    to.Rotation = from.rotation;
    to.Inclination = from.inclination;
    to.BlackOffset = from.blackOffset;
    to.DigitalGain = from.digitalGain;
    to.AnalogGain = from.analogGain;
    to.Temperature = from.temperature;
    to.ASAUser = from.asaUser;
    to.ASASensor = from.asaSensor;
    to.LightSource = from.lightSource;
    std::memcpy(to.WhiteBalance, from.whiteBalance, sizeof to.WhiteBalance);
    to.Aperture = from.aperture;
    to.ExposureTime = from.exposureTime;
    to.FocalLength = from.focalLength;
    to.Distance = from.distance;
    to.ExposureProgram = from.exposureProgram;
    to.ExposureMode = from.exposureMode;
    to.LightMeteringMode = from.lightMeteringMode;
    to.Flash = from.flash;
    to.WhiteBalanceMode = from.whiteBalanceMode;
    to.ExifLightSource = from.exifLightSource;
    std::memcpy(to.Spare16, from.modeWords, sizeof to.Spare16);
    to.ImageID = from.imageID;
    to.ImageCounter = from.imageCounter;
    to.MultiShotIndex = from.multishotIndex;
    if (shotIndexFits(from.multishotIndex)) {
        const UInt32 i = from.multishotIndex;
        to.ShotPosition[i] = HCShotPosition{from.shotPosition[0], from.shotPosition[1]};
        ShotPiezo piezo{};
        std::memcpy(&piezo, from.shotData, sizeof piezo);
        to.PiezoPosition[i] = HCPiezoPosition{piezo.x, piezo.y};
    }
    to.Spare32 = from.furtherWord;
    to.IsShaded = from.isShaded;
    return to;
}

// Rule 9: the buffer comes from the memory object the record points to.
CCRawImage HCConvert(const HCRawImage_v1& from)
{
    CCRawImage to{};
    to.version = kCCRecordVersion;
    if (from.Data != nullptr) {
        to.buffer.data = from.Data->Buffer();
        to.buffer.size = from.Data->Size() & 0xffffffffu;
    }
    to.imageInfo = HCConvert(from.Info);
    to.metaData = HCConvert(from.MetaData);
    return to;
}

HCRawImage_v1 HCConvert(const CCRawImage& from)
{
    HCRawImage_v1 to = sRawImage;
    to.Data = nullptr;
    if (from.buffer.data != nullptr) {
        // The memory object whose buffer starts there; the record refers to
        // it without holding it, so the look-up's reference goes at once.
        // Without a memory manager no memory object can stand behind it.
        if (!HCMemoryMgr::HasInstance())
            HCRaiseAssertion("theMemory", __FILE__, __LINE__);
        HCMemoryIF* const theMemory = HCMemoryMgr::GetInstance().Get(from.buffer.data);
        to.Data = theMemory;
        theMemory->Release();
    }
    to.Info = HCConvert(from.imageInfo);
    to.MetaData = HCConvert(from.metaData);
    return to;
}

// Rule 10: the camera core keeps the lens name before the serial number.
CCBodyMetaData HCConvert(const HCBodyMetaData_v1& from)
{
    CCBodyMetaData to;
    to.vendor = from.Vendor;
    to.model = from.Model;
    to.name = from.Name;
    to.lensName = from.LensName;
    to.serialNumber = from.SerialNumber;
    to.firmware = HCConvert(from.Firmware);
    to.hardware = HCConvert(from.Hardware);
    return to;
}

HCBodyMetaData_v1 HCConvert(const CCBodyMetaData& from)
{
    HCBodyMetaData_v1 to = sBody;
    to.Vendor = from.vendor;
    to.Model = from.model;
    to.Name = from.name;
    to.LensName = from.lensName;
    to.SerialNumber = from.serialNumber;
    to.Firmware = HCConvert(from.firmware);
    to.Hardware = HCConvert(from.hardware);
    return to;
}

// Rule 11: the sensor's texts are the camera core's third and fourth; the
// sensor has no version there.
CCBackMetaData HCConvert(const HCBackMetaData_v1& from)
{
    CCBackMetaData to;
    to.guid = from.GUID;
    to.modelNumber = from.VendorID;
    to.backType = from.Model;
    to.name = from.Name;
    to.serialNumber = from.SerialNumber;
    to.sensorSerialNumber = from.Sensor.SerialNumber;
    to.fourthText = from.Sensor.BatchNumber;
    const HCSensorMetaData_v1& s = from.Sensor;
    const BackNumbers numbers{s.SensorType,
                              s.DimX,
                              s.DimY,
                              s.BitsPerPixel,
                              s.PitchX,
                              s.PitchY,
                              s.Rotation,
                              s.LineReadOutTime,
                              s.LineSummationTime,
                              from.Asa,
                              from.AsaMin,
                              from.AsaMax,
                              from.Interface,
                              from.PiezoRangeX,
                              from.PiezoRangeY};
    std::memcpy(to.numbers, &numbers, sizeof numbers);
    to.firmware = HCConvert(from.Firmware);
    to.programmableLogic = HCConvert(from.LCA);
    to.hardware = HCConvert(from.Hardware);
    return to;
}

HCBackMetaData_v1 HCConvert(const CCBackMetaData& from)
{
    HCBackMetaData_v1 to = HCDefaultRecord(static_cast<const HCBackMetaData_v1*>(nullptr));
    to.GUID = from.guid;
    to.VendorID = from.modelNumber;
    to.Model = from.backType;
    to.Name = from.name;
    to.SerialNumber = from.serialNumber;
    to.Sensor.SerialNumber = from.sensorSerialNumber;
    to.Sensor.BatchNumber = from.fourthText;
    BackNumbers numbers{};
    std::memcpy(&numbers, from.numbers, sizeof numbers);
    HCSensorMetaData_v1& s = to.Sensor;
    s.SensorType = numbers.sensorType;
    s.DimX = numbers.dimX;
    s.DimY = numbers.dimY;
    s.BitsPerPixel = numbers.bitsPerPixel;
    s.PitchX = numbers.pitchX;
    s.PitchY = numbers.pitchY;
    s.Rotation = numbers.rotation;
    s.LineReadOutTime = numbers.lineReadOutTime;
    s.LineSummationTime = numbers.lineSummationTime;
    to.Asa = numbers.asa;
    to.AsaMin = numbers.asaMin;
    to.AsaMax = numbers.asaMax;
    to.Interface = numbers.interfaceCode;
    to.PiezoRangeX = numbers.piezoRangeX;
    to.PiezoRangeY = numbers.piezoRangeY;
    to.Firmware = HCConvert(from.firmware);
    to.LCA = HCConvert(from.programmableLogic);
    to.Hardware = HCConvert(from.hardware);
    return to;
}
