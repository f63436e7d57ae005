// Pins, shutter and back position, and what the back asks the body plug-in
// (through the camera core's table) about the body's pins, delays and
// features, with the defaults it uses when the body does not answer.
#include "Back_Loden.h"

#include "BackLodenCommon.h"

#include <algorithm>

using namespace BackLoden;

namespace {

constexpr const char* kSource = "Source/Back_Loden";

constexpr TKType kFeatureAuto = tk_fourcc("FEAU");
constexpr TKType kFeatureMaster = tk_fourcc("FEMA");
constexpr TKType kFeatureSlave = tk_fourcc("FESL");

constexpr TKType kOpenShutterPin = tk_fourcc("FOSH");
constexpr TKType kStartAcqPin = tk_fourcc("FESA");
constexpr TKType kEndAcqPin = tk_fourcc("FEEA");
constexpr TKType kPrepAcqPin = tk_fourcc("FPRE");
constexpr TKType kPrepReleasePin = tk_fourcc("FREL");
constexpr TKType kAdapterReleasePin = tk_fourcc("FEAR");
constexpr TKType kEnableLCShutterPin = tk_fourcc("FELC");
constexpr TKType kLCShutterPin = tk_fourcc("FLCP");
constexpr TKType kFlashPin = tk_fourcc("FFLP");

// Sends the output pins with the back's pin command, which carries each
// word as its bytes.
void SendOutputPins(Camera& camera, const tPinArray (&words)[7])
{
    Camera::tPinArray bytes[7];
    for (int w = 0; w < 7; ++w)
        for (int b = 0; b < 4; ++b)
            bytes[w][b] = std::uint8_t(words[w] >> (8 * b));
    camera.SetOutputPins(bytes);
}

} // namespace

// ---- encodings ----

std::uint16_t Back_Loden::GetOutPinLevel(std::int32_t level, bool active)
{
    if (level == 0)
        return 0;
    return std::uint16_t(active ? level : 3 - level);
}

std::uint16_t Back_Loden::GetOutPin(const PIBackIOPin& pin, bool active)
{
    const int n = std::clamp<std::int32_t>(pin.pin, 1, 6);
    return std::uint16_t((GetOutPinLevel(pin.level, active) & 0x3u) << (2 * n + 2));
}

std::uint16_t Back_Loden::GetInPinLevel(std::int32_t level, bool active)
{
    if (active || level == 0 || level == 7)
        return std::uint16_t(level);
    return std::uint16_t(level ^ 3);
}

std::uint16_t Back_Loden::GetInPin(const PIBackIOPin& pin, bool active)
{
    const int n = std::clamp<std::int32_t>(pin.pin, 1, 4);
    return std::uint16_t((GetInPinLevel(pin.level, active) & 0x7u) << (3 * n + 1));
}

void Back_Loden::IOPin2PinArray(const PIBackIOPin& pin, bool active, tPinArray (&pins)[7])
{
    if (!(pin.pin >= 1 && pin.pin < 112))
        tk_raise_assertion("iPin.pin >= 1 && iPin.pin < 112", kSource, __LINE__);
    const int index = pin.pin - 1;
    const unsigned shift = unsigned(2 * (index % 16));
    tPinArray& word = pins[index / 16];
    word = (word & ~(0x3u << shift)) | (std::uint32_t(GetOutPinLevel(pin.level, active) & 0x3u) << shift);
}

std::uint32_t Back_Loden::InputPin1(const Camera::tPinArray (&pins)[16])
{
    return pins[0][0] & 0x3u;
}

// ---- shutter, body aperture and back position ----

TKStatus Back_Loden::SetShutter(QVPData& d)
{
    if (const TKStatus status = CheckVersion(d))
        return status;
    PIBackIOPin pin{};
    GetBodyFeatureOpenShutterPin(pin);
    tPinArray pins[7] = {};
    const PluginCallbackIF host = Host();
    const bool drive = !host.HasData || GetBodyFeatureNoAutoShutterClose() != 0;
    if (drive && d.subTagID == eOpenShutterSubTag)
        IOPin2PinArray(pin, true, pins);
    else if (drive && d.subTagID == eCloseShutterSubTag)
        IOPin2PinArray(pin, false, pins);
    SendOutputPins(*mCamera, pins);
    return 0;
}

