// The sequencer programs the back runs: the still programs of frame set 0
// (base, one-shot, multi-shot, black reference) and the live programs of
// frame sets 1 (detail) and 2 (overview). Each reads its list of frame
// features from the device handle, edits it through a FrameBlocks view and
// writes it back; the handle sends only what changed.
#include "Back_Loden.h"

#include "BackLodenCommon.h"
#include "FrameBlocks.h"
#include "LodenDebug.h"
#include "TKLogFile.h"

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace BackLoden;
using FF = FrameFeatureTypes;

namespace {

constexpr const char* kSource = "Source/Back_Loden";

using FeatureList = TKList<Camera::FrameFeature>;

std::uint16_t& Value(FeatureList& list, std::uint32_t id)
{
    for (std::uint64_t i = 0; i < list.Count(); ++i)
        if (list.Get(i)->id == id)
            return list.Get(i)->value;
    throw std::logic_error("frame feature not in the program's list");
}

void SetDelay(FeatureList& list, std::uint32_t lowId, std::uint32_t highId, double seconds)
{
    const std::uint32_t ticks = Camera::Seconds2Ticks(seconds);
    Value(list, lowId) = std::uint16_t(ticks);
    Value(list, highId) = std::uint16_t(ticks >> 16);
}

void ClearPins(std::uint16_t& block)
{
    block = FF::FrmFeatBlock::blocktype.Put(0, FF::FrmFeatBlock::blocktype.Get(block));
}

// A pin into a block's event field (its level as is, or inverted).
void PutEvent(std::uint16_t& block, const PIBackIOPin& pin, bool active)
{
    block = std::uint16_t(block | Back_Loden::GetInPin(pin, active));
}

// A pin into a block's action field (its level as is, or released).
void PutAction(std::uint16_t& block, const PIBackIOPin& pin, bool active)
{
    block = std::uint16_t(block | Back_Loden::GetOutPin(pin, active));
}

// Block n with one pin as its only event, enabled.
void EventBlock(Loden::FrameBlocks& blocks, int n, const PIBackIOPin& pin, bool active, bool notify = false)
{
    std::uint16_t& block = blocks.GetBlockValue(n);
    ClearPins(block);
    PutEvent(block, pin, active);
    blocks.EnableBlock(n, notify);
}

// Block n with one pin as its only action, enabled without notification.
void ActionBlock(Loden::FrameBlocks& blocks, int n, const PIBackIOPin& pin, bool active)
{
    std::uint16_t& block = blocks.GetBlockValue(n);
    ClearPins(block);
    PutAction(block, pin, active);
    blocks.EnableBlock(n, false);
}

constexpr std::uint32_t kPrepareImage[] = {
    FF::kFF_ModeGeneral1,      FF::kFF_ActScannerDelayLow, FF::kFF_PreDelayLow,     FF::kFF_PreDelayHigh,
    FF::kFF_ExposureDelayLow,  FF::kFF_ExposureDelayHigh,  FF::kFF_PostDelayLow,    FF::kFF_PostDelayHigh,
    FF::kFF_FlashDelayLow,     FF::kFF_BlockEnable1,       FF::kFF_BlockEnable2,    FF::kFF_BlockNotify1,
    FF::kFF_BlockNotify2,      FF::AcqBlockId(0),          FF::AcqBlockId(1),       FF::AcqBlockId(2),
    FF::AcqBlockId(3),         FF::AcqBlockId(6),          FF::AcqBlockId(7),       FF::AcqBlockId(10),
    FF::AcqBlockId(11),        FF::AcqBlockId(13),         FF::AcqBlockId(15),      FF::AcqBlockId(20)};

constexpr std::uint32_t kModifyImage[] = {
    FF::kFF_PreDelayLow,  FF::kFF_PreDelayHigh,  FF::kFF_ExposureDelayLow, FF::kFF_ExposureDelayHigh,
    FF::kFF_PostDelayLow, FF::kFF_PostDelayHigh, FF::kFF_BlockEnable1,     FF::kFF_BlockEnable2,
    FF::kFF_BlockNotify1, FF::kFF_BlockNotify2,  FF::AcqBlockId(1),        FF::AcqBlockId(3),
    FF::AcqBlockId(6),    FF::AcqBlockId(7),     FF::AcqBlockId(10),       FF::AcqBlockId(11),
    FF::AcqBlockId(13),   FF::AcqBlockId(15),    FF::kFF_ModeGeneral2};

constexpr std::uint32_t kModifyMultishot[] = {
    FF::kFF_PreDelayLow,  FF::kFF_PreDelayHigh,  FF::kFF_ExposureDelayLow, FF::kFF_ExposureDelayHigh,
    FF::kFF_PostDelayLow, FF::kFF_PostDelayHigh, FF::kFF_BlockEnable1,     FF::kFF_BlockEnable2,
    FF::kFF_BlockNotify1, FF::kFF_BlockNotify2,  FF::AcqBlockId(1),        FF::AcqBlockId(3),
    FF::AcqBlockId(6),    FF::AcqBlockId(7),     FF::AcqBlockId(10),       FF::AcqBlockId(11),
    FF::AcqBlockId(13),   FF::AcqBlockId(15),    FF::kFF_ActScanPosX,      FF::kFF_ActScanPosY,
    FF::kFF_ActScannerDelayLow, FF::kFF_ModeGeneral2};

constexpr std::uint32_t kBlackRef[] = {FF::kFF_ExposureDelayLow, FF::kFF_ExposureDelayHigh, FF::kFF_BlockEnable1,
                                       FF::kFF_BlockEnable2,     FF::kFF_BlockNotify1,      FF::kFF_BlockNotify2};

constexpr std::uint32_t kPrepareLive[] = {
    FF::kFF_ModeGeneral1,  FF::kFF_PreDelayLow,   FF::kFF_PreDelayHigh,   FF::kFF_ExposureDelayLow,
    FF::kFF_ExposureDelayHigh, FF::kFF_PostDelayLow, FF::kFF_PostDelayHigh, FF::kFF_FlashDelayLow,
    FF::kFF_BlockEnable1,  FF::kFF_BlockEnable2,  FF::kFF_BlockNotify1,   FF::kFF_BlockNotify2,
    FF::AcqBlockId(20),    FF::kFF_AoiStartX,     FF::kFF_AoiStopX,       FF::kFF_AoiStartY,
    FF::kFF_AoiStopY,      FF::kFF_BinSkipX,      FF::kFF_BinSkipY};

constexpr std::uint32_t kModifyOverview[] = {
    FF::kFF_ExposureDelayLow, FF::kFF_ExposureDelayHigh, FF::kFF_AoiStartX,   FF::kFF_AoiStopX,
    FF::kFF_AoiStartY,        FF::kFF_AoiStopY,          FF::kFF_BinSkipX,    FF::kFF_BinSkipY,
    FF::kFF_PreDelayLow,      FF::kFF_PreDelayHigh,      FF::kFF_PostDelayLow, FF::kFF_PostDelayHigh,
    FF::kFF_BlockEnable1,     FF::kFF_BlockEnable2,      FF::kFF_BlockNotify1, FF::kFF_BlockNotify2,
    FF::AcqBlockId(6),        FF::AcqBlockId(13)};

constexpr std::uint32_t kModifyDetail[] = {
    FF::kFF_ExposureDelayLow, FF::kFF_ExposureDelayHigh, FF::kFF_AoiStartX,    FF::kFF_AoiStopX,
    FF::kFF_AoiStartY,        FF::kFF_AoiStopY,          FF::kFF_PreDelayLow,  FF::kFF_PreDelayHigh,
    FF::kFF_PostDelayLow,     FF::kFF_PostDelayHigh,     FF::kFF_BlockEnable1, FF::kFF_BlockEnable2,
    FF::kFF_BlockNotify1,     FF::kFF_BlockNotify2,      FF::AcqBlockId(6),    FF::AcqBlockId(13),
    FF::kFF_BinSkipX,         FF::kFF_BinSkipY};

template <std::size_t N>
constexpr std::size_t CountOf(const std::uint32_t (&)[N])
{
    return N;
}

} // namespace

