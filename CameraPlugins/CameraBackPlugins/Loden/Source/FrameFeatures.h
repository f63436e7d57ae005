// FrameFeatures: the typed model of the frame features of one frame slot of
// a FireWire camera back. The back describes each feature by an id, a
// minimum, a maximum and a mask of writable bits, and holds a 16-bit value
// for it; groups of features are bit-packed registers (FrameFeatureTypes).
//
// The model keeps a per-camera cache of the descriptions (asked of the back
// once, shared by all models of that camera), reads the values of its frame
// slot (Update) and derives typed settings (Data) and capability flags from
// them, lets callers change the settings through accessors that limit each
// request to what the back accepts, and on Flush turns the settings back
// into feature values and writes those that differ from the back's, in
// chunks. All traffic goes through the FireC_* interface.
//
// Every operation answers FireC result codes (0 is success). The model's
// lock guards its feature list; Flush holds it for the whole
// collect-filter-write sequence. Update and the setters take it only for
// each lookup: a caller sharing one model between threads serialises those.
#pragma once

#include "FrameFeatureTypes.h"
#include "IsoCamX.h"
#include "TKCriticalSection.h"
#include "TKList.h"

#include <cstdint>

class FrameFeatures : public FrameFeatureTypes {
public:
    struct Description {
        FrameFeatureId id;
        std::uint16_t min;
        std::uint16_t max;
        std::uint16_t mask; // 1 for every bit the host may write
    };
    struct FrameFeature {
        Description desc;
        std::uint16_t val;
    };
    struct CameraDesc {
        std::uint64_t guid;
        TKList<Description> descs; // in the order the back listed the ids
    };
    // A feature as the model holds it (present), or the absent record.
    struct Reg {
        FrameFeature f;
        bool present;

        std::uint16_t Val() const { return f.val; }
        std::uint32_t Get(const RegisterField& field) const { return field.Get(f.val); }
        std::uint32_t Min(const RegisterField& field) const { return field.Get(f.desc.min); }
        std::uint32_t Max(const RegisterField& field) const { return field.Get(f.desc.max); }
        std::uint32_t Mask(const RegisterField& field) const { return field.Get(f.desc.mask); }
        // The request limited to the field's bounds and writable bits.
        std::uint16_t Limit(std::uint32_t request, const RegisterField& field) const;
        // The request limited to the whole value's bounds and writable bits.
        std::uint16_t Limit(std::uint32_t request) const;
    };
    // A pair of capability flags.
    using FlagPair = TypedPos<std::uint16_t>;

    // A back lists at most this many feature ids.
    static constexpr std::uint32_t kMaxFeatures = 60;
    // Ids one value query carries, values one write carries.
    static constexpr std::uint32_t kQueryChunk = 44;
    static constexpr std::uint32_t kWriteChunk = 11;
    // Query kinds in bits 24-31 of the control word.
    static constexpr std::uint32_t kListIds = 0x0B000000;
    static constexpr std::uint32_t kMinimums = 0x01000000;
    static constexpr std::uint32_t kMaximums = 0x02000000;
    static constexpr std::uint32_t kMasks = 0x03000000;
    // What a lookup of a missing id fills in.
    static constexpr FrameFeature kAbsent{{FrameFeatureId(0xFFFFFFFF), 0, 0xFFFF, 0xFFFF}, 0};

    // ---- construction and copies ----
    // Without a camera: no back access.
    explicit FrameFeatures(int debug = 0);
    // Reads the back (Update); a failed read leaves the defaults and what
    // was read.
    FrameFeatures(std::uint64_t guid, std::uint32_t idx, int debug = 0);
    // Reads the back, then applies the flagged parts of data (SetData).
    FrameFeatures(std::uint64_t guid, std::uint32_t idx, const Data& data, const DataFlags& flags, int debug = 0);
    FrameFeatures(const FrameFeatures& other);
    FrameFeatures& operator=(const FrameFeatures& other);
    FrameFeatures& operator()(const FrameFeatures& other);
    virtual ~FrameFeatures();

    std::uint64_t GetGUID() const { return guid; }
    std::uint32_t GetIndex() const { return idx; }
    int IsDirty() const { return dirty; }

