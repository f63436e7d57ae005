#include "CTIFFImage.h"

#include "Limits.h"
#include "TiffCodes.h"
#include "TiffLog.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <set>
#include <utility>

namespace {

constexpr unsigned short kLittleEndian = 0x4949;
constexpr unsigned short kBigEndian = 0x4D4D;
// Entry count, at least one entry and the next offset.
constexpr qint64 kSmallestDirectory = 2 + 12 + 4;

unsigned short ReadU16(const unsigned char* p, bool swap)
{
    unsigned short value;
    std::memcpy(&value, p, 2);
    return swap ? static_cast<unsigned short>(__builtin_bswap16(value)) : value;
}

unsigned int ReadU32(const unsigned char* p, bool swap)
{
    unsigned int value;
    std::memcpy(&value, p, 4);
    return swap ? __builtin_bswap32(value) : value;
}

} // namespace

CTIFFImage::CTIFFImage() = default;

CTIFFImage::~CTIFFImage() { Close(); }

unsigned int CTIFFImage::GetQFileErrorCode(const QFile& file)
{
    const int error = static_cast<int>(file.error());
    if (error >= 1 && error <= 14)
        return TiffCode::kFileError + 10u * static_cast<unsigned int>(error);
    return TiffCode::kFileError;
}

void CTIFFImage::InitTIFFHeader()
{
    m_nByteOrder = kLittleEndian;
    m_nIdentification = 42;
    m_nFirstIFDOffset = 0;
    m_bSwap = false;
}

void CTIFFImage::DestroyDirectories()
{
    qDeleteAll(m_listIFDs);
    m_listIFDs.clear();
    delete m_pExifIFD;
    m_pExifIFD = nullptr;
}

unsigned int CTIFFImage::Open(const QString& path)
{
    if (m_File.isOpen()) {
        TiffLog::Error(QStringLiteral("Open() - Can't open the image file becoz it's already open."));
        return GetQFileErrorCode(m_File);
    }
    m_strFileName = path;
    if (!QFileInfo::exists(path))
        return TiffCode::kOk;
    m_File.setFileName(path);
    // Unbuffered: every read and write is one call on the file, so what a
    // write has handed over is in the file even if the process dies next.
    if (!m_File.open(QIODevice::ReadWrite | QIODevice::Unbuffered)
        && !m_File.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        TiffLog::Error(QStringLiteral("Open() - Can't open the image for reading becoz access denied."));
        return GetQFileErrorCode(m_File);
    }
    unsigned int code = ReadTIFFHeader();
    if (code != TiffCode::kOk) {
        TiffLog::Error(QStringLiteral("Open() - An error occured while reading the tiff header."));
        CloseFile();
        return code;
    }
    DestroyDirectories();
    code = ReadTree(m_nFirstIFDOffset);
    if (code != TiffCode::kOk) {
        TiffLog::Error(QStringLiteral("Open() - An error occured while reading an image file directory."));
        DestroyDirectories();
        CloseFile();
        return code;
    }
    m_bDirty = false;
    return TiffCode::kOk;
}

unsigned int CTIFFImage::ReadTIFFHeader()
{
    if (!m_File.seek(0))
        return TiffCode::kHeaderSeek;
    unsigned char header[8];
    const unsigned int code = ReadArea(m_File, 0, reinterpret_cast<char*>(header), 8, "ReadTIFFHeader()");
    if (code != TiffCode::kOk) {
        if (code != TiffCode::kEndOfFile) {
            TiffLog::Error(QStringLiteral("ReadTIFFHeader() - Can't read the header of the tiff image."));
            return TiffCode::kHeaderRead;
        }
        return code;
    }
    unsigned short order;
    std::memcpy(&order, header, 2);
    if (order != kLittleEndian && order != kBigEndian) {
        TiffLog::Error(QStringLiteral("DataMustBeSwapped() - The image file holds a wrong byte order information."));
        return TiffCode::kBadByteOrder;
    }
    m_nByteOrder = order;
    m_bSwap = order == kBigEndian;
    m_nIdentification = ReadU16(header + 2, m_bSwap);
    if (m_nIdentification != 42) {
        TiffLog::Error(QStringLiteral("ReadTIFFHeader() - The image file has an invalid tiff identification number."));
        return TiffCode::kBadIdentification;
    }
    m_nFirstIFDOffset = ReadU32(header + 4, m_bSwap);
    return TiffCode::kOk;
}

