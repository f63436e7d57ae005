// Writing the container: Flush (in place, crash-safe) and Save (a new file
// renamed over the target).
#include "CTIFFImage.h"

#include "Limits.h"
#include "TiffCodes.h"
#include "TiffLog.h"
#include "TiffWriteHook.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

// Zero bytes written after the last directory, which the writer puts at the
// end of the file. Some raw readers read fixed 512-byte blocks at a text
// tag's offset and fail at the end of the file when the text is shorter.
constexpr qint64 kTrailingPadding = 512;

// The file's own error code; a failure the file class did not record (a
// short write, a failed sync) counts as a write error.
unsigned int WriteErrorCode(const QFile& file)
{
    const unsigned int code = CTIFFImage::GetQFileErrorCode(file);
    return code == TiffCode::kFileError ? TiffCode::kFileError + 10 * QFileDevice::WriteError : code;
}

unsigned int SyncToDisk(QFile& file)
{
    if (!file.flush() || ::fsync(file.handle()) != 0)
        return WriteErrorCode(file);
    return TiffCode::kOk;
}

// A rename is durable only once the folder that holds the name is synced.
void SyncFolder(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void PutU16(char* p, unsigned short value, bool swap)
{
    if (swap)
        value = static_cast<unsigned short>(__builtin_bswap16(value));
    std::memcpy(p, &value, 2);
}

void PutU32(char* p, unsigned int value, bool swap)
{
    if (swap)
        value = __builtin_bswap32(value);
    std::memcpy(p, &value, 4);
}

} // namespace

// The state a write changes in memory (entries, their areas and marks, the
// written offsets), so that a failed write leaves the container as it was.
struct CTIFFImage::Snapshot
{
    struct SavedTag
    {
        CTag* tag;
        CTag copy;
        bool withValues; // otherwise the entry keeps its own value bytes
    };
    struct Saved
    {
        CIFD* ifd;
        std::vector<SavedTag> tags;
        CIFD_TREE_LIST tree;
    };
    std::vector<Saved> saved;

    // The writer replaces the values only of offset lists (strips, tiles,
    // subdirectories) and entries with far data, and removes only directory
    // pointers; every other entry keeps its value bytes, which are then not
    // copied (they can be large, such as the private data).
    static bool WriterMayReplaceValues(const CIFD& ifd, const CTag& tag)
    {
        const unsigned short n = tag.m_nTag;
        return tag.HasFarData() || n == TiffTag::kStripOffsets || n == TiffTag::kTileOffsets || n == TiffTag::kSubIFDs
               || n == TiffTag::kExifIFD || n == TiffTag::kGPSIFD || n == TiffTag::kInteropIFD
               || ifd.m_mapLinked.count(n) != 0;
    }

    // The entry without its value bytes: they are moved out for the copy and
    // back.
    static CTag WithoutValues(CTag& tag)
    {
        ByteArray values = std::move(tag.m_NearData);
        CTag copy(tag);
        tag.m_NearData = std::move(values);
        return copy;
    }

    explicit Snapshot(const std::vector<CIFD*>& directories)
    {
        for (CIFD* ifd : directories) {
            Saved entry{ifd, {}, ifd->m_Tree};
            for (int i = 0; i < ifd->Count(); ++i) {
                CTag* tag = ifd->At(i);
                const bool withValues = WriterMayReplaceValues(*ifd, *tag);
                entry.tags.push_back({tag, withValues ? *tag : WithoutValues(*tag), withValues});
            }
            saved.push_back(std::move(entry));
        }
    }

