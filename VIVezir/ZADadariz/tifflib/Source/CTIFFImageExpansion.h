#pragma once

#include "CAutoMutex.h"
#include "CDBFile.h"
#include "CMutexAddon.h"
#include "CTIFFImage.h"
#include "addon_xmp.h"

#include <QByteArray>
#include <QString>

#include <memory>

// Codes of the image object beside the container's.
namespace ImageCode {

constexpr unsigned int kNewDatabaseFailed = 730;
constexpr unsigned int kForeignOwner = 740;
constexpr unsigned int kDatabaseOpenFailed = 750;
constexpr unsigned int kBadPrivateDataTag = 760;
constexpr unsigned int kPrivateDataNotInFile = 770;
constexpr unsigned int kNullValue = 850;
constexpr unsigned int kNullSize = 860;

} // namespace ImageCode

// The TIFF image object the file plug-ins work with: the container plus one
// non-recursive lock that serialises every call, and the XMP packet (tag 700)
// and the private database (tag 50740) loaded on first use and stored back
// into their tags before the file is written.
//
// A database whose load failed (another owner's data, a wrong tag type, an
// unreadable image) stays failed until Close, Flush or Save: its setters and
// deleters answer the load's code and the tag is never replaced, so another
// maker's data survives.
class CTIFFImageExpansion : public CTIFFImage
{
public:
    enum EOperation : unsigned int { HAS = 0, SET = 1, GET = 2, SIZE = 5, DELETE = 6 };

    CTIFFImageExpansion();
    ~CTIFFImageExpansion() override;

    unsigned int Open(const QString& path);
    unsigned int Flush();
    unsigned int Save(const QString& path);
    unsigned int Close();
    bool IsOpen();
    unsigned int DataMustBeSwaped(bool& swap);
    unsigned int DeleteTag(unsigned int index, unsigned short tag);
    unsigned int SetFarData(unsigned int index, unsigned short tag, void* data, unsigned int size, bool append,
                            bool unused);
    unsigned int ReadFromFileAddress(QByteArray& bytes, unsigned int offset, unsigned int size);
    unsigned int ReadFromFileAddress(void** buffer, unsigned int offset, unsigned int size);
    QString GetFileName();
    QString GetFullFileName();
    int GetBitDepth() const { return m_nBitDepth; }
    void SetBitDepth(int depth) { m_nBitDepth = depth; }

    // Loading and storing of the database and the packet; the caller holds
    // the lock.
    unsigned int GetDNGPrivateData();
    unsigned int SetDNGPrivateData();
    CXmpAddon* GetDNGXMPData();
    unsigned int SetDNGXMPData();

    unsigned int DNGPrivateData(EOperation op, QByteArray* owner, QByteArray* data, unsigned int* size);
    unsigned int DNGPrivateData(EOperation op, QByteArray* owner, QByteArray* data, unsigned int* size, bool lock);
    unsigned int XMPData(EOperation op, unsigned int index, QByteArray* packet, unsigned int* size);
    unsigned int XMPData(EOperation op, unsigned int index, QByteArray* packet, unsigned int* size, bool lock);

    // One table entity of the private database: 0 when present, 300 when not.
    unsigned int HasDNGPrivateData(const QString& table, const QString& entity);
    unsigned int DeleteDNGPrivateData(const QString& table, const QString& entity);
    template <typename T>
    unsigned int SetDNGPrivateDataParameter(const QString& table, const QString& entity, const T& value)
    {
        CAutoMutex hold(&m_Lock);
        const unsigned int code = UsablePrivateData();
        if (code != 0)
            return code;
        const unsigned int result = m_pPrivateData->SetEntity(table, entity, value, true);
        if (result == 0)
            m_bPrivateDataChanged = true;
        return result;
    }
    template <typename T>
    unsigned int GetDNGPrivateDataParameter(const QString& table, const QString& entity, T& value)
    {
        CAutoMutex hold(&m_Lock);
        const unsigned int code = UsablePrivateData();
        return code != 0 ? code : m_pPrivateData->GetEntity(table, entity, value);
    }

    // One packet property; a write marks the packet changed.
    bool XMP_exifPixelXDimension(bool set, int& value);

    // Text tags without the lock: SetASCII stores the text and a NUL;
    // GetASCII gives all stored bytes of an ASCII tag, or nothing.
    unsigned int SetASCII(unsigned int index, unsigned short tag, QByteArray text);
    QByteArray GetASCII(unsigned int index, unsigned short tag);

private:
    // All bytes of a BYTE tag: the container's code, or 300 for another type.
    unsigned int GetByteTag(unsigned int index, unsigned short tag, QByteArray& bytes);
    unsigned int UsablePrivateData();
    unsigned int LoadPrivateData();
    unsigned int StoreChanged();
    void ReleaseLoaded();

    CMutexAddon m_Lock;
    int m_nBitDepth = 16;
    QByteArray m_MakerName;
    std::unique_ptr<CXmpAddon> m_pXmp;
    std::unique_ptr<CDBFile> m_pPrivateData;
    bool m_bPrivateDataChanged = false;
    bool m_bXmpChanged = false;
    // The code of the last load of the database; non-zero keeps it failed.
    unsigned int m_nPrivateDataLoadCode = 0;
};
