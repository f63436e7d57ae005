// The back object's life and data ids on a simulated back, with the camera
// core's table played by a script.
#include "BackLodenCommon.h"
#include "BackTestSupport.h"
#include "SimWire.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr TKType T(const char (&code)[5])
{
    return tk_fourcc(code);
}

using Model = SimLodenBack::Model;

} // namespace

TEST_F(LodenBackObject, ANewBackAnswersItsDefaults)
{
    ConnectBack(Model::L86H);
    EXPECT_EQ(GetValue<std::uint32_t>(eAcquisitionModeTag), T("1Sht"));
    EXPECT_EQ(GetValue<std::uint32_t>(eSensitivityTag, eValueSubTag), 50u);
    EXPECT_EQ(GetValue<std::uint8_t>(eBackReadyBuzzerEnabled), 1u);
    EXPECT_EQ(GetValue<std::uint32_t>(eBinningFactor), 5u);
    EXPECT_EQ(GetValue<std::uint32_t>(eNumAcquisitionModesTag), 5u);
    EXPECT_EQ(GetValue<std::uint32_t>(eSensitivityTag, eNumDescSubTag), 13u);
    EXPECT_EQ(GetValue<std::uint32_t>(eSensitivityTag, eFeatureSubTag), 6u);
    EXPECT_DOUBLE_EQ(GetValue<double>(eIntegrationTimeTag, eValueSubTag), 1.0);
    const PIRect region = GetValue<PIRect>(eSensorRegion);
    EXPECT_EQ(std::vector<std::uint32_t>({region.left, region.top, region.width, region.height}),
              std::vector<std::uint32_t>({2700, 4400, 3300, 3600}));
    const PIString name = GetValue<PIString>(eBackNameTag);
    EXPECT_EQ(std::string(name.units, name.units + name.count), "Velmoraback Loden 86H");
    EXPECT_FALSE(back->HasData(eImageInfoTag, 0));
    PIImageInfo info{};
    EXPECT_EQ(Get(eImageInfoTag, 0, &info, sizeof info), eQVP_UnableToGet);
}

TEST_F(LodenBackObject, DataIdsCheckVersionSizeAndPlaceBeforeAnswering)
{
    ConnectBack();
    double seconds = 0;
    EXPECT_EQ(Get(eExposureTimeTag, eMaxValueSubTag, &seconds, sizeof seconds), 0);
    EXPECT_DOUBLE_EQ(seconds, 32.0);
    EXPECT_EQ(Get(eExposureTimeTag, eMaxValueSubTag, &seconds, 4), eQVP_InvalidSize);
    EXPECT_EQ(Get(eExposureTimeTag, eMaxValueSubTag, &seconds, sizeof seconds, 0, 2), eQVP_UnsupportedVersion);
    EXPECT_EQ(Get(eExposureTimeTag, eMaxValueSubTag, nullptr, sizeof seconds), eQVP_InvalidSize);
    EXPECT_EQ(Get(eExposureTimeTag, eCurrentValueSubTag, &seconds, sizeof seconds), eQVP_UnknownTag);
    EXPECT_FALSE(back->HasData(eExposureTimeTag, eCurrentValueSubTag));

    struct Row {
        const char* what;
        TKType tag;
        TKType subtag;
        bool get;
        TKStatus status;
    };
    std::uint8_t bytes[8] = {};
    const Row rows[] = {
        {"cooling value get", eCoolingTag, eValueSubTag, true, eQVP_UnableToGet},
        {"cooling feature set", eCoolingTag, eFeatureSubTag, false, eQVP_ReadOnly},
        {"back position set", eBackPositionTag, eValueSubTag, false, eQVP_ReadOnly},
        {"back position other", eBackPositionTag, eIndexSubTag, true, eQVP_UnknownSubTag},
        {"sensitivity feature set", eSensitivityTag, eFeatureSubTag, false, eQVP_UnknownSubTag},
        {"sensitivity other", eSensitivityTag, eGraduationSubTag, true, eQVP_UnknownSubTag},
        {"integration other", eIntegrationTimeTag, eMinValueSubTag, true, eQVP_UnknownSubTag},
        {"body message get", CBacK_I2C::kBodyMessageTag, CBacK_I2C::kI2CSubTag, true, eQVP_WriteOnly},
        {"shutter get", eBackHandleShutter, eOpenShutterSubTag, true, eQVP_UnableToGet},
        {"reset scanner get", eScannerDataTag, eResetScannerDataSubTag, true, eQVP_UnableToGet},
        {"mode count set", eNumAcquisitionModesTag, 0, false, eQVP_ReadOnly},
        {"unknown tag", T("ZZZZ"), 0, true, eQVP_UnknownTag},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.get ? Get(row.tag, row.subtag, bytes, sizeof bytes) : Set(row.tag, row.subtag, bytes, sizeof bytes),
                  row.status)
            << row.what;
    // Answered although HasData says no.
    EXPECT_TRUE(back->HasData(BackLoden::kBackSensorStatusTag, 0));
    EXPECT_FALSE(back->HasData(eScannerDataTag, eSaveScannerDataSubTag));
    EXPECT_FALSE(back->HasData(eWhiteRefInfoTag, 0));
    EXPECT_EQ(back->GetSupportedDataVersion(eIntegrationTimeTag, eMinValueSubTag), 0u);
    EXPECT_EQ(back->GetSupportedDataVersion(eBackHandleShutter, 0), 0u);
    EXPECT_EQ(back->GetSupportedDataVersion(eScannerDataTag, eResetScannerDataSubTag), 1u);

    std::uint32_t words[2] = {7, 0};
    EXPECT_EQ(Get(eBackHasInterfaceTag, CBacK_I2C::kI2CSubTag, words, sizeof words), 0);
    EXPECT_EQ(words[0], 7u);
    EXPECT_EQ(words[1], 1u);
    EXPECT_EQ(Get(eBackHasInterfaceTag, CBacK_I2C::kI2CSubTag, words, sizeof words, 0, 2), eQVP_UnableToGet);
}