    void Restore()
    {
        for (Saved& entry : saved) {
            CIFD* ifd = entry.ifd;
            // Entries the write added go; those it changed or removed come back.
            for (int i = ifd->Count() - 1; i >= 0; --i) {
                CTag* tag = ifd->At(i);
                bool known = false;
                for (const SavedTag& saved : entry.tags)
                    known = known || saved.tag == tag;
                if (!known)
                    ifd->Remove(tag->m_nTag);
            }
            for (SavedTag& saved : entry.tags) {
                bool present = false;
                for (int i = 0; i < ifd->Count(); ++i)
                    present = present || ifd->At(i) == saved.tag;
                if (!present) {
                    ifd->m_Tags.append(saved.copy.m_nTag, new CTag(saved.copy));
                } else if (saved.withValues) {
                    *saved.tag = saved.copy;
                } else {
                    ByteArray values = std::move(saved.tag->m_NearData);
                    *saved.tag = saved.copy;
                    saved.tag->m_NearData = std::move(values);
                }
            }
            ifd->m_Tree = entry.tree;
        }
    }
};

// Writes far data, value areas and directories from a start position. With
// keepInPlace (Flush), data that is unchanged keeps the place it has in the
// open file and only what changed or must move is written; otherwise (Save)
// everything is written into the target.
class CTIFFImage::Writer
{
public:
    Writer(CTIFFImage& image, QFile& out, bool keepInPlace) : m_image(image), m_out(out), m_bKeep(keepInPlace) {}

    unsigned int Run(qint64 start, unsigned int& firstOffset);

private:
    unsigned int Put(const char* data, qint64 size, const char* operation, const char* failText);
    unsigned int Advance();
    unsigned int WriteFarData(CIFD* ifd);
    unsigned int WriteFarDataOfTag(CIFD* ifd, CTag* tag);
    unsigned int CopyArea(unsigned int offset, unsigned int size);
    unsigned int WriteNearData(CIFD* ifd);
    unsigned int WriteNearDataOfTag(CTag* tag);
    unsigned int WriteIFD(CIFD* ifd, bool isFirst);
    void CorrectSubordinatedIFDOffsets(CIFD* ifd);
    void SetOffsetValues(CTag* tag, const QList<unsigned int>& offsets);

    CTIFFImage& m_image;
    QFile& m_out;
    const bool m_bKeep;
    qint64 m_pos = 0;
};

// Every write of the container goes through here: one call per block, value
// area or directory, at the current position, which it then advances.
unsigned int CTIFFImage::Writer::Put(const char* data, qint64 size, const char* operation, const char* failText)
{
    if (quint64(m_pos) + quint64(size) > TiffLimits::kMaxFileOffset + 1)
        return TiffCode::kOffsetTooLarge;
    TiffWriteHook::BeforeWrite();
    if (!m_out.seek(m_pos)) {
        TiffLog::Error(QString::fromLatin1(operation) + QStringLiteral(" - ") + QString::fromLatin1(failText));
        return GetQFileErrorCode(m_out);
    }
    if (m_out.write(data, size) != size) {
        TiffLog::Error(QString::fromLatin1(operation) + QStringLiteral(" - ") + QString::fromLatin1(failText));
        return WriteErrorCode(m_out);
    }
    m_pos += size;
    return TiffCode::kOk;
}

// Every block, value area and directory starts at an even offset; the byte
// skipped reads as zero.
unsigned int CTIFFImage::Writer::Advance()
{
    m_pos = GetWordBoundaryOffset(m_pos);
    return m_pos > qint64(TiffLimits::kMaxFileOffset) ? TiffCode::kOffsetTooLarge : TiffCode::kOk;
}