// ---- the frame of every program ----

void Back_Loden::ProgramFailed(const char* step, const char* program, const char* function, FireC_RES code, int line)
{
    if (LodenDebug::On(LodenDebug::kAllways))
        DebugStream() << "Loden Back - " << step << " in " << program << " failed with errorcode " << code << "\n";
    tk_raise(XFuncErr(function, int(code)), kSource, line);
}

template <class Steps>
void Back_Loden::RunProgram(const char* name, std::uint32_t frameSet, const std::uint32_t* ids, std::size_t count,
                            Steps&& steps)
{
    TKCriticalSectionAutoBlock lock(mAcqLock);
    Guard(__LINE__);
    FeatureList list;
    for (std::size_t i = 0; i < count; ++i)
        list.Append(Camera::FrameFeature{ids[i], 0, 0, 0, 0});
    if (const FireC_RES res = mCamera->GetFrameFeatures(list, frameSet); res != FireC_RES_OK)
        ProgramFailed("GetFrameFeatures", name, "FireC_QueryFrame", res, __LINE__);
    Loden::FrameBlocks blocks(list);
    if (steps(list, blocks))
        return;
    if (const FireC_RES res = mCamera->SetFrameFeatures(list, frameSet); res != FireC_RES_OK)
        ProgramFailed("SetFrameFeatures", name, "FireC_ConfigureFrame", res, __LINE__);
}

