// The low-pass deviation searches over a region (in strips), their
// whole-image forms, and the contrast searches A001 and A002.
#include "BlemishBlinkerSuche.h"

#include "BlemishBlinkerAbweichung.h"
#include "BlemishFunktionen4.h"
#include "CBlemishPixel.h"
#include "CTimeTable.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cstdio>

using darkroom_blinker::Rules;

namespace {

void Record(CTimeTable* table, int& step, const char* format, int rows, int columns)
{
    char label[96];
    std::snprintf(label, sizeof label, format, rows, columns, 0, 0);
    table->AddEintrag(step++, label);
}

// The list's points emptied, the search's points appended at the region's
// origin, the count set.
template <typename Search>
void ReplacePoints(CBlemishPixel2* list, int firstRow, int firstColumn, Search&& search)
{
    list->PDV->akt_anz = 0;
    search([&](int r, int c) { list->PDV->AddPunktDefekt(firstRow + r, firstColumn + c); });
    list->Punktdefekte = list->PDV->akt_anz;
}

void WriteMarks(const std::vector<unsigned char>& marks, CI2Matrix* out)
{
    for (int r = 2; r <= out->Rows - 3; ++r) {
        unsigned short* row = darkroom::RowOf(out, r);
        const unsigned char* m = marks.data() + static_cast<long long>(r) * out->Columns;
        for (int c = 2; c <= out->Columns - 3; ++c)
            row[c] = static_cast<unsigned short>(1000 * m[c]);
    }
}

} // namespace

// ---------------------------------------------------------------------------

BlemishBlinkerSuche001::BlemishBlinkerSuche001(int maxGrey)
    : BlemishBlinkerSuche001(maxGrey, {FreeInt(0, 1), FreeInt(1, 300), FreeInt(2, -300)})
{
}

BlemishBlinkerSuche001::BlemishBlinkerSuche001(int maxGrey, std::initializer_list<IntSlot> ints)
    : MemberAlgorithm(ints, {}, true)
{
    MaxGrau = maxGrey;
}

BlemishBlinkerSuche001::~BlemishBlinkerSuche001() = default;

BlemishBlinkerSuche002::BlemishBlinkerSuche002(int maxGrey)
    : BlemishBlinkerSuche002(maxGrey, {FreeInt(0, 1), FreeInt(3, 500), FreeInt(4, -300)})
{
}

BlemishBlinkerSuche002::BlemishBlinkerSuche002(int maxGrey, std::initializer_list<IntSlot> ints)
    : BlemishBlinkerSuche001(maxGrey, ints)
{
    Upper = 500;
}

BlemishBlinkerSuche003::BlemishBlinkerSuche003(int maxGrey)
    : BlemishBlinkerSuche003(maxGrey, {FreeInt(0, 1), FreeInt(3, 500), FreeInt(4, -300), FreeInt(5, 250)})
{
}

BlemishBlinkerSuche003::BlemishBlinkerSuche003(int maxGrey, std::initializer_list<IntSlot> ints)
    : BlemishBlinkerSuche002(maxGrey, ints)
{
}

BlemishBlinkerSuche005::BlemishBlinkerSuche005(int maxGrey)
    : BlemishBlinkerSuche003(maxGrey, {FreeInt(0, 1), FreeInt(3, 500), FreeInt(4, -300), FreeInt(5, 250),
                                       FreeInt(6, 0), FreeInt(7, 0), FreeInt(8, 0)})
{
}

int BlemishBlinkerSuche001::SetParameter(int* ints, double* doubles)
{
    const int result = MemberAlgorithm::SetParameter(ints, doubles);
    if (result >= 0 && ints) {
        GaussRadius = ints[0];
        TakeParameters(ints);
    }
    return result;
}

void BlemishBlinkerSuche001::TakeParameters(const int* ints)
{
    Upper = ints[1];
    Lower = ints[2];
}

void BlemishBlinkerSuche002::TakeParameters(const int* ints)
{
    Upper = ints[3];
    Lower = ints[4];
}

void BlemishBlinkerSuche003::TakeParameters(const int* ints)
{
    BlemishBlinkerSuche002::TakeParameters(ints);
    Offset = ints[5];
}

void BlemishBlinkerSuche005::TakeParameters(const int* ints)
{
    BlemishBlinkerSuche003::TakeParameters(ints);
    SumLimit = ints[6];
    DirectLimit = ints[7];
    RingLimit = ints[8];
}

void BlemishBlinkerSuche001::FillRules(Rules& rules) const
{
    rules = darkroom_blinker::MakeRules(darkroom_blinker::Deviation::Absolute, MaxGrau, GaussRadius, Upper, Lower);
}

void BlemishBlinkerSuche002::FillRules(Rules& rules) const
{
    BlemishBlinkerSuche001::FillRules(rules);
    rules.deviation = darkroom_blinker::Deviation::Relative;
}