TEST_F(LodenBackObject, TheBodyMessageCarriesOnlyI2CTelegramsAndNamesTheOtherInterfacesPresent)
{
    ConnectBack();
    struct Row {
        const char* what;
        TKType subtag;
        UInt32 version;
        bool has;
        TKStatus get;
        TKStatus set;
    };
    const Row rows[] = {
        {"I2C", CBacK_I2C::kI2CSubTag, 1, true, eQVP_WriteOnly, eQVP_InvalidSize},
        {"hardware", BackLoden::kHardwareSubTag, 0, true, eQVP_UnknownSubTag, eQVP_UnknownSubTag},
        {"window", BackLoden::kWindowSubTag, 0, true, eQVP_UnknownSubTag, eQVP_UnknownSubTag},
        {"other", T("D232"), 0, false, eQVP_UnknownSubTag, eQVP_UnknownSubTag},
    };
    std::uint8_t bytes[8] = {};
    for (const Row& row : rows) {
        EXPECT_EQ(back->GetSupportedDataVersion(CBacK_I2C::kBodyMessageTag, row.subtag), row.version) << row.what;
        EXPECT_EQ(back->HasData(CBacK_I2C::kBodyMessageTag, row.subtag), row.has) << row.what;
        EXPECT_EQ(Get(CBacK_I2C::kBodyMessageTag, row.subtag, bytes, sizeof bytes), row.get) << row.what;
        // An 8-byte record is too short for a telegram: the I2C row reaches
        // the channel, which refuses it by its size.
        EXPECT_EQ(Set(CBacK_I2C::kBodyMessageTag, row.subtag, bytes, sizeof bytes), row.set) << row.what;
    }
}

TEST_F(LodenBackObject, ModesAreTheTypesOwn)
{
    ConnectBack(Model::L86H);
    PIAcquisitionModeInfo info{};
    EXPECT_EQ(Get(eAcquisitionModeInfoTag, 0, &info, sizeof info, 5), eQVP_OutOfRange);
    ASSERT_EQ(Get(eAcquisitionModeInfoTag, 0, &info, sizeof info, 4), 0);
    EXPECT_EQ(info.mode, T("1SDb"));
    EXPECT_EQ(std::string(info.name.units, info.name.units + info.name.count), "One Shot Debayer");

    std::uint32_t mode = T("16St");
    EXPECT_EQ(Set(eAcquisitionModeTag, 0, &mode, sizeof mode), eQVP_InvalidValue);
    EXPECT_EQ(GetValue<std::uint32_t>(eAcquisitionModeTag), T("1Sht"));
    mode = T("4Sht");
    EXPECT_EQ(Set(eAcquisitionModeTag, 0, &mode, sizeof mode), 0);
    EXPECT_EQ(GetValue<std::uint32_t>(eAcquisitionModeTag), T("4Sht"));

    PIImageInfo image{};
    EXPECT_EQ(Get(eImageInfoForAcquisitionModeTag, T("16St"), &image, sizeof image), eQVP_InvalidValue);
    ASSERT_EQ(Get(eImageInfoForAcquisitionModeTag, T("Live"), &image, sizeof image), 0);
    EXPECT_EQ(image.dimX, 1198u); // the 86H's overview at binning 5
    EXPECT_EQ(image.compression, T("SQRT"));
}

