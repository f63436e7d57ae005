#include "CDBEntity.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The unit in which a code's bytes are converted between byte orders, and
// how many units one element has.
struct ConversionUnit
{
    unsigned long long bytes;
    unsigned long long perElement;
};

ConversionUnit UnitOf(unsigned long long code)
{
    switch (code) {
    case 4:
    case 5:
        return {2, 1};
    case 6:
    case 7:
        return {4, 1};
    case 8:
    case 9:
        return {8, 1};
    case 10:
    case 11:
        return {4, 3};
    case 12:
    case 13:
        return {8, 3};
    default:
        return {0, 0};
    }
}

} // namespace

CDBEntity::CDBEntity()
{
    std::memset(m_Name, 0, sizeof m_Name);
    std::memset(m_Value, 0, sizeof m_Value);
}

CDBEntity::CDBEntity(const CDBEntity& other)
    : m_nDataTypeCode(other.m_nDataTypeCode), m_nElementCount(other.m_nElementCount), m_Data(other.m_Data)
{
    std::memcpy(m_Name, other.m_Name, sizeof m_Name);
    std::memcpy(m_Value, other.m_Value, sizeof m_Value);
}

CDBEntity& CDBEntity::operator=(const CDBEntity& other)
{
    if (this != &other) {
        std::memcpy(m_Name, other.m_Name, sizeof m_Name);
        m_nDataTypeCode = other.m_nDataTypeCode;
        m_nElementCount = other.m_nElementCount;
        std::memcpy(m_Value, other.m_Value, sizeof m_Value);
        m_Data = other.m_Data;
    }
    return *this;
}

unsigned long long CDBEntity::ElementWidth(unsigned long long code)
{
    static const unsigned long long widths[] = {0, 1, 1, 1, 2, 2, 4, 4, 8, 8, 12, 12, 24, 24};
    return code < sizeof widths / sizeof widths[0] ? widths[code] : 0;
}

bool CDBEntity::IsOffset(unsigned long long code, unsigned long long count, unsigned long long& size)
{
    const unsigned long long width = ElementWidth(code);
    // Counts come from images; a product past 64 bits saturates so that every
    // later check against a device's end refuses it.
    if (width != 0 && count > std::numeric_limits<unsigned long long>::max() / width)
        size = std::numeric_limits<unsigned long long>::max();
    else
        size = width * count;
    if (width == 0)
        return false;
    return code >= 10 || size > DBLayout::kValueFieldSize;
}

void CDBEntity::SwapEntityData(unsigned long long code, unsigned long long count, void* data, bool swap) const
{
    const ConversionUnit unit = UnitOf(code);
    if (!swap || unit.bytes == 0 || data == nullptr)
        return;
    auto* bytes = static_cast<unsigned char*>(data);
    const unsigned long long units = count * unit.perElement;
    for (unsigned long long i = 0; i < units; ++i) {
        unsigned char* first = bytes + i * unit.bytes;
        std::reverse(first, first + unit.bytes);
    }
}

QString CDBEntity::GetEntityName() const { return DBLayout::GetName(m_Name); }

unsigned int CDBEntity::SetEntityName(const QString& name)
{
    return DBLayout::SetName(m_Name, name) ? 0u : 300u;
}

unsigned long long CDBEntity::ValueSize() const
{
    unsigned long long size = 0;
    IsOffset(m_nDataTypeCode, m_nElementCount, size);
    return size;
}

bool CDBEntity::IsInline() const
{
    unsigned long long size = 0;
    return !IsOffset(m_nDataTypeCode, m_nElementCount, size);
}

unsigned long long CDBEntity::GetDataOffset() const
{
    return DBLayout::LoadU64(reinterpret_cast<const char*>(m_Value), false);
}

void CDBEntity::SetDataOffset(unsigned long long offset)
{
    DBLayout::StoreU64(reinterpret_cast<char*>(m_Value), offset, false);
}

void CDBEntity::EncodeRecord(char* record, bool swap) const
{
    std::memcpy(record, m_Name, DBLayout::kNameSize);
    DBLayout::StoreU64(record + DBLayout::kEntityCodeOffset, m_nDataTypeCode, swap);
    DBLayout::StoreU64(record + DBLayout::kEntityCountOffset, m_nElementCount, swap);
    char* value = record + DBLayout::kEntityValueOffset;
    std::memcpy(value, m_Value, DBLayout::kValueFieldSize);
    if (!IsInline())
        DBLayout::StoreU64(value, GetDataOffset(), swap);
    else
        SwapEntityData(m_nDataTypeCode, m_nElementCount, value, swap);
}

void CDBEntity::DecodeRecord(const char* record, bool swap)
{
    std::memcpy(m_Name, record, DBLayout::kNameSize);
    m_nDataTypeCode = DBLayout::LoadU64(record + DBLayout::kEntityCodeOffset, swap);
    m_nElementCount = DBLayout::LoadU64(record + DBLayout::kEntityCountOffset, swap);
    const char* value = record + DBLayout::kEntityValueOffset;
    std::memcpy(m_Value, value, DBLayout::kValueFieldSize);
    if (!IsInline())
        SetDataOffset(DBLayout::LoadU64(value, swap));
    else
        SwapEntityData(m_nDataTypeCode, m_nElementCount, m_Value, swap);
}