unsigned int CTIFFImage::Writer::Run(qint64 start, unsigned int& firstOffset)
{
    const std::vector<CIFD*> all = m_image.AllDirectories();
    for (CIFD* ifd : all)
        ifd->m_Tags.sort(true);
    m_pos = start;
    for (CIFD* ifd : all) {
        const unsigned int code = WriteFarData(ifd);
        if (code != TiffCode::kOk)
            return code;
    }
    for (CIFD* ifd : all) {
        const unsigned int code = WriteNearData(ifd);
        if (code != TiffCode::kOk)
            return code;
    }
    for (CIFD* ifd : all) {
        ifd->m_Tree.m_nWrittenOffset = 0;
        ifd->m_Tree.m_nWrittenNextOffset = 0;
        ifd->m_Tree.m_listWrittenSubOffsets.clear();
    }

    // Directories that others point to are written first: the GPS and
    // interoperability directories, then the Exif directory, then the list
    // from its last directory to IFD 0.
    std::vector<CIFD*> owners(m_image.m_listIFDs.begin(), m_image.m_listIFDs.end());
    if (m_image.m_pExifIFD != nullptr)
        owners.insert(owners.begin(), m_image.m_pExifIFD);
    for (CIFD* owner : owners) {
        for (auto& linked : owner->m_mapLinked) {
            if (owner->Find(linked.first) == nullptr)
                continue; // the pointer was deleted: its directory goes too
            if (WriteIFD(linked.second.get(), false) == TiffCode::kOk) {
                const unsigned int offset = linked.second->m_Tree.m_nWrittenOffset;
                m_image.SetTag(owner, linked.first, TiffType::kLong, &offset, 1);
            } else {
                owner->Remove(linked.first);
            }
        }
    }
    CIFD* first = m_image.m_listIFDs.first();
    if (m_image.m_pExifIFD != nullptr) {
        if (WriteIFD(m_image.m_pExifIFD, false) == TiffCode::kOk) {
            const unsigned int offset = m_image.m_pExifIFD->m_Tree.m_nWrittenOffset;
            m_image.SetTag(first, TiffTag::kExifIFD, TiffType::kLong, &offset, 1);
        } else {
            TiffLog::Error(QStringLiteral("WriteALLIFDs() - The Exif directory could not be written."));
            first->Remove(TiffTag::kExifIFD);
        }
        first->m_Tags.sort(true);
    }
    for (int i = m_image.m_listIFDs.size() - 1; i >= 0; --i) {
        CIFD* ifd = m_image.m_listIFDs.at(i);
        CorrectSubordinatedIFDOffsets(ifd);
        const unsigned int code = WriteIFD(ifd, i == 0);
        if (code != TiffCode::kOk)
            return code;
    }
    static const char zeros[kTrailingPadding] = {};
    const unsigned int code = Put(zeros, kTrailingPadding, "WriteIFD()", "Can't write the padding to the image file.");
    if (code != TiffCode::kOk)
        return code;
    firstOffset = first->m_Tree.m_nWrittenOffset;
    return TiffCode::kOk;
}

unsigned int CTIFFImage::Writer::WriteFarData(CIFD* ifd)
{
    for (int i = 0; i < ifd->Count(); ++i) {
        CTag* tag = ifd->At(i);
        const bool areasInFile = tag->m_nTag == TiffTag::kStripOffsets || tag->m_nTag == TiffTag::kTileOffsets;
        if (!tag->HasFarData() && !areasInFile)
            continue;
        const unsigned int code = WriteFarDataOfTag(ifd, tag);
        if (code != TiffCode::kOk)
            return code;
    }
    return TiffCode::kOk;
}

unsigned int CTIFFImage::Writer::WriteFarDataOfTag(CIFD* ifd, CTag* tag)
{
    // Unchanged strips and tiles stay where they lie in the open file.
    if (m_bKeep && !tag->m_FarArea.m_bChanged)
        return TiffCode::kOk;
    QList<unsigned int> sourceOffsets;
    QList<unsigned int> sizes;
    if (tag->m_FarArea.m_bChanged || (tag->HasFarData() && !m_bKeep)) {
        for (const QByteArray& block : tag->m_listFarData)
            sizes.append(static_cast<unsigned int>(block.size()));
    } else {
        const unsigned short sizesTag =
            tag->m_nTag == TiffTag::kStripOffsets ? TiffTag::kStripByteCounts : TiffTag::kTileByteCounts;
        const unsigned int code =
            m_image.GetAreas(ifd, tag->m_nTag, sizesTag, TiffCode::kFarDataUnreadable, sourceOffsets, sizes);
        // Areas that cannot be told fail the write instead of leaving the
        // data out of the result.
        if (code != TiffCode::kOk || sourceOffsets.size() != sizes.size()
            || sourceOffsets.size() != static_cast<int>(tag->m_nCount)) {
            TiffLog::Error(QStringLiteral("WriteAllFarData() - The far data of tag %1 cannot be read.")
                               .arg(tag->m_nTag));
            return TiffCode::kFarDataUnreadable;
        }
    }
    const bool fromMemory = sourceOffsets.isEmpty() && !sizes.isEmpty();
    QList<unsigned int> written;
    for (int j = 0; j < sizes.size(); ++j) {
        unsigned int code = Advance();
        if (code != TiffCode::kOk)
            return code;
        written.append(static_cast<unsigned int>(m_pos));
        if (fromMemory) {
            const QByteArray& block = tag->m_listFarData.at(j);
            code = Put(block.constData(), block.size(), "WriteAllFarData()",
                       "Can't write far data to the image file.");
        } else {
            code = CopyArea(sourceOffsets.at(j), sizes.at(j));
        }
        if (code != TiffCode::kOk)
            return code;
    }
    SetOffsetValues(tag, written);
    tag->m_FarArea.m_listOffsets = written;
    tag->m_FarArea.m_listSizes = sizes;
    tag->m_FarArea.m_bChanged = false;
    tag->m_FarArea.m_bMustMove = false;
    return TiffCode::kOk;
}