namespace {

TKStatus SendOpen(const PluginCallbackIF& host, TKType tag, bool open)
{
    std::uint8_t value = open ? 1 : 0;
    QVPData record = QVPRecord(tag, eOpenSubTag, &value, 1);
    if (host.HasData && host.SetData && host.HasData(host.context, tag, eOpenSubTag))
        return host.SetData(host.context, &record, nullptr, nullptr);
    return eQVP_UnableToGet;
}

} // namespace

TKStatus Back_Loden::SetBodyApertureOpen(bool open)
{
    return SendOpen(Host(), eApertureOpenTag, open);
}

TKStatus Back_Loden::SetBodyShutterOpen(bool open)
{
    return SendOpen(Host(), tk_fourcc("OPSH"), open);
}

std::uint32_t Back_Loden::GetBackPosition()
{
    Camera::tPinArray pins[16] = {};
    mCamera->GetInputPins(pins);
    const std::uint32_t level = InputPin1(pins);
    return level == 1 ? 2 : level == 2 ? 1 : 0;
}

TKStatus Back_Loden::GetBackPositionData(QVPData& d)
{
    if (const TKStatus status = Check(d, sizeof(std::uint32_t)))
        return status;
    return Reply<std::uint32_t>(d, GetBackPosition());
}

// ---- what the body says ----

int Back_Loden::BodyHas(TKType tag, TKType subtag)
{
    const PluginCallbackIF host = Host();
    if (!host.HasData)
        return eQVP_UnableToGet;
    return host.HasData(host.context, tag, subtag) ? 1 : 0;
}

bool Back_Loden::BodyFeature(std::uint32_t feature)
{
    return BodyHas(eBodyFeatureTag, feature) != 0;
}

TKStatus Back_Loden::GetBodySupportedModes(int& modes)
{
    modes = 0;
    const PluginCallbackIF host = Host();
    if (!host.HasData)
        return eQVP_UnableToGet;
    if (host.HasData(host.context, kBodyModeTag, kFeatureAuto))
        modes |= kBodyModeAuto;
    if (host.HasData(host.context, kBodyModeTag, kFeatureMaster))
        modes |= kBodyModeMaster;
    if (host.HasData(host.context, kBodyModeTag, kFeatureSlave))
        modes |= kBodyModeSlave;
    return 0;
}

TKStatus Back_Loden::AskBody(TKType tag, TKType subtag, void* value, std::uint64_t length)
{
    const PluginCallbackIF host = Host();
    if (!host.HasData || !host.GetData || !host.HasData(host.context, tag, subtag))
        return eQVP_UnableToGet;
    QVPData record = QVPRecord(tag, subtag, value, length);
    return host.GetData(host.context, &record, nullptr, nullptr);
}

TKStatus Back_Loden::AskBodyPin(TKType subtag, PIBackIOPin& pin, PIBackIOPin fallback)
{
    pin = fallback;
    return AskBody(kBodyModeTag, subtag, &pin, sizeof pin);
}

TKStatus Back_Loden::GetBodyFeatureOpenShutterPin(PIBackIOPin& pin)
{
    return AskBodyPin(kOpenShutterPin, pin, {1, 1});
}

TKStatus Back_Loden::GetBodyFeatureStartAcqPin(PIBackIOPin& pin, bool flag)
{
    pin = {2, 5};
    int modes = 0;
    GetBodySupportedModes(modes);
    if (flag && (modes & kBodyModeMaster) == 0)
        return 0;
    return AskBodyPin(kStartAcqPin, pin, pin);
}

TKStatus Back_Loden::GetBodyFeatureEndAcqPin(PIBackIOPin& pin, bool flag)
{
    GetBodyFeatureStartAcqPin(pin, flag);
    pin.level = pin.level == 0 ? 0 : std::uint16_t(3 - pin.level);
    return AskBodyPin(kEndAcqPin, pin, pin);
}

TKStatus Back_Loden::GetBodyFeaturePrepAcqPin(PIBackIOPin& pin)
{
    return AskBodyPin(kPrepAcqPin, pin, {1, 2});
}

