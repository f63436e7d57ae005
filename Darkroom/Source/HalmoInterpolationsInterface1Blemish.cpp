// Defect searches and corrections dispatched by id to the interface's own
// objects. Corrections from a list run points, columns and rows first, then
// double columns (lists that have them), clusters and the smoothing around
// them, each on the image as the step before left it; the form with border
// corrects the core and then four mirrored border stripes. An int thrown by
// a search becomes the operation's result.
#include "HalmoInterpolationsInterface1.h"

#include "BinnedColumnOffset.h"
#include "Blemish4ShotBlinkerSuche000.h"
#include "BlemishFunktionen4.h"
#include "BlemishOffsetKorrektur.h"
#include "CBlemishPixel.h"
#include "CTimeTable.h"
#include "ImageChecks.h"
#include "RGBBlemishClusterKorrektur000.h"
#include "RandBereiche000.h"
#include "ScopeExit.h"

#include <algorithm>
#include <memory>
#include <climits>
#include <cstdio>
#include <vector>

namespace {

// Ints of the processing block: default ids of the blinker search, the
// defect correction and the blinker search-and-correct.
constexpr int kDefaultBlinkerSearch = 6;
constexpr int kDefaultCorrection = 7;
constexpr int kDefaultBlinkerLoop = 11;
// Ints of the blinker block: the loop's search id, correction id, point
// limit and most passes.
constexpr int kLoopSearch = 21;
constexpr int kLoopCorrection = 22;
constexpr int kLoopLimit = 23;
constexpr int kLoopPasses = 24;
constexpr int kBlinkerRemovalId = 260;
// Ints of the blinker block for the blinker pixel filter: passes of the
// pattern remover, the median remover's second and first count limits.
constexpr int kRemovalPasses = 15;
constexpr int kMedianCountLimit2 = 16;
constexpr int kMedianCountLimit1 = 17;
constexpr int kCorrectionBlockId = 503;
constexpr int kStripeWidth = 20;
constexpr int kStripeFailed = 8;
constexpr int kColumnSearch1Id = 272;
constexpr int kColumnSearch2Id = 273;
constexpr int kClusterCorrectionId = 504;
constexpr int kSearchListCapacity = 10000;

void Entry(CTimeTable& table, int step, const char* name, int rows, int columns, int a, int b)
{
    char label[CTimeTable::kLabelSize];
    std::snprintf(label, sizeof label, "%s : %d %d %d %d", name, rows, columns, a, b);
    table.AddEintrag(step, label);
}

CBereich WholeRegion(const CI2Matrix* image)
{
    CBereich whole;
    whole.Init(0, 0, image->Columns - 1, image->Rows - 1);
    return whole;
}

// The blinker pixel filter takes the image's size as 16-bit values.
bool FitsBlinkerFilter(const CI2Matrix* image)
{
    return image->Rows <= 65535 && image->Columns <= 65535;
}

// Runs a search, an int it throws becoming the result.
template <typename Search>
int Caught(Search&& search)
{
    try {
        return search();
    } catch (int code) {
        return code;
    }
}

bool RunsClusterSteps(int id)
{
    return id == 504 || id == 505 || id == 509;
}

// A blinker search of a region between the "Start" and "BlinkerSuche"
// steps, the id's table appended to the collecting table.
template <typename Search>
int TimedBlinkerSearch(HalmoInterpolationsInterface1& hi, int id, CBereich* region, Search&& search)
{
    if (!region)
        return -1;
    const int rows = region->LastRow - region->FirstRow + 1;
    const int columns = region->LastColumn - region->FirstColumn + 1;
    hi.SchrittTabelle->Reset();
    hi.SammelTabelle->Reset();
    Entry(*hi.SchrittTabelle, 0, "Start", rows, columns, 0, 0);
    const int result = Caught(search);
    Entry(*hi.SchrittTabelle, 1, "BlinkerSuche", rows, columns, 0, 0);
    hi.SammelTabelle->AddTimeTable(hi.GetZeittabelle(id));
    return result;
}

// The four-shot search of a region (null: the whole red plane) into a list
// or a mark image, on an object of its own; every id runs the same search.
template <typename Target>
int FourShotSearch(HalmoInterpolationsInterface1& hi, int id, CBereich* region, CI2Matrix* red, CI2Matrix* green,
                   CI2Matrix* blue, Target* target)
{
    CBereich whole;
    if (!region) {
        if (!darkroom::IsPlane(red))
            return -1;
        whole = WholeRegion(red);
        region = &whole;
    }
    return TimedBlinkerSearch(hi, id, region, [&] {
        Blemish4ShotBlinkerSuche000 search;
        search.SetParameter(hi.Blocks[HalmoInterpolationsInterface1::kBlemishSucheBlk].Ints,
                            hi.Blocks[HalmoInterpolationsInterface1::kBlemishSucheBlk].Doubles);
        return search.Suchen(region, red, green, blue, target);
    });
}

} // namespace