// Depth first with an explicit stack, so that a chain of thousands of
// directories needs no deep recursion: a directory, then its chain of next
// directories with their own children, then its children. An offset read
// once in this pass is not read again, so a looping chain ends.
unsigned int CTIFFImage::ReadTree(unsigned int firstOffset)
{
    std::set<unsigned int> seen;
    std::vector<unsigned int> pending{firstOffset};
    while (!pending.empty()) {
        const unsigned int offset = pending.back();
        pending.pop_back();
        if (seen.count(offset) != 0)
            continue;
        if (m_listIFDs.size() >= TiffLimits::kMaxDirectories)
            break;
        seen.insert(offset);
        auto* ifd = new (std::nothrow) CIFD;
        if (ifd == nullptr)
            return TiffCode::kNoMemory;
        if (ReadIFD(*ifd, offset) != TiffCode::kOk) {
            delete ifd;
            // A broken branch is dropped; only the first directory is vital.
            if (offset == firstOffset && m_listIFDs.isEmpty())
                return TiffCode::kTreeRead;
            continue;
        }
        m_listIFDs.append(ifd);
        // Directories that can no longer be read need no place on the stack:
        // many directories sharing one long child list stay cheap.
        const auto room = [&] { return pending.size() < std::size_t(TiffLimits::kMaxDirectories); };
        const QList<unsigned int>& children = ifd->m_Tree.m_listSubIdentities;
        for (int i = children.size() - 1; i >= 0 && room(); --i)
            if (seen.count(children.at(i)) == 0)
                pending.push_back(children.at(i));
        if (ifd->m_Tree.m_nNextIdentity != 0 && room())
            pending.push_back(ifd->m_Tree.m_nNextIdentity);
    }

    // The Exif directory behind IFD 0, and the GPS and interoperability
    // directories, are held so that a write keeps them with fresh offsets.
    CIFD* first = m_listIFDs.first();
    m_pExifIFD = ReadPointedIFD(*first, TiffTag::kExifIFD, seen).release();
    if (auto gps = ReadPointedIFD(*first, TiffTag::kGPSIFD, seen))
        first->m_mapLinked[TiffTag::kGPSIFD] = std::move(gps);
    if (m_pExifIFD != nullptr)
        if (auto interop = ReadPointedIFD(*m_pExifIFD, TiffTag::kInteropIFD, seen))
            m_pExifIFD->m_mapLinked[TiffTag::kInteropIFD] = std::move(interop);
    return TiffCode::kOk;
}

// The directory that a pointer entry (LONG or IFD, count 1) of the parent
// names, unless it was read already or cannot be read.
std::unique_ptr<CIFD> CTIFFImage::ReadPointedIFD(const CIFD& parent, unsigned short pointerTag,
                                                 std::set<unsigned int>& seen)
{
    const CTag* pointer = parent.Find(pointerTag);
    if (pointer == nullptr || pointer->m_nCount != 1
        || (pointer->m_nType != TiffType::kLong && pointer->m_nType != TiffType::kIFD)
        || seen.count(pointer->m_nValue) != 0)
        return nullptr;
    seen.insert(pointer->m_nValue);
    auto ifd = std::unique_ptr<CIFD>(new (std::nothrow) CIFD);
    if (!ifd || ReadIFD(*ifd, pointer->m_nValue) != TiffCode::kOk)
        return nullptr;
    // Such a directory stands alone: no chain, no children.
    ifd->m_Tree.m_nNextIdentity = 0;
    ifd->m_Tree.m_listSubIdentities.clear();
    return ifd;
}