// Copies one area of the open file to the current position in pieces.
unsigned int CTIFFImage::Writer::CopyArea(unsigned int offset, unsigned int size)
{
    QFile& source = m_image.m_File;
    if (qint64(offset) + size > source.size()) {
        TiffLog::Error(QStringLiteral("WriteAllFarData() - A strip or tile lies beyond the end of the file."));
        return TiffCode::kFarDataUnreadable;
    }
    QByteArray chunk;
    try {
        chunk.resize(static_cast<int>(qMin<qint64>(size, TiffLimits::kCopyChunk)));
    } catch (const std::bad_alloc&) {
        return TiffCode::kNoMemory;
    }
    qint64 done = 0;
    while (done < size) {
        const qint64 piece = qMin<qint64>(size - done, TiffLimits::kCopyChunk);
        if (m_image.ReadArea(source, offset + done, chunk.data(), piece, "WriteAllFarData()") != TiffCode::kOk)
            return TiffCode::kFarDataUnreadable;
        const unsigned int code = Put(chunk.constData(), piece, "WriteAllFarData()",
                                      "Can't write far data to the image file.");
        if (code != TiffCode::kOk)
            return code;
        done += piece;
    }
    return TiffCode::kOk;
}

// The offsets become the tag's values: inline for one, a value area for
// several (written again with the value areas). A SHORT tag whose offsets
// no longer fit in 16 bits becomes LONG instead of wrapping.
void CTIFFImage::Writer::SetOffsetValues(CTag* tag, const QList<unsigned int>& offsets)
{
    bool fitsShort = tag->m_nType == TiffType::kShort;
    for (const unsigned int offset : offsets)
        fitsShort = fitsShort && offset <= 0xFFFF;
    tag->m_nType = fitsShort ? TiffType::kShort : TiffType::kLong;
    tag->m_nCount = static_cast<unsigned int>(offsets.size());
    const QByteArray values = fitsShort ? [&] {
        QList<unsigned short> shorts;
        for (const unsigned int offset : offsets)
            shorts.append(static_cast<unsigned short>(offset));
        return m_image.m_Array.GetByteArray(shorts);
    }()
                                        : m_image.m_Array.GetByteArray(offsets);
    tag->m_nValue = 0;
    if (values.size() <= 4) {
        std::memcpy(&tag->m_nValue, values.constData(), static_cast<std::size_t>(values.size()));
        tag->m_NearData.freeBuffer();
    } else {
        tag->m_NearData = ByteArray(values.constData(), static_cast<unsigned int>(values.size()));
    }
    tag->m_NearArea.m_bChanged = true;
}

