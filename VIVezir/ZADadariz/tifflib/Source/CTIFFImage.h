#pragma once

#include "CArrayAddon.h"
#include "CIDHandler.h"
#include "CIFD.h"
#include "CMathAddon.h"
#include "CSwapBytesAddon.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <memory>
#include <set>
#include <vector>

// The system's own TIFF reader and writer. Opening reads the header and the
// 12-byte entries of every directory (and of the Exif, GPS and
// interoperability directories); value areas are read on first use and strip
// or tile data only when a caller or a write needs them. Every operation
// answers a code, 0 for success; nothing throws.
//
// Flush rewrites the open file without ever leaving it unreadable: what
// changed or must move goes after the file's current end, the file is synced
// and the 8-byte header is rewritten last. Save writes a complete new file
// beside the target and renames it over the target.
class CTIFFImage : public CIDHandler
{
public:
    CTIFFImage();
    virtual ~CTIFFImage();
    CTIFFImage(const CTIFFImage&) = delete;
    CTIFFImage& operator=(const CTIFFImage&) = delete;

    unsigned int Open(const QString& path);
    unsigned int New(const QString& path);
    unsigned int Close();
    unsigned int Flush();
    unsigned int Save(const QString& path);
    void ForceWritingAll();

    bool IsOpen() const { return m_File.isOpen(); }
    unsigned int IFDCount() const;
    CIFD* GetIFD(unsigned int index) const;
    unsigned int GetIFDSize(unsigned int identity) const;
    unsigned int AddIFD(unsigned int index, bool asNext);
    unsigned int AddExifIFD();
    CIFD* GetExifIFD() const { return m_pExifIFD; }

    unsigned int SetTag(unsigned int index, unsigned short tag, unsigned short type, const void* data,
                        unsigned int count);
    unsigned int SetTag(unsigned int index, const CTag* tag);
    unsigned int SetTag(CIFD* ifd, const CTag* tag);
    // Stores the entry itself, its values taken over rather than copied.
    unsigned int SetTag(unsigned int index, CTag&& tag);
    unsigned int SetTag(CIFD* ifd, unsigned short tag, unsigned short type, const void* data, unsigned int count);
    unsigned int GetTag(unsigned int index, unsigned short tag, CTag** entry);
    unsigned int GetTag(CIFD* ifd, unsigned short tag, CTag** entry);
    unsigned int GetTag(unsigned int index, unsigned short tag, unsigned short& type, void** data,
                        unsigned int& count);
    unsigned int GetTag(CIFD* ifd, unsigned short tag, unsigned short& type, void** data, unsigned int& count);
    unsigned int GetTagInfoOnly(unsigned int index, unsigned short tag, CTag** entry) const;
    unsigned int GetTagInfoOnly(CIFD* ifd, unsigned short tag, CTag** entry) const;
    unsigned int GetTagDataOffset(unsigned int index, unsigned short tag, unsigned short& type, unsigned int& offset,
                                  unsigned int& count) const;
    unsigned int GetDataType(unsigned int index, unsigned short tag, unsigned short& type) const;
    unsigned int GetTagDataByteCounts(unsigned int index, unsigned short tag, unsigned int& bytes) const;
    unsigned int GetTagList(unsigned int index, QList<unsigned short>& tags) const;
    unsigned int HasTag(unsigned int index, unsigned short tag) const;
    unsigned int HasTag(CIFD* ifd, unsigned short tag) const;
    unsigned int DeleteTag(unsigned int index, unsigned short tag);
    unsigned int DeleteTag(CIFD* ifd, unsigned short tag);

    unsigned int HasExifTag(unsigned short tag) const;
    unsigned int GetExifTag(unsigned short tag, unsigned short& type, void** data, unsigned int& count);
    unsigned int SetExifTag(unsigned short tag, unsigned short type, const void* data, unsigned int count);
    unsigned int DeleteExifTag(unsigned short tag);
    unsigned int GetExifTagDataByteCounts(unsigned short tag, unsigned int& bytes) const;