BlemishKorrektur000& HalmoInterpolationsInterface1::PointCorrectionFor(int id)
{
    if (id == 509)
        return Korrektur007;
    if (id == 505)
        return Korrektur003;
    return Korrektur2;
}

int HalmoInterpolationsInterface1::BlemishKorrektur(int, CI2Matrix* image, CBlemishPixel* list)
{
    return Korrektur2.Korrektur(image, list) < 0 ? -1 : 0;
}

int HalmoInterpolationsInterface1::BlemishKorrektur(int id, CI2Matrix* image, CBlemishPixel1* list)
{
    if (PointCorrectionFor(id).Korrektur(image, list) < 0)
        return -1;
    if (RunsClusterSteps(id)) {
        ClusterKorrektur3.Korrektur(image, list);
        ClusterGlaettung2.Glaettung(image, list);
    }
    return 0;
}

int HalmoInterpolationsInterface1::BlemishKorrekturOhneRand(int id, CI2Matrix* image, CBlemishPixel2* list)
{
    if (PointCorrectionFor(id).Korrektur(image, list) < 0)
        return -1;
    if (id == 503)
        return 0;
    if (id == 509)
        DSKorrektur004.Korrektur(image, list);
    else
        DSKorrektur000.Korrektur(image, list);
    ClusterKorrektur3.Korrektur(image, list);
    ClusterGlaettung2.Glaettung(image, list);
    return 0;
}

int HalmoInterpolationsInterface1::PointSearch(int id, CI2Matrix* image, CBlemishPixel* list)
{
    BlemishSuche1& search = id == 5 ? static_cast<BlemishSuche1&>(PunktSuche4) : PunktSuche2;
    return Caught([&] { return search.Suchen(image, list) < 0 ? -1 : 0; });
}

int HalmoInterpolationsInterface1::BlemishSuchen(int id, CI2Matrix* image, CBlemishPixel* list)
{
    return PointSearch(id, image, list);
}

int HalmoInterpolationsInterface1::BlemishSuchen(int id, CI2Matrix* image, CBlemishPixel1* list)
{
    if (id != 7)
        return PointSearch(id, image, list);
    return Caught([&] { return ClusterSuche1.Suchen(image, list) < 0 ? -1 : 0; });
}

