// The back's operate commands: one 32-byte command block per operation,
// the answer checked where the command asks for it and unpacked into typed
// out-parameters; and the conversion of the orientation sensor's readings.
#include "Camera.h"

#include "LodenWire.h"

#include <cmath>

using namespace LodenWire;

struct Camera::Command {
    fuint words[8] = {};

    Command(std::uint8_t code, std::uint8_t s1, std::uint8_t s2, std::uint8_t s3)
    {
        SetWordByte(words, 0, code);
        SetWordByte(words, 1, s1);
        SetWordByte(words, 2, s2);
        SetWordByte(words, 3, s3);
    }
    std::uint8_t Code() const { return WordByte(words, 0); }
    void Byte(std::size_t n, std::uint8_t v) { SetWordByte(words, n, v); }
    void U16(std::size_t n, std::uint16_t v) { SetWordU16(words, n, v); }
    void U32(std::size_t n, std::uint32_t v) { SetWordU32(words, n, v); }
    void Bytes(std::size_t n, std::size_t count, const void* in) { CopyToWords(words, n, count, in); }
};

struct Camera::Answer {
    fuint words[32] = {};

    std::uint8_t Byte(std::size_t n) const { return WordByte(words, n); }
    std::uint16_t U16(std::size_t n) const { return WordU16(words, n); }
    std::int16_t I16(std::size_t n) const { return std::int16_t(WordU16(words, n)); }
    std::uint32_t U32(std::size_t n) const { return WordU32(words, n); }
    void Bytes(std::size_t n, std::size_t count, void* out) const { CopyFromWords(words, n, count, out); }
};

FireC_RES Camera::Operate(Command& command, Answer& answer, bool echoTest, fuint timeout)
{
    FireC_REQUEST request{};
    for (int k = 0; k < 8; ++k)
        request.data[k] = command.words[k];
    request.answer = answer.words;
    request.timeout = timeout;
    request.action = 0;
    if (const FireC_RES res = FireC_OperateCommand(mGUID, &request); res != FireC_RES_OK)
        return res;
    if (echoTest && (answer.Byte(0) != command.Code() || answer.Byte(1) != 0))
        return FireC_RES_FAILED;
    return FireC_RES_OK;
}

FireC_RES Camera::Ask(std::uint8_t code, std::uint8_t s1, std::uint8_t s2, std::uint8_t s3, Answer& answer,
                      bool echoTest)
{
    Command command(code, s1, s2, s3);
    return Operate(command, answer, echoTest);
}

FireC_RES Camera::Tell(std::uint8_t code, std::uint8_t s1, std::uint8_t s2, std::uint8_t s3, std::size_t at,
                       std::size_t count, const void* bytes, bool echoTest)
{
    Command command(code, s1, s2, s3);
    command.Bytes(at, count, bytes);
    Answer answer;
    return Operate(command, answer, echoTest);
}

FireC_RES Camera::AskU16(std::uint8_t code, std::uint8_t s1, std::uint8_t s2, std::uint8_t s3, std::size_t at,
                         std::uint16_t& value)
{
    Answer answer;
    const FireC_RES res = Ask(code, s1, s2, s3, answer);
    if (res == FireC_RES_OK)
        value = answer.U16(at);
    return res;
}

namespace {

// The little-endian bytes of a 16-bit argument.
struct Bytes16 {
    std::uint8_t bytes[2];
    explicit Bytes16(std::uint16_t v) : bytes{std::uint8_t(v), std::uint8_t(v >> 8)} {}
};

} // namespace

// ---- versions and identity ----

FireC_RES Camera::OperateVersion(std::uint8_t code, std::size_t textBytes, std::uint8_t& major, std::uint8_t& minor,
                                 std::uint8_t& day, std::uint8_t& month, std::uint16_t& year, char* text,
                                 std::uint64_t& number, std::uint16_t& w6, std::uint8_t& v2major,
                                 std::uint16_t& v2minor)
{
    if (!text)
        return FireC_RES_ILLEGAL_PARAMETER;
    Answer answer;
    if (const FireC_RES res = Ask(code, 0, 0, 0, answer, true); res != FireC_RES_OK)
        return res;
    major = answer.Byte(4);
    minor = answer.Byte(5);
    w6 = answer.U16(6);
    day = answer.Byte(8);
    month = answer.Byte(9);
    year = answer.U16(10);
    answer.Bytes(12, textBytes, text);
    number = (std::uint64_t(answer.U32(116)) << 32) | answer.U32(120);
    v2major = answer.Byte(124);
    v2minor = answer.U16(125);
    return FireC_RES_OK;
}