TEST_F(LodenBackObject, KeldraOffersSixteenShots)
{
    ConnectBack(Model::KELD);
    EXPECT_EQ(GetValue<std::uint32_t>(eNumAcquisitionModesTag), 9u);
    std::uint32_t mode = T("16St");
    EXPECT_EQ(Set(eAcquisitionModeTag, 0, &mode, sizeof mode), 0);
}

TEST_F(LodenBackObject, SensitivityByValueIndexAndDescription)
{
    ConnectBack();
    std::uint32_t value = 70;
    ASSERT_EQ(Set(eSensitivityTag, eValueSubTag, &value, sizeof value), 0);
    EXPECT_EQ(GetValue<std::uint32_t>(eSensitivityTag, eIndexSubTag), 13u);
    value = 12;
    ASSERT_EQ(Set(eSensitivityTag, eIndexSubTag, &value, sizeof value), 0);
    EXPECT_EQ(GetValue<std::uint32_t>(eSensitivityTag, eValueSubTag), 800u);
    value = 13;
    EXPECT_EQ(Set(eSensitivityTag, eIndexSubTag, &value, sizeof value), eQVP_OutOfRange);
    value = 3;
    EXPECT_EQ(Set(eSensitivityTag, eIndexSubTag, &value, sizeof value, 13), eQVP_OutOfRange);
    PIDescription description{};
    description.value.rational.denominator = 77;
    ASSERT_EQ(Get(eSensitivityTag, eDescSubTag, &description, sizeof description, 3), 0);
    EXPECT_EQ(description.value.rational.numerator, 100u);
    EXPECT_EQ(description.value.rational.denominator, 77u);
    EXPECT_EQ(description.text.count, 3);
    EXPECT_EQ(std::string(description.text.units, description.text.units + 3), "100");
    EXPECT_EQ(Get(eSensitivityTag, eDescSubTag, &description, sizeof description, 13), eQVP_OutOfRange);
}

TEST_F(LodenBackObject, CoolingSendsFanAndPeltierAndCapsThePower)
{
    ConnectBack();
    struct Row {
        double power;
        std::uint16_t fan;
        std::uint16_t peltier;
        double left;
    };
    const Row rows[] = {{0.3, 40, 30, 0.3}, {0.8, 80, 60, 0.6}, {0.0, 0, 0, 0.0}};
    for (const Row& row : rows) {
        double power = row.power;
        ASSERT_EQ(Set(eCoolingTag, eValueSubTag, &power, sizeof power), 0) << row.power;
        EXPECT_DOUBLE_EQ(power, row.left);
        EXPECT_EQ(Read<std::uint16_t>([](LodenTestBack& b) { return b.fan; }), row.fan) << row.power;
        EXPECT_EQ(Read<std::uint16_t>([](LodenTestBack& b) { return b.peltierValue; }), row.peltier) << row.power;
    }
    // Refused values send no fan (25) or Peltier (3) command; the back
    // object's input polling may send commands of its own meanwhile.
    const auto coolingCommands = [this] {
        return Read<std::size_t>([](LodenTestBack& b) {
            return std::size_t(std::count_if(b.commands.begin(), b.commands.end(), [](const auto& command) {
                const std::uint8_t code = SimWire::WordByte(command.data(), 0);
                return code == 25 || code == 3;
            }));
        });
    };
    const std::size_t sent = coolingCommands();
    for (double power : {1.2, -0.1, std::nan("")})
        EXPECT_EQ(Set(eCoolingTag, eValueSubTag, &power, sizeof power), eQVP_OutOfRange);
    EXPECT_EQ(coolingCommands(), sent);
}