unsigned int CTIFFImage::ReadIFD(CIFD& ifd, unsigned int offset)
{
    ifd.m_Tags.clear();
    ifd.m_mapLinked.clear();
    ifd.m_Tree.m_nIdentity = offset;
    ifd.m_Tree.m_nNextIdentity = 0;
    ifd.m_Tree.m_listSubIdentities.clear();
    if (offset == 0) {
        TiffLog::Error(QStringLiteral("ReadIFD() - No valid IFD-Offset is available."));
        return TiffCode::kNoDirectoryOffset;
    }
    if (static_cast<qint64>(offset) >= m_File.size()
        || offset + static_cast<quint64>(kSmallestDirectory) > TiffLimits::kMaxFileOffset + 1) {
        TiffLog::Error(QStringLiteral("ReadIFD() - IFD offset is out of the file's range."));
        return TiffCode::kDirectoryOutOfFile;
    }
    unsigned char countBytes[2];
    unsigned int code = ReadArea(m_File, offset, reinterpret_cast<char*>(countBytes), 2, "ReadIFD()");
    if (code != TiffCode::kOk) {
        if (code == TiffCode::kEndOfFile)
            return code;
        TiffLog::Error(QStringLiteral("ReadIFD() - Can't read the number of directory entries out of the file."));
        return TiffCode::kEntryCountRead;
    }
    const unsigned short count = ReadU16(countBytes, m_bSwap);
    if (count == 0) {
        TiffLog::Error(QStringLiteral("ReadIFD() - IFD must hold at least one directory entry. This IFD is ignored."));
        return TiffCode::kEmptyDirectory;
    }
    // At most 65535 entries: under 800 kB, checked against the file first.
    const qint64 entryBytes = qint64(count) * 12;
    QByteArray entries;
    if (qint64(offset) + 2 + entryBytes > m_File.size()) {
        TiffLog::Error(QStringLiteral(
            "ReadTag() - Can't continue reading a tag from the image bcoz end of the file reached"));
        return TiffCode::kEndOfFile;
    }
    entries.resize(static_cast<int>(entryBytes));
    code = ReadArea(m_File, qint64(offset) + 2, entries.data(), entryBytes, "ReadTag()");
    if (code != TiffCode::kOk) {
        if (code == TiffCode::kEndOfFile)
            return code;
        TiffLog::Error(QStringLiteral("ReadTag() - Can't read the tag header."));
        return TiffCode::kEntryRead;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(entries.constData());
    for (unsigned short i = 0; i < count; ++i, p += 12) {
        auto* tag = new (std::nothrow) CTag(ReadU16(p, m_bSwap), ReadU16(p + 2, m_bSwap), ReadU32(p + 4, m_bSwap));
        if (tag == nullptr)
            return TiffCode::kNoMemory;
        if (tag->m_nTag == 0) {
            delete tag;
            return TiffCode::kZeroTag;
        }
        if (tag->IsInline()) {
            std::memcpy(&tag->m_nValue, p + 8, 4);
            if (m_bSwap)
                TiffType::Convert(tag->m_nType, &tag->m_nValue, tag->m_nCount);
        } else {
            tag->m_nValue = ReadU32(p + 8, m_bSwap);
        }
        ifd.m_Tags.append(tag->m_nTag, tag);
    }
    unsigned char nextBytes[4];
    code = ReadArea(m_File, qint64(offset) + 2 + entryBytes, reinterpret_cast<char*>(nextBytes), 4, "ReadIFD()");
    if (code != TiffCode::kOk) {
        if (code == TiffCode::kEndOfFile)
            return code;
        TiffLog::Error(QStringLiteral("ReadIFD() - Can't read the offset for the next IFD."));
        return TiffCode::kNextOffsetRead;
    }
    ifd.m_Tree.m_nNextIdentity = ReadU32(nextBytes, m_bSwap);

    // The children: no directory can have more than the container holds, so
    // only that many are read, however long the list claims to be.
    const CTag* sub = ifd.Find(TiffTag::kSubIFDs);
    if (sub != nullptr && TiffType::Size(sub->m_nType) == 4) {
        if (sub->IsInline()) {
            if (sub->m_nCount == 1)
                ifd.m_Tree.m_listSubIdentities.append(sub->m_nValue);
        } else {
            const unsigned int children = qMin(sub->m_nCount, unsigned(TiffLimits::kMaxDirectories));
            std::vector<unsigned int> values(children);
            if (ReadArea(m_File, sub->m_nValue, reinterpret_cast<char*>(values.data()), qint64(children) * 4,
                         "ReadIFD()")
                == TiffCode::kOk)
                for (unsigned int value : values)
                    ifd.m_Tree.m_listSubIdentities.append(m_SwapBytes.Swap(value, m_bSwap));
        }
    }
    return TiffCode::kOk;
}

unsigned int CTIFFImage::ReadArea(QFile& file, qint64 offset, char* destination, qint64 size, const char* operation)
{
    if (size <= 0)
        return TiffCode::kOk;
    if (offset < 0 || offset + size > file.size()) {
        TiffLog::Error(QString::fromLatin1(operation)
                       + QStringLiteral(" - Can't continue reading data from the image bcoz end of the file reached"));
        return TiffCode::kEndOfFile;
    }
    if (&file == &m_File && size >= TiffLimits::kMappedReadMinimum && ReadMapped(offset, destination, size))
        return TiffCode::kOk;
    if (!file.seek(offset))
        return GetQFileErrorCode(file);
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(destination + done, size - done);
        if (got < 0)
            return GetQFileErrorCode(file);
        if (got == 0)
            return TiffCode::kEndOfFile;
        done += got;
    }
    return TiffCode::kOk;
}

// The range was checked against the file's size by the caller.
bool CTIFFImage::ReadMapped(qint64 offset, char* destination, qint64 size)
{
    if (m_pMapped == nullptr || offset + size > m_nMappedSize) {
        if (m_pMapped != nullptr)
            m_File.unmap(m_pMapped);
        m_nMappedSize = m_File.size();
        m_pMapped = m_File.map(0, m_nMappedSize, QFileDevice::NoOptions);
        if (m_pMapped == nullptr) {
            m_nMappedSize = 0;
            return false;
        }
    }
    std::memcpy(destination, m_pMapped + offset, static_cast<std::size_t>(size));
    return true;
}

void CTIFFImage::CloseFile()
{
    if (m_pMapped != nullptr)
        m_File.unmap(m_pMapped);
    m_pMapped = nullptr;
    m_nMappedSize = 0;
    m_File.close();
}