    // ---- description cache (process-wide) ----
    static bool FindDescriptions(std::uint64_t guid, TKList<Description>& out);
    static bool FindDescription(std::uint64_t guid, FrameFeatureId id, Description& out);
    // Asks the back unless the camera is cached (or refresh is set); 1 when
    // the back lists more than kMaxFeatures ids. Only a complete list is
    // cached: after a failure the camera has no entry.
    static FireC_RES UpdateDescriptions(std::uint64_t guid, int refresh);
    // One feature per description, values 0.
    static FireC_RES GetDescriptions(std::uint64_t guid, TKList<FrameFeature>& out);

    // ---- feature list ----
    // 1 and a copy, or 0 and an all-zero record.
    int GetFrameFeature(FrameFeatureId id, FrameFeature& out) const;
    // Each record names the wanted id in desc.id; filled when found, else
    // the absent record. The number found.
    int GetFrameFeatures(FrameFeature* features, std::uint32_t count) const;
    // Stores each entry's value, limited to the feature's bounds and mask,
    // into the feature of the same id. The number stored.
    int SetFrameFeatures(const TKList<FrameFeature>& list);

    // ---- reading and writing the back ----
    FireC_RES Update();
    // Mode 0 final, 1 interim, 2 passed on; above 2 gives 5.
    FireC_RES Flush(int mode);

    // ---- debug ----
    int IsDebugEnabled() const { return debug; }
    int EnableDebug() { return SetDebugEnabled(1); }
    int DisableDebug() { return SetDebugEnabled(0); }
    // The three answer the previous setting.
    int SetDebugEnabled(int on);
    void Print(const char* title) const;
    static void Print(const char* title, const TKList<FrameFeature>& list);

    // ======== accessors ========
    // Getters taking fromModel answer the model's setting when it is
    // non-zero, else the value derived from the back's feature values.
    // Setters answer the previous model setting; they store only when the
    // back has the feature, limit the request to it and mark the model
    // changed when the setting changes.

    // ---- frame header, extended header, tail ----
    int IsFrameHeaderSupported() const;
    int IsExtFrameHeaderSupported() const;
    int IsFrameTailSupported() const;
    int IsFrameHeaderEnabled(int fromModel) const;
    int IsExtFrameHeaderEnabled(int fromModel) const;
    int IsFrameTailEnabled(int fromModel) const;
    int EnableFrameHeader() { return SetFrameHeaderEnabled(1); }
    int DisableFrameHeader() { return SetFrameHeaderEnabled(0); }
    int SetFrameHeaderEnabled(int on);
    int EnableExtFrameHeader() { return SetExtFrameHeaderEnabled(1); }
    int DisableExtFrameHeader() { return SetExtFrameHeaderEnabled(0); }
    int SetExtFrameHeaderEnabled(int on);
    int EnableFrameTail() { return SetFrameTailEnabled(1); }
    int DisableFrameTail() { return SetFrameTailEnabled(0); }
    int SetFrameTailEnabled(int on);

    // ---- region ----
    int IsPosXSupported() const;
    int IsPosYSupported() const;
    std::uint16_t GetMinPosX() const;
    std::uint16_t GetMaxPosX() const;
    std::uint16_t GetMinPosY() const;
    std::uint16_t GetMaxPosY() const;
    std::uint16_t GetPosX(int fromModel) const;
    std::uint16_t GetPosY(int fromModel) const;
    std::uint16_t SetPosX(std::uint16_t x);
    std::uint16_t SetPosY(std::uint16_t y);
    int IsPosSupported() const;
    Pos GetPos(int fromModel) const;
    Pos SetPos(std::uint16_t x, std::uint16_t y);
    Pos SetPos(const Pos& pos) { return SetPos(pos.x, pos.y); }
    int IsWidthSupported() const;
    int IsHeightSupported() const;
    std::uint16_t GetMinWidth() const;
    std::uint16_t GetMaxWidth() const;
    std::uint16_t GetMinHeight() const;
    std::uint16_t GetMaxHeight() const;
    std::uint16_t GetWidth(int fromModel) const;
    std::uint16_t GetHeight(int fromModel) const;
    std::uint16_t SetWidth(std::uint16_t w);
    std::uint16_t SetHeight(std::uint16_t h);
    int IsDimSupported() const;
    Dim GetDim(int fromModel) const;
    Dim SetDim(std::uint16_t w, std::uint16_t h);
    Dim SetDim(const Dim& dim) { return SetDim(dim.w, dim.h); }
    int IsSensorRegionSupported() const;
    Region GetSensorRegion(int fromModel) const;
    Region SetSensorRegion(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h);
    Region SetSensorRegion(const Region& region);
    Region SetSensorRegion(const Pos& pos, const Dim& dim);