void BlemishBlinkerSuche003::FillRules(Rules& rules) const
{
    BlemishBlinkerSuche002::FillRules(rules);
    rules.deviation = darkroom_blinker::Deviation::RelativeOffset;
    rules.offset = Offset;
}

void BlemishBlinkerSuche005::FillRules(Rules& rules) const
{
    BlemishBlinkerSuche003::FillRules(rules);
    rules.graded = true;
    rules.sumLimit = SumLimit;
    rules.directLimit = DirectLimit;
    rules.ringLimit = RingLimit;
}

int BlemishBlinkerSuche001::Suchen1(CBereich* region, CI2Matrix* image, CBlemishPixel2* list)
{
    if (!list || !darkroom::RegionInside(region, image))
        return -1;
    CTimeTable* table = GetZeitTabelle();
    int step = 0;
    Record(table, step, "Start Suche : %d %d %d %d ", heldRows_, heldColumns_);
    const int rows = heldRows_ = region->LastRow - region->FirstRow + 1;
    const int columns = heldColumns_ = region->LastColumn - region->FirstColumn + 1;
    Rules rules;
    FillRules(rules);
    ReplacePoints(list, region->FirstRow, region->FirstColumn, [&](auto&& add) {
        const std::vector<unsigned char> marks = darkroom_blinker::MarkRegion(
            rules, region, image, [&](const char* label) { Record(table, step, label, rows, columns); });
        darkroom_blinker::ExtractMarks(rules, marks, rows, columns, add);
    });
    Record(table, step, "BlemishExtraktion : %d %d %d %d ", rows, columns);
    return 0;
}

int BlemishBlinkerSuche001::AddBlinkerPixel(int first, int last, CBlemishPixel2* source, CBlemishPixel2* target)
{
    if (!source || !target)
        return -1;
    for (int i = 0; i < source->PDV->akt_anz; ++i) {
        const PunktDefekt p = source->PDV->V[static_cast<std::size_t>(i)];
        if (p.znr >= first && p.znr <= last)
            target->PDV->AddPunktDefekt(p.znr, p.snr);
    }
    target->Punktdefekte = target->PDV->akt_anz;
    return 0;
}

int BlemishBlinkerSuche001::Suchen(CBereich* region, CI2Matrix* image, CBlemishPixel2* list)
{
    GetZeitTabelle()->Reset();
    if (!list || !darkroom::RegionInside(region, image))
        return -1;
    // The low-pass refuses radii outside 1 .. 1000; the strip geometry stays
    // inside that range too.
    const int margin = 2 * std::clamp(GaussRadius, 0, 1000) + 1;
    const int columns = region->LastColumn - region->FirstColumn + 1;
    // Strips must outgrow their two overlaps, or the walk would not advance.
    const int height = std::max(std::max(StripPixels, 1) / columns + 1, 4 * margin);
    const int r0 = region->FirstRow, r1 = region->LastRow;
    if (r1 - r0 + 1 < height)
        return Suchen1(region, image, list);
    CBlemishPixel2 strip(10000);
    int result = 0;
    int start = r0;
    for (;;) {
        const int end = std::min(start + height, r1);
        CBereich part;
        part.Init(region->FirstColumn, start, region->LastColumn, end);
        result += Suchen1(&part, image, &strip);
        // Hand-on ranges meet without gap or overlap: each strip hands on
        // its rows from `margin` past its start (the region's first row for
        // the first strip) to `margin` + 1 before its end (the region's last
        // row for the last strip).
        const int from = start == r0 ? r0 : start + margin;
        const int to = end == r1 ? r1 : end - margin - 1;
        AddBlinkerPixel(from, to, &strip, list);
        if (end == r1)
            break;
        start = end - 2 * margin;
    }
    return result;
}

int BlemishBlinkerSuche001::Markieren(CBereich* region, CI2Matrix* image, CI2Matrix* out)
{
    if (!darkroom::RegionInside(region, image) || !darkroom::IsPlane(out) ||
        out->Rows != region->LastRow - region->FirstRow + 1 ||
        out->Columns != region->LastColumn - region->FirstColumn + 1)
        return -1;
    Rules rules;
    FillRules(rules);
    WriteMarks(darkroom_blinker::MarkRegion(rules, region, image, [](const char*) {}), out);
    return 0;
}

// ---------------------------------------------------------------------------

BlemishBlinkerSuche1::BlemishBlinkerSuche1(int maxGrey) : MaxGrau(maxGrey), TimeTable(std::make_unique<CTimeTable>())
{
}

BlemishBlinkerSuche1::~BlemishBlinkerSuche1() = default;

BlemishBlinkerSuche2::BlemishBlinkerSuche2(int maxGrey) : BlemishBlinkerSuche1(maxGrey)
{
    Upper = 500;
}

BlemishBlinkerSuche3::BlemishBlinkerSuche3(int maxGrey) : BlemishBlinkerSuche2(maxGrey) {}