void Back_Loden::SetPredelayBlock(Loden::FrameBlocks& blocks, double seconds)
{
    const std::uint32_t ticks = Camera::Seconds2Ticks(seconds);
    blocks.GetPredelayLowValue() = std::uint16_t(ticks);
    blocks.GetPredelayHighValue() = std::uint16_t(ticks >> 16);
    blocks.EnableBlock(8, false);
}

void Back_Loden::ModifyBlock6ForImageAcquisition(Loden::FrameBlocks& blocks, bool master,
                                                 PIBackIOPin prepareAcquisition, PIBackIOPin prepareRelease)
{
    int modes = 0;
    GetBodySupportedModes(modes);
    std::uint16_t& block = blocks.GetBlockValue(6);
    ClearPins(block);
    PutAction(block, prepareAcquisition, true);
    PutAction(block, prepareRelease, !(master && (modes & kBodyModeAuto) == 0));
    blocks.EnableBlock(6, false);
}

void Back_Loden::ModifyBlock7ForImageAcquisition(Loden::FrameBlocks& blocks, bool master)
{
    if (!master && BodyFeature(5)) {
        blocks.DisableBlock(7, false);
        return;
    }
    PIBackIOPin start{};
    GetBodyFeatureStartAcqPin(start, master);
    EventBlock(blocks, 7, start, true, true);
}

// ---- still programs ----

