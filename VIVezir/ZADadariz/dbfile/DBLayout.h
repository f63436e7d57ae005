#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Sizes of the records of a database image and the helpers that read and
// write its numbers and name fields.
namespace DBLayout {

constexpr int kNameSize = 256;
constexpr int kHeaderSize = 272;
constexpr int kHeaderDirectoryOffset = 8;
constexpr int kHeaderNameOffset = 16;
constexpr int kTableHeadSize = 264;
constexpr int kEntityRecordSize = 280;
constexpr int kEntityCodeOffset = 256;
constexpr int kEntityCountOffset = 264;
constexpr int kEntityValueOffset = 272;
constexpr int kValueFieldSize = 8;
constexpr std::uint32_t kLittleEndianWord = 0x49494949u; // "IIII"
constexpr std::uint32_t kBigEndianWord = 0x4D4D4D4Du;    // "MMMM"
constexpr std::uint32_t kIdentification = 777;

// Numbers of the image: little-endian, or big-endian when swap is set
// (the processors the system runs on are little-endian).
std::uint64_t LoadU64(const char* p, bool swap);
std::uint32_t LoadU32(const char* p, bool swap);
void StoreU64(char* p, std::uint64_t value, bool swap);
void StoreU32(char* p, std::uint32_t value, bool swap);

// A name field: Latin-1 bytes, zero filled; 256 characters fill it.
// Returns false (field untouched) for more than 256 characters.
bool SetName(char* field, const QString& name);
QString GetName(const char* field);
// Whether the field's text equals the name, compared without building a
// text from the field.
bool FieldEquals(const char* field, const QString& name);

// The smallest even position not below the given one.
inline std::int64_t EvenPosition(std::int64_t position) { return position + (position & 1); }

} // namespace DBLayout
