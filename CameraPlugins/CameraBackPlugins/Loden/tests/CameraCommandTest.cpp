// The back's operate commands: the command blocks the handle sends and the
// answers it unpacks, against the simulated back; and the orientation maths.
#include "LodenBackFixture.h"

#include "SimWire.h"

#include <cmath>
#include <cstring>

namespace {

// The last command block the back received, as bytes.
std::vector<std::uint8_t> LastCommand(LodenBack& test, const std::function<void(SimLodenBack&)>& edit = {})
{
    std::vector<std::uint8_t> bytes;
    test.sim->WithPersonality([&](SimPersonality& p) {
        auto& back = static_cast<SimLodenBack&>(p);
        if (edit)
            edit(back);
        const auto& words = back.commands.back();
        for (std::size_t n = 0; n < 32; ++n)
            bytes.push_back(SimWire::WordByte(words.data(), n));
    });
    return bytes;
}

} // namespace

TEST_F(LodenBack, VersionCommandsUnpackTheirAnswers)
{
    Connected();
    Camera& c = *camera;
    std::uint8_t major = 0, minor = 0, day = 0, month = 0, v2major = 0, state = 0;
    std::uint16_t year = 0, w6 = 0, v2minor = 0;
    std::uint64_t number = 0;
    char text[128] = {};
    ASSERT_EQ(c.GetVersion(major, minor, day, month, year, text, number, w6, v2major, v2minor), FireC_RES_OK);
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 12);
    EXPECT_EQ(day, 21);
    EXPECT_EQ(month, 9);
    EXPECT_EQ(year, 2011);
    EXPECT_EQ(w6, 0x0607);
    EXPECT_STREQ(text, "Loden firmware");
    EXPECT_EQ(number, 0x0001000200030004ull);
    EXPECT_EQ(v2major, 5);
    EXPECT_EQ(v2minor, 0x0706);

    std::memset(text, 0, sizeof text);
    ASSERT_EQ(c.GetFirmwareVersion(major, minor, day, month, year, text, number, w6, v2major, v2minor),
              FireC_RES_OK);
    EXPECT_STREQ(text, "Loden main firmware");
    EXPECT_EQ(LastCommand(*this)[0], 11);
    std::memset(text, 0, sizeof text);
    ASSERT_EQ(c.GetLoaderVersion(major, minor, day, month, year, text, w6), FireC_RES_OK);
    EXPECT_STREQ(text, "Loden loader");
    EXPECT_EQ(LastCommand(*this)[3], 2);

    // FPGA: the version-present bit decides.
    ASSERT_EQ(c.GetFPGAVersion(major, minor, day, month, year, text, state), FireC_RES_OK);
    EXPECT_EQ(state, 5);
    EXPECT_STREQ(text, "Loden FPGA");
    Edit([](SimLodenBack& b) { b.fpgaPresent = false; });
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(c.GetFPGAVersion(major, minor, day, month, year, text, state), FireC_RES_VERSION_INCORRECT);
    EXPECT_EQ(state, 5);
    EXPECT_EQ(major, 0);
    EXPECT_EQ(year, 0);
    EXPECT_EQ(std::string(text, 56), std::string(56, '\0'));
    EXPECT_EQ(text[56], 'x');
}

TEST_F(LodenBack, PropertyAndStateCommands)
{
    Connected();
    Camera& c = *camera;
    std::uint32_t f1 = 0;
    std::int32_t f2 = 0, f3 = 0, f4 = 0;
    ASSERT_EQ(c.GetHWSupProp(f1, f2, f3, f4), FireC_RES_OK);
    EXPECT_EQ(f1, 0xFFFFFFFFu);
    EXPECT_EQ(f2 + f3 + f4, 3);
    Edit([](SimLodenBack& b) {
        b.hwBits = 0x01;
        b.hwLength = 5;
    });
    ASSERT_EQ(c.GetHWSupProp(f1, f2, f3, f4), FireC_RES_OK);
    EXPECT_EQ(f1, 16384u);
    EXPECT_EQ(f2, 0);
    Edit([](SimLodenBack& b) { b.hwLength = 4; });
    EXPECT_EQ(c.GetHWSupProp(f1, f2, f3, f4), FireC_RES_VERSION_INCORRECT);

    std::uint8_t s1 = 0;
    std::uint16_t s2 = 0, s3 = 0, s4 = 0;
    std::uint32_t s5 = 0, s6 = 0;
    Camera::FPGACapabilities caps = 0;
    ASSERT_EQ(c.GetCameraState(s1, s2, s3, s4, s5, s6, caps), FireC_RES_OK);
    EXPECT_EQ(s1 + s2 + s3 + s4 + s5 + s6, 21u);
    EXPECT_EQ(caps, 0x2D);
    Edit([](SimLodenBack& b) { b.state.capsValid = 0; });
    caps = 0xFF;
    ASSERT_EQ(c.GetCameraState(s1, s2, s3, s4, s5, s6, caps), FireC_RES_OK);
    EXPECT_EQ(caps, 0x78);

    std::uint32_t a = 0, b = 0, size = 0;
    ASSERT_EQ(c.GetDataRequestInfo(84, a, b, size), FireC_RES_OK);
    EXPECT_EQ(size, 255u);
    EXPECT_EQ(LastCommand(*this)[2], 84);
}