void Back_Loden::Prepare4ImageAcq(double integrationTime)
{
    RunProgram("Prepare4ImageAcq", 0, kPrepareImage, CountOf(kPrepareImage),
               [&](FeatureList& list, Loden::FrameBlocks& blocks) {
                   std::uint16_t& general1 = Value(list, FF::kFF_ModeGeneral1);
                   general1 = FF::FrmFeatModeGeneral1::frmheader.Put(general1, 1);
                   for (int n : {0, 1, 2, 3}) {
                       ClearPins(blocks.GetBlockValue(n));
                       blocks.DisableBlock(n, false);
                   }
                   blocks.DisableBlock(4, false);
                   Value(list, FF::kFF_ActScannerDelayLow) = std::uint16_t(Camera::Seconds2Ticks(0.5));
                   blocks.DisableBlock(5, false);
                   for (int n : {6, 7}) {
                       ClearPins(blocks.GetBlockValue(n));
                       blocks.DisableBlock(n, false);
                   }
                   double preDelay = 0.0;
                   GetBodyPreDelay(preDelay);
                   SetDelay(list, FF::kFF_PreDelayLow, FF::kFF_PreDelayHigh, preDelay);
                   blocks.DisableBlock(8, false);
                   blocks.EnableBlock(9, true);
                   for (int n : {10, 11}) {
                       ClearPins(blocks.GetBlockValue(n));
                       blocks.DisableBlock(n, false);
                   }
                   SetDelay(list, FF::kFF_ExposureDelayLow, FF::kFF_ExposureDelayHigh, integrationTime);
                   blocks.DisableBlock(12, false);
                   ClearPins(blocks.GetBlockValue(13));
                   blocks.DisableBlock(13, false);
                   double postDelay = 0.0;
                   GetBodyPostDelay(postDelay);
                   SetDelay(list, FF::kFF_PostDelayLow, FF::kFF_PostDelayHigh, postDelay);
                   blocks.DisableBlock(14, false);
                   ClearPins(blocks.GetBlockValue(15));
                   blocks.DisableBlock(15, false);
                   blocks.EnableBlock(16, true);
                   blocks.EnableBlock(17, false);
                   blocks.EnableBlock(18, true);
                   Value(list, FF::kFF_FlashDelayLow) = 0;
                   blocks.DisableBlock(19, false);
                   ClearPins(blocks.GetBlockValue(20));
                   blocks.DisableBlock(20, true);
                   return false;
               });
}

Back_Loden::ReleasePins Back_Loden::ModifyReleaseBlocks(Loden::FrameBlocks& blocks, int isBodyMaster)
{
    ReleasePins pins{};
    pins.adapterRelease = isBodyMaster && (!Host().HasData || GetBodyFeatureAdapterRelease() != 0);
    for (int n : {0, 1, 2})
        blocks.DisableBlock(n, false);
    if (pins.adapterRelease) {
        PIBackIOPin adapter{};
        GetBodyFeatureAdapterReleasePin(adapter);
        EventBlock(blocks, 3, adapter, true);
    } else {
        blocks.DisableBlock(3, false);
    }
    GetBodyFeaturePrepAcqPin(pins.prepare);
    GetBodyFeaturePrepReleasePin(pins.release);
    pins.master = isBodyMaster && !pins.adapterRelease;
    ModifyBlock6ForImageAcquisition(blocks, pins.master, pins.prepare, pins.release);
    ModifyBlock7ForImageAcquisition(blocks, pins.master);
    double preDelay = 0.0;
    GetBodyPreDelay(preDelay);
    SetPredelayBlock(blocks, preDelay);
    return pins;
}

void Back_Loden::ModifyExposureEnd(TKList<Camera::FrameFeature>& list, Loden::FrameBlocks& blocks, bool timed,
                                   bool master, double integrationTime)
{
    if (timed) {
        blocks.DisableBlock(11, false);
        SetDelay(list, FF::kFF_ExposureDelayLow, FF::kFF_ExposureDelayHigh, integrationTime);
        blocks.EnableBlock(12, false);
        return;
    }
    // The body signals the end of the exposure.
    PIBackIOPin end{};
    GetBodyFeatureEndAcqPin(end, master);
    EventBlock(blocks, 11, end, true);
    blocks.DisableBlock(12, false);
}

void Back_Loden::ModifyClosingBlocks(TKList<Camera::FrameFeature>& list, Loden::FrameBlocks& blocks,
                                     const PIBackIOPin& prepare)
{
    double postDelay = 0.0;
    GetBodyPostDelay(postDelay);
    SetDelay(list, FF::kFF_PostDelayLow, FF::kFF_PostDelayHigh, postDelay);
    blocks.EnableBlock(14, false);
    ActionBlock(blocks, 15, prepare, false);
}