void BlemishBlinkerSuche1::FillRules(Rules& rules) const
{
    rules = darkroom_blinker::MakeRules(darkroom_blinker::Deviation::Absolute, MaxGrau, GaussRadius, Upper, Lower);
}

void BlemishBlinkerSuche2::FillRules(Rules& rules) const
{
    BlemishBlinkerSuche1::FillRules(rules);
    rules.deviation = darkroom_blinker::Deviation::Relative;
}

void BlemishBlinkerSuche3::FillRules(Rules& rules) const
{
    BlemishBlinkerSuche2::FillRules(rules);
    rules.deviation = darkroom_blinker::Deviation::RelativeOffset;
    rules.offset = Offset;
}

namespace {

CBereich Whole(const CI2Matrix* image)
{
    CBereich whole;
    whole.Init(0, 0, image->Columns - 1, image->Rows - 1);
    return whole;
}

} // namespace

int BlemishBlinkerSuche1::Suchen(CI2Matrix* image, CBlemishPixel2* list)
{
    if (!list || !darkroom::IsPlane(image) || darkroom::PixelCount(image) == 0)
        return -1;
    CBereich whole = Whole(image);
    Rules rules;
    FillRules(rules);
    ReplacePoints(list, 0, 0, [&](auto&& add) {
        darkroom_blinker::ExtractMarks(rules, darkroom_blinker::MarkRegion(rules, &whole, image, [](const char*) {}),
                                       image->Rows, image->Columns, add);
    });
    return 0;
}

int BlemishBlinkerSuche1::Markieren(CI2Matrix* image, CI2Matrix* out)
{
    if (!darkroom::IsPlane(image) || darkroom::PixelCount(image) == 0 || !darkroom::IsPlane(out) ||
        !darkroom::SameSize(image, out))
        return -1;
    CBereich whole = Whole(image);
    Rules rules;
    FillRules(rules);
    WriteMarks(darkroom_blinker::MarkRegion(rules, &whole, image, [](const char*) {}), out);
    return 0;
}

// ---------------------------------------------------------------------------

BlemishBlinkerSucheA001::BlemishBlinkerSucheA001(int maxGrey)
    : BlemishBlinkerSucheA001(maxGrey, {FreeInt(9, 100), FreeInt(10, 500)})
{
}

BlemishBlinkerSucheA001::BlemishBlinkerSucheA001(int maxGrey, std::initializer_list<IntSlot> ints)
    : MemberAlgorithm(ints, {}, true)
{
    MaxGrau = maxGrey;
}

BlemishBlinkerSucheA002::BlemishBlinkerSucheA002(int maxGrey)
    : BlemishBlinkerSucheA001(maxGrey, {FreeInt(9, 100), FreeInt(10, 500), FreeInt(11, 1), FreeInt(12, 1)})
{
}

int BlemishBlinkerSucheA001::SetParameter(int* ints, double* doubles)
{
    const int result = MemberAlgorithm::SetParameter(ints, doubles);
    if (result >= 0 && ints) {
        Offset = ints[9];
        Swl = ints[10];
    }
    return result;
}

int BlemishBlinkerSucheA002::SetParameter(int* ints, double* doubles)
{
    const int result = BlemishBlinkerSucheA001::SetParameter(ints, doubles);
    if (result >= 0 && ints) {
        NachbarGrenze = ints[11];
        NachbarR2 = ints[12];
    }
    return result;
}

void BlemishBlinkerSucheA001::Contrast(CI2Matrix* source, CI2Matrix* contrast)
{
    BlinkerFilter3BM(Swl, Offset, source, contrast);
}

void BlemishBlinkerSucheA002::Contrast(CI2Matrix* source, CI2Matrix* contrast)
{
    BlinkerFilter4BM(Swl, Offset, NachbarR2, source, contrast);
}

int BlemishBlinkerSucheA001::Suchen(CBereich* region, CI2Matrix* image, CBlemishPixel2* list)
{
    CTimeTable* table = GetZeitTabelle();
    table->Reset();
    if (!list || !darkroom::RegionInside(region, image))
        return -1;
    int step = 0;
    const int rows = region->LastRow - region->FirstRow + 1;
    const int columns = region->LastColumn - region->FirstColumn + 1;
    Record(table, step, "Start Suche : %d %d %d %d ", rows, columns);
    darkroom_blinker::OwnedPlane contrast(rows, columns);
    std::vector<darkroom_blinker::OwnedPlane> copy;
    CI2Matrix* source = darkroom_blinker::RegionSource(region, image, copy);
    ReplacePoints(list, region->FirstRow, region->FirstColumn, [&](auto&& add) {
        Record(table, step, "Init : %d %d %d %d ", rows, columns);
        Contrast(source, &contrast.view);
        Record(table, step, "Kontrast Filter : %d %d %d %d ", rows, columns);
        darkroom_blinker::ExtractIsolated(contrast.view, columns - 5, NeighbourLimit(), add);
    });
    Record(table, step, "BlemishExtraktion : %d %d %d %d ", rows, columns);
    return 0;
}
