#pragma once

// Result codes of the database; 0 is success.
namespace DBCode {

constexpr unsigned int kOk = 0;
constexpr unsigned int kAlreadyOpen = 100;
constexpr unsigned int kCreateDenied = 110;
constexpr unsigned int kBadByteOrder = 120;
constexpr unsigned int kOpenDenied = 150;
constexpr unsigned int kHeaderSeek = 160;
constexpr unsigned int kReadError = 170;
constexpr unsigned int kEndOfData = 180;
constexpr unsigned int kBadIdentification = 190;
constexpr unsigned int kNoDirectory = 210;
constexpr unsigned int kTableUnreadable = 220;
constexpr unsigned int kDirectorySeek = 230;
constexpr unsigned int kEmptyTableName = 240;
constexpr unsigned int kTableExists = 250;
constexpr unsigned int kNoSuchTable = 270;
constexpr unsigned int kNoTables = 280;
constexpr unsigned int kNoSuchEntity = 290;
constexpr unsigned int kNameTooLong = 300;
constexpr unsigned int kNoEntities = 310;
constexpr unsigned int kNullEntity = 320;
constexpr unsigned int kEntitySeek = 340;
constexpr unsigned int kMissingEntity = 350;
constexpr unsigned int kEntityReadError = 360;
constexpr unsigned int kEntityWriteError = 370;
constexpr unsigned int kNoValueOfType = 380;
constexpr unsigned int kNotOpenForWriting = 390;
constexpr unsigned int kNoFileName = 400;
constexpr unsigned int kNothingToWrite = 410;
constexpr unsigned int kBehindHeaderSeek = 420;
constexpr unsigned int kDataStartSeek = 450;
constexpr unsigned int kNullTable = 460;
constexpr unsigned int kDataSeek = 470;
constexpr unsigned int kDataWriteError = 480;
constexpr unsigned int kSkipFailed = 490;
constexpr unsigned int kEntityNotInTable = 500;
constexpr unsigned int kDataReadError = 510;
constexpr unsigned int kDataUnreachable = 520;
constexpr unsigned int kTablesSeek = 530;
constexpr unsigned int kEmptyTable = 540;
constexpr unsigned int kTableNameWriteError = 560;
constexpr unsigned int kEntityCountWriteError = 570;
constexpr unsigned int kZeroTableOffset = 580;
constexpr unsigned int kTableOutOfRange = 590;
constexpr unsigned int kTableReadError = 610;
constexpr unsigned int kHeaderOrCountWriteError = 630;
constexpr unsigned int kTableOffsetWriteError = 640;
constexpr unsigned int kNoTablesForDirectory = 650;
constexpr unsigned int kInlineValue = 660;
constexpr unsigned int kBothDevices = 700;
constexpr unsigned int kNoDevice = 710;
constexpr unsigned int kNotOpen = 730;
constexpr unsigned int kNoFile = 750;
constexpr unsigned int kSizeMismatch = 760;
constexpr unsigned int kNullBuffer = 770;
// Flush of an image that lies inside another file: rewriting it in place
// could run past the space the image has there, so it is refused.
constexpr unsigned int kEmbeddedFlush = 780;
// A count, offset or size read from an image points past the end of the
// device holding it; nothing is allocated or sought for it.
constexpr unsigned int kOutsideImage = 790;
// A double that no stored form holds (NaN, infinite, magnitude of 2^63 or
// more); nothing is stored.
constexpr unsigned int kDoubleOutOfRange = 800;

} // namespace DBCode

// Data type codes of entity values.
namespace DBType {

constexpr unsigned long long kChar = 1;
constexpr unsigned long long kUChar = 2;
constexpr unsigned long long kBytes = 3;
constexpr unsigned long long kShort = 4;
constexpr unsigned long long kUShort = 5;
constexpr unsigned long long kInt = 6;
constexpr unsigned long long kUInt = 7;
constexpr unsigned long long kInt64 = 8;
constexpr unsigned long long kUInt64 = 9;
constexpr unsigned long long kRational = 10;
constexpr unsigned long long kURational = 11;
// Three 64-bit words as the unsigned double form, the numerator signed.
constexpr unsigned long long kSignedDouble = 12;
// Three 64-bit words: numerator, denominator 10^d, d decimal places.
constexpr unsigned long long kDouble = 13;

} // namespace DBType