void Back_Loden::Modify4ImageAcq(double integrationTime, int isBodyMaster, int antimoire)
{
    RunProgram("Modify4ImageAcq", 0, kModifyImage, CountOf(kModifyImage),
               [&](FeatureList& list, Loden::FrameBlocks& blocks) {
                   const bool hostAsks = Host().HasData != nullptr;
                   if (!hostAsks || GetBodyFeatureLCShutter() != 0)
                       EnableLCShutter(false);
                   Value(list, FF::kFF_BlockEnable2) |= 0x8000;
                   std::uint16_t& general2 = Value(list, FF::kFF_ModeGeneral2);
                   general2 = FF::FrmFeatModeGeneral2::antimoire.Put(general2, antimoire ? 1 : 0);
                   const ReleasePins pins = ModifyReleaseBlocks(blocks, isBodyMaster);
                   blocks.DisableBlock(4, false);
                   blocks.DisableBlock(5, false);

                   const bool noAutoClose = !hostAsks || GetBodyFeatureNoAutoShutterClose() != 0;
                   PIBackIOPin flash{};
                   GetBodyFeatureFlashPin(flash);
                   std::uint16_t& block10 = blocks.GetBlockValue(10);
                   ClearPins(block10);
                   if ((pins.adapterRelease || !isBodyMaster) && !noAutoClose)
                       PutEvent(block10, pins.release, false);
                   PutAction(block10, flash, true);
                   blocks.EnableBlock(10, false);

                   const bool timed = noAutoClose || !hostAsks || GetBodyNoExposureTimeEndSignal() != 0;
                   ModifyExposureEnd(list, blocks, timed, pins.master, integrationTime);
                   std::uint16_t& block13 = blocks.GetBlockValue(13);
                   ClearPins(block13);
                   if (noAutoClose)
                       PutAction(block13, pins.release, false);
                   PutAction(block13, flash, false);
                   blocks.EnableBlock(13, false);
                   ModifyClosingBlocks(list, blocks, pins.prepare);
                   return false;
               });
}

void Back_Loden::Modify4MultishotAcq(double integrationTime, int isBodyMaster, TKType mode, std::uint32_t shotIndex)
{
    RunProgram("Modify4MultishotAcq", 0, kModifyMultishot, CountOf(kModifyMultishot),
               [&](FeatureList& list, Loden::FrameBlocks& blocks) {
                   const bool hostAsks = Host().HasData != nullptr;
                   std::uint16_t& general2 = Value(list, FF::kFF_ModeGeneral2);
                   general2 = FF::FrmFeatModeGeneral2::antimoire.Put(general2, 0);
                   const ReleasePins pins = ModifyReleaseBlocks(blocks, isBodyMaster);

                   // The scanner moves to the shot's position and settles.
                   const std::uint32_t shots = GetNumShots(mode);
                   const Camera::ScannerPair* pair = mCamera->GetScannerPositions(shots).Get(shotIndex);
                   if (!pair)
                       tk_raise_assertion("thePair", kSource, __LINE__);
                   if (LodenDebug::On(LodenDebug::kBack)) {
                       char line[160];
                       std::snprintf(line, sizeof line,
                                     "Back_Loden::Modify4MultishotAcq - %2d of %2d - Pos: %2d %2d - Val: %4d %4d\n",
                                     int(shotIndex + 1), int(shots), int(pair->column), int(pair->row),
                                     int(pair->positionX), int(pair->positionY));
                       DebugStream() << line;
                   }
                   Value(list, FF::kFF_ActScanPosX) = pair->positionX;
                   Value(list, FF::kFF_ActScanPosY) = pair->positionY;
                   blocks.EnableBlock(4, false);
                   Value(list, FF::kFF_ActScannerDelayLow) =
                       std::uint16_t(Camera::Seconds2Ticks(Type().scannerSettleTime));
                   blocks.EnableBlock(5, false);

                   const bool noAutoClose = !hostAsks || GetBodyFeatureNoAutoShutterClose() != 0;
                   if (hostAsks && (pins.adapterRelease || !isBodyMaster) && !noAutoClose) {
                       EventBlock(blocks, 10, pins.release, false);
                   } else {
                       blocks.DisableBlock(10, false);
                   }
                   const bool timed = noAutoClose || GetBodyNoExposureTimeEndSignal() != 0;
                   ModifyExposureEnd(list, blocks, timed, pins.master, integrationTime);
                   if (noAutoClose) {
                       ActionBlock(blocks, 13, pins.release, false);
                   } else {
                       blocks.DisableBlock(13, false);
                   }
                   ModifyClosingBlocks(list, blocks, pins.prepare);
                   return false;
               });
}