    // ---- binning ----
    int IsBinningFactorXSupported() const;
    int IsBinningFactorYSupported() const;
    int IsBinningFactorSupported() const;
    std::uint16_t GetMinBinningFactorX() const;
    std::uint16_t GetMinBinningFactorY() const;
    std::uint16_t GetMaxBinningFactorX() const;
    std::uint16_t GetMaxBinningFactorY() const;
    std::uint16_t GetBinningFactorX(int fromModel) const;
    std::uint16_t GetBinningFactorY(int fromModel) const;
    std::uint16_t SetBinningFactorX(std::uint16_t factor);
    std::uint16_t SetBinningFactorY(std::uint16_t factor);
    Pos GetBinningFactor(int fromModel) const;
    Pos SetBinningFactor(std::uint16_t x, std::uint16_t y);
    Pos SetBinningFactor(const Pos& factor) { return SetBinningFactor(factor.x, factor.y); }

    // ---- subsampling ----
    int IsSubsamplingXEnableSupported() const;
    int IsSubsamplingYEnableSupported() const;
    int IsSubsamplingXEnabled(int fromModel) const;
    int IsSubsamplingYEnabled(int fromModel) const;
    int EnableSubsamplingX() { return SetSubsamplingXEnabled(1); }
    int DisableSubsamplingX() { return SetSubsamplingXEnabled(0); }
    int SetSubsamplingXEnabled(int on);
    int EnableSubsamplingY() { return SetSubsamplingYEnabled(1); }
    int DisableSubsamplingY() { return SetSubsamplingYEnabled(0); }
    int SetSubsamplingYEnabled(int on);
    int IsSubsamplingFactorXSupported() const;
    int IsSubsamplingFactorYSupported() const;
    int IsSubsamplingFactorSupported() const;
    std::uint16_t GetMinSubsamplingFactorX() const;
    std::uint16_t GetMinSubsamplingFactorY() const;
    std::uint16_t GetMaxSubsamplingFactorX() const;
    std::uint16_t GetMaxSubsamplingFactorY() const;
    std::uint16_t GetSubsamplingFactorX(int fromModel) const;
    std::uint16_t GetSubsamplingFactorY(int fromModel) const;
    std::uint16_t SetSubsamplingFactorX(std::uint16_t factor);
    std::uint16_t SetSubsamplingFactorY(std::uint16_t factor);
    Pos GetSubsamplingFactor(int fromModel) const;
    Pos SetSubsamplingFactor(std::uint16_t x, std::uint16_t y);
    Pos SetSubsamplingFactor(const Pos& factor) { return SetSubsamplingFactor(factor.x, factor.y); }
    TypedPos<SubsamplingValue> GetSubsampling(int fromModel) const;
    TypedPos<SubsamplingValue> SetSubsampling(const TypedPos<SubsamplingValue>& value);