FireC_RES Camera::GetVersion(std::uint8_t& major, std::uint8_t& minor, std::uint8_t& day, std::uint8_t& month,
                             std::uint16_t& year, char* text, std::uint64_t& number, std::uint16_t& w6,
                             std::uint8_t& v2major, std::uint16_t& v2minor)
{
    return OperateVersion(1, 104, major, minor, day, month, year, text, number, w6, v2major, v2minor);
}

FireC_RES Camera::GetFirmwareVersion(std::uint8_t& major, std::uint8_t& minor, std::uint8_t& day,
                                     std::uint8_t& month, std::uint16_t& year, char* text, std::uint64_t& number,
                                     std::uint16_t& w6, std::uint8_t& v2major, std::uint16_t& v2minor)
{
    return OperateVersion(11, 96, major, minor, day, month, year, text, number, w6, v2major, v2minor);
}

FireC_RES Camera::GetFPGAVersion(std::uint8_t& major, std::uint8_t& minor, std::uint8_t& day, std::uint8_t& month,
                                 std::uint16_t& year, char* text, std::uint8_t& state)
{
    if (!text)
        return FireC_RES_ILLEGAL_PARAMETER;
    Answer answer;
    if (const FireC_RES res = Ask(11, 0, 0, 1, answer, true); res != FireC_RES_OK)
        return res;
    state = answer.Byte(2) & 0x7F;
    if ((answer.Byte(2) & 0x80) == 0) {
        major = minor = day = month = 0;
        year = 0;
        std::fill(text, text + 56, '\0');
        return FireC_RES_VERSION_INCORRECT;
    }
    major = answer.Byte(4);
    minor = answer.Byte(5);
    day = answer.Byte(8);
    month = answer.Byte(9);
    year = answer.U16(10);
    answer.Bytes(12, 56, text);
    return FireC_RES_OK;
}

FireC_RES Camera::GetLoaderVersion(std::uint8_t& major, std::uint8_t& minor, std::uint8_t& day, std::uint8_t& month,
                                   std::uint16_t& year, char* text, std::uint16_t& w6)
{
    if (!text)
        return FireC_RES_ILLEGAL_PARAMETER;
    Answer answer;
    if (const FireC_RES res = Ask(11, 0, 0, 2, answer, true); res != FireC_RES_OK)
        return res;
    major = answer.Byte(4);
    minor = answer.Byte(5);
    w6 = answer.U16(6);
    day = answer.Byte(8);
    month = answer.Byte(9);
    year = answer.U16(10);
    answer.Bytes(12, 116, text);
    return FireC_RES_OK;
}

FireC_RES Camera::GetHWSupProp(std::uint32_t& f1, std::int32_t& f2, std::int32_t& f3, std::int32_t& f4)
{
    Answer answer;
    if (const FireC_RES res = Ask(10, 0, 0, 0, answer, true); res != FireC_RES_OK)
        return res;
    if (answer.U16(2) < 5)
        return FireC_RES_VERSION_INCORRECT;
    static const std::uint32_t kDepth[4] = {8192, 16384, 0xFFFFFFFF, 0};
    const std::uint8_t bits = answer.Byte(4);
    f1 = kDepth[bits & 3];
    f2 = (bits >> 2) & 1;
    f3 = (bits >> 3) & 1;
    f4 = (bits >> 4) & 1;
    return FireC_RES_OK;
}