    unsigned int SetFarData(unsigned int index, unsigned short tag, const void* data, unsigned int size, bool append,
                            bool unused = false);
    // Makes the caller's bytes the tag's only block of far data without
    // copying them, for a write that follows at once; the caller keeps them
    // alive and unchanged until ReclaimFarData. That drops the block once it
    // is written (the file holds it) and otherwise makes it the container's
    // own copy (230 when that copy cannot be made: the block is then gone).
    unsigned int LendFarData(unsigned int index, unsigned short tag, const void* data, unsigned int size);
    unsigned int ReclaimFarData(unsigned int index, unsigned short tag, const void* data);
    unsigned int GetFarDataStripAreas(unsigned int index, QList<unsigned int>& offsets, QList<unsigned int>& sizes);
    unsigned int GetFarDataStripAreas(CIFD* ifd, QList<unsigned int>& offsets, QList<unsigned int>& sizes);
    unsigned int GetFarDataTileFieldAreas(unsigned int index, QList<unsigned int>& offsets,
                                          QList<unsigned int>& sizes);
    unsigned int GetFarDataTileFieldAreas(CIFD* ifd, QList<unsigned int>& offsets, QList<unsigned int>& sizes);
    unsigned int GetFarDataStrip(unsigned int index);
    unsigned int GetFarDataStrip(QFile& file, CIFD* ifd);
    unsigned int GetFarDataTileField(unsigned int index);
    unsigned int GetFarDataTileField(QFile& file, CIFD* ifd);
    unsigned int ReadAllFarData(QFile& file, CIFD* ifd);
    unsigned int ReadFarDataFromFile(QFile& file, QList<QByteArray>& blocks, const QList<unsigned int>& offsets,
                                     const QList<unsigned int>& sizes);

    unsigned int ReadFromFileAddress(QByteArray& bytes, unsigned int offset, unsigned int size);
    unsigned int ReadFromFileAddress(void** buffer, unsigned int offset, unsigned int size);
    unsigned int ReadFromFileAddress(QFile& file, QByteArray& bytes, unsigned int offset, unsigned int size);
    unsigned int WriteToFileAddress(const QByteArray& bytes, QFile& file, unsigned int offset);

    unsigned int DataMustBeSwaped(bool& swap) const;
    QString GetFileName() const;
    QString GetFullFileName() const { return m_strFileName; }
    QFile& GetInternalQFileObject() { return m_File; }
    static long long GetWordBoundaryOffset(long long position) { return position + (position & 1); }
    static unsigned int GetQFileErrorCode(const QFile& file);
    void InitTIFFHeader();

private:
    struct Snapshot;
    class Writer;

    unsigned int StoreFarData(unsigned int index, unsigned short tag, const void* data, unsigned int size,
                              bool append, bool lent);
    unsigned int ReadTIFFHeader();
    unsigned int ReadTree(unsigned int firstOffset);
    unsigned int ReadIFD(CIFD& ifd, unsigned int offset);
    std::unique_ptr<CIFD> ReadPointedIFD(const CIFD& parent, unsigned short pointerTag, std::set<unsigned int>& seen);
    unsigned int ReadNearData(CIFD* ifd, CTag* tag);
    unsigned int ReadNearDataOfAll();
    unsigned int ReadArea(QFile& file, qint64 offset, char* destination, qint64 size, const char* operation);
    bool ReadMapped(qint64 offset, char* destination, qint64 size);
    void CloseFile();
    unsigned int LoadFarData(QFile& file, CIFD* ifd, unsigned short offsetsTag, unsigned short sizesTag,
                             unsigned int missingCode);
    unsigned int GetAreas(CIFD* ifd, unsigned short offsetsTag, unsigned short sizesTag, unsigned int missingCode,
                          QList<unsigned int>& offsets, QList<unsigned int>& sizes);
    unsigned int NewIdentity() const;
    std::vector<CIFD*> AllDirectories() const;
    void DestroyDirectories();

    unsigned short m_nByteOrder = 0x4949;
    unsigned short m_nIdentification = 42;
    unsigned int m_nFirstIFDOffset = 0;
    QList<CIFD*> m_listIFDs;
    CIFD* m_pExifIFD = nullptr;
    const bool m_bHostLittleEndian = true;
    bool m_bSwap = false;
    QString m_strFileName;
    QFile m_File;
    QFile m_SaveFile;
    bool m_bDirty = false;
    // A read-only mapping of m_File for large reads, made on first need and
    // made again when the file has grown past it.
    uchar* m_pMapped = nullptr;
    qint64 m_nMappedSize = 0;
    CMathAddon m_Math;
    CSwapBytesAddon m_SwapBytes;
    CArrayAddon m_Array;
};
