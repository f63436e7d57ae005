// The wrappers that give the public records their defaults and turn them into
// the camera core's twins and back.
//
// Each wrapper derives (through HCRecordWrapper) from the record it wraps, so
// it goes wherever the record is expected. It starts from the record's
// defaults, Reset() assigns them again, and destruction resets before the
// record goes. The conversion operators return a new twin by value.
#pragma once

#include "CCRecords.h"
#include "HCRecords.h"

// The static default records, built when the library is loaded.
HC_EXPORT const HCVersionInfo& HCDefaultRecord(const HCVersionInfo*);
HC_EXPORT const HCBuffer& HCDefaultRecord(const HCBuffer*);
HC_EXPORT const HCRect& HCDefaultRecord(const HCRect*);
HC_EXPORT const HCScannerPos& HCDefaultRecord(const HCScannerPos*);
HC_EXPORT const HCScannerData_v1& HCDefaultRecord(const HCScannerData_v1*);
HC_EXPORT const HCImageInfo_v1& HCDefaultRecord(const HCImageInfo_v1*);
HC_EXPORT const HCImageMetaData_v1& HCDefaultRecord(const HCImageMetaData_v1*);
HC_EXPORT const HCRawImage_v1& HCDefaultRecord(const HCRawImage_v1*);
HC_EXPORT const HCSensorMetaData_v1& HCDefaultRecord(const HCSensorMetaData_v1*);
HC_EXPORT const HCBodyMetaData_v1& HCDefaultRecord(const HCBodyMetaData_v1*);
HC_EXPORT const HCBackMetaData_v1& HCDefaultRecord(const HCBackMetaData_v1*);
HC_EXPORT const HCShaderImageInfo& HCDefaultRecord(const HCShaderImageInfo*);
HC_EXPORT const HCBlackShadingEntry& HCDefaultRecord(const HCBlackShadingEntry*);
HC_EXPORT const HCShaderInfo_v1& HCDefaultRecord(const HCShaderInfo_v1*);
HC_EXPORT const HCImageContext_v1& HCDefaultRecord(const HCImageContext_v1*);
HC_EXPORT const CCVersionInfo& HCDefaultRecord(const CCVersionInfo*);
HC_EXPORT const CCBuffer& HCDefaultRecord(const CCBuffer*);
HC_EXPORT const CCRect& HCDefaultRecord(const CCRect*);
HC_EXPORT const CCScannerPos& HCDefaultRecord(const CCScannerPos*);
HC_EXPORT const CCScannerData& HCDefaultRecord(const CCScannerData*);
HC_EXPORT const CCImageInfo& HCDefaultRecord(const CCImageInfo*);
HC_EXPORT const CCMetaData& HCDefaultRecord(const CCMetaData*);
HC_EXPORT const CCRawImage& HCDefaultRecord(const CCRawImage*);
HC_EXPORT const CCBodyMetaData& HCDefaultRecord(const CCBodyMetaData*);
HC_EXPORT const CCBackMetaData& HCDefaultRecord(const CCBackMetaData*);

template <class Record> class HCRecordWrapper : public Record {
public:
    static const Record& sInitializer() { return HCDefaultRecord(static_cast<const Record*>(nullptr)); }

    HCRecordWrapper()
        : Record(sInitializer())
    {
    }
    HCRecordWrapper(const Record& record)
        : Record(record)
    {
    }
    HCRecordWrapper(const HCRecordWrapper&) = default;
    HCRecordWrapper& operator=(const HCRecordWrapper&) = default;
    HCRecordWrapper& operator=(const Record& record)
    {
        static_cast<Record&>(*this) = record;
        return *this;
    }
    virtual ~HCRecordWrapper() { Reset(); }

    void Reset() { static_cast<Record&>(*this) = sInitializer(); }
};

// The version is one u32 on both sides, copied as it is.
class HC_EXPORT _HCVersion_ {
public:
    _HCVersion_();
    _HCVersion_(const HCVersion& version);
    virtual ~_HCVersion_();
    void Reset();
    _HCVersion_& operator=(const HCVersion& version);
    operator HCVersion&() { return mVersion; }
    operator const HCVersion&() const { return mVersion; }
    operator CCVersion() const;

private:
    HCVersion mVersion;
};

class HC_EXPORT _CCVersion_ {
public:
    _CCVersion_();
    _CCVersion_(CCVersion version);
    virtual ~_CCVersion_();
    void Reset();
    _CCVersion_& operator=(CCVersion version);
    operator CCVersion&() { return mVersion; }
    operator const CCVersion&() const { return mVersion; }
    operator HCVersion() const;

private:
    CCVersion mVersion;
};