int HalmoInterpolationsInterface1::BlemishSuchen(int id, CI2Matrix* image, CBlemishPixel2* list)
{
    if (!darkroom::IsPlane(image) || !list)
        return -1;
    const int rows = image->Rows;
    const int columns = image->Columns;
    list->Zeilenanzahl = rows;
    list->Spaltenanzahl = columns;
    list->Reset();
    Ueberwachung.ResetCounter();
    const int total = std::max(GetMaxSendCountBlemish(id, image, list), 1);
    Ueberwachung.UnitsTotal = total;
    SchrittTabelle->Reset();
    SammelTabelle->Reset();
    Entry(*SchrittTabelle, 0, "Start", rows, columns, 0, 0);
    int step = 1;
    OperationLaeuft = true;
    CBlemishPixel2 columnsFound(kSearchListCapacity);
    // A search's code other than 0 (the monitor's abort among them) ends
    // the steps and becomes the result.
    const int result = Caught([&] {
        bool clustersRan = false;
        if (ClusterSucheAn) {
            const int code = BlemishClusterSuchen(id, image, list);
            Entry(*SchrittTabelle, step++, "BlemishClusterSuchen", rows, columns, 0, 0);
            SammelTabelle->AddTimeTable(GetZeittabelle(id));
            if (code != 0)
                return code;
            clustersRan = true;
        }
        if (SpaltenSucheAn) {
            // The clusters found are corrected first, so that the column
            // search sees only what they left.
            if (clustersRan)
                BlemishKorrektur(kClusterCorrectionId, image, list);
            CBlemishPixel2* target = clustersRan ? &columnsFound : list;
            const int code = BlemishSpaltenSuchen(kColumnSearch2Id, image, target);
            Entry(*SchrittTabelle, step++, "BlemishSpaltenSuchen", rows, columns, Ueberwachung.PixelRest,
                  Ueberwachung.UnitsDone);
            SammelTabelle->AddTimeTable(GetZeittabelle(kColumnSearch2Id));
            if (code != 0)
                return code;
            if (clustersRan) {
                list->SetAblaufUeberwachung(&Ueberwachung);
                const int merged = Caught([&] { return list->AddCBlemishPixel2(&columnsFound) < 0 ? -1 : 0; });
                list->ResetAblaufUeberwachung();
                Entry(*SchrittTabelle, step++, "AddCBlemishPixel2", rows, columns, Ueberwachung.PixelRest,
                      Ueberwachung.UnitsDone);
                if (merged != 0)
                    return merged;
            }
        }
        Ueberwachung.UpdatePixelCounter(total);
        Entry(*SchrittTabelle, step, "BlemishSuchen", rows, columns, Ueberwachung.UnitsTotal, Ueberwachung.UnitsDone);
        return 0;
    });
    OperationLaeuft = false;
    return result;
}

int HalmoInterpolationsInterface1::BlemishSpaltenSuchen(int id, CI2Matrix* image, CBlemishPixel2* list)
{
    if (!darkroom::IsPlane(image) || !list)
        return -1;
    const int tableId = id == kColumnSearch1Id ? kColumnSearch1Id : kColumnSearch2Id;
    BlemishSpaltenSuche1& search = id == kColumnSearch1Id ? *SpaltenSuche1 : *SpaltenSuche2;
    // Inside the combined search the tables are that search's.
    const bool timed = !OperationLaeuft;
    if (timed) {
        SchrittTabelle->Reset();
        SammelTabelle->Reset();
        Entry(*SchrittTabelle, 0, "Start", image->Rows, image->Columns, 0, 0);
    }
    const int result = Caught([&] { return search.Suchen(image, list) < 0 ? -1 : 0; });
    if (timed) {
        Entry(*SchrittTabelle, 1, "BlemishSpaltenSuche", image->Rows, image->Columns, 0, 0);
        SammelTabelle->AddTimeTable(GetZeittabelle(tableId));
    }
    return result;
}

int HalmoInterpolationsInterface1::BlemishClusterSuchen(int id, CI2Matrix* image, CBlemishPixel2* list)
{
    BlemishClusterSuche3* search = nullptr;
    switch (id) {
    case 3:
    case 5:
        return PointSearch(id, image, list);
    case 7:
        return Caught([&] { return ClusterSuche1.Suchen(image, list) < 0 ? -1 : 0; });
    case 9:
        search = ClusterSuche3.get();
        break;
    case 11:
        search = ClusterSuche5.get();
        break;
    default:
        search = ClusterSuche4.get();
        break;
    }
    search->SetClusterKrlLen();
    return Caught([&] { return search->Suchen(image, list) < 0 ? -1 : 0; });
}

