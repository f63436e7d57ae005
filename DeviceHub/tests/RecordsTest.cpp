#include "HCConversion.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

template <class T> std::array<unsigned char, sizeof(T)> bytesOf(const T& value)
{
    std::array<unsigned char, sizeof(T)> bytes{};
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

bool isVersion1(const HCVersion& version)
{
    UInt32 value = 0;
    std::memcpy(&value, &version, sizeof value);
    return value == 0x01000000u;
}

class FixedBuffer final : public HCBufferIF {
public:
    FixedBuffer(void* buffer, std::uint64_t size)
        : mBuffer(buffer)
        , mSize(size)
    {
    }
    void* Buffer() const override { return mBuffer; }
    std::uint64_t Size() const override { return mSize; }

private:
    void* mBuffer;
    std::uint64_t mSize;
};

TEST(Records, DefaultsCarryVersionsAndFractions)
{
    const _HCVersionInfo_ info;
    EXPECT_EQ(static_cast<CCVersion>(_HCVersion_(info.Version)), 0u);
    const _HCImageInfo_ format;
    EXPECT_TRUE(isVersion1(format.Version));
    EXPECT_EQ(bytesOf(format.Version), (std::array<unsigned char, 4>{0, 0, 0, 1}));

    const _HCImageMetaData_ meta;
    EXPECT_TRUE(isVersion1(meta.Version));
    for (const TKURat32_t& fraction : {meta.Aperture, meta.ExposureTime, meta.FocalLength, meta.Distance}) {
        EXPECT_EQ(fraction.numerator, 0u);
        EXPECT_EQ(fraction.denominator, 1u);
    }
    const _HCBackMetaData_ back;
    EXPECT_TRUE(isVersion1(back.Version));
    EXPECT_TRUE(isVersion1(back.Sensor.Version));
    const _HCImageContext_ context;
    EXPECT_TRUE(isVersion1(context.RawImage.MetaData.Version));
    EXPECT_TRUE(isVersion1(context.ShaderInfo.Version));
    EXPECT_TRUE(isVersion1(context.BodyMetaData.Version));
    EXPECT_EQ(context.RawImage.MetaData.Distance.denominator, 1u);

    // Reset brings the defaults back after a change.
    _HCImageInfo_ changed;
    changed.PosX = 7;
    changed.Version = HCVersion{};
    changed.Reset();
    EXPECT_EQ(changed.PosX, 0u);
    EXPECT_TRUE(isVersion1(changed.Version));
}

TEST(Records, VersionsCrossAsTheSameWord)
{
    const HCVersion version{0x0304, 2, 1};
    EXPECT_EQ(static_cast<CCVersion>(_HCVersion_(version)), 0x01020304u);
    const HCVersion back = _CCVersion_(0x01020304u);
    EXPECT_EQ(back.Major, 1);
    EXPECT_EQ(back.Minor, 2);
    EXPECT_EQ(back.Sub, 0x0304);
}

// Rectangles and buffers, both ways, as golden bytes.
TEST(Records, RectanglesAndBuffersWrapInThirtyTwoBits)
{
    struct Row {
        const char* name;
        HCRect rect;
        std::array<UInt32, 4> golden; // x, y, width, height
    };
    const Row rows[] = {
        {"plain", {{10, 20}, {110, 220}}, {10, 20, 100, 200}},
        {"reversed corners", {{5, 0}, {3, 0}}, {5, 0, 4294967294u, 0}},
        {"past the end", {{0xfffffff0u, 1}, {0x10, 1}}, {0xfffffff0u, 1, 0x20, 0}},
    };
    for (const Row& row : rows) {
        const CCRect cc = _HCRect_(row.rect);
        EXPECT_EQ(bytesOf(cc), bytesOf(row.golden)) << row.name;
        const HCRect back = _CCRect_(cc);
        EXPECT_EQ(bytesOf(back), bytesOf(row.rect)) << row.name;
    }

    char storage[4];
    const CCBuffer down = _HCBuffer_(HCBuffer{storage, (1ull << 32) + 5});
    EXPECT_EQ(down.data, storage);
    EXPECT_EQ(down.size, 5u);
    const HCBuffer up = _CCBuffer_(CCBuffer{storage, 9});
    EXPECT_EQ(up.Buffer, storage);
    EXPECT_EQ(up.Size, 9u);
}

TEST(Records, ImageFormatDerivesPixelOrder)
{
    struct Row {
        UInt32 type;
        UInt32 order;
    };
    for (const Row& row : {Row{tk_fourcc("RGB "), tk_fourcc("PLAN")}, Row{tk_fourcc("RGGB"), 0u}}) {
        _CCImageInfo_ cc;
        cc.dimX = 97;
        cc.dimY = 61;
        cc.bitsPerPixel = 12;
        cc.imageType = row.type;
        cc.imageFormat = tk_fourcc("RAW ");
        const HCImageInfo_v1 hc = cc;
        EXPECT_TRUE(isVersion1(hc.Version));
        EXPECT_EQ(hc.PixelOrder, row.order) << row.type;
        EXPECT_EQ(hc.ImageDim.Dim.width, 97u);
        EXPECT_EQ(hc.ImageDim.BitsPerPixel, 12u);
        EXPECT_EQ(hc.ImageFormat, tk_fourcc("RAW "));
    }
    // A pixel order set by hand does not survive the round trip.
    _HCImageInfo_ hc;
    hc.ImageType = tk_fourcc("RGGB");
    hc.PixelOrder = tk_fourcc("PLAN");
    const HCImageInfo_v1 back = _CCImageInfo_(static_cast<CCImageInfo>(hc));
    EXPECT_EQ(back.PixelOrder, 0u);
}

TEST(Records, MetaDataCarriesOneShotAtItsIndex)
{
    _CCMetaData_ cc;
    cc.multishotIndex = 3;
    cc.shotPosition[0] = 11;
    cc.shotPosition[1] = 12;
    const double piezo[2] = {1.5, -2.5};
    std::memcpy(cc.shotData, piezo, sizeof piezo);
    cc.asaMin = 50;
    cc.asaMax = 800;
    cc.isBlackRefRequired = 1;
    cc.modeWords[2] = 7;
    cc.furtherWord = 99;
    cc.aperture = {28, 10};
    cc.dateTime = 0x123456789ull;

    const HCImageMetaData_v1 hc = cc;
    for (UInt32 i = 0; i < eHCMaxNumShots; ++i) {
        const bool shot = i == 3;
        EXPECT_EQ(hc.ShotPosition[i].x, shot ? 11u : 0u) << i;
        EXPECT_EQ(hc.PiezoPosition[i].y, shot ? -2.5 : 0.0) << i;
    }
    EXPECT_EQ(hc.Spare16[2], 7);
    EXPECT_EQ(hc.Spare32, 99u);
    EXPECT_EQ(hc.Aperture.numerator, 28u);
    EXPECT_EQ(hc.CaptureTime, 0x123456789ll);

    const CCMetaData down = _HCImageMetaData_(hc);
    EXPECT_EQ(down.version, 1u);
    EXPECT_EQ(down.shotPosition[1], 12u);
    EXPECT_EQ(std::memcmp(down.shotData, piezo, sizeof piezo), 0);
    EXPECT_EQ(down.asaMin, 0u);
    EXPECT_EQ(down.asaMax, 0u);
    EXPECT_EQ(down.isBlackRefRequired, 0u);
    EXPECT_EQ(down.modeWords[2], 7);
    EXPECT_EQ(down.furtherWord, 99u);

    // An index past the arrays copies no shot, either way.
    cc.multishotIndex = 36;
    const HCImageMetaData_v1 outside = cc;
    EXPECT_EQ(outside.MultiShotIndex, 36u);
    for (UInt32 i = 0; i < eHCMaxNumShots; ++i)
        EXPECT_EQ(outside.ShotPosition[i].x, 0u) << i;
    _HCImageMetaData_ hcOutside;
    hcOutside.MultiShotIndex = 1000;
    const CCMetaData downOutside = hcOutside;
    EXPECT_EQ(downOutside.shotPosition[0], 0u);
    EXPECT_EQ(downOutside.multishotIndex, 1000u);
}

TEST(Records, RawImagesReferToTheirMemory)
{
    unsigned char samples[16];
    FixedBuffer memory(samples, (1ull << 32) + 16);
    _HCRawImage_ hc;
    hc.Data = &memory;
    hc.Info.ImageType = tk_fourcc("RGGB");
    const CCRawImage down = hc;
    EXPECT_EQ(down.buffer.data, samples);
    EXPECT_EQ(down.buffer.size, 16u);
    EXPECT_EQ(down.imageInfo.imageType, tk_fourcc("RGGB"));

    // No memory: no buffer and size 0, both ways.
    const CCRawImage empty = _HCRawImage_();
    EXPECT_EQ(empty.buffer.data, nullptr);
    EXPECT_EQ(empty.buffer.size, 0u);
    const HCRawImage_v1 up = _CCRawImage_();
    EXPECT_EQ(up.Data, nullptr);
    EXPECT_TRUE(isVersion1(up.Version));

    // A buffer that no memory object holds is a broken rule, with a memory
    // manager and without one.
    _CCRawImage_ foreign;
    foreign.buffer = CCBuffer{samples, sizeof samples};
    EXPECT_THROW(static_cast<void>(static_cast<HCRawImage_v1>(foreign)), XAssertion);
    HCMemoryMgr& manager = HCMemoryMgr::GetInstance();
    EXPECT_THROW(static_cast<void>(static_cast<HCRawImage_v1>(foreign)), XAssertion);

    // A memory object's buffer comes back as the object, not held.
    HCMemoryIF* const object = manager.Get(64, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
    const std::uint32_t references = object->GetRetainCount();
    _CCRawImage_ owned;
    owned.buffer = CCBuffer{object->GetBuffer(), 64};
    const HCRawImage_v1 back = owned;
    EXPECT_EQ(back.Data, static_cast<HCBufferIF*>(object));
    EXPECT_EQ(object->GetRetainCount(), references);
    object->Unlock();
    object->Release();
    HCMemoryMgr::DestroyInstance();
}

TEST(Records, DescriptionsKeepTheirTextsInPlace)
{
    _CCBodyMetaData_ body;
    body.name = "A";
    body.lensName = "B";
    body.serialNumber = "C";
    body.firmware.version = 0x02010003u;
    body.firmware.text = "fw";
    const HCBodyMetaData_v1 hcBody = body;
    EXPECT_EQ(hcBody.Name, TKString("A"));
    EXPECT_EQ(hcBody.LensName, TKString("B"));
    EXPECT_EQ(hcBody.SerialNumber, TKString("C"));
    EXPECT_EQ(hcBody.Firmware.Version.Major, 2);
    EXPECT_EQ(hcBody.Firmware.Description, TKString("fw"));
    const CCBodyMetaData backDown = _HCBodyMetaData_(hcBody);
    EXPECT_EQ(backDown.lensName, TKString("B"));
    EXPECT_EQ(backDown.serialNumber, TKString("C"));
    EXPECT_EQ(backDown.firmware.version, 0x02010003u);

    _HCBackMetaData_ back;
    back.GUID = 0x1122334455667788ull;
    back.VendorID = 4;
    back.Model = 5;
    back.Sensor.SerialNumber = "S1";
    back.Sensor.BatchNumber = "B1";
    back.Sensor.DimX = 7216;
    back.Sensor.LineSummationTime = 0.25;
    back.Interface = tk_fourcc("FW04");
    back.PiezoRangeY = HCRange{-1.0, 3.0};
    back.Sensor.Version = HCVersion{};
    const CCBackMetaData cc = back;
    EXPECT_EQ(cc.sensorSerialNumber, TKString("S1"));
    EXPECT_EQ(cc.fourthText, TKString("B1"));
    EXPECT_EQ(cc.modelNumber, 4u);
    const HCBackMetaData_v1 up = _CCBackMetaData_(cc);
    EXPECT_TRUE(isVersion1(up.Sensor.Version));
    EXPECT_EQ(up.GUID, back.GUID);
    EXPECT_EQ(up.Model, 5u);
    EXPECT_EQ(up.Sensor.DimX, 7216u);
    EXPECT_EQ(up.Sensor.LineSummationTime, 0.25);
    EXPECT_EQ(up.Interface, tk_fourcc("FW04"));
    EXPECT_EQ(up.PiezoRangeY.Max, 3.0);
    EXPECT_EQ(up.Sensor.BatchNumber, TKString("B1"));
}

TEST(Records, ScannerDataCopiesEveryPosition)
{
    _HCScannerData_ hc;
    hc.Param1 = 1;
    hc.Param2 = 2;
    hc.Range = HCRange{0.0, 4095.0};
    hc.Count = 4;
    hc.Positions[35] = HCScannerPos{7, 8, 0.5, 0.75, 9};
    const CCScannerData cc = hc;
    EXPECT_EQ(cc.count, 4u);
    EXPECT_EQ(cc.entries[35].word1, 8u);
    const HCScannerData_v1 up = _CCScannerData_(cc);
    EXPECT_EQ(bytesOf(up), bytesOf(static_cast<const HCScannerData_v1&>(hc)));
}

} // namespace