// The conversion rules, one overload per direction.
HC_EXPORT CCVersionInfo HCConvert(const HCVersionInfo& from);
HC_EXPORT HCVersionInfo HCConvert(const CCVersionInfo& from);
HC_EXPORT CCBuffer HCConvert(const HCBuffer& from);
HC_EXPORT HCBuffer HCConvert(const CCBuffer& from);
HC_EXPORT CCRect HCConvert(const HCRect& from);
HC_EXPORT HCRect HCConvert(const CCRect& from);
HC_EXPORT CCScannerPos HCConvert(const HCScannerPos& from);
HC_EXPORT HCScannerPos HCConvert(const CCScannerPos& from);
HC_EXPORT CCScannerData HCConvert(const HCScannerData_v1& from);
HC_EXPORT HCScannerData_v1 HCConvert(const CCScannerData& from);
HC_EXPORT CCImageInfo HCConvert(const HCImageInfo_v1& from);
HC_EXPORT HCImageInfo_v1 HCConvert(const CCImageInfo& from);
HC_EXPORT CCMetaData HCConvert(const HCImageMetaData_v1& from);
HC_EXPORT HCImageMetaData_v1 HCConvert(const CCMetaData& from);
HC_EXPORT CCRawImage HCConvert(const HCRawImage_v1& from);
HC_EXPORT HCRawImage_v1 HCConvert(const CCRawImage& from);
HC_EXPORT CCBodyMetaData HCConvert(const HCBodyMetaData_v1& from);
HC_EXPORT HCBodyMetaData_v1 HCConvert(const CCBodyMetaData& from);
HC_EXPORT CCBackMetaData HCConvert(const HCBackMetaData_v1& from);
HC_EXPORT HCBackMetaData_v1 HCConvert(const CCBackMetaData& from);

// A wrapper whose record has a twin on the other side.
template <class Record, class Twin> class HCConvertingWrapper : public HCRecordWrapper<Record> {
public:
    using HCRecordWrapper<Record>::HCRecordWrapper;
    using HCRecordWrapper<Record>::operator=;
    operator Twin() const { return HCConvert(static_cast<const Record&>(*this)); }
};

using _HCVersionInfo_ = HCConvertingWrapper<HCVersionInfo, CCVersionInfo>;
using _CCVersionInfo_ = HCConvertingWrapper<CCVersionInfo, HCVersionInfo>;
using _HCBuffer_ = HCConvertingWrapper<HCBuffer, CCBuffer>;
using _CCBuffer_ = HCConvertingWrapper<CCBuffer, HCBuffer>;
using _HCRect_ = HCConvertingWrapper<HCRect, CCRect>;
using _CCRect_ = HCConvertingWrapper<CCRect, HCRect>;
using _HCScannerPos_ = HCConvertingWrapper<HCScannerPos, CCScannerPos>;
using _CCScannerPos_ = HCConvertingWrapper<CCScannerPos, HCScannerPos>;
using _HCScannerData_ = HCConvertingWrapper<HCScannerData_v1, CCScannerData>;
using _CCScannerData_ = HCConvertingWrapper<CCScannerData, HCScannerData_v1>;
using _HCImageInfo_ = HCConvertingWrapper<HCImageInfo_v1, CCImageInfo>;
using _CCImageInfo_ = HCConvertingWrapper<CCImageInfo, HCImageInfo_v1>;
using _HCImageMetaData_ = HCConvertingWrapper<HCImageMetaData_v1, CCMetaData>;
using _CCMetaData_ = HCConvertingWrapper<CCMetaData, HCImageMetaData_v1>;
using _HCRawImage_ = HCConvertingWrapper<HCRawImage_v1, CCRawImage>;
using _CCRawImage_ = HCConvertingWrapper<CCRawImage, HCRawImage_v1>;
using _HCBodyMetaData_ = HCConvertingWrapper<HCBodyMetaData_v1, CCBodyMetaData>;
using _CCBodyMetaData_ = HCConvertingWrapper<CCBodyMetaData, HCBodyMetaData_v1>;
using _HCBackMetaData_ = HCConvertingWrapper<HCBackMetaData_v1, CCBackMetaData>;
using _CCBackMetaData_ = HCConvertingWrapper<CCBackMetaData, HCBackMetaData_v1>;
using _HCShaderImageInfo_ = HCRecordWrapper<HCShaderImageInfo>;
using _HCBlackShadingEntry_ = HCRecordWrapper<HCBlackShadingEntry>;
using _HCShaderInfo_ = HCRecordWrapper<HCShaderInfo_v1>;
using _HCImageContext_ = HCRecordWrapper<HCImageContext_v1>;