unsigned int CTIFFImage::Writer::WriteNearData(CIFD* ifd)
{
    for (int i = 0; i < ifd->Count(); ++i) {
        CTag* tag = ifd->At(i);
        if (tag->m_nTag == TiffTag::kSubIFDs)
            continue; // written with its directory
        const unsigned int code = WriteNearDataOfTag(tag);
        if (code != TiffCode::kOk)
            return code;
    }
    return TiffCode::kOk;
}

unsigned int CTIFFImage::Writer::WriteNearDataOfTag(CTag* tag)
{
    if (tag->IsInline())
        return TiffCode::kOk;
    const bool unchanged = !tag->m_NearArea.m_bChanged;
    if (m_bKeep && unchanged)
        return TiffCode::kOk; // stays where it lies in the open file
    if (!tag->HasNearData())
        return TiffCode::kValueRead; // Save loads every value area first
    unsigned int code = Advance();
    if (code != TiffCode::kOk)
        return code;
    // Values are held in the processor's order: only a file of the other
    // order needs a converted copy.
    ByteArray converted;
    if (m_image.m_bSwap) {
        converted = tag->m_NearData;
        if (converted.length() != tag->m_NearData.length())
            return TiffCode::kNoMemory;
        TiffType::Convert(tag->m_nType, converted.data(), tag->m_nCount);
    }
    const ByteArray& bytes = m_image.m_bSwap ? converted : tag->m_NearData;
    const qint64 at = m_pos;
    code = Put(reinterpret_cast<const char*>(bytes.data()), bytes.length(), "WriteNearData()",
               "Can't write near data to the image file.");
    if (code != TiffCode::kOk)
        return code;
    tag->m_nValue = static_cast<unsigned int>(at);
    tag->m_NearArea.m_listOffsets = {tag->m_nValue};
    tag->m_NearArea.m_listSizes = {bytes.length()};
    tag->m_NearArea.m_bChanged = false;
    tag->m_NearArea.m_bLoaded = true;
    return TiffCode::kOk;
}

void CTIFFImage::Writer::CorrectSubordinatedIFDOffsets(CIFD* ifd)
{
    CIFD_TREE_LIST& tree = ifd->m_Tree;
    tree.m_nWrittenNextOffset = 0;
    tree.m_listWrittenSubOffsets.clear();
    // Only directories written in this pass count, so a reference back to an
    // earlier directory (a loop) resolves to nothing.
    for (const CIFD* other : m_image.m_listIFDs) {
        const unsigned int written = other->m_Tree.m_nWrittenOffset;
        if (written == 0)
            continue;
        if (tree.m_nWrittenNextOffset == 0 && other->m_Tree.m_nIdentity == tree.m_nNextIdentity)
            tree.m_nWrittenNextOffset = written;
        if (tree.m_listSubIdentities.contains(other->m_Tree.m_nIdentity))
            tree.m_listWrittenSubOffsets.append(written);
    }
}