int HalmoInterpolationsInterface1::GetMaxSendCountBlemish(int id, CI2Matrix* image, CBlemishPixel2* list)
{
    if (!darkroom::IsPlane(image))
        return -1;
    const int rows = image->Rows;
    const int columns = image->Columns;
    long long count = 0;
    int searches = 0;
    if (ClusterSucheAn) {
        ++searches;
        BlemishClusterSuche3* search = id == 9 ? ClusterSuche3.get() : id == 10 ? ClusterSuche4.get() : ClusterSuche5.get();
        count += search->GetMaxSendCount(rows, columns);
    }
    if (SpaltenSucheAn) {
        ++searches;
        count += SpaltenSuche2->GetMaxSendCount(rows, columns);
    }
    // Both searches ran: the column list is merged into the cluster list.
    if (searches == 2) {
        CBlemishPixel2 empty(kSearchListCapacity);
        count += (list ? list : &empty)->GetMaxSendCount_Add(rows, columns);
    }
    return static_cast<int>(std::min<long long>(count, INT_MAX));
}

int HalmoInterpolationsInterface1::BlinkerSuchen(int id, CI2Matrix* image, CBlemishPixel2* list)
{
    if (!darkroom::IsPlane(image))
        return -1;
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultBlinkerSearch];
    CBereich whole = WholeRegion(image);
    return BlinkerSuchen(id, &whole, image, list);
}

int HalmoInterpolationsInterface1::BlinkerSuchen(int id, CBereich* region, CI2Matrix* image, CBlemishPixel2* list)
{
    return TimedBlinkerSearch(*this, id, region, [&] {
        switch (id) {
        case 252:
            return BlinkerSuche001.Suchen(region, image, list);
        case 253:
            return BlinkerSuche002.Suchen(region, image, list);
        case 254:
            return BlinkerSuche003.Suchen(region, image, list);
        case 256:
            return BlinkerSuche005.Suchen(region, image, list);
        case 257:
            return BlinkerSucheA001.Suchen(region, image, list);
        case 258:
            return BlinkerSucheA002.Suchen(region, image, list);
        default:
            return BlinkerSucheB001.Suchen(region, image, list);
        }
    });
}

int HalmoInterpolationsInterface1::BlinkerSuchen(int id, CI2Matrix* image, CI2Matrix* marks)
{
    if (!darkroom::IsPlane(image))
        return -1;
    CBereich whole = WholeRegion(image);
    return BlinkerSuchen(id, &whole, image, marks);
}

int HalmoInterpolationsInterface1::BlinkerSuchen(int id, CBereich* region, CI2Matrix* image, CI2Matrix* marks)
{
    return TimedBlinkerSearch(*this, id, region, [&] { return BlinkerSucheB001.Suchen(region, image, marks); });
}

int HalmoInterpolationsInterface1::BlinkerSuchen4Shot(int id, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                                      CBlemishPixel2* list)
{
    return FourShotSearch(*this, id, nullptr, red, green, blue, list);
}

int HalmoInterpolationsInterface1::BlinkerSuchen4Shot(int id, CBereich* region, CI2Matrix* red, CI2Matrix* green,
                                                      CI2Matrix* blue, CBlemishPixel2* list)
{
    return FourShotSearch(*this, id, region, red, green, blue, list);
}

int HalmoInterpolationsInterface1::BlinkerSuchen4Shot(int id, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                                      CI2Matrix* marks)
{
    return FourShotSearch(*this, id, nullptr, red, green, blue, marks);
}

int HalmoInterpolationsInterface1::BlinkerSuchen4Shot(int id, CBereich* region, CI2Matrix* red, CI2Matrix* green,
                                                      CI2Matrix* blue, CI2Matrix* marks)
{
    return FourShotSearch(*this, id, region, red, green, blue, marks);
}