FireC_RES Camera::GetCameraState(std::uint8_t& s1, std::uint16_t& s2, std::uint16_t& s3, std::uint16_t& s4,
                                 std::uint32_t& s5, std::uint32_t& s6, FPGACapabilities& caps)
{
    Answer answer;
    if (const FireC_RES res = Ask(17, 0, 0, 0, answer); res != FireC_RES_OK)
        return res;
    s1 = answer.Byte(8);
    s2 = answer.U16(10);
    s3 = answer.U16(12);
    s4 = answer.U16(14);
    s5 = answer.U32(20);
    s6 = answer.Byte(24);
    caps = answer.Byte(27) != 0 ? answer.Byte(25) : FPGACapabilities(caps & 0x78);
    return FireC_RES_OK;
}

FireC_RES Camera::GetDataRequestInfo(std::uint8_t dataId, std::uint32_t& a, std::uint32_t& b, std::uint32_t& size)
{
    Answer answer;
    if (const FireC_RES res = Ask(37, 0, dataId, 0, answer); res != FireC_RES_OK)
        return res;
    a = answer.U16(6);
    b = answer.U32(8);
    size = answer.U32(12);
    return FireC_RES_OK;
}

// ---- image store ----

FireC_RES Camera::GetNumberOfImages(std::uint32_t& n)
{
    Answer answer;
    if (const FireC_RES res = Ask(21, 0, 0, 0, answer, true); res != FireC_RES_OK)
        return res;
    n = answer.U32(4);
    return FireC_RES_OK;
}

FireC_RES Camera::GetImageMetaDataInfo(std::uint8_t& a, std::uint8_t& b, std::uint16_t& c)
{
    Answer answer;
    if (const FireC_RES res = Ask(21, 0, 0, 1, answer, true); res != FireC_RES_OK)
        return res;
    a = answer.Byte(5);
    b = answer.Byte(4);
    c = answer.U16(6);
    return FireC_RES_OK;
}

namespace {

// An image id as its command bytes: the lower half, then the upper half,
// each little-endian.
struct ImageIdBytes {
    std::uint8_t bytes[8];
    explicit ImageIdBytes(std::uint64_t id)
    {
        for (int b = 0; b < 8; ++b)
            bytes[b] = std::uint8_t(id >> (8 * b));
    }
};

} // namespace

FireC_RES Camera::SetDeleteImage(std::uint64_t imageId)
{
    const ImageIdBytes id(imageId);
    return Tell(21, 0, 0, 2, 4, sizeof id.bytes, id.bytes, true);
}

FireC_RES Camera::SetDownloadFlag(std::uint64_t imageId)
{
    const ImageIdBytes id(imageId);
    return Tell(21, 0, 0, 4, 4, sizeof id.bytes, id.bytes, true);
}

FireC_RES Camera::SetResetImageCounter()
{
    Answer answer;
    return Ask(21, 0, 0, 5, answer, true);
}

FireC_RES Camera::SetReleased()
{
    Answer answer;
    return Ask(22, 0, 0, 0, answer, true);
}

// ---- hardware controls ----

FireC_RES Camera::SetTime(std::uint16_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint8_t e,
                          std::uint8_t f)
{
    Command command(20, c, b, 0);
    command.U16(4, a);
    command.Byte(6, d);
    command.Byte(7, e);
    command.Byte(8, f);
    Answer answer;
    return Operate(command, answer, true);
}

FireC_RES Camera::SetupFlash(std::uint8_t a, std::uint16_t b, std::uint32_t timeoutMs, std::uint16_t* out)
{
    if (!out)
        return FireC_RES_ILLEGAL_PARAMETER;
    Command command(48, a, 0, 0);
    command.U16(2, b);
    Answer answer;
    if (const FireC_RES res = Operate(command, answer, true, timeoutMs); res != FireC_RES_OK)
        return res;
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = answer.U16(4 + 2 * i);
    return FireC_RES_OK;
}

FireC_RES Camera::GetGainOffset(std::uint8_t channel, std::uint16_t& gain, std::uint16_t& offset)
{
    Answer answer;
    if (const FireC_RES res = Ask(82, channel, 0, 0, answer); res != FireC_RES_OK)
        return res;
    gain = answer.U16(4);
    offset = answer.U16(6);
    return FireC_RES_OK;
}

