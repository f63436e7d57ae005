#pragma once

// Statuses of the bridge's operations; 0 is success. The raw-file plug-in
// hands any other value to its host unchanged.
namespace DngBridgeStatus {

constexpr int kOk = 0;
constexpr int kFileNotFound = -43;
constexpr int kFileExists = -48;
constexpr int kBadParameter = -50;
// The object is bound to no usable file (never created, or declined).
constexpr int kNotOpen = 2001;
// The file holds no such record or block.
constexpr int kNoData = 2002;
// The caller's buffer is shorter than the stored block; nothing is written.
constexpr int kBufferTooSmall = 2003;
// A block or the file would pass what the format can hold.
constexpr int kTooLarge = 2004;
// A file that the bridge reads but does not write (a foreign DNG).
constexpr int kReadOnly = 2005;
// The raw image is compressed; the bridge hands out plain samples only.
constexpr int kCompressedRaw = 2006;
// The raw block does not match the raw image's size.
constexpr int kRawSizeMismatch = 2007;
// The file system refused to create or write the file.
constexpr int kCreateFailed = 2008;
// Container failures are passed on as 3000 + the container's code.
constexpr int kContainerBase = 3000;

} // namespace DngBridgeStatus