unsigned int CTIFFImage::ReadNearData(CIFD* ifd, CTag* tag)
{
    if (ifd == nullptr) {
        TiffLog::Error(QStringLiteral("ReadNearData() - This IFD does not exists"));
        return TiffCode::kNoDirectory;
    }
    if (tag->m_NearArea.m_bLoaded || tag->m_NearArea.m_bChanged || tag->IsInline())
        return TiffCode::kOk;
    const unsigned long long size = tag->ByteSize();
    if (size > 0xFFFFFFFFull) {
        TiffLog::Error(QStringLiteral("ReadNearData() - The value size of the tag passes 32 bits: ")
                       + QString::number(tag->m_nTag));
        return TiffCode::kValueTooLarge;
    }
    if (!m_File.isOpen())
        return TiffCode::kNotOpen;
    // Checked against the file before anything is allocated.
    if (tag->m_nValue + size > static_cast<unsigned long long>(m_File.size())) {
        TiffLog::Error(QStringLiteral(
            "ReadNearData() - Can't continue reading data from the image bcoz end of the file reached"));
        return TiffCode::kEndOfFile;
    }
    ByteArray data;
    if (!data.resize(static_cast<unsigned int>(size)))
        return TiffCode::kNoMemory;
    const unsigned int code =
        ReadArea(m_File, tag->m_nValue, reinterpret_cast<char*>(data.data()), qint64(size), "ReadNearData()");
    if (code == TiffCode::kEndOfFile)
        return code;
    if (code != TiffCode::kOk) {
        TiffLog::Error(QStringLiteral("ReadNearData() - Unable to read the datas of the tag."));
        ifd->Remove(tag->m_nTag);
        return TiffCode::kValueRead;
    }
    if (m_bSwap)
        TiffType::Convert(tag->m_nType, data.data(), tag->m_nCount);
    tag->m_NearData = std::move(data);
    tag->m_NearArea.m_listOffsets = {tag->m_nValue};
    tag->m_NearArea.m_listSizes = {static_cast<unsigned int>(size)};
    tag->m_NearArea.m_bLoaded = true;
    return TiffCode::kOk;
}

std::vector<CIFD*> CTIFFImage::AllDirectories() const
{
    std::vector<CIFD*> all(m_listIFDs.begin(), m_listIFDs.end());
    if (m_pExifIFD != nullptr)
        all.push_back(m_pExifIFD);
    const std::size_t owners = all.size();
    for (std::size_t i = 0; i < owners; ++i)
        for (const auto& linked : all[i]->m_mapLinked)
            all.push_back(linked.second.get());
    return all;
}

unsigned int CTIFFImage::ReadNearDataOfAll()
{
    for (CIFD* ifd : AllDirectories()) {
        for (int i = 0; i < ifd->Count(); ++i) {
            const unsigned int code = ReadNearData(ifd, ifd->At(i));
            if (code != TiffCode::kOk)
                return code;
        }
    }
    return TiffCode::kOk;
}

unsigned int CTIFFImage::New(const QString& path)
{
    if (m_File.isOpen()) {
        TiffLog::Error(QStringLiteral("New() - Can't create the image file becoz it's already created."));
        return GetQFileErrorCode(m_File);
    }
    m_strFileName = path;
    m_File.setFileName(path);
    if (!m_File.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered)) {
        TiffLog::Error(QStringLiteral("New() - Can't create the image file becoz access denied."));
        return GetQFileErrorCode(m_File);
    }
    InitTIFFHeader();
    DestroyDirectories();
    auto* ifd = new CIFD;
    ifd->m_Tree.m_nIdentity = NewIdentity();
    m_listIFDs.append(ifd);
    return TiffCode::kOk;
}

unsigned int CTIFFImage::Close()
{
    unsigned int code = TiffCode::kOk;
    if (m_bDirty && m_File.isOpen())
        code = Flush();
    DestroyDirectories();
    CloseFile();
    m_SaveFile.close();
    m_strFileName.clear();
    m_bDirty = false;
    return code;
}

unsigned int CTIFFImage::IFDCount() const { return m_File.isOpen() ? static_cast<unsigned int>(m_listIFDs.size()) : 0; }

CIFD* CTIFFImage::GetIFD(unsigned int index) const
{
    return index < static_cast<unsigned int>(m_listIFDs.size()) ? m_listIFDs.at(static_cast<int>(index)) : nullptr;
}

unsigned int CTIFFImage::GetIFDSize(unsigned int identity) const
{
    for (const CIFD* ifd : m_listIFDs)
        if (ifd->m_Tree.m_nIdentity == identity)
            return static_cast<unsigned int>(ifd->Count()) * 12 + 6;
    return 0;
}

// Directories made in memory count down from the largest 32-bit value and
// skip any identity the container already holds, so they never equal the file
// offset of a directory that was read.
unsigned int CTIFFImage::NewIdentity() const
{
    std::set<unsigned int> used;
    for (const CIFD* ifd : AllDirectories())
        used.insert(ifd->m_Tree.m_nIdentity);
    unsigned int identity = 0xFFFFFFFFu;
    while (used.count(identity) != 0)
        --identity;
    return identity;
}

unsigned int CTIFFImage::AddIFD(unsigned int index, bool asNext)
{
    m_bDirty = true;
    if (m_listIFDs.isEmpty())
        return TiffCode::kNoDirectoryToAddTo;
    CIFD* parent = GetIFD(index);
    if (parent == nullptr)
        return TiffCode::kBadDirectory;
    auto* ifd = new CIFD;
    ifd->m_Tree.m_nIdentity = NewIdentity();
    if (asNext) {
        // Inserted into the chain: the directory that followed stays reachable.
        ifd->m_Tree.m_nNextIdentity = parent->m_Tree.m_nNextIdentity;
        parent->m_Tree.m_nNextIdentity = ifd->m_Tree.m_nIdentity;
    } else {
        parent->m_Tree.m_listSubIdentities.append(ifd->m_Tree.m_nIdentity);
    }
    m_listIFDs.append(ifd);
    return TiffCode::kOk;
}