    // ---- delays (32-bit, in register pairs) ----
    int IsScannerDelaySupported() const { return IsDelaySupported(kDT_Scanner); }
    int IsPreDelaySupported() const { return IsDelaySupported(kDT_Pre); }
    int IsExposureDelaySupported() const { return IsDelaySupported(kDT_Exposure); }
    int IsPostDelaySupported() const { return IsDelaySupported(kDT_Post); }
    int IsFlashDelaySupported() const { return IsDelaySupported(kDT_Flash); }
    std::uint32_t GetMinScannerDelay() const { return GetMinDelay(kDT_Scanner); }
    std::uint32_t GetMinPreDelay() const { return GetMinDelay(kDT_Pre); }
    std::uint32_t GetMinExposureDelay() const { return GetMinDelay(kDT_Exposure); }
    std::uint32_t GetMinPostDelay() const { return GetMinDelay(kDT_Post); }
    std::uint32_t GetMinFlashDelay() const { return GetMinDelay(kDT_Flash); }
    std::uint32_t GetMaxScannerDelay() const { return GetMaxDelay(kDT_Scanner); }
    std::uint32_t GetMaxPreDelay() const { return GetMaxDelay(kDT_Pre); }
    std::uint32_t GetMaxExposureDelay() const { return GetMaxDelay(kDT_Exposure); }
    std::uint32_t GetMaxPostDelay() const { return GetMaxDelay(kDT_Post); }
    std::uint32_t GetMaxFlashDelay() const { return GetMaxDelay(kDT_Flash); }
    std::uint32_t GetScannerDelay(int fromModel) const { return DelayOf(kDT_Scanner, fromModel); }
    std::uint32_t GetPreDelay(int fromModel) const { return DelayOf(kDT_Pre, fromModel); }
    std::uint32_t GetExposureDelay(int fromModel) const { return DelayOf(kDT_Exposure, fromModel); }
    std::uint32_t GetPostDelay(int fromModel) const { return DelayOf(kDT_Post, fromModel); }
    std::uint32_t GetFlashDelay(int fromModel) const { return DelayOf(kDT_Flash, fromModel); }
    std::uint32_t SetScannerDelay(std::uint32_t delay) { return SetDelay(kDT_Scanner, delay); }
    std::uint32_t SetPreDelay(std::uint32_t delay) { return SetDelay(kDT_Pre, delay); }
    std::uint32_t SetExposureDelay(std::uint32_t delay) { return SetDelay(kDT_Exposure, delay); }
    std::uint32_t SetPostDelay(std::uint32_t delay) { return SetDelay(kDT_Post, delay); }
    std::uint32_t SetFlashDelay(std::uint32_t delay) { return SetDelay(kDT_Flash, delay); }
    // Any of the six types; a type above 5 gives 0.
    int IsDelaySupported(DelayType type) const;
    std::uint32_t GetMinDelay(DelayType type) const;
    std::uint32_t GetMaxDelay(DelayType type) const;
    // The back's value only.
    std::uint32_t GetDelay(DelayType type) const;
    // A type above 5 answers 0 and changes nothing.
    std::uint32_t SetDelay(DelayType type, std::uint32_t delay);
    int IsDelaysSupported() const;
    Delays GetDelays(int fromModel) const;
    Delays SetDelays(std::uint32_t scanner, std::uint32_t pre, std::uint32_t exposure, std::uint32_t post,
                     std::uint32_t flash);
    // The sixth entry is not used.
    Delays SetDelays(const Delays& delays);
    // Delays of a block are not modelled: no effect, 0.
    std::uint32_t SetDelay(std::uint32_t block, std::uint32_t delay, int enable);
    std::uint32_t GetDelay(std::uint32_t block, int fromModel) const;

    // ---- data settings ----
    int IsDataFormatSupported() const;
    DataFormatType GetDataFormat(int fromModel) const;
    DataFormatType SetDataFormat(DataFormatType format);
    int IsDataPathSupported() const;
    DataPathType GetDataPath(int fromModel) const;
    DataPathType SetDataPath(DataPathType path);
    int IsDataSourceSupported() const;
    DataSourceType GetDataSource(int fromModel) const;
    DataSourceType SetDataSource(DataSourceType source);
    int IsPixelClockSupported() const;
    PixelClockType GetPixelClock(int fromModel) const;
    PixelClockType SetPixelClock(PixelClockType clock);
    int IsDataSwapSupported() const;
    SwapType GetDataSwap(int fromModel) const;
    SwapType SetDataSwap(SwapType swap);
    int IsReduceTypeSupported() const;
    ReduceType GetReduceType(int fromModel) const;
    ReduceType SetReduceType(ReduceType type);
    int IsDataReductionSupported() const;
    int IsDataReductionEnabled(int fromModel) const;
    int EnableDataReduction() { return SetDataReductionEnabled(1); }
    int DisableDataReduction() { return SetDataReductionEnabled(0); }
    int SetDataReductionEnabled(int on);
    DataReduction GetDataReduction(int fromModel) const;
    DataReduction SetDataReduction(ReduceType type, int enable);
    DataReduction SetDataReduction(const DataReduction& reduction)
    {
        return SetDataReduction(reduction.type, reduction.enable);
    }