TEST_F(LodenBack, HardwareCommandsCarryTheirArgumentsAndAnswers)
{
    Connected();
    Camera& c = *camera;
    struct Case {
        const char* name;
        std::function<FireC_RES()> run;
        std::vector<std::uint8_t> head; // bytes 0 to 3 of the command
        std::function<void(SimLodenBack&)> check;
    };
    const Case cases[] = {
        {"peltier off", [&] { return c.SetPeltier(0); }, {3, 0xAA, 0, 0},
         [](SimLodenBack& b) { EXPECT_EQ(b.peltierMode, 0xAA); }},
        {"peltier full", [&] { return c.SetPeltier(100); }, {3, 0x11, 100, 0},
         [](SimLodenBack& b) { EXPECT_EQ(b.peltierValue, 100); }},
        {"peltier half", [&] { return c.SetPeltier(50); }, {3, 0x12, 50, 0},
         [](SimLodenBack& b) { EXPECT_EQ(b.peltierMode, 0x12); }},
        {"fan", [&] { return c.SetFan(0x0304); }, {25, 0, 0, 0}, [](SimLodenBack& b) { EXPECT_EQ(b.fan, 0x0304); }},
        {"body", [&] { return c.SetBody(7); }, {38, 0, 0, 0}, [](SimLodenBack& b) { EXPECT_EQ(b.body, 7); }},
        {"gain", [&] { return c.SetGainOffset(2, 0x111, 0x22); }, {81, 2, 0, 0},
         [](SimLodenBack& b) { EXPECT_EQ(b.gainOffset[2], std::make_pair(std::uint16_t(0x111), std::uint16_t(0x22))); }},
        {"scanner", [&] { return c.SetScanner(300, 400, 9); }, {23, 5, 1, 0},
         [](SimLodenBack& b) {
             EXPECT_EQ(b.scannerX, 300);
             EXPECT_EQ(b.scannerFlag, 1);
         }},
        {"power", [&] { return c.SetPower(3, 17); }, {85, 4, 0, 0}, [](SimLodenBack& b) { EXPECT_EQ(b.power[3], 1); }},
        {"time", [&] { return c.SetTime(2012, 5, 6, 7, 8, 9); }, {20, 6, 5, 0},
         [](SimLodenBack& b) {
             EXPECT_EQ(b.time[2], 2012 & 0xFF);
             EXPECT_EQ(b.time[4], 7);
             EXPECT_EQ(b.time[6], 9);
         }},
        {"reset counter", [&] { return c.SetResetImageCounter(); }, {21, 0, 0, 5},
         [](SimLodenBack& b) { EXPECT_EQ(b.imageCounter, 0u); }},
        {"released", [&] { return c.SetReleased(); }, {22, 0, 0, 0}, [](SimLodenBack& b) { EXPECT_TRUE(b.released); }},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(k.run(), FireC_RES_OK) << k.name;
        const std::vector<std::uint8_t> command = LastCommand(*this, k.check);
        EXPECT_EQ(std::vector<std::uint8_t>(command.begin(), command.begin() + 4), k.head) << k.name;
    }
    c.SetBuzzer(0x0A0B);
    EXPECT_EQ(LastCommand(*this, [](SimLodenBack& b) { EXPECT_EQ(b.buzzer, 0x0A0B); })[3], 1);

    std::uint16_t gain = 0, offset = 0, body = 0, fan = 0, x = 0, y = 0;
    std::int32_t flag = 0, on = 0;
    ASSERT_EQ(c.GetGainOffset(2, gain, offset), FireC_RES_OK);
    EXPECT_EQ(gain, 0x111);
    ASSERT_EQ(c.GetBody(body), FireC_RES_OK);
    EXPECT_EQ(body, 7);
    ASSERT_EQ(c.GetFan(fan), FireC_RES_OK);
    EXPECT_EQ(fan, 0x0304);
    ASSERT_EQ(c.GetScanner(x, y, flag), FireC_RES_OK);
    EXPECT_EQ(y, 400);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(c.GetPower(3, on), FireC_RES_OK);
    EXPECT_EQ(on, 1);

    std::uint8_t status[14];
    for (std::uint8_t i = 0; i < 14; ++i)
        status[i] = std::uint8_t(0xA0 + i);
    ASSERT_EQ(c.SetSensorStatus(status), FireC_RES_OK);
    std::uint8_t read[14] = {};
    ASSERT_EQ(c.GetSensorStatus(read), FireC_RES_OK);
    EXPECT_EQ(std::memcmp(read, status, 14), 0);

    Camera::tPinArray pins[16] = {};
    ASSERT_EQ(c.GetInputPins(pins), FireC_RES_OK);
    EXPECT_EQ(pins[2][1], 3 * 9 + 1);
    Camera::tPinArray out[7];
    for (std::uint8_t i = 0; i < 7; ++i)
        out[i][0] = out[i][1] = out[i][2] = out[i][3] = std::uint8_t(i + 1);
    c.SetOutputPins(out);
    ASSERT_EQ(c.GetOutputPins(pins), FireC_RES_OK);
    // 7 = pins toggle (3), low (1), left alone, left alone: high, low, 0, 0.
    EXPECT_EQ(pins[6][3], 0x06);
    EXPECT_EQ(pins[7][0], 0);

    std::uint16_t flash[4] = {};
    ASSERT_EQ(c.SetupFlash(3, 0x100, 5000, flash), FireC_RES_OK);
    EXPECT_EQ(flash[3], 3 + 0x100 + 3);
    EXPECT_EQ(c.SetupFlash(3, 0x100, 5000, nullptr), FireC_RES_ILLEGAL_PARAMETER);
}