TKStatus Back_Loden::GetBodyFeaturePrepReleasePin(PIBackIOPin& pin)
{
    return AskBodyPin(kPrepReleasePin, pin, {2, 2});
}

TKStatus Back_Loden::GetBodyFeatureAdapterReleasePin(PIBackIOPin& pin)
{
    return AskBodyPin(kAdapterReleasePin, pin, {2, 5});
}

TKStatus Back_Loden::GetBodyFeatureEnableLCShutterPin(PIBackIOPin& pin)
{
    return AskBodyPin(kEnableLCShutterPin, pin, {1, 1});
}

TKStatus Back_Loden::GetBodyFeatureLCShutterPin(PIBackIOPin& pin)
{
    return AskBodyPin(kLCShutterPin, pin, {3, 2});
}

TKStatus Back_Loden::GetBodyFeatureFlashPin(PIBackIOPin& pin)
{
    return AskBodyPin(kFlashPin, pin, {3, 2});
}

int Back_Loden::GetBodyFeatureNoAutoShutterClose()
{
    return BodyHas(eBodyFeatureTag, 2);
}

int Back_Loden::GetBodyNoExposureTimeEndSignal()
{
    return BodyHas(eBodyFeatureTag, 3);
}

int Back_Loden::GetBodyFeatureAdapterRelease()
{
    return BodyHas(eBodyFeatureTag, 4);
}

int Back_Loden::GetBodyFeatureLCShutter()
{
    return BodyHas(eLCShutterTag, eFeatureSubTag);
}

int Back_Loden::GetBodyFeatureEnableLCShutter()
{
    return BodyHas(kEnableLCShutterTag, eFeatureSubTag);
}

TKStatus Back_Loden::GetBodyPreDelay(double& seconds)
{
    seconds = Type().bodyPreDelay;
    return AskBody(kBodyDelayTag, 0, &seconds, sizeof seconds);
}

TKStatus Back_Loden::GetBodyPostDelay(double& seconds)
{
    seconds = Type().bodyPostDelay;
    return AskBody(kBodyDelayTag, 1, &seconds, sizeof seconds);
}

TKStatus Back_Loden::GetBodyFeatureUseLCShutter(bool& use)
{
    std::uint8_t value = use ? 1 : 0;
    const TKStatus status = AskBody(eLCShutterTag, eValueSubTag, &value, sizeof value);
    use = value != 0;
    return status;
}

TKStatus Back_Loden::SetBodyEnableLCShutter(bool on)
{
    const PluginCallbackIF host = Host();
    if (!host.SetData)
        return eQVP_UnableToSet;
    std::uint8_t value = on ? 1 : 0;
    QVPData record = QVPRecord(kEnableLCShutterTag, eValueSubTag, &value, 1);
    return host.SetData(host.context, &record, nullptr, nullptr) == 0 ? 0 : 1;
}

TKStatus Back_Loden::SetBodySensorMode(std::uint32_t mode)
{
    const PluginCallbackIF host = Host();
    if (!host.HasData || !host.SetData || !host.HasData(host.context, kBodyConfigurationTag, 0))
        return eQVP_UnableToGet;
    QVPData record = QVPRecord(kBodyConfigurationTag, 0, &mode, sizeof mode);
    return host.SetData(host.context, &record, nullptr, nullptr);
}

void Back_Loden::PrepareOutPins(int level)
{
    PIBackIOPin prepare{};
    PIBackIOPin release{};
    GetBodyFeaturePrepAcqPin(prepare);
    GetBodyFeaturePrepReleasePin(release);
    tPinArray pins[7] = {};
    IOPin2PinArray(prepare, level != 0, pins);
    IOPin2PinArray(release, false, pins);
    SendOutputPins(*mCamera, pins);
}

void Back_Loden::EnableLCShutter(bool on)
{
    PIBackIOPin pin{};
    if (GetBodyFeatureEnableLCShutterPin(pin) != eQVP_UnableToGet) {
        tPinArray pins[7] = {};
        IOPin2PinArray(pin, on, pins);
        SendOutputPins(*mCamera, pins);
    }
    if (!Host().HasData || GetBodyFeatureEnableLCShutter() != 0)
        SetBodyEnableLCShutter(on);
}