unsigned int CTIFFImage::AddExifIFD()
{
    m_bDirty = true;
    const unsigned int identity = NewIdentity();
    delete m_pExifIFD;
    m_pExifIFD = new CIFD;
    m_pExifIFD->m_Tree.m_nIdentity = identity;
    return TiffCode::kOk;
}

unsigned int CTIFFImage::SetTag(CIFD* ifd, unsigned short tag, unsigned short type, const void* data,
                                unsigned int count)
{
    if (ifd == nullptr)
        return TiffCode::kBadDirectory;
    if (data == nullptr)
        return TiffCode::kOk;
    CTag entry(tag, type, count);
    const unsigned long long size = entry.ByteSize();
    if (size > 0xFFFFFFFFull)
        return TiffCode::kValueTooLarge;
    if (size > 4) {
        if (!entry.m_NearData.append(data, static_cast<unsigned int>(size)))
            return TiffCode::kNoMemory;
        entry.m_nValue = 0;
    } else if (size > 0) {
        std::memcpy(&entry.m_nValue, data, static_cast<std::size_t>(size));
    }
    entry.m_NearArea.m_bChanged = true;
    ifd->Store(std::move(entry));
    return TiffCode::kOk;
}

unsigned int CTIFFImage::SetTag(unsigned int index, unsigned short tag, unsigned short type, const void* data,
                                unsigned int count)
{
    m_bDirty = true;
    CIFD* ifd = GetIFD(index);
    if (ifd == nullptr)
        return TiffCode::kNoDirectory;
    return SetTag(ifd, tag, type, data, count);
}

unsigned int CTIFFImage::SetTag(CIFD* ifd, const CTag* tag)
{
    if (tag == nullptr)
        return TiffCode::kNullEntry;
    if (ifd == nullptr)
        return TiffCode::kBadDirectory;
    CTag copy(*tag);
    copy.m_NearArea.m_bChanged = true;
    ifd->Store(copy);
    return TiffCode::kOk;
}

unsigned int CTIFFImage::SetTag(unsigned int index, const CTag* tag)
{
    if (tag == nullptr)
        return TiffCode::kNullEntry;
    m_bDirty = true;
    CIFD* ifd = GetIFD(index);
    if (ifd == nullptr)
        return TiffCode::kNoDirectory;
    return SetTag(ifd, tag);
}

unsigned int CTIFFImage::SetTag(unsigned int index, CTag&& tag)
{
    m_bDirty = true;
    CIFD* ifd = GetIFD(index);
    if (ifd == nullptr)
        return TiffCode::kNoDirectory;
    tag.m_NearArea.m_bChanged = true;
    ifd->Store(std::move(tag));
    return TiffCode::kOk;
}

unsigned int CTIFFImage::GetTag(CIFD* ifd, unsigned short tag, CTag** entry)
{
    CTag* found = nullptr;
    unsigned int code = GetTagInfoOnly(ifd, tag, &found);
    if (code != TiffCode::kOk)
        return code;
    code = ReadNearData(ifd, found);
    if (code != TiffCode::kOk)
        return code;
    if (entry != nullptr)
        *entry = found;
    return TiffCode::kOk;
}

unsigned int CTIFFImage::GetTag(unsigned int index, unsigned short tag, CTag** entry)
{
    return GetTag(GetIFD(index), tag, entry);
}

unsigned int CTIFFImage::GetTag(CIFD* ifd, unsigned short tag, unsigned short& type, void** data,
                                unsigned int& count)
{
    type = 7;
    count = 0;
    CTag* entry = nullptr;
    const unsigned int code = GetTag(ifd, tag, &entry);
    if (code != TiffCode::kOk)
        return code;
    type = entry->m_nType;
    count = entry->m_nCount;
    if (data != nullptr)
        *data = entry->Values();
    return TiffCode::kOk;
}

unsigned int CTIFFImage::GetTag(unsigned int index, unsigned short tag, unsigned short& type, void** data,
                                unsigned int& count)
{
    return GetTag(GetIFD(index), tag, type, data, count);
}

unsigned int CTIFFImage::GetTagInfoOnly(CIFD* ifd, unsigned short tag, CTag** entry) const
{
    if (ifd == nullptr)
        return TiffCode::kNoDirectory;
    CTag* found = ifd->Find(tag);
    if (found == nullptr)
        return TiffCode::kTagNotFound;
    if (entry != nullptr)
        *entry = found;
    return TiffCode::kOk;
}

unsigned int CTIFFImage::GetTagInfoOnly(unsigned int index, unsigned short tag, CTag** entry) const
{
    return GetTagInfoOnly(GetIFD(index), tag, entry);
}