TEST_F(LodenBack, CommandErrorsPassThroughAndLeaveTheOutputsAlone)
{
    Connected();
    Edit([](SimLodenBack& b) { b.commandErrors[25] = 2; });
    std::uint16_t fan = 0x5555;
    EXPECT_EQ(camera->GetFan(fan), FireC_RES(23 + 2));
    EXPECT_EQ(fan, 0x5555);
    std::uint8_t major = 9, minor = 9, day = 9, month = 9, v2major = 9;
    std::uint16_t year = 9, w6 = 9, v2minor = 9;
    std::uint64_t number = 9;
    char text[128] = {};
    Edit([](SimLodenBack& b) { b.commandErrors[1] = 3; });
    EXPECT_NE(camera->GetVersion(major, minor, day, month, year, text, number, w6, v2major, v2minor), FireC_RES_OK);
    EXPECT_EQ(major, 9);
    EXPECT_EQ(text[0], 0);
}

TEST_F(LodenBack, OrientationReadingsAndValuesWithoutTraffic)
{
    Connected();
    double ratioA = 0, ratioB = 0;
    ASSERT_EQ(camera->GetOrientation(ratioA, ratioB), FireC_RES_OK);
    EXPECT_DOUBLE_EQ(ratioA, 0.5);
    EXPECT_DOUBLE_EQ(ratioB, 0.0);
    const std::size_t sent = sim->GetCounters().operate;
    std::uint32_t a = 0;
    double factor = 0, t = 0;
    EXPECT_EQ(camera->GetTemperatureParams(a, factor), FireC_RES_OK);
    EXPECT_EQ(camera->GetTemperature(t), FireC_RES_OK);
    EXPECT_EQ(a, 4000u);
    EXPECT_EQ(factor, 0.01);
    EXPECT_EQ(t, 40.0);
    EXPECT_EQ(sim->GetCounters().operate, sent);
}

TEST(LodenOrientation, AccelerationBecomesRotationAndTilt)
{
    struct Case {
        Camera::OrientationParam p;
        std::uint16_t a, b, c, d;
        double rotation, tilt;
    };
    const Case cases[] = {
        // Level: no pull along either axis, all of it straight down.
        {{-500, 500, -500, 500, 500}, 1000, 1000, 2000, 2000, 0, 90},
        // Pull along the first axis only: h = ((2 x (4 x 500 x 1000 / 3000) - 0) x 500) / 1000 = 666,
        // beyond one unit: no tilt, rotation atan2(0, -666) = 180.
        {{-500, 500, -500, 500, 500}, 2000, 1000, 2000, 2000, 180, 0},
        // Half a unit along the second axis: y = ((2 x (4 x 500 x 500 / 4000)) x 500) / 1000 = 250,
        // z = floor(sqrt(500^2 - 250^2)) / 500 = 433 / 500.
        {{-500, 500, -500, 500, 500}, 1000, 1000, 2250, 1750, 90, std::trunc(std::asin(0.866) * 180 / 3.141592653589793)},
        // Equal references on both axes: nothing measured.
        {{7, 7, 9, 9, 300}, 1, 60000, 60000, 1, 0, 90},
        // No unit of acceleration: no tilt.
        {{-500, 500, -500, 500, 0}, 1000, 1000, 2000, 2000, 0, 0},
        // Zero sums divide by one.
        {{-500, 500, -500, 500, 500}, 0, 0, 0, 0, 0, 90},
    };
    for (const Case& c : cases) {
        double rotation = -1, tilt = -1;
        const double answered = Camera::Acceleration2Orientation(c.p, c.a, c.b, c.c, c.d, rotation, tilt);
        EXPECT_EQ(rotation, c.rotation) << c.a << " " << c.b << " " << c.c << " " << c.d;
        EXPECT_EQ(tilt, c.tilt) << c.a << " " << c.b << " " << c.c << " " << c.d;
        EXPECT_EQ(answered, rotation);
    }
    // Extreme readings wrap in 32 bits instead of overflowing.
    double rotation = 0, tilt = 0;
    Camera::Acceleration2Orientation({-32768, 32767, -32768, 32767, 32767}, 65535, 0, 0, 65535, rotation, tilt);
    EXPECT_TRUE(std::isfinite(rotation));
    EXPECT_TRUE(std::isfinite(tilt));
}