FireC_RES Camera::SetGainOffset(std::uint8_t channel, std::uint16_t gain, std::uint16_t offset)
{
    Command command(81, channel, 0, 0);
    command.U16(4, gain);
    command.U16(6, offset);
    Answer answer;
    return Operate(command, answer, false);
}

FireC_RES Camera::GetBody(std::uint16_t& body)
{
    return AskU16(38, 0, 0, 1, 4, body);
}

FireC_RES Camera::SetBody(std::uint16_t body)
{
    return Tell(38, 0, 0, 0, 4, 2, Bytes16(body).bytes);
}

FireC_RES Camera::GetSensorStatus(std::uint8_t (&status)[14])
{
    Answer answer;
    const FireC_RES res = Ask(88, 0, 0, 0, answer);
    if (res == FireC_RES_OK)
        answer.Bytes(4, sizeof status, status);
    return res;
}

FireC_RES Camera::SetSensorStatus(const std::uint8_t (&status)[14])
{
    return Tell(87, 0, 0, 0, 4, sizeof status, status);
}

void Camera::SetBuzzer(std::uint16_t value)
{
    Tell(19, 0, 0, 1, 4, 2, Bytes16(value).bytes);
}

FireC_RES Camera::GetFan(std::uint16_t& fan)
{
    return AskU16(25, 0, 0, 1, 4, fan);
}

FireC_RES Camera::SetFan(std::uint16_t fan)
{
    return Tell(25, 0, 0, 0, 4, 2, Bytes16(fan).bytes);
}

FireC_RES Camera::SetPeltier(std::uint16_t value)
{
    const std::uint8_t mode = value == 0 ? 0xAA : value == 100 ? 0x11 : 0x12;
    Command command(3, mode, 0, 0);
    command.U16(2, value);
    Answer answer;
    return Operate(command, answer, false);
}

FireC_RES Camera::GetScanner(std::uint16_t& x, std::uint16_t& y, std::int32_t& flag)
{
    Answer answer;
    if (const FireC_RES res = Ask(23, 12, 1, 0, answer); res != FireC_RES_OK)
        return res;
    x = answer.U16(4);
    y = answer.U16(6);
    flag = answer.Byte(8);
    return FireC_RES_OK;
}

FireC_RES Camera::SetScanner(std::uint16_t x, std::uint16_t y, std::int32_t flag)
{
    Command command(23, 5, 1, 0);
    command.U16(4, x);
    command.U16(6, y);
    command.Byte(8, flag ? 1 : 0);
    Answer answer;
    return Operate(command, answer, false);
}

FireC_RES Camera::GetPins(std::uint8_t which, tPinArray (&pins)[16])
{
    Answer answer;
    const FireC_RES res = Ask(79, 12, 255, which, answer);
    if (res == FireC_RES_OK)
        answer.Bytes(4, sizeof pins, pins);
    return res;
}

FireC_RES Camera::GetInputPins(tPinArray (&pins)[16])
{
    return GetPins(0, pins);
}

FireC_RES Camera::GetOutputPins(tPinArray (&pins)[16])
{
    return GetPins(1, pins);
}

void Camera::SetOutputPins(const tPinArray (&pins)[7])
{
    Tell(79, 5, 255, 1, 4, sizeof pins, pins);
}

FireC_RES Camera::GetPower(std::uint16_t line, std::int32_t& state)
{
    Command command(86, 4, 0, 0);
    command.U16(4, line);
    Answer answer;
    if (const FireC_RES res = Operate(command, answer, false); res != FireC_RES_OK)
        return res;
    state = answer.U16(6);
    return FireC_RES_OK;
}

FireC_RES Camera::SetPower(std::uint16_t line, std::int32_t on)
{
    Command command(85, 4, 0, 0);
    command.U16(4, line);
    command.U16(6, on ? 1 : 0);
    Answer answer;
    return Operate(command, answer, false);
}

// ---- orientation sensor and temperature ----