void Back_Loden::Modify4BlackRefAcq(double integrationTime)
{
    RunProgram("Modify4BlackRefAcq", 0, kBlackRef, CountOf(kBlackRef),
               [&](FeatureList& list, Loden::FrameBlocks& blocks) {
                   for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11})
                       blocks.DisableBlock(n, false);
                   SetDelay(list, FF::kFF_ExposureDelayLow, FF::kFF_ExposureDelayHigh, integrationTime);
                   blocks.EnableBlock(12, false);
                   for (int n : {13, 14, 15})
                       blocks.DisableBlock(n, false);
                   return false;
               });
}

// ---- live programs ----

namespace {

struct Area {
    std::uint32_t x, y, width, height;
};

void PutArea(FeatureList& list, const Area& area)
{
    Value(list, FF::kFF_AoiStartX) = std::uint16_t(area.x);
    Value(list, FF::kFF_AoiStopX) = std::uint16_t(area.x + area.width);
    Value(list, FF::kFF_AoiStartY) = std::uint16_t(area.y);
    Value(list, FF::kFF_AoiStopY) = std::uint16_t(area.y + area.height);
}

void PutBinning(FeatureList& list, bool detail, std::uint32_t binning)
{
    using Bin = FF::FrmFeatBinSkip;
    std::uint16_t& x = Value(list, FF::kFF_BinSkipX);
    std::uint16_t& y = Value(list, FF::kFF_BinSkipY);
    if (detail) {
        x = Bin::skip1.Put(Bin::bin1.Put(x, 1), 0);
        y = Bin::skip1.Put(Bin::bin1.Put(y, 1), 0);
    } else {
        x = Bin::skip1.Put(Bin::bin1.Put(x, 1), binning - 1);
        y = Bin::bin1.Put(y, binning);
    }
}

} // namespace

