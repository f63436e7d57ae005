// The camera's property operations over a gmock camera-core camera: every
// forwarded operation reaches the camera-core operation of its name with its
// arguments in place and returns its result; the converted ones (image
// information of a mode, sensor region) convert both ways; an unbound camera
// asks no device.
#include "CameraDoubles.h"
#include "HCCameraErrors.h"
#include "HCCameraOperations.h"
#include "MockCameraTest.h"
#include "HCTestObjects.h"

#include "CCErrors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

using ::testing::_;
using ::testing::AnyNumber;
using ::testing::Return;
using ::testing::StrictMock;
using ::testing::Throw;

namespace {

// A value per type and argument position, different at every position, so
// that an argument handed on in the wrong place is noticed.
template <class T> struct Tag {};
constexpr int kResultPosition = 9;

UInt32 Sample(Tag<UInt32>, int position) { return 0xC0DE0000u + UInt32(position); }
// int is also SInt32 (the focus drive direction).
int Sample(Tag<int>, int position) { return -0x70000000 - position; }
UInt8 Sample(Tag<UInt8>, int position) { return UInt8(0xA0 + position); }
UInt64 Sample(Tag<UInt64>, int position) { return 0x1122334400000000ull + UInt64(position); }
double Sample(Tag<double>, int position) { return 0.25 + position; }
bool Sample(Tag<bool>, int) { return true; }
TKURat32_t Sample(Tag<TKURat32_t>, int position) { return TKURat32_t{11u + unsigned(position), 2u}; }
TKString Sample(Tag<TKString>, int position) { return TKString(("text " + std::to_string(position)).c_str()); }
template <class T> T* Sample(Tag<T*>, int position)
{
    static std::array<std::max_align_t, 8> places;
    return reinterpret_cast<T*>(&places.at(std::size_t(position)));
}

template <class T> bool Same(const T& a, const T& b) { return a == b; }
bool Same(const TKURat32_t& a, const TKURat32_t& b)
{
    return a.numerator == b.numerator && a.denominator == b.denominator;
}

// What the mock answers: checks each argument against the sample of its
// position and returns the result's sample.
template <class Result> auto SampleAnswer(const char* name)
{
    return [name](auto&&... got) -> Result {
        int position = 0;
        bool same = true;
        ((same = Same(static_cast<const std::decay_t<decltype(got)>&>(got),
                      Sample(Tag<std::decay_t<decltype(got)>>{}, position++))
              && same),
         ...);
        EXPECT_TRUE(same) << name << " received other arguments";
        if constexpr (!std::is_void_v<Result>)
            return Sample(Tag<Result>{}, kResultPosition);
    };
}

// Calls an operation of the interface with the samples of its parameters;
// answers whether its result is the sample the camera core returned.
template <class Op, class Result, class... Params, std::size_t... I>
bool CallWithSamples(HCCameraIF& camera, Op op, Tag<Result (*)(Params...)>, std::index_sequence<I...>)
{
    std::tuple<std::decay_t<Params>...> values{Sample(Tag<std::decay_t<Params>>{}, int(I))...};
    if constexpr (std::is_void_v<Result>) {
        (camera.*op)(std::get<I>(values)...);
        return true;
    } else {
        const Result result = (camera.*op)(std::get<I>(values)...);
        return Same(result, Sample(Tag<Result>{}, kResultPosition));
    }
}
template <class Result, class... Params> bool CallWithSamples(HCCameraIF& camera, Result (HCCameraIF::*op)(Params...))
{
    return CallWithSamples(camera, op, Tag<Result (*)(Params...)>{}, std::index_sequence_for<Params...>{});
}
template <class Result, class... Params>
bool CallWithSamples(HCCameraIF& camera, Result (HCCameraIF::*op)(Params...) const)
{
    return CallWithSamples(camera, op, Tag<Result (*)(Params...)>{}, std::index_sequence_for<Params...>{});
}

// One row per forwarded operation of the camera's interface.
struct ForwardRow {
    const char* name;
    std::function<void(MockCCCamera&)> expect;
    std::function<bool(HCCameraIF&)> call;
};

#define FORWARD_ROW(Result, Name, Params, Args, Qualifier)                                                             \
    ForwardRow{#Name, [](MockCCCamera& core) { EXPECT_CALL(core, Name).WillOnce(SampleAnswer<Result>(#Name)); },   \
               [](HCCameraIF& camera) { return CallWithSamples(camera, &HCCameraIF::Name); }},
#define NO_ROW(Result, Name, Params, Qualifier)
const std::vector<ForwardRow> kForwardRows = {HC_CAMERA_OPERATIONS(FORWARD_ROW, NO_ROW, NO_ROW)};
#undef NO_ROW
#undef FORWARD_ROW

class CameraPropertiesTest : public MockCameraTest {};

TEST_F(CameraPropertiesTest, EveryForwarderHandsItsArgumentsOnInPlaceAndReturnsTheResult)
{
    ASSERT_FALSE(kForwardRows.empty());
    for (const ForwardRow& row : kForwardRows) {
        SCOPED_TRACE(row.name);
        row.expect(core);
        EXPECT_TRUE(row.call(*camera)) << row.name << " changed the result";
        ::testing::Mock::VerifyAndClearExpectations(&core);
    }
}

// The operations that convert their records, and what the camera core's
// refusals look like to the caller.
TEST_F(CameraPropertiesTest, ConvertedOperationsAndRefusals)
{
    // Sensor region: corners down, x/y/width/height back.
    EXPECT_CALL(core, SetSensorRegion(_)).WillOnce([](const CCRect& region) {
        EXPECT_EQ(std::make_tuple(region.left, region.top, region.width, region.height),
                  std::make_tuple(100u, 50u, 200u, 200u));
    });
    camera->SetSensorRegion(HCRect{{100, 50}, {300, 250}});
    EXPECT_CALL(core, GetSensorRegion(_)).WillOnce([](CCRect& region) { region = CCRect{10, 20, 30, 40}; });
    HCRect region{};
    camera->GetSensorRegion(region);
    EXPECT_EQ(std::make_tuple(region.upperleft.x, region.upperleft.y, region.lowerright.x, region.lowerright.y),
              std::make_tuple(10u, 20u, 40u, 60u));
    EXPECT_CALL(core, GetSensorRegion(_)).WillOnce(Throw(std::runtime_error("no region")));
    EXPECT_THROW(camera->GetSensorRegion(region), std::runtime_error);
    EXPECT_EQ(region.lowerright.y, 60u);

    EXPECT_CALL(core, SetBinningFactor(2u)).Times(1);
    camera->SetBinningFactor(2);
    EXPECT_CALL(core, GetBinningFactor()).WillOnce(Return(4u));
    EXPECT_EQ(camera->GetBinningFactor(), 4u);

    // Image information of a mode: converted, with the planar pixel order
    // only for RGB images; a failure leaves the caller's record alone.
    struct ModeCase {
        TKType imageType;
        UInt32 pixelOrder;
    };
    for (const ModeCase& row : {ModeCase{tk_fourcc("RGB "), tk_fourcc("PLAN")}, ModeCase{tk_fourcc("MONO"), 0u}}) {
        EXPECT_CALL(core, GetImageInfoForAcquisitionMode(tk_fourcc("4Sht"), _))
            .WillOnce([&](TKType, CCImageInfo* info) {
                info->dimX = 8000;
                info->dimY = 6000;
                info->bitsPerPixel = 16;
                info->acquisitionMode = tk_fourcc("4Sht");
                info->imageType = row.imageType;
            });
        HCImageInfo_v1 info{};
        camera->GetImageInfoForAcquisitionMode(tk_fourcc("4Sht"), info);
        EXPECT_EQ(info.ImageDim.Dim.width, 8000u);
        EXPECT_EQ(info.ImageDim.Dim.height, 6000u);
        EXPECT_EQ(info.ImageDim.BitsPerPixel, 16u);
        EXPECT_EQ(info.AcquisitionMode, tk_fourcc("4Sht"));
        EXPECT_EQ(info.ImageType, row.imageType);
        EXPECT_EQ(info.PixelOrder, row.pixelOrder);
    }
    EXPECT_CALL(core, GetImageInfoForAcquisitionMode(_, _)).WillOnce(Throw(std::out_of_range("mode")));
    HCImageInfo_v1 kept{};
    kept.PosX = 17;
    EXPECT_THROW(camera->GetImageInfoForAcquisitionMode(tk_fourcc("36St"), kept), std::out_of_range);
    EXPECT_EQ(kept.PosX, 17u);

    // Refusals: feature bits 0 pass as 0, a refused set returns normally, a
    // get that fails passes its failure on; a missing body is translated.
    EXPECT_CALL(core, GetFlashFeatures()).WillOnce(Return(0u));
    EXPECT_EQ(camera->GetFlashFeatures(), 0u);
    EXPECT_CALL(core, SetDriveMode(3u)).WillOnce(Return());
    EXPECT_NO_THROW(camera->SetDriveMode(3));
    EXPECT_CALL(core, GetFocusMode()).WillOnce(Throw(std::logic_error("not implemented")));
    EXPECT_THROW(camera->GetFocusMode(), std::logic_error);
    EXPECT_CALL(core, GetLCShutterFeatures()).WillOnce(Throw(CCBodyNotAvailable_Error()));
    EXPECT_THROW(camera->GetLCShutterFeatures(), HCBodyNotAvailable_Error);
}

// A camera without its camera-core camera: every operation fails with the
// binding assertion, and the strict camera-core camera proves nothing was
// asked.
class CameraPropertiesUnboundTest : public LogCapture {};

TEST_F(CameraPropertiesUnboundTest, EveryOperationAssertsAndAsksNoDevice)
{
    StrictMock<MockCCCamera> core;
    EXPECT_CALL(core, SetCallback(_)).Times(AnyNumber());
    auto* camera = new TestCamera(core);
    camera->ResetCamera();

    for (const ForwardRow& row : kForwardRows)
        EXPECT_EQ(assertionText([&] { row.call(*camera); }), "mCamera") << row.name;

    HCRect region{{1, 2}, {3, 4}};
    HCImageInfo_v1 info{};
    info.PosY = 5;
    const std::vector<std::pair<const char*, std::function<void()>>> own = {
        {"SetSensorRegion", [&] { camera->SetSensorRegion(region); }},
        {"GetSensorRegion", [&] { camera->GetSensorRegion(region); }},
        {"SetBinningFactor", [&] { camera->SetBinningFactor(2); }},
        {"GetBinningFactor", [&] { camera->GetBinningFactor(); }},
        {"GetImageInfoForAcquisitionMode", [&] { camera->GetImageInfoForAcquisitionMode(tk_fourcc("1Sht"), info); }},
    };
    for (const auto& [name, call] : own)
        EXPECT_EQ(assertionText(call), "mCamera") << name;
    EXPECT_EQ(region.lowerright.x, 3u);
    EXPECT_EQ(info.PosY, 5u);
    camera->Release();
}

} // namespace
