// Caps on sizes that a back announces or a file states, checked before
// anything is allocated for them.
#pragma once

#include <cstdint>

namespace LodenLimits {

// A data set the back announces with GetDataRequestInfo (partition,
// blemish list, linearity points). The largest of them, the blemish list,
// stays far below this on every back; more means a broken answer.
constexpr std::uint32_t kMaxAnnouncedDataSet = 16u * 1024 * 1024;

// Partition 84 is read into at least this many bytes: its fields reach
// byte 254.
constexpr std::uint32_t kPartitionBytes = 256;

// The white-reference image stored in the back's flash: the largest
// sensors hold about 96 MB; a header asking for more is broken.
constexpr std::uint64_t kMaxWhiteRefImageBytes = 512ull * 1024 * 1024;

// The record area of a scanner calibration file: a calibration holds a few
// hundred positions of 32 bytes; a header claiming more is broken.
constexpr std::uint32_t kMaxScannerCalibrationBytes = 16u * 1024 * 1024;

} // namespace LodenLimits