template <class Steps>
void Back_Loden::RunLiveProgram(const char* name, std::uint32_t frameSet, const std::uint32_t* ids, std::size_t count,
                                bool detail, std::uint32_t binning, const PIRect& region, Steps&& steps)
{
    RunProgram(name, frameSet, ids, count, [&](FeatureList& list, Loden::FrameBlocks& blocks) {
        const std::uint16_t oldBinY = Value(list, FF::kFF_BinSkipY);
        const Area oldArea{Value(list, FF::kFF_AoiStartX), Value(list, FF::kFF_AoiStartY),
                           std::uint32_t(Value(list, FF::kFF_AoiStopX) - Value(list, FF::kFF_AoiStartX)),
                           std::uint32_t(Value(list, FF::kFF_AoiStopY) - Value(list, FF::kFF_AoiStartY))};
        steps(list, blocks);
        PutBinning(list, detail, binning);
        Area area{region.left, region.top, region.width, region.height};
        if (!detail) {
            const Camera::CameraTableRow& row = mCamera->GetProperties();
            OverviewRegion(row.width, row.height, binning, mType, area.x, area.y, area.width, area.height);
        }
        PutArea(list, area);

        // The device handle learns frame sizes only when the transfer opens:
        // a program that changes its frame's size reopens it.
        const std::uint32_t oldBin = FF::FrmFeatBinSkip::bin1.Get(oldBinY);
        const bool resized =
            detail ? (oldArea.width != region.width || oldArea.height != region.height || oldArea.x != region.left ||
                      oldArea.y != region.top || oldBin != 1)
                   : oldBin != binning;
        bool reopen = false;
        if (mTransferOpen && resized) {
            if (const FireC_RES res = mCamera->CloseFrameTransfer(); res != FireC_RES_OK)
                ProgramFailed("CloseFrameTransfer", name, "FireC_CloseFrameTransfer", res, __LINE__);
            mTransferOpen = 0;
            reopen = true;
        }
        if (const FireC_RES res = mCamera->SetFrameFeatures(list, frameSet); res != FireC_RES_OK)
            ProgramFailed("SetFrameFeatures", name, "FireC_ConfigureFrame", res, __LINE__);
        if (reopen) {
            if (const FireC_RES res = mCamera->OpenFrameTransfer(); res != FireC_RES_OK)
                ProgramFailed("OpenFrameTransfer", name, "FireC_OpenFrameTransfer", res, __LINE__);
            mTransferOpen = 1;
            std::uint32_t size = 0;
            if (const FireC_RES res = mCamera->GetBufLen(size, GetIndex(mAcquisitionMode.load()));
                res != FireC_RES_OK)
                ProgramFailed("GetBufLen", name, "FireC_OpenFrameTransfer", res, __LINE__);
            SetMinimumSize(size);
        }
        // Written here: the frame of RunProgram writes nothing more.
        return true;
    });
}

namespace {

// The steps the two base live programs share; exposure is the frame's.
void PrepareLiveBlocks(FeatureList& list, Loden::FrameBlocks& blocks, double exposure)
{
    std::uint16_t& general1 = Value(list, FF::kFF_ModeGeneral1);
    general1 = FF::FrmFeatModeGeneral1::frmheader.Put(general1, 1);
    general1 = FF::FrmFeatModeGeneral1::pixelbytes.Put(general1, 0);
    for (int n = 0; n <= 7; ++n)
        blocks.DisableBlock(n, false);
    SetDelay(list, FF::kFF_PreDelayLow, FF::kFF_PreDelayHigh, 0.0);
    blocks.DisableBlock(8, false);
    blocks.EnableBlock(9, false);
    blocks.DisableBlock(10, false);
    blocks.DisableBlock(11, false);
    SetDelay(list, FF::kFF_ExposureDelayLow, FF::kFF_ExposureDelayHigh, exposure);
    blocks.EnableBlock(12, false);
    blocks.DisableBlock(13, false);
    SetDelay(list, FF::kFF_PostDelayLow, FF::kFF_PostDelayHigh, 0.0);
    blocks.DisableBlock(14, false);
    blocks.DisableBlock(15, false);
    for (int n : {16, 17, 18})
        blocks.EnableBlock(n, false);
    Value(list, FF::kFF_FlashDelayLow) = 0;
    blocks.DisableBlock(19, false);
    ClearPins(blocks.GetBlockValue(20));
    blocks.EnableBlock(20, true);
}

} // namespace

void Back_Loden::Prepare4OverviewAcq(double integrationTime, std::uint32_t binning)
{
    const std::uint32_t b = std::max<std::uint32_t>(1, binning);
    RunLiveProgram("Prepare4OverviewAcq", 2, kPrepareLive, CountOf(kPrepareLive), false, b, PIRect{},
                   [&](FeatureList& list, Loden::FrameBlocks& blocks) {
                       PrepareLiveBlocks(list, blocks, integrationTime / b);
                   });
}