unsigned int CTIFFImage::Writer::WriteIFD(CIFD* ifd, bool isFirst)
{
    unsigned int code = Advance();
    if (code != TiffCode::kOk)
        return code;
    const QList<unsigned int>& children = ifd->m_Tree.m_listWrittenSubOffsets;
    if (children.isEmpty()) {
        ifd->Remove(TiffTag::kSubIFDs);
    } else {
        CTag sub(TiffTag::kSubIFDs, TiffType::kLong, static_cast<unsigned int>(children.size()));
        if (children.size() == 1) {
            sub.m_nValue = children.first();
        } else {
            const QByteArray values = m_image.m_Array.GetByteArray(children);
            sub.m_NearData = ByteArray(values.constData(), static_cast<unsigned int>(values.size()));
            sub.m_NearArea.m_bChanged = true;
        }
        ifd->Store(sub);
        code = WriteNearDataOfTag(ifd->Find(TiffTag::kSubIFDs));
        if (code != TiffCode::kOk)
            return code;
        code = Advance();
        if (code != TiffCode::kOk)
            return code;
    }
    if (!(isFirst && m_image.m_pExifIFD != nullptr))
        ifd->Remove(TiffTag::kExifIFD);
    // A pointer whose directory is not held would name stale bytes.
    for (const unsigned short pointer : {TiffTag::kGPSIFD, TiffTag::kInteropIFD})
        if (ifd->m_mapLinked.count(pointer) == 0)
            ifd->Remove(pointer);
    ifd->m_Tags.sort(true);
    const int count = ifd->Count();
    if (count == 0)
        return TiffCode::kNoEntries;

    const bool swap = m_image.m_bSwap;
    QByteArray bytes(2 + 12 * count + 4, '\0');
    char* p = bytes.data();
    PutU16(p, static_cast<unsigned short>(count), swap);
    p += 2;
    for (int i = 0; i < count; ++i, p += 12) {
        const CTag* tag = ifd->At(i);
        PutU16(p, tag->m_nTag, swap);
        PutU16(p + 2, tag->m_nType, swap);
        PutU32(p + 4, tag->m_nCount, swap);
        if (tag->IsInline()) {
            unsigned int value = tag->m_nValue;
            if (swap)
                TiffType::Convert(tag->m_nType, &value, tag->m_nCount);
            std::memcpy(p + 8, &value, 4);
        } else {
            PutU32(p + 8, tag->m_nValue, swap);
        }
    }
    PutU32(p, ifd->m_Tree.m_nWrittenNextOffset, swap);
    const qint64 at = m_pos;
    code = Put(bytes.constData(), bytes.size(), "WriteIFD()", "Can't write the directory to the image file.");
    if (code != TiffCode::kOk)
        return code;
    ifd->m_Tree.m_nWrittenOffset = static_cast<unsigned int>(at);
    return TiffCode::kOk;
}

namespace {

unsigned int WriteTIFFHeader(QFile& file, unsigned short byteOrder, unsigned int firstOffset, bool swap)
{
    char header[8];
    std::memcpy(header, &byteOrder, 2);
    PutU16(header + 2, 42, swap);
    PutU32(header + 4, firstOffset, swap);
    TiffWriteHook::BeforeWrite();
    if (!file.seek(0))
        return TiffCode::kHeaderSeek;
    if (file.write(header, 8) != 8) {
        TiffLog::Error(QStringLiteral("WriteTIFFHeader() - Can't write the header of the tiff image."));
        return CTIFFImage::GetQFileErrorCode(file);
    }
    return TiffCode::kOk;
}

} // namespace

unsigned int CTIFFImage::WriteToFileAddress(const QByteArray& bytes, QFile& file, unsigned int offset)
{
    if (!file.isOpen()) {
        TiffLog::Error(QStringLiteral("WriteToFileAddress() - Can't write to the file adress bcoz image is not open."));
        return TiffCode::kWriteNotOpen;
    }
    if (!file.seek(offset))
        return TiffCode::kSeekPast;
    TiffWriteHook::BeforeWrite();
    if (file.write(bytes) != bytes.size()) {
        TiffLog::Error(QStringLiteral("WriteToFileAddress() - Unable to write to file address."));
        return WriteErrorCode(file);
    }
    return TiffCode::kOk;
}

void CTIFFImage::ForceWritingAll()
{
    m_bDirty = true;
    for (CIFD* ifd : AllDirectories())
        for (int i = 0; i < ifd->Count(); ++i) {
            CTag* tag = ifd->At(i);
            if (tag->HasNearData())
                tag->m_NearArea.m_bChanged = true;
            if (tag->HasFarData())
                tag->m_FarArea.m_bChanged = true;
        }
}