FireC_RES Camera::GetOrientationParam(std::int16_t& p0, std::int16_t& p1, std::int16_t& p2, std::int16_t& p3,
                                      std::int16_t& g)
{
    Answer answer;
    if (const FireC_RES res = Ask(83, 12, 2, 255, answer); res != FireC_RES_OK)
        return res;
    p0 = answer.I16(4);
    p1 = answer.I16(6);
    p2 = answer.I16(8);
    p3 = answer.I16(10);
    g = answer.I16(12);
    return FireC_RES_OK;
}

FireC_RES Camera::GetOrientation(double& ratioA, double& ratioB)
{
    Answer answer;
    if (const FireC_RES res = Ask(53, 0, 0, 1, answer); res != FireC_RES_OK)
        return res;
    const double a = answer.U16(4);
    const double b = answer.U16(6);
    const double c = answer.U16(8);
    const double d = answer.U16(10);
    ratioA = (b - a) / (b + a);
    ratioB = (d - c) / (d + c);
    return FireC_RES_OK;
}

FireC_RES Camera::GetTemperatureParams(std::uint32_t& a, double& factor)
{
    a = 4000;
    factor = 0.01;
    return FireC_RES_OK;
}

FireC_RES Camera::GetTemperature(double& t)
{
    t = 40.0;
    return FireC_RES_OK;
}

FireC_RES Camera::UpdateTemperatureParam()
{
    mTemperatureFactor = 0.01;
    return FireC_RES_OK;
}

FireC_RES Camera::UpdateOrientationParam()
{
    OrientationParam p{};
    const FireC_RES res = GetOrientationParam(p.p0, p.p1, p.p2, p.p3, p.g);
    if (res == FireC_RES_OK)
        mOrientation = p;
    return res;
}

namespace {

// 32-bit signed arithmetic as the sensor's formula is defined, wrapping
// instead of overflowing; C truncating division.
std::int32_t Wrap(std::int64_t v)
{
    return std::int32_t(std::uint32_t(std::uint64_t(v)));
}

std::int32_t Div(std::int32_t a, std::int32_t b)
{
    return Wrap(std::int64_t(a) / b);
}

// ((2 x (4 x g x (u - v) / s) - pa - pb) x g) / (pb - pa), 0 when pb = pa.
std::int32_t Axis(std::int32_t g, std::int32_t u, std::int32_t v, std::int32_t pa, std::int32_t pb)
{
    if (pb == pa)
        return 0;
    const std::int32_t sum = Wrap(std::int64_t(u) + v);
    const std::int32_t s = sum == 0 ? 1 : sum;
    const std::int32_t scaled = Div(Wrap(std::int64_t(Wrap(std::int64_t(4) * g)) * Wrap(std::int64_t(u) - v)), s);
    const std::int32_t inner = Wrap(std::int64_t(Wrap(std::int64_t(2) * scaled)) - pa - pb);
    return Div(Wrap(std::int64_t(inner) * g), Wrap(std::int64_t(pb) - pa));
}

} // namespace

double Camera::Acceleration2Orientation(const OrientationParam& p, std::uint16_t a, std::uint16_t b, std::uint16_t c,
                                        std::uint16_t d, double& rotation, double& tilt)
{
    constexpr double kPi = 3.141592653589793;
    const std::int32_t g = p.g;
    const std::int32_t h = Axis(g, a, b, p.p0, p.p1);
    const std::int32_t y = Axis(g, c, d, p.p2, p.p3);
    const std::int32_t q = Wrap(std::int64_t(Wrap(std::int64_t(g) * g)) - Wrap(std::int64_t(h) * h) -
                                Wrap(std::int64_t(y) * y));
    double z = q < 0 ? 0.0 : std::floor(std::sqrt(double(q)));
    // Without a unit of acceleration there is no tilt to measure.
    z = g == 0 ? 0.0 : z / g;
    if (z > 1.0)
        z = 1.0;
    if (z < -1.0)
        z = -1.0;
    tilt = std::trunc(std::asin(z) * 180.0 / kPi);
    rotation = std::trunc(std::atan2(double(y), double(Wrap(-std::int64_t(h)))) * 180.0 / kPi);
    return rotation;
}