void Back_Loden::Prepare4DetailAcq(double integrationTime, const PIRect& region)
{
    RunLiveProgram("Prepare4DetailAcq", 1, kPrepareLive, CountOf(kPrepareLive), true, 1, region,
                   [&](FeatureList& list, Loden::FrameBlocks& blocks) {
                       PrepareLiveBlocks(list, blocks, integrationTime / 5);
                   });
}

namespace {

// What the two live frame programs share. useLC: the body's LC shutter is
// to be used for this frame; withLC: the body has one (or is not asked).
void ModifyLiveBlocks(FeatureList& list, Loden::FrameBlocks& blocks, double exposure, bool withLC, bool useLC,
                      const PIBackIOPin& lcPin, const std::function<void(Loden::FrameBlocks&, double)>& predelay)
{
    for (int n = 0; n <= 5; ++n)
        blocks.DisableBlock(n, false);
    if (withLC) {
        ActionBlock(blocks, 6, lcPin, true);
    } else {
        blocks.DisableBlock(6, false);
    }
    blocks.DisableBlock(7, false);
    if (withLC)
        predelay(blocks, 0.001);
    else
        blocks.DisableBlock(8, false);
    blocks.DisableBlock(10, false);
    blocks.DisableBlock(11, false);
    SetDelay(list, FF::kFF_ExposureDelayLow, FF::kFF_ExposureDelayHigh, exposure);
    if (withLC) {
        ActionBlock(blocks, 13, lcPin, false);
        SetDelay(list, FF::kFF_PostDelayLow, FF::kFF_PostDelayHigh, useLC ? 0.01 : 0.001);
        blocks.EnableBlock(14, false);
    } else {
        blocks.DisableBlock(13, false);
        blocks.DisableBlock(14, false);
    }
    // Block 19 off, without notification.
    Value(list, FF::kFF_BlockEnable2) &= std::uint16_t(~0x0008u);
    Value(list, FF::kFF_BlockNotify2) &= std::uint16_t(~0x0008u);
}

} // namespace

void Back_Loden::Modify4OverviewAcq(double integrationTime, std::uint32_t binning)
{
    const std::uint32_t b = std::max<std::uint32_t>(1, binning);
    RunLiveProgram("Modify4OverviewAcq", 2, kModifyOverview, CountOf(kModifyOverview), false, b, PIRect{},
                   [&](FeatureList& list, Loden::FrameBlocks& blocks) {
                       const bool withLC = !Host().HasData || GetBodyFeatureLCShutter() != 0;
                       bool useLC = false;
                       if (withLC) {
                           GetBodyFeatureUseLCShutter(useLC);
                           if (useLC)
                               EnableLCShutter(true);
                       }
                       PIBackIOPin lcPin{};
                       GetBodyFeatureLCShutterPin(lcPin);
                       ModifyLiveBlocks(list, blocks, integrationTime / b, withLC, useLC, lcPin,
                                        [this](Loden::FrameBlocks& v, double s) { SetPredelayBlock(v, s); });
                   });
}

void Back_Loden::Modify4DetailAcq(double integrationTime, const PIRect& region)
{
    RunLiveProgram("Modify4DetailAcq", 1, kModifyDetail, CountOf(kModifyDetail), true, 1, region,
                   [&](FeatureList& list, Loden::FrameBlocks& blocks) {
                       const bool withLC = !Host().HasData || GetBodyFeatureLCShutter() != 0;
                       bool useLC = false;
                       if (withLC)
                           GetBodyFeatureUseLCShutter(useLC);
                       PIBackIOPin lcPin{};
                       GetBodyFeatureLCShutterPin(lcPin);
                       ModifyLiveBlocks(list, blocks, integrationTime / 5, withLC, useLC, lcPin,
                                        [this](Loden::FrameBlocks& v, double s) { SetPredelayBlock(v, s); });
                   });
}
