#pragma once

// Result codes of the container; 0 is success. File errors of the platform's
// file class e answer 900 + 10 * e (see CTIFFImage::GetQFileErrorCode).
namespace TiffCode {

constexpr unsigned int kOk = 0;
constexpr unsigned int kFileNotOpenForRead = 100;
constexpr unsigned int kHeaderRead = 130;
constexpr unsigned int kBadIdentification = 140;
constexpr unsigned int kBadByteOrder = 150;
constexpr unsigned int kNoDirectoryOffset = 160;
constexpr unsigned int kHeaderSeek = 170;
constexpr unsigned int kDirectoryOutOfFile = 180;
constexpr unsigned int kEmptyDirectory = 190;
constexpr unsigned int kEntryCountRead = 200;
constexpr unsigned int kEntryRead = 210;
// An entry whose count times value size passes 32 bits: never trusted.
constexpr unsigned int kValueTooLarge = 220;
// A buffer for data of the file could not be allocated.
constexpr unsigned int kNoMemory = 230;
constexpr unsigned int kValueRead = 250;
constexpr unsigned int kNextOffsetRead = 260;
constexpr unsigned int kZeroTag = 270;
constexpr unsigned int kValueSeek = 280;
constexpr unsigned int kTagNotFound = 300;
constexpr unsigned int kNoDirectory = 310;
constexpr unsigned int kTreeRead = 350;
constexpr unsigned int kSeekPast = 370;
constexpr unsigned int kNullEntry = 390;
constexpr unsigned int kNotOpen = 400;
constexpr unsigned int kEndOfFile = 420;
constexpr unsigned int kWriteNotOpen = 460;
constexpr unsigned int kNoStripAreas = 490;
// A strip or tile that cannot be read (beyond the file, unreadable, or its
// areas unknown): a write fails instead of leaving it out.
constexpr unsigned int kFarDataUnreadable = 500;
// A write would place data past the 4 GiB that 32-bit offsets reach.
constexpr unsigned int kOffsetTooLarge = 510;
constexpr unsigned int kNoEntries = 550;
constexpr unsigned int kAreaListMismatch = 590;
constexpr unsigned int kBadDirectory = 600;
constexpr unsigned int kNoPath = 610;
constexpr unsigned int kNoDirectoryToAddTo = 620;
constexpr unsigned int kNoDirectories = 640;
constexpr unsigned int kNullBuffer = 700;
constexpr unsigned int kInlineValue = 710;
constexpr unsigned int kFileError = 900;

} // namespace TiffCode

// TIFF tag numbers the container itself interprets.
namespace TiffTag {

constexpr unsigned short kStripOffsets = 273;
constexpr unsigned short kStripByteCounts = 279;
constexpr unsigned short kTileOffsets = 324;
constexpr unsigned short kTileByteCounts = 325;
constexpr unsigned short kSubIFDs = 330;
constexpr unsigned short kExifIFD = 34665;
constexpr unsigned short kGPSIFD = 34853;
constexpr unsigned short kInteropIFD = 40965;

} // namespace TiffTag

namespace TiffType {

constexpr unsigned short kByte = 1;
constexpr unsigned short kAscii = 2;
constexpr unsigned short kShort = 3;
constexpr unsigned short kLong = 4;
constexpr unsigned short kRational = 5;
constexpr unsigned short kSShort = 8;
constexpr unsigned short kSLong = 9;
constexpr unsigned short kSRational = 10;
constexpr unsigned short kFloat = 11;
constexpr unsigned short kDouble = 12;
constexpr unsigned short kIFD = 13;

// Bytes per value; 0 for type 0 and types above 13.
unsigned int Size(unsigned short type);
// Converts count values of the type in place between the two byte orders.
void Convert(unsigned short type, void* data, unsigned int count);

// Sets of accepted types, one bit per type.
constexpr unsigned int Bit(unsigned short type) { return 1u << type; }
constexpr unsigned int kShortOrLong = Bit(kShort) | Bit(kLong);
constexpr unsigned int kShortLongOrRational = kShortOrLong | Bit(kRational);

} // namespace TiffType