int HalmoInterpolationsInterface1::BlemishNLPSuchen(int, int n, CI2Matrix** images, int* values,
                                                    CBlemishPixel2* list)
{
    return NLPSuche.Suchen(n, images, values, list) < 0 ? -1 : 0;
}

int HalmoInterpolationsInterface1::BlinkerExtraktion(int threshold, CI2Matrix* marks, CBlemishPixel2* list,
                                                     int columnOffset, int rowOffset)
{
    return ExtractBlinkerPixel(threshold, marks, list, columnOffset, rowOffset) < 0 ? -1 : 0;
}

int HalmoInterpolationsInterface1::BlinkerSuchenUndKorrigieren(int id, CI2Matrix* image)
{
    if (!darkroom::IsPlane(image))
        return -1;
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultBlinkerLoop];
    if (id == kBlinkerRemovalId && !FitsBlinkerFilter(image))
        return -1;
    SchrittTabelle->Reset();
    SammelTabelle->Reset();
    Entry(*SchrittTabelle, 0, "Start", image->Rows, image->Columns, 0, 0);
    const ParameterBlock& blinker = Blocks[kBlemishSucheBlk];
    if (id == kBlinkerRemovalId) {
        BlinkerPixelFilter->RemoveBlinkerPixelOnBayerImage(
            static_cast<unsigned short>(image->Columns), static_cast<unsigned short>(image->Rows), image->Pixels,
            static_cast<blinkertype>(blinker.Ints[kRemovalPasses]), static_cast<float>(blinker.Doubles[0]));
    } else {
        const int* loop = blinker.Ints;
        const int search =
            loop[kLoopSearch] < 0 ? Blocks[kProcessing].Ints[kDefaultBlinkerSearch] : loop[kLoopSearch];
        const int correction =
            loop[kLoopCorrection] < 0 ? Blocks[kProcessing].Ints[kDefaultCorrection] : loop[kLoopCorrection];
        const int limit = loop[kLoopLimit];
        const int passes = loop[kLoopPasses];
        // Search and correct until few enough blinkers are left or the
        // passes are spent; at least one pass.
        CBlemishPixel2 found(10000);
        int pass = 0;
        do {
            found.Reset();
            BlinkerSuchen(search, image, &found);
            BlemishKorrektur(correction, image, &found);
            ++pass;
        } while (found.Punktdefekte > limit && pass < passes);
    }
    Entry(*SchrittTabelle, 1, "BlinkerSucheUndKorrektur", image->Rows, image->Columns, 0, 0);
    return 0;
}

int HalmoInterpolationsInterface1::BlinkerSuchenUndKorrigieren(int, CI2Matrix* input, CI2Matrix* output)
{
    if (!darkroom::IsPlane(input) || !darkroom::IsPlane(output) || !darkroom::SameSize(input, output) ||
        darkroom::Overlaps(input, output) || !FitsBlinkerFilter(input))
        return -1;
    SchrittTabelle->Reset();
    SammelTabelle->Reset();
    Entry(*SchrittTabelle, 0, "Start", input->Rows, input->Columns, 0, 0);
    const ParameterBlock& blinker = Blocks[kBlemishSucheBlk];
    BlinkerPixelFilter->RemoveBlinkerPixelOnBayerImage(
        static_cast<unsigned short>(input->Columns), static_cast<unsigned short>(input->Rows), input->Pixels,
        output->Pixels, static_cast<unsigned short>(blinker.Ints[kMedianCountLimit1]),
        static_cast<float>(blinker.Doubles[2]), static_cast<unsigned short>(blinker.Ints[kMedianCountLimit2]),
        static_cast<float>(blinker.Doubles[1]));
    Entry(*SchrittTabelle, 1, "BlinkerSucheUndKorrektur", input->Rows, input->Columns, 0, 0);
    return 0;
}