unsigned int CTIFFImage::GetTagDataOffset(unsigned int index, unsigned short tag, unsigned short& type,
                                          unsigned int& offset, unsigned int& count) const
{
    type = 7;
    count = 0;
    CTag* entry = nullptr;
    const unsigned int code = GetTagInfoOnly(index, tag, &entry);
    if (code != TiffCode::kOk)
        return code;
    if (entry->IsInline())
        return TiffCode::kInlineValue;
    type = entry->m_nType;
    offset = entry->m_nValue;
    count = entry->m_nCount;
    return TiffCode::kOk;
}

unsigned int CTIFFImage::GetDataType(unsigned int index, unsigned short tag, unsigned short& type) const
{
    CTag* entry = nullptr;
    const unsigned int code = GetTagInfoOnly(index, tag, &entry);
    if (code == TiffCode::kOk)
        type = entry->m_nType;
    return code;
}

unsigned int CTIFFImage::GetTagDataByteCounts(unsigned int index, unsigned short tag, unsigned int& bytes) const
{
    CTag* entry = nullptr;
    const unsigned int code = GetTagInfoOnly(index, tag, &entry);
    if (code != TiffCode::kOk)
        return code;
    if (entry->ByteSize() > 0xFFFFFFFFull)
        return TiffCode::kValueTooLarge;
    bytes = static_cast<unsigned int>(entry->ByteSize());
    return TiffCode::kOk;
}

unsigned int CTIFFImage::GetTagList(unsigned int index, QList<unsigned short>& tags) const
{
    const CIFD* ifd = GetIFD(index);
    if (ifd == nullptr)
        return TiffCode::kNoDirectory;
    tags.clear();
    for (int i = 0; i < ifd->Count(); ++i)
        tags.append(ifd->At(i)->m_nTag);
    return TiffCode::kOk;
}

unsigned int CTIFFImage::HasTag(CIFD* ifd, unsigned short tag) const
{
    if (ifd == nullptr)
        return TiffCode::kBadDirectory;
    return ifd->Find(tag) != nullptr ? TiffCode::kOk : TiffCode::kTagNotFound;
}

unsigned int CTIFFImage::HasTag(unsigned int index, unsigned short tag) const
{
    const CIFD* ifd = GetIFD(index);
    if (ifd == nullptr)
        return TiffCode::kNoDirectory;
    return ifd->Find(tag) != nullptr ? TiffCode::kOk : TiffCode::kTagNotFound;
}

unsigned int CTIFFImage::DeleteTag(CIFD* ifd, unsigned short tag)
{
    if (ifd == nullptr)
        return TiffCode::kBadDirectory;
    return ifd->Remove(tag) ? TiffCode::kOk : TiffCode::kTagNotFound;
}

unsigned int CTIFFImage::DeleteTag(unsigned int index, unsigned short tag)
{
    m_bDirty = true;
    CIFD* ifd = GetIFD(index);
    if (ifd == nullptr)
        return TiffCode::kNoDirectory;
    return DeleteTag(ifd, tag);
}

unsigned int CTIFFImage::HasExifTag(unsigned short tag) const
{
    if (m_pExifIFD == nullptr)
        return TiffCode::kNoDirectory;
    return HasTag(m_pExifIFD, tag);
}

unsigned int CTIFFImage::GetExifTag(unsigned short tag, unsigned short& type, void** data, unsigned int& count)
{
    type = 7;
    count = 0;
    if (m_pExifIFD == nullptr)
        return TiffCode::kNoDirectory;
    return GetTag(m_pExifIFD, tag, type, data, count);
}

unsigned int CTIFFImage::SetExifTag(unsigned short tag, unsigned short type, const void* data, unsigned int count)
{
    if (m_pExifIFD == nullptr)
        return TiffCode::kBadDirectory;
    m_bDirty = true;
    return SetTag(m_pExifIFD, tag, type, data, count);
}

unsigned int CTIFFImage::DeleteExifTag(unsigned short tag)
{
    if (m_pExifIFD == nullptr)
        return TiffCode::kNoDirectory;
    m_bDirty = true;
    return DeleteTag(m_pExifIFD, tag);
}

unsigned int CTIFFImage::GetExifTagDataByteCounts(unsigned short tag, unsigned int& bytes) const
{
    if (m_pExifIFD == nullptr)
        return TiffCode::kNoDirectory;
    const CTag* entry = m_pExifIFD->Find(tag);
    if (entry == nullptr)
        return TiffCode::kTagNotFound;
    if (entry->ByteSize() > 0xFFFFFFFFull)
        return TiffCode::kValueTooLarge;
    bytes = static_cast<unsigned int>(entry->ByteSize());
    return TiffCode::kOk;
}

unsigned int CTIFFImage::SetFarData(unsigned int index, unsigned short tag, const void* data, unsigned int size,
                                    bool append, bool /*unused*/)
{
    return StoreFarData(index, tag, data, size, append, false);
}

unsigned int CTIFFImage::LendFarData(unsigned int index, unsigned short tag, const void* data, unsigned int size)
{
    return StoreFarData(index, tag, data, size, false, true);
}

