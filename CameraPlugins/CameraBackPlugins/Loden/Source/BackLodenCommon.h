// What the sources of the back object share: the checks every data-id
// handler makes, the data ids and codes that the plug-in boundary does not
// name, little-endian stores and the plain-text failures of the back.
#pragma once

#include "LodenWire.h"
#include "QVPData.h"
#include "TKFourCC.h"
#include "XErr.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace BackLoden {

using namespace LodenWire;

constexpr TKType kBackSensorStatusTag = tk_fourcc("BSST");
constexpr TKType kBodyModeTag = tk_fourcc("BOMO");
constexpr TKType kBodyDelayTag = tk_fourcc("BODE");
constexpr TKType kBodyConfigurationTag = tk_fourcc("BOCO");
constexpr TKType kEnableLCShutterTag = tk_fourcc("ELCS");
constexpr TKType kHardwareSubTag = tk_fourcc("HWSI");
constexpr TKType kWindowSubTag = tk_fourcc("WIND");

// The release modes a body offers, as GetBodySupportedModes reports them.
enum : int { kBodyModeAuto = 1, kBodyModeMaster = 2, kBodyModeSlave = 4 };

// Version 1, else 1003.
inline TKStatus CheckVersion(const QVPData& data)
{
    return data.version == kQVPDataVersion ? eQVP_NoError : eQVP_UnsupportedVersion;
}

// Version 1 (else 1003), exactly `length` bytes and a data pointer (else 1004).
inline TKStatus Check(const QVPData& data, std::uint64_t length)
{
    if (data.version != kQVPDataVersion)
        return eQVP_UnsupportedVersion;
    if (data.length != length || !data.pData)
        return eQVP_InvalidSize;
    return eQVP_NoError;
}

// Answers a value of the record's exact size.
template <class T>
TKStatus Reply(QVPData& data, const T& value)
{
    if (const TKStatus status = Check(data, sizeof(T)))
        return status;
    std::memcpy(data.pData, &value, sizeof(T));
    return eQVP_NoError;
}

// Takes a value of the record's exact size.
template <class T>
TKStatus Take(const QVPData& data, T& value)
{
    if (const TKStatus status = Check(data, sizeof(T)))
        return status;
    std::memcpy(&value, data.pData, sizeof(T));
    return eQVP_NoError;
}

// Takes a value of the record's exact size into a setting.
template <class T>
TKStatus Store(const QVPData& data, std::atomic<T>& setting)
{
    T value{};
    if (const TKStatus status = Take(data, value))
        return status;
    setting = value;
    return eQVP_NoError;
}

// A state failure of the back, told by its text; logged, then thrown.
[[noreturn]] inline void RaiseText(const char* text, const char* file, int line)
{
    tk_raise(std::logic_error(text), file, line);
}

} // namespace BackLoden