TEST_F(LodenBackObject, SensorStatusPassesThroughAndConnectCapsTheSensitivity)
{
    ConnectBack(Model::L75H, [](LodenTestBack& b) { b.sensorStatus[0] = 9; });
    std::uint8_t status[14] = {};
    ASSERT_EQ(Get(BackLoden::kBackSensorStatusTag, 0, status, sizeof status), 0);
    EXPECT_EQ(status[0], 9);
    EXPECT_EQ(status[9], 12); // the index of ISO 800, set on connection
    status[3] = 0x33;
    ASSERT_EQ(Set(BackLoden::kBackSensorStatusTag, 0, status, sizeof status), 0);
    EXPECT_EQ(Read<std::uint8_t>([](LodenTestBack& b) { return b.sensorStatus[3]; }), 0x33);
    EXPECT_EQ(Get(BackLoden::kBackSensorStatusTag, 0, status, 13), eQVP_InvalidSize);
}

TEST_F(LodenBackObject, BinningAndScannerCountsOutsideTheirRangeAreRefused)
{
    ConnectBack();
    for (std::uint32_t factor : {0u, 16u, 1000u}) {
        EXPECT_EQ(Set(eBinningFactor, 0, &factor, sizeof factor), eQVP_OutOfRange) << factor;
        EXPECT_EQ(GetValue<std::uint32_t>(eBinningFactor), 5u);
    }
    std::uint8_t record[1184] = {};
    BackLoden::PutLE32(record + 24, 37);
    EXPECT_EQ(Set(eScannerDataTag, 0, record, sizeof record, T("4Sht")), eQVP_OutOfRange);
    EXPECT_EQ(Set(eScannerDataTag, 0, record, sizeof record, T("ZZZZ")), eQVP_InvalidValue);
    EXPECT_EQ(Get(eScannerDataTag, 0, record, sizeof record, T("1Sht")), eQVP_InvalidValue);
}

TEST_F(LodenBackObject, ScannerDataOfTheModeIsReadSetAndReset)
{
    ConnectBack();
    std::uint8_t record[1184] = {};
    ASSERT_EQ(Get(eScannerDataTag, 0, record, sizeof record, T("4Sht")), 0);
    EXPECT_EQ(BackLoden::LE32(record + 4), 10u);
    EXPECT_DOUBLE_EQ(BackLoden::LEDouble(record + 16), 0.05);
    EXPECT_EQ(BackLoden::LE32(record + 24), 4u);
    const TKList<Camera::ScannerPair> stored = back->GetCamera().GetScannerPositions(4);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(BackLoden::LE32(record + 32 + 32 * i), stored.Get(i)->column);
        EXPECT_EQ(BackLoden::LE32(record + 36 + 32 * i), stored.Get(i)->row);
        EXPECT_DOUBLE_EQ(BackLoden::LEDouble(record + 40 + 32 * i), stored.Get(i)->positionX);
        EXPECT_DOUBLE_EQ(BackLoden::LEDouble(record + 48 + 32 * i), stored.Get(i)->positionY);
    }
    // A new pattern, the positions truncated to whole register values.
    for (std::uint32_t i = 0; i < 4; ++i)
        BackLoden::PutLEDouble(record + 40 + 32 * i, 500.9 + i);
    ASSERT_EQ(Set(eScannerDataTag, 0, record, sizeof record, T("4Sht")), 0);
    EXPECT_EQ(back->GetCamera().GetScannerPositions(4).Get(2)->positionX, 502);
    // The back's own positions come back only once a camera-data folder was set.
    EXPECT_EQ(Set(eScannerDataTag, eResetScannerDataSubTag, nullptr, 0, T("Live")), 0);
    EXPECT_EQ(back->GetCamera().GetScannerPositions(4).Get(2)->positionX, 502);
}

TEST_F(LodenBackObject, BlemishListAndLinearisationComeFromTheHandle)
{
    ConnectBack();
    EXPECT_TRUE(back->HasData(eBlemishDataTag, 0));
    const std::uint32_t size = GetValue<std::uint32_t>(eBlemishDataSizeTag);
    ASSERT_EQ(size, back->GetCamera().GetBlemishSize());
    ASSERT_GT(size, 0u);
    std::vector<std::uint8_t> list(size + 8, 0xAA);
    EXPECT_EQ(Get(eBlemishDataTag, 0, list.data(), size - 1), eQVP_InvalidSize);
    ASSERT_EQ(Get(eBlemishDataTag, 0, list.data(), list.size()), 0);
    EXPECT_EQ(std::memcmp(list.data(), back->GetCamera().GetBlemishData(), size), 0);
    EXPECT_EQ(list[size], 0xAA); // only the list's size is copied

    PILinearizationRequest request{};
    EXPECT_EQ(Get(eLinearizationDataTag, 0, &request, sizeof request), eQVP_BadParameter);
    std::vector<double> table(back->GetCamera().GetLinearizationSize());
    request.values = table.data();
    request.count = std::uint32_t(table.size() - 1);
    EXPECT_EQ(Get(eLinearizationDataTag, 0, &request, sizeof request), eQVP_InvalidSize);
    request.count = std::uint32_t(table.size());
    ASSERT_EQ(Get(eLinearizationDataTag, 0, &request, sizeof request), 0);
    EXPECT_EQ(table[100], back->GetCamera().GetLinearizationData()[100]);
}