unsigned int CTIFFImage::StoreFarData(unsigned int index, unsigned short tag, const void* data, unsigned int size,
                                      bool append, bool lent)
{
    m_bDirty = true;
    CIFD* ifd = GetIFD(index);
    if (ifd == nullptr)
        return TiffCode::kNoDirectory;
    CTag* entry = ifd->Find(tag);
    if (entry == nullptr)
        return TiffCode::kTagNotFound;
    // A block is held in an int-sized array: a larger size would turn negative.
    if (data != nullptr && size > unsigned(std::numeric_limits<int>::max()))
        return TiffCode::kValueTooLarge;
    if (!append)
        entry->m_listFarData.clear();
    const auto* bytes = static_cast<const char*>(data);
    const int length = data == nullptr ? 0 : int(size);
    try {
        entry->m_listFarData.append(lent ? QByteArray::fromRawData(bytes, length) : QByteArray(bytes, length));
    } catch (const std::bad_alloc&) {
        return TiffCode::kNoMemory;
    }
    entry->m_FarArea.m_bChanged = true;
    return TiffCode::kOk;
}

unsigned int CTIFFImage::ReclaimFarData(unsigned int index, unsigned short tag, const void* data)
{
    CIFD* ifd = GetIFD(index);
    CTag* entry = ifd == nullptr ? nullptr : ifd->Find(tag);
    if (entry == nullptr)
        return TiffCode::kOk;
    entry->m_FarDataJoined.clear();
    for (QByteArray& block : entry->m_listFarData) {
        if (block.constData() != data)
            continue;
        if (!entry->m_FarArea.m_bChanged) {
            // Written: later reads come from the file.
            entry->m_listFarData.clear();
            return TiffCode::kOk;
        }
        try {
            block = QByteArray(block.constData(), block.size());
        } catch (const std::bad_alloc&) {
            entry->m_listFarData.clear();
            return TiffCode::kNoMemory;
        }
    }
    return TiffCode::kOk;
}

unsigned int CTIFFImage::GetAreas(CIFD* ifd, unsigned short offsetsTag, unsigned short sizesTag,
                                  unsigned int missingCode, QList<unsigned int>& offsets, QList<unsigned int>& sizes)
{
    offsets.clear();
    sizes.clear();
    if (ifd == nullptr)
        return TiffCode::kNoDirectory;
    QList<unsigned int>* lists[2] = {&offsets, &sizes};
    const unsigned short tags[2] = {offsetsTag, sizesTag};
    for (int i = 0; i < 2; ++i) {
        CTag* entry = nullptr;
        if (GetTag(ifd, tags[i], &entry) != TiffCode::kOk)
            return missingCode;
        const void* values = entry->Values();
        if (entry->m_nType == TiffType::kLong)
            *lists[i] = m_Array.GetUInt32Array(static_cast<int>(entry->m_nCount), values);
        else if (entry->m_nType == TiffType::kShort)
            for (const unsigned short value : m_Array.GetUShortArray(static_cast<int>(entry->m_nCount), values))
                lists[i]->append(value);
    }
    return TiffCode::kOk;
}

unsigned int CTIFFImage::GetFarDataStripAreas(CIFD* ifd, QList<unsigned int>& offsets, QList<unsigned int>& sizes)
{
    return GetAreas(ifd, TiffTag::kStripOffsets, TiffTag::kStripByteCounts, TiffCode::kNoStripAreas, offsets, sizes);
}

unsigned int CTIFFImage::GetFarDataStripAreas(unsigned int index, QList<unsigned int>& offsets,
                                              QList<unsigned int>& sizes)
{
    return GetFarDataStripAreas(GetIFD(index), offsets, sizes);
}

unsigned int CTIFFImage::GetFarDataTileFieldAreas(CIFD* ifd, QList<unsigned int>& offsets,
                                                  QList<unsigned int>& sizes)
{
    return GetAreas(ifd, TiffTag::kTileOffsets, TiffTag::kTileByteCounts, TiffCode::kTagNotFound, offsets, sizes);
}

unsigned int CTIFFImage::GetFarDataTileFieldAreas(unsigned int index, QList<unsigned int>& offsets,
                                                  QList<unsigned int>& sizes)
{
    return GetFarDataTileFieldAreas(GetIFD(index), offsets, sizes);
}

unsigned int CTIFFImage::LoadFarData(QFile& file, CIFD* ifd, unsigned short offsetsTag, unsigned short sizesTag,
                                     unsigned int missingCode)
{
    QList<unsigned int> offsets;
    QList<unsigned int> sizes;
    const unsigned int code = GetAreas(ifd, offsetsTag, sizesTag, missingCode, offsets, sizes);
    if (code != TiffCode::kOk)
        return code;
    CTag* entry = ifd->Find(offsetsTag);
    if (entry == nullptr || entry->m_FarArea.m_bChanged)
        return TiffCode::kOk;
    return ReadFarDataFromFile(file, entry->m_listFarData, offsets, sizes);
}

unsigned int CTIFFImage::GetFarDataStrip(QFile& file, CIFD* ifd)
{
    return LoadFarData(file, ifd, TiffTag::kStripOffsets, TiffTag::kStripByteCounts, TiffCode::kNoStripAreas);
}