int HalmoInterpolationsInterface1::BlemishKorrektur(int id, CI2Matrix* image, CBlemishPixel2* list)
{
    SchrittTabelle->Reset();
    SchrittTabelle->AddEintrag(0, "Start");
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultCorrection];
    return Caught([&] { return BlemishKorrekturMitRand(id, image, list); });
}

int HalmoInterpolationsInterface1::BlemishKorrekturMitRand(int id, CI2Matrix* image, CBlemishPixel2* list)
{
    BlemishKorrekturOhneRand(id, image, list);
    SchrittTabelle->AddEintrag(1, "Kernbereich");
    const struct
    {
        int side;
        const char* name;
    } stripes[] = {{0, "Linker Rand"}, {1, "Rechter Rand"}, {3, "Oberer Rand"}, {2, "Unterer Rand"}};
    // Every stripe runs; the first one that fails gives the result.
    int result = 0;
    int step = 2;
    for (const auto& stripe : stripes) {
        const int code = BlemishKorrekturRand(stripe.side, id, image, list);
        if (result == 0)
            result = code;
        SchrittTabelle->AddEintrag(step++, stripe.name);
    }
    return result;
}

int HalmoInterpolationsInterface1::BlemishKorrekturRand(int side, int id, CI2Matrix* image, CBlemishPixel2* list)
{
    if (!darkroom::IsPlane(image) || !list)
        return -1;
    CBereich_Offset region;
    region.Init2(0, 0, image->Columns - 1, image->Rows - 1, 1);
    region.KeepPosition = false;
    RandBereiche000 stripes(image, &region);
    stripes.SetRand(kStripeWidth);
    CBereich_Offset source;
    CBereich_Offset target;
    switch (side) {
    case 1:
        stripes.GetRechtenRandBereich(&source, &target);
        break;
    case 2:
        stripes.GetUnterenRandBereich(&source, &target);
        break;
    case 3:
        stripes.GetOberenRandBereich(&source, &target);
        break;
    default:
        stripes.GetLinkenRandBereich(&source, &target);
        break;
    }
    const int rows = source.LastRow - source.FirstRow + 1;
    const int columns = source.LastColumn - source.FirstColumn + 1;
    if (rows < 1 || columns < 1)
        return kStripeFailed;
    std::vector<unsigned short> pixels(static_cast<std::size_t>(rows) * columns);
    CI2Matrix stripe;
    stripe.Init(rows, columns, pixels.data());
    if (stripes.CreateBrcAlgRandCopy(&source, image, &stripe) != 0)
        return kStripeFailed;
    // The list's coordinates map onto the stripe through the correction
    // offsets; they are put back however the correction ends.
    int ints[4];
    double doubles[1];
    GetParameter(kCorrectionBlockId, ints, doubles);
    const int rowOffset = ints[0];
    const int columnOffset = ints[1];
    const darkroom::ScopeExit restore([&] {
        ints[0] = rowOffset;
        ints[1] = columnOffset;
        SetParameter(kCorrectionBlockId, ints, doubles);
    });
    ints[0] = rowOffset + source.FirstRow;
    ints[1] = columnOffset + source.FirstColumn;
    SetParameter(kCorrectionBlockId, ints, doubles);
    int result = BlemishKorrekturOhneRand(id, &stripe, list);
    if (result == 0 && stripes.CopyBrc(&target, &stripe, image) != 0)
        result = kStripeFailed;
    return result;
}

int HalmoInterpolationsInterface1::BlemishKorrekturSpalte(int, int columnFactor, int rowFactor, CI2Matrix* image,
                                                          CBlemishPixel2* list)
{
    SchrittTabelle->Reset();
    SchrittTabelle->AddEintrag(0, "Start");
    const int result = Caught([&] {
        return list && Korrektur2.BinningKorrektur(image, list->SDV.get(), columnFactor, rowFactor) == 0 ? 0 : -1;
    });
    SchrittTabelle->AddEintrag(1, "Spaltenkorrektur");
    return result;
}