    // ---- scanner positions: current (act) and next ----
    int IsScannerPosXSupported() const;
    int IsScannerPosYSupported() const;
    std::uint16_t GetMinScannerPosX() const;
    std::uint16_t GetMaxScannerPosX() const;
    std::uint16_t GetMinScannerPosY() const;
    std::uint16_t GetMaxScannerPosY() const;
    std::uint16_t GetScannerPosX(int fromModel) const;
    std::uint16_t GetScannerPosY(int fromModel) const;
    std::uint16_t SetScannerPosX(std::uint16_t x);
    std::uint16_t SetScannerPosY(std::uint16_t y);
    int IsScannerPosSupported() const;
    Pos GetScannerPos(int fromModel) const;
    Pos SetScannerPos(std::uint16_t x, std::uint16_t y);
    Pos SetScannerPos(const Pos& pos) { return SetScannerPos(pos.x, pos.y); }
    int IsNextScannerPosXSupported() const;
    int IsNextScannerPosYSupported() const;
    std::uint16_t GetMinNextScannerPosX() const;
    std::uint16_t GetMaxNextScannerPosX() const;
    std::uint16_t GetMinNextScannerPosY() const;
    std::uint16_t GetMaxNextScannerPosY() const;
    std::uint16_t GetNextScannerPosX(int fromModel) const;
    std::uint16_t GetNextScannerPosY(int fromModel) const;
    std::uint16_t SetNextScannerPosX(std::uint16_t x);
    std::uint16_t SetNextScannerPosY(std::uint16_t y);
    int IsNextScannerPosSupported() const;
    Pos GetNextScannerPos(int fromModel) const;
    Pos SetNextScannerPos(std::uint16_t x, std::uint16_t y);
    Pos SetNextScannerPos(const Pos& pos) { return SetNextScannerPos(pos.x, pos.y); }

    // ---- acquisition blocks (0 to 20) ----
    int IsBlockSupported(std::uint32_t n) const;
    std::uint32_t GetBlockType(std::uint32_t n, int fromModel) const;
    int IsBlockEnableSupported(std::uint32_t n) const;
    int IsBlockNotificationSupported(std::uint32_t n) const;
    int IsBlockEnabled(std::uint32_t n, int fromModel) const;
    int IsBlockNotificationEnabled(std::uint32_t n, int fromModel) const;
    int SetBlockEnabled(std::uint32_t n, int on);
    int EnableBlock(std::uint32_t n) { return SetBlockEnabled(n, 1); }
    int DisableBlock(std::uint32_t n) { return SetBlockEnabled(n, 0); }
    int SetBlockNotification(std::uint32_t n, int on);
    int EnableBlockNotification(std::uint32_t n) { return SetBlockNotification(n, 1); }
    int DisableBlockNotification(std::uint32_t n) { return SetBlockNotification(n, 0); }

    // Pins of a block: events for a block of type kBT_WaitForPinEvent,
    // actions for one of type kBT_PinAction.
    int IsPinEventSupported(std::uint32_t n, std::uint32_t k) const;
    std::uint32_t GetNumberOfInputPins(std::uint32_t n) const;
    std::uint32_t GetPinEvent(std::uint32_t n, std::uint32_t k, int fromModel) const;
    std::uint32_t SetPinEvent(std::uint32_t n, std::uint32_t k, PinEventType event, int enable);
    PinEvents SetPinEvent(std::uint32_t n, const PinEvents& events, int enable);
    int IsPinActionSupported(std::uint32_t n, std::uint32_t k) const;
    std::uint32_t GetNumberOfOutputPins(std::uint32_t n) const;
    std::uint32_t GetPinAction(std::uint32_t n, std::uint32_t k, int fromModel) const;
    std::uint32_t SetPinAction(std::uint32_t n, std::uint32_t k, PinActionType action, int enable);
    PinActions SetPinAction(std::uint32_t n, const PinActions& actions, int enable);

    // Scanner-position blocks (type kBT_ScannerPos).
    Pos GetScannerPos(std::uint32_t n, int fromModel) const;
    Pos SetScannerPos(std::uint32_t n, const Pos& pos, int enable);

    // ---- whole settings ----
    const Data& GetData() const { return data; }
    // Applies the flagged parts through the single setters; answers the
    // settings before.
    Data SetData(const Data& settings, const DataFlags& flags);

protected:
    Reg Look(std::uint32_t id) const;

    // Capability flags and settings from the feature values.
    void UpdateBinning();
    void UpdateSubsampling();
    void UpdateData();
    // The feature values the settings map to, one entry per feature.
    void CollectData(TKList<FrameFeature>& list) const;
    // The scanner-position registers from the two positions.
    void CollectScannerPos(TKList<FrameFeature>& list) const;
    // Drops entries whose feature is missing or already holds the value;
    // the number dropped.
    std::uint32_t GetDirtyFrameFeatures(TKList<FrameFeature>& list) const;
    // Writes the list in chunks; every chunk but the last in mode 1.
    FireC_RES FlushFeatures(TKList<FrameFeature>& list, int mode);