TEST_F(LodenBackObject, BackMetadataDescribesTypeSensorAndVersions)
{
    ConnectBack(Model::KELD);
    PIBackMetaData meta{};
    ASSERT_EQ(Get(eBackMetaDataTag, 0, &meta, sizeof meta), 0);
    EXPECT_EQ(meta.guid, guid);
    EXPECT_EQ(meta.modelNumber, 3910u);
    EXPECT_EQ(meta.backType, T("KELD"));
    EXPECT_EQ(std::string(meta.serialNumber.units, meta.serialNumber.units + meta.serialNumber.count), "L75H042");
    EXPECT_EQ(BackLoden::LE32(meta.numbers + 0), T("DALS"));
    EXPECT_EQ(BackLoden::LE32(meta.numbers + 4), 6000u);
    EXPECT_DOUBLE_EQ(BackLoden::LEDouble(meta.numbers + 16), 6e-06);
    EXPECT_DOUBLE_EQ(BackLoden::LEDouble(meta.numbers + 40), 0.00022797);
    EXPECT_EQ(BackLoden::LE32(meta.numbers + 64), 800u);
    EXPECT_EQ(BackLoden::LE32(meta.numbers + 68), T("FW04"));
    EXPECT_EQ(meta.firmware.major, 3u);
    EXPECT_EQ(meta.firmware.minor, 12u);
    EXPECT_NE(meta.firmware.dateTime, 0u);
    EXPECT_EQ(meta.hardware.major, 5u);
    EXPECT_EQ(meta.hardware.minor, 0x0706u);
    EXPECT_EQ(std::string(meta.programmableLogic.text.units,
                          meta.programmableLogic.text.units + meta.programmableLogic.text.count),
              "Loden FPGA");
}

TEST_F(LodenBackObject, ABackWithoutProgrammableLogicVersionCannotDescribeItself)
{
    ConnectBack(Model::L75H, [](LodenTestBack& b) { b.fpgaPresent = false; });
    PIBackMetaData meta{};
    EXPECT_THROW(Get(eBackMetaDataTag, 0, &meta, sizeof meta), XFuncErr);
}

TEST_F(LodenBackObject, ConnectTwiceIsRefusedAndDisconnectTwiceToo)
{
    ConnectBack();
    EXPECT_THROW(back->Connect(host.Table()), std::logic_error);
    EXPECT_TRUE(back->IsConnected());
    EXPECT_EQ(back->Disconnect(), 0);
    EXPECT_FALSE(back->IsConnected());
    EXPECT_THROW(back->Disconnect(), std::logic_error);
}

TEST_F(LodenBackObject, PollingReportsTheBackPositionAndOpensTheBody)
{
    host.Has(eApertureOpenTag, eOpenSubTag);
    host.Has(T("OPSH"), eOpenSubTag);
    // The simulated back's input pin 1 reads level 1: the body is on.
    ConnectBack();
    ASSERT_TRUE(WaitUntil([&] { return host.Count("BackPositionChanged") >= 1; }));
    EXPECT_EQ(host.Named("BackPositionChanged").front().value, 2u);
    EXPECT_EQ(GetValue<std::uint32_t>(eBackPositionTag, eValueSubTag), 2u);
    const auto sets = host.Named("SetData");
    ASSERT_GE(sets.size(), 2u);
    EXPECT_EQ(sets[0].tag, eApertureOpenTag);
    EXPECT_EQ(sets[0].bytes, std::vector<std::uint8_t>({1}));
    EXPECT_EQ(sets[1].tag, T("OPSH"));

    Edit([](SimLodenBack& b) { b.inputPins[0] = 2; });
    ASSERT_TRUE(WaitUntil([&] { return host.Count("BackPositionChanged") >= 2; }));
    EXPECT_EQ(host.Named("BackPositionChanged").back().value, 1u);
    Edit([](SimLodenBack& b) { b.inputPins[0] = 3; });
    EXPECT_EQ(GetValue<std::uint32_t>(eBackPositionTag, eValueSubTag), 0u);
}