int HalmoInterpolationsInterface1::BlemishKorrekturSpalte2(int id, int columnFactor, int rowFactor,
                                                           CI2Matrix* image, CBlemishPixel2* list)
{
    return darkroom::WithBinnedColumnOffset(Korrektur2, BinningDefektModus, columnFactor, [&] {
        return BlemishKorrekturSpalte(id, columnFactor, rowFactor, image, list);
    });
}

int HalmoInterpolationsInterface1::RGBBlemishKorrektur(int id, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                                       CBlemishPixel2* list)
{
    int result = 0;
    switch (id) {
    case 805: {
        RGBBlemishKorrektur002 fourShot;
        fourShot.SetParameter(Blocks[kBlemishKorrektur].Ints, Blocks[kBlemishKorrektur].Doubles);
        result = fourShot.Korrektur(red, green, blue, list);
        break;
    }
    case 803:
    case 804:
        result = (id == 803 ? RGBKorrektur000 : RGBKorrektur001).Korrektur(red, green, blue, list);
        if (result >= 0)
            result = RGBDSKorrektur003.Korrektur(red, green, blue, list);
        break;
    default:
        result = RGBKorrektur000.Korrektur(red, green, blue, list);
        if (result >= 0)
            result = RGBDSKorrektur000.Korrektur(red, green, blue, list);
        break;
    }
    return result < 0 ? -1 : 0;
}

int HalmoInterpolationsInterface1::RGBBlemishKorrektur(int id, int redOffset, CI2Matrix* red, CI2Matrix* green,
                                                       CI2Matrix* blue, CBlemishPixel2* list)
{
    ParameterBlock& block = Blocks[kBlemishKorrektur];
    RGBBlemishKorrektur002 fourShot;
    fourShot.SetParameter(block.Ints, block.Doubles);
    fourShot.redOffset = redOffset;
    if (fourShot.Korrektur(red, green, blue, list) < 0)
        return -1;
    if (id == 805) {
        RGBBlemishClusterKorrektur000 clusters;
        clusters.SetParameter(block.Ints, block.Doubles);
        clusters.redOffset = redOffset;
        if (clusters.Korrektur(red, green, blue, list) < 0)
            return -1;
    }
    return 0;
}

// Each mark-buffer step runs on an object of its own whose threshold is the
// interface's max grey (and whose offset, for two images, int 1 of the
// general block). A mask of the wrong size throws 7 through to the caller.
namespace {

constexpr int kMarkThreshold = 16383;
constexpr int kMarkOffset = 50;
constexpr int kMarkWithoutFirstThreshold = 283;

} // namespace

int HalmoInterpolationsInterface1::RauschBlinkerMarkieren(int, CI2Matrix* image, CI4Matrix* mask)
{
    BlemishOffsetKorrektur000 marker(kMarkThreshold, kMarkOffset);
    marker.threshold = Blocks[kAllgemein].Ints[0];
    return marker.Markierung(image, mask);
}

int HalmoInterpolationsInterface1::RauschBlinkerMarkieren(int id, CI2Matrix* image, CI2Matrix* second, CI4Matrix* mask)
{
    std::unique_ptr<BlemishOffsetKorrektur000> marker;
    if (id == kMarkWithoutFirstThreshold)
        marker = std::make_unique<BlemishOffsetKorrektur001>(kMarkThreshold, kMarkOffset);
    else
        marker = std::make_unique<BlemishOffsetKorrektur000>(kMarkThreshold, kMarkOffset);
    marker->threshold = Blocks[kAllgemein].Ints[0];
    marker->offset = Blocks[kAllgemein].Ints[1];
    return marker->Markierung2(image, second, mask);
}

int HalmoInterpolationsInterface1::RauschBlinkerKorrigieren(int, CI2Matrix* image, CI4Matrix* mask)
{
    BlemishOffsetKorrektur000 corrector(kMarkThreshold, kMarkOffset);
    corrector.threshold = Blocks[kAllgemein].Ints[0];
    return corrector.Korrektur(image, mask);
}