    std::uint64_t guid = 0;
    std::uint32_t idx = 0;
    TKList<FrameFeature> faets;
    mutable TKCriticalSection lock;
    FlagPair bBin{}, bBin1{}, bBin2{}, bSubsEnbl{}, bSubsType{}, bSubs1{}, bSubs2{};
    int dirty = 0;
    Data data{};
    int debug = 0;

    static TKList<CameraDesc> sCameraDescs;
    static TKCriticalSection sCameraDescsCS;

private:
    // Asks the back for the ids and their bounds and masks.
    static FireC_RES ReadDescriptions(std::uint64_t guid, TKList<Description>& descs);
    void SetDefaults();
    void CopyFrom(const FrameFeatures& other);
    // "signature: address" on the debug stream while debug is on.
    void Trace(const char* signature) const;
    // Marks the model changed when the setting changes; the setting before.
    template <class T>
    T Store(T& slot, const T& value)
    {
        const T before = slot;
        if (!Same(before, value)) {
            slot = value;
            dirty = 1;
        }
        return before;
    }
    template <class T>
    static bool Same(const T& a, const T& b)
    {
        return a == b;
    }
    static bool Same(const Pos& a, const Pos& b) { return a.x == b.x && a.y == b.y; }
    static bool Same(const SubsamplingValue& a, const SubsamplingValue& b) { return IsEqual(a, b); }
    // The minimum (maximum) of a whole register, 0 when it is missing.
    std::uint16_t MinOf(std::uint32_t id) const;
    std::uint16_t MaxOf(std::uint32_t id) const;
    int Present(std::uint32_t id) const { return Look(id).present ? 1 : 0; }
    // Shared shapes of the accessor families.
    int FlagOf(const RegisterField& field, int Data::*flag, int fromModel) const;
    int SetFlag(const RegisterField& field, int Data::*flag, int on);
    std::uint16_t SetCoordinate(std::uint16_t& slot, std::uint32_t id, std::uint16_t request);
    Pos PosOf(const Pos& slot, const RegisterPair& ids, int fromModel) const;
    Pos SetPosOf(Pos& slot, const RegisterPair& ids, std::uint16_t x, std::uint16_t y);
    std::uint16_t SizeOf(std::uint32_t start, std::uint32_t stop) const;
    std::uint16_t SetSize(std::uint16_t& slot, std::uint16_t origin, std::uint32_t stop, std::uint16_t request);
    std::uint16_t BinningMin(int axis) const;
    std::uint16_t BinningMax(int axis) const;
    std::uint16_t BinningFactor(int axis, int fromModel) const;
    std::uint16_t SetBinning(int axis, std::uint16_t factor);
    int SubsamplingEnabled(int axis, int fromModel) const;
    int SetSubsamplingEnabled(int axis, int on);
    std::uint16_t SubsamplingMin(int axis) const;
    std::uint16_t SubsamplingMax(int axis) const;
    std::uint16_t SubsamplingFactor(int axis, int fromModel) const;
    std::uint16_t SetSubsamplingFactorOf(int axis, std::uint16_t factor);
    void StoreSkipFactor(int axis, std::uint16_t factor);
    std::uint32_t DelayOf(DelayType type, int fromModel) const;
    // A setting held in a field of ModeGeneral1.
    template <class E>
    E GeneralField(const RegisterField& field, E Data::*slot, int fromModel) const;
    template <class E>
    E SetGeneralField(const RegisterField& field, E Data::*slot, std::uint32_t request);
    // A setting held in a whole register.
    template <class E>
    E WholeValue(std::uint32_t id, E Data::*slot, int fromModel) const;
    template <class E>
    E SetWholeValue(std::uint32_t id, E Data::*slot, std::uint32_t request);
    int BlockFlag(std::uint32_t n, bool notify, int fromModel) const;
    int SetBlockFlag(std::uint32_t n, bool notify, int on);
    int BlockFlagSupported(std::uint32_t n, bool notify) const;
    // The first two value features of an indirect block n: -1 when its
    // register is missing, 0 when none of its value features is present.
    int IndirectValues(std::uint32_t n, Reg& first, Reg& second) const;
};