unsigned int CTIFFImage::GetFarDataStrip(unsigned int index) { return GetFarDataStrip(m_File, GetIFD(index)); }

unsigned int CTIFFImage::GetFarDataTileField(QFile& file, CIFD* ifd)
{
    return LoadFarData(file, ifd, TiffTag::kTileOffsets, TiffTag::kTileByteCounts, TiffCode::kTagNotFound);
}

unsigned int CTIFFImage::GetFarDataTileField(unsigned int index) { return GetFarDataTileField(m_File, GetIFD(index)); }

unsigned int CTIFFImage::ReadAllFarData(QFile& file, CIFD* ifd)
{
    GetFarDataStrip(file, ifd);
    GetFarDataTileField(file, ifd);
    return TiffCode::kOk;
}

unsigned int CTIFFImage::ReadFarDataFromFile(QFile& file, QList<QByteArray>& blocks,
                                             const QList<unsigned int>& offsets, const QList<unsigned int>& sizes)
{
    if (offsets.size() != sizes.size())
        return TiffCode::kAreaListMismatch;
    // Every area, and their total, must lie within the file before any
    // buffer is allocated: a crafted entry cannot ask for more than is there.
    const qint64 fileSize = file.size();
    qint64 total = 0;
    for (int i = 0; i < offsets.size(); ++i) {
        if (qint64(offsets.at(i)) + sizes.at(i) > fileSize)
            return TiffCode::kFarDataUnreadable;
        total += sizes.at(i);
        if (total > fileSize)
            return TiffCode::kFarDataUnreadable;
    }
    QList<QByteArray> read;
    try {
        for (int i = 0; i < offsets.size(); ++i) {
            if (sizes.at(i) > unsigned(std::numeric_limits<int>::max()))
                return TiffCode::kNoMemory;
            QByteArray block(static_cast<int>(sizes.at(i)), Qt::Uninitialized);
            if (ReadArea(file, offsets.at(i), block.data(), sizes.at(i), "ReadFromFileAddress()") != TiffCode::kOk)
                return TiffCode::kFarDataUnreadable;
            read.append(block);
        }
    } catch (const std::bad_alloc&) {
        return TiffCode::kNoMemory;
    }
    blocks = read;
    return TiffCode::kOk;
}

unsigned int CTIFFImage::ReadFromFileAddress(QFile& file, QByteArray& bytes, unsigned int offset, unsigned int size)
{
    if (!file.isOpen()) {
        TiffLog::Error(QStringLiteral("ReadFromFileAddress() - Can't read from file address bcoz file is not open."));
        return TiffCode::kFileNotOpenForRead;
    }
    if (qint64(offset) + size > file.size()) {
        TiffLog::Error(QStringLiteral(
            "ReadFromFileAddress() - Can't continue reading data from the image bcoz end of the file reached"));
        return TiffCode::kEndOfFile;
    }
    if (size > unsigned(std::numeric_limits<int>::max()))
        return TiffCode::kNoMemory;
    try {
        bytes = QByteArray(static_cast<int>(size), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return TiffCode::kNoMemory;
    }
    const unsigned int code = ReadArea(file, offset, bytes.data(), size, "ReadFromFileAddress()");
    if (code != TiffCode::kOk && code != TiffCode::kEndOfFile)
        TiffLog::Error(QStringLiteral("ReadFromFileAddress() - An error ocurred while reading from file."));
    return code;
}

unsigned int CTIFFImage::ReadFromFileAddress(QByteArray& bytes, unsigned int offset, unsigned int size)
{
    if (!m_File.isOpen()) {
        TiffLog::Error(QStringLiteral("ReadFromFileAddress() - Can't read from file bcoz it's not open."));
        return TiffCode::kNotOpen;
    }
    return ReadFromFileAddress(m_File, bytes, offset, size);
}

unsigned int CTIFFImage::ReadFromFileAddress(void** buffer, unsigned int offset, unsigned int size)
{
    if (buffer == nullptr || *buffer == nullptr)
        return TiffCode::kNullBuffer;
    if (!m_File.isOpen()) {
        TiffLog::Error(QStringLiteral("ReadFromFileAddress() - Can't read from file bcoz it's not open."));
        return TiffCode::kNotOpen;
    }
    const unsigned int code = ReadArea(m_File, offset, static_cast<char*>(*buffer), size, "ReadFromFileAddress()");
    if (code != TiffCode::kOk && code != TiffCode::kEndOfFile)
        TiffLog::Error(QStringLiteral("ReadFromFileAddress() - An error ocurred while reading from file."));
    return code;
}

unsigned int CTIFFImage::DataMustBeSwaped(bool& swap) const
{
    if (!m_File.isOpen()) {
        TiffLog::Error(QStringLiteral("DataMustBeSwaped() - File is not open."));
        return TiffCode::kNotOpen;
    }
    swap = m_bSwap;
    return TiffCode::kOk;
}

QString CTIFFImage::GetFileName() const { return QFileInfo(m_strFileName).baseName(); }