unsigned int CTIFFImage::Flush()
{
    if (!m_bDirty)
        return TiffCode::kOk;
    if (!m_File.isOpen()) {
        TiffLog::Error(QStringLiteral("Flush() - Can't flush the image becoz file isn't open for writing."));
        return GetQFileErrorCode(m_File);
    }
    if (m_strFileName.isEmpty())
        return TiffCode::kNoPath;
    if (m_listIFDs.isEmpty())
        return TiffCode::kNoDirectories;

    // Nothing before the current end is overwritten until the header, so the
    // file reads as before until that last 8-byte write, and as after once
    // it is done. A failure leaves file and container as they were (dirty).
    Snapshot snapshot(AllDirectories());
    unsigned int firstOffset = 0;
    const qint64 end = qMax<qint64>(m_File.size(), 8);
    unsigned int code = Writer(*this, m_File, true).Run(end, firstOffset);
    if (code == TiffCode::kOk) {
        code = SyncToDisk(m_File);
        if (code != TiffCode::kOk)
            TiffLog::Error(QStringLiteral("Flush() - Can't execute the final flush operation."));
    }
    if (code == TiffCode::kOk) {
        code = WriteTIFFHeader(m_File, m_nByteOrder, firstOffset, m_bSwap);
        if (code != TiffCode::kOk)
            TiffLog::Error(QStringLiteral("Flush() - Can't write the tiff header!"));
        else
            code = SyncToDisk(m_File);
    }
    if (code != TiffCode::kOk) {
        TiffLog::Error(QStringLiteral("Flush() - An error occured while saving an image file directory."));
        snapshot.Restore();
        return code;
    }
    m_nFirstIFDOffset = firstOffset;
    m_bDirty = false;
    return TiffCode::kOk;
}

unsigned int CTIFFImage::Save(const QString& path)
{
    if (!m_File.isOpen()) {
        TiffLog::Error(QStringLiteral("Save() - Can't write to the output image becoz the input data isn't available "
                                      "(File not open or file not created)."));
        return GetQFileErrorCode(m_File);
    }
    const QString target = path.isEmpty() ? m_strFileName : path;
    if (target.isEmpty())
        return TiffCode::kNoPath;
    m_SaveFile.setFileName(target);
    if (m_listIFDs.isEmpty())
        return TiffCode::kNoDirectories;
    unsigned int code = ReadNearDataOfAll();
    if (code != TiffCode::kOk)
        return code;

    const QFileInfo info(target);
    QTemporaryFile temporary(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        TiffLog::Error(QStringLiteral("Save() - Can't open the image file for writing becoz access denied."));
        return GetQFileErrorCode(temporary);
    }
    Snapshot snapshot(AllDirectories());
    unsigned int firstOffset = 0;
    code = Writer(*this, temporary, false).Run(8, firstOffset);
    if (code != TiffCode::kOk)
        TiffLog::Error(QStringLiteral("Save() - An error occured while saving an image file directory."));
    if (code == TiffCode::kOk) {
        code = WriteTIFFHeader(temporary, m_nByteOrder, firstOffset, m_bSwap);
        if (code != TiffCode::kOk)
            TiffLog::Error(QStringLiteral("Save() - Can't write the tiff header!"));
    }
    if (code == TiffCode::kOk) {
        code = SyncToDisk(temporary);
        if (code != TiffCode::kOk)
            TiffLog::Error(QStringLiteral("Save() - Can't execute the final flush operation."));
    }
    if (code == TiffCode::kOk) {
        // The saved file keeps the permissions of the file it replaces.
        const QFileDevice::Permissions permissions =
            info.exists() ? QFile::permissions(target)
                          : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                             | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        temporary.setPermissions(permissions);
        if (std::rename(QFile::encodeName(temporary.fileName()).constData(),
                        QFile::encodeName(target).constData())
            != 0) {
            TiffLog::Error(QStringLiteral("Save() - Can't rename the written file to its target."));
            code = TiffCode::kFileError + 10 * QFileDevice::RenameError;
        } else {
            temporary.setAutoRemove(false);
            SyncFolder(target);
        }
    }
    if (code != TiffCode::kOk) {
        snapshot.Restore();
        return code;
    }
    // From now on the container reads from the saved file, whose offsets are
    // the ones now held in memory.
    CloseFile();
    m_File.setFileName(target);
    if (!m_File.open(QIODevice::ReadWrite | QIODevice::Unbuffered)
        && !m_File.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return GetQFileErrorCode(m_File);
    m_strFileName = target;
    m_nFirstIFDOffset = firstOffset;
    m_bDirty = false;
    return TiffCode::kOk;
}
