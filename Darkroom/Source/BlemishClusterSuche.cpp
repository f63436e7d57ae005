#include "BlemishClusterSuche.h"

#include "AblaufUeberwachung.h"
#include "BlemishFunktionen2.h"
#include "CBlemishPixel.h"
#include "CTimeTable.h"
#include "ClusterMarkierung.h"
#include "ImageChecks.h"

#include <algorithm>
#include <climits>
#include <cstdio>

using darkroom_cluster::RegionGrouper;
using darkroom_cluster::RowMarker;
using darkroom_cluster::ScanLine;

namespace {

constexpr double kPercent = 100.0;
const std::initializer_list<MemberAlgorithm::DoubleSlot> kFractionSlots = {{2, 10.0}, {3, 40.0}, {4, 10.0}, {5, 40.0}};

void TakeFractions(ClusterFractions& f, int result, const double* doubles)
{
    if (result < 0 || !doubles)
        return;
    f.MarkUp = doubles[2] / kPercent;
    f.FollowUp = doubles[3] / kPercent;
    f.MarkDown = doubles[4] / kPercent;
    f.FollowDown = doubles[5] / kPercent;
}

void GiveFractions(const ClusterFractions& f, int result, double* doubles)
{
    if (result < 0 || !doubles)
        return;
    doubles[2] = f.MarkUp * kPercent;
    doubles[3] = f.FollowUp * kPercent;
    doubles[4] = f.MarkDown * kPercent;
    doubles[5] = f.FollowDown * kPercent;
}

// The forward and the backward scan of a span of a row: offset 0 at the
// span's first pixel and at its last; the last pair may reach one pixel
// past the span as long as that pixel lies in the row.
struct RowScans
{
    ScanLine forward;
    ScanLine backward;
};

RowScans ScansOf(const unsigned short* pixels, unsigned char* marks, int first, int length, int columns)
{
    const int last = first + length - 1;
    return {{pixels, marks, first, 1, length, columns - first}, {pixels, marks, last, -1, length, last + 1}};
}

// Turns the closed clusters of the marks that are one pixel, one column or
// one row (and, with double columns, two columns) into such defects.
void SortOutThin(CBlemishPixel1* list, DoppelSpaltenDefektVektor* doubles, unsigned char* marks, int stride)
{
    ClusterAussortierung(list->CDV.get(), list->PDV.get(), marks, stride);
    ClusterAussortierung(list->CDV.get(), list->SDV.get(), marks, stride);
    ClusterAussortierung(list->CDV.get(), list->ZDV.get(), marks, stride);
    if (doubles)
        ClusterAussortierung(list->CDV.get(), doubles, marks, stride);
}

// Groups the marks of rows and columns [first, end) of a map of `columns`
// bytes a row into clusters, thin ones sorted out after every row.
template <typename AfterRow>
void GroupMarks(unsigned char* map, int rows, int columns, int first, int rowEnd, int columnEnd,
                CBlemishPixel1* list, DoppelSpaltenDefektVektor* doubles, AfterRow&& afterRow)
{
    RegionGrouper grouper(map, rows, columns, BlemishClusterSuche1::kJoiningDistance);
    auto close = [&](const CBereich& box) { list->CDV->AddClusterDefekt(&box, map, columns); };
    for (int r = first; r < rowEnd; ++r) {
        const unsigned char* m = map + static_cast<long long>(r) * columns;
        for (int c = first; c < columnEnd; ++c)
            if (m[c])
                grouper.Visit(r, c);
        grouper.CloseAbove(r, close);
        SortOutThin(list, doubles, map, columns);
        afterRow();
    }
    grouper.CloseAll(close);
    SortOutThin(list, doubles, map, columns);
}

} // namespace

// ---------------------------------------------------------------------------

BlemishClusterSuche1::BlemishClusterSuche1() : MemberAlgorithm({}, kFractionSlots, false, 1, kPercent) {}

int BlemishClusterSuche1::SetParameter(int* ints, double* doubles)
{
    const int result = MemberAlgorithm::SetParameter(ints, doubles);
    TakeFractions(Fractions, result, doubles);
    return result;
}

int BlemishClusterSuche1::GetParameter(int* ints, double* doubles)
{
    const int result = MemberAlgorithm::GetParameter(ints, doubles);
    GiveFractions(Fractions, result, doubles);
    return result;
}

int BlemishClusterSuche1::Suchen(CI2Matrix* image, CBlemishPixel1* list)
{
    if (!darkroom::IsPlane(image) || !list)
        return -1;
    const int rows = image->Rows;
    const int columns = image->Columns;
    list->CDV->Reset();
    list->Zeilenanzahl = rows;
    list->Spaltenanzahl = columns;
    std::vector<unsigned char> map = darkroom_cluster::Zeroed<unsigned char>(rows, columns);
    darkroom_cluster::RunningMeanMarker marker(Fractions);
    const int length = columns - 2 * kMargin;
    for (int r = kMargin; r < rows - kMargin && length > 0; ++r) {
        RowScans scans = ScansOf(darkroom::RowOf(image, r), map.data() + static_cast<long long>(r) * columns,
                                 kMargin, length, columns);
        marker.Scan(scans.forward);
        marker.Scan(scans.backward);
    }
    GroupMarks(map.data(), rows, columns, kMargin, rows - kMargin, columns - kMargin, list, nullptr, [] {});
    list->Punktdefekte = list->PDV->akt_anz;
    list->Spaltendefekte = list->SDV->akt_anz;
    list->Zeilendefekte = list->ZDV->akt_anz;
    list->Clusterdefekte = list->CDV->akt_anz;
    return 1;
}

// ---------------------------------------------------------------------------

BlemishClusterSuche3::BlemishClusterSuche3(AblaufUeberwachung* monitor)
    : MemberAlgorithm({}, kFractionSlots, true, 1, kPercent)
{
    SetAblaufUeberwachung(monitor);
}

BlemishClusterSuche3::~BlemishClusterSuche3() = default;

int BlemishClusterSuche3::SetParameter(int* ints, double* doubles)
{
    const int result = MemberAlgorithm::SetParameter(ints, doubles);
    TakeFractions(Fractions, result, doubles);
    return result;
}

int BlemishClusterSuche3::GetParameter(int* ints, double* doubles)
{
    const int result = MemberAlgorithm::GetParameter(ints, doubles);
    GiveFractions(Fractions, result, doubles);
    return result;
}

std::unique_ptr<RowMarker> BlemishClusterSuche3::MakeMarker() const
{
    return std::make_unique<darkroom_cluster::RunningMeanMarker>(Fractions);
}

int BlemishClusterSuche3::SetClusterKrlLen()
{
    std::fill(std::begin(DirectionLength), std::end(DirectionLength), JoiningDistance);
    return 1;
}

int BlemishClusterSuche3::SetSpaltenKrlLen()
{
    DirectionLength[0] = 1;
    DirectionLength[1] = JoiningDistance;
    DirectionLength[2] = 1;
    DirectionLength[3] = 1;
    return SetClusterKrlLen();
}

int BlemishClusterSuche3::GetMaxSendCount(int rows, int columns)
{
    const long long area = static_cast<long long>(rows) * columns;
    return static_cast<int>(std::min<long long>(2 * (area / std::max(MarkingPixelsPerUnit, 1)), INT_MAX));
}

void BlemishClusterSuche3::Report(int pixels)
{
    if (Monitor)
        Monitor->UpdatePixelCounter(pixels);
}

void BlemishClusterSuche3::SetUnit(int pixelsPerUnit)
{
    if (Monitor)
        Monitor->SetSendCountIntervall(pixelsPerUnit);
}

void BlemishClusterSuche3::PrepareList(CI2Matrix* image, CBlemishPixel2* list)
{
    list->Reset();
    list->Zeilenanzahl = image->Rows;
    list->Spaltenanzahl = image->Columns;
}

void BlemishClusterSuche3::SyncCounts(CBlemishPixel2* list)
{
    list->Punktdefekte = list->PDV->akt_anz;
    list->Spaltendefekte = list->SDV->akt_anz;
    list->Zeilendefekte = list->ZDV->akt_anz;
    list->Clusterdefekte = list->CDV->akt_anz;
    list->DoppelSpaltendefekte = list->DSDV->akt_anz;
}

void BlemishClusterSuche3::MarkRows(CI2Matrix* image, unsigned char* map, int stride, int origin)
{
    const std::unique_ptr<RowMarker> marker = MakeMarker();
    const int window = marker->WindowLength();
    const int columns = image->Columns;
    // Each scan needs its own starting window.
    if (columns < 2 * window)
        throw 6;
    for (int r = 0; r < image->Rows; ++r) {
        RowScans scans = ScansOf(darkroom::RowOf(image, r),
                                 map + static_cast<long long>(r + origin) * stride + origin, 0, columns, columns);
        const int forward = marker->Scan(scans.forward);
        const int backward = marker->Window(scans.backward);
        if (static_cast<long long>(forward) + window + backward + window > columns)
            throw 6;
        marker->MarkFrom(scans.backward, backward + window);
        Report(columns);
    }
}

void BlemishClusterSuche3::Group(unsigned char* map, int rows, int columns, CBlemishPixel2* list, bool report)
{
    GroupMarks(map, rows, columns, 0, rows, columns, list, list->DSDV.get(), [&] {
        if (report)
            Report(columns);
    });
}

int BlemishClusterSuche3::Suchen(CI2Matrix* image, CBlemishPixel2* list)
{
    if (!darkroom::IsPlane(image) || !list)
        return -1;
    JoiningDistance = 8;
    PrepareList(image, list);
    std::vector<unsigned char> map = darkroom_cluster::Zeroed<unsigned char>(image->Rows, image->Columns);
    SetUnit(MarkingPixelsPerUnit);
    MarkRows(image, map.data(), image->Columns, 0);
    SetUnit(GroupingPixelsPerUnit);
    Group(map.data(), image->Rows, image->Columns, list, true);
    SyncCounts(list);
    return 1;
}

int BlemishClusterSuche3::Erzeugen(CI2Matrix* marks, CBlemishPixel2* list)
{
    if (!darkroom::IsPlane(marks) || !list)
        return -1;
    JoiningDistance = 8;
    PrepareList(marks, list);
    std::vector<unsigned char> map = darkroom_cluster::Zeroed<unsigned char>(marks->Rows, marks->Columns);
    const long long n = darkroom::PixelCount(marks);
    for (long long i = 0; i < n; ++i)
        map[static_cast<std::size_t>(i)] = marks->Pixels[i] != 0;
    Group(map.data(), marks->Rows, marks->Columns, list, false);
    SyncCounts(list);
    return 1;
}

int BlemishClusterSuche3::SwlHistgramm(CI2Matrix* image, int n, int* labels, int* counts)
{
    if (!darkroom::IsPlane(image) || n < 1 || !labels || !counts)
        return -1;
    for (int i = 0; i < n; ++i) {
        labels[i] = i;
        counts[i] = 0;
    }
    const std::unique_ptr<RowMarker> marker = MakeMarker();
    for (int r = 0; r < image->Rows; ++r) {
        RowScans scans = ScansOf(darkroom::RowOf(image, r), nullptr, 0, image->Columns, image->Columns);
        marker->Histogram(scans.forward, n, counts);
    }
    return 1;
}

// ---------------------------------------------------------------------------

namespace {

// Mark codes of the sorting: 1 + the bits of the directions without marked
// neighbours, the codes of the defect kinds, and the flag of a mark that a
// defect has taken.
constexpr unsigned char kRowBit = 2, kColumnBit = 4, kRisingBit = 8, kFallingBit = 16;
constexpr unsigned char kPoint = 31, kRowPart = 29, kColumnPart = 27;
constexpr unsigned char kDoubleLeft = 33, kDoubleRight = 65;
constexpr unsigned char kTaken = 128;

// The padded map seen in image coordinates.
struct PaddedMap
{
    unsigned char* base;  // image pixel (0, 0)
    int stride;

    unsigned char& at(int r, int c) const { return base[static_cast<long long>(r) * stride + c]; }
    // Any mark from `from` to `to` steps of `step` away from p.
    static bool AnyMarked(const unsigned char* p, long long step, int from, int to)
    {
        for (int k = from; k <= to; ++k)
            if (p[k * step])
                return true;
        return false;
    }
};

void Flag(unsigned char& v)
{
    if (v)
        v = static_cast<unsigned char>(v | kTaken);
}

} // namespace

BlemishClusterSuche4::BlemishClusterSuche4(AblaufUeberwachung* monitor) : BlemishClusterSuche3(monitor)
{
    JoiningDistance = 8;
    SetClusterKrlLen();
}

int BlemishClusterSuche4::GetMaxSendCount(int rows, int columns)
{
    const long long a = static_cast<long long>(rows) * columns;
    auto units = [a](int perUnit) { return a / std::max(perUnit, 1); };
    const long long total = units(MarkingPixelsPerUnit) + units(SortPixelsPerUnit[1]) +
                            2 * units(SortPixelsPerUnit[0]) + 2 * units(SortPixelsPerUnit[2]) +
                            units(SortPixelsPerUnit[3]);
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

void BlemishClusterSuche4::Entry(const char* label, int rows, int columns)
{
    char text[96];
    std::snprintf(text, sizeof text, label, rows, columns, Monitor ? Monitor->PixelRest : 0,
                  Monitor ? Monitor->UnitsDone : 0);
    GetZeitTabelle()->AddEintrag(entries_++, text);
}

template <typename MarkStep>
int BlemishClusterSuche4::Run(CI2Matrix* image, CBlemishPixel2* list, const char* markLabel, MarkStep&& mark)
{
    entries_ = 0;
    GetZeitTabelle()->Reset();
    if (!darkroom::IsPlane(image) || !list)
        return -1;
    const int rows = image->Rows;
    const int columns = image->Columns;
    PrepareList(image, list);
    JoiningDistance = std::max(list->Korrelationslaenge, 1);
    SetClusterKrlLen();
    origin_ = JoiningDistance;
    stride_ = columns + 2 * origin_;
    std::vector<unsigned char> map = darkroom_cluster::Zeroed<unsigned char>(rows + 2LL * origin_, stride_);
    Entry("ParameterInitUndCheck : %d %d %d %d", rows, columns);
    SetUnit(MarkingPixelsPerUnit);
    mark(map.data());
    Entry(markLabel, rows, columns);
    Sortierung(map.data() + static_cast<long long>(origin_) * stride_ + origin_, rows, columns, list);
    SyncCounts(list);
    return 1;
}

int BlemishClusterSuche4::Suchen(CI2Matrix* image, CBlemishPixel2* list)
{
    return Run(image, list, "BlemishMarkierung : %d %d %d %d",
               [&](unsigned char* map) { MarkRows(image, map, stride_, origin_); });
}

int BlemishClusterSuche4::Erzeugen(CI2Matrix* marks, CBlemishPixel2* list)
{
    return Run(marks, list, "Markierung : %d %d %d %d", [&](unsigned char* map) {
        for (int r = 0; r < marks->Rows; ++r) {
            const unsigned short* in = darkroom::RowOf(marks, r);
            unsigned char* out = map + static_cast<long long>(r + origin_) * stride_ + origin_;
            for (int c = 0; c < marks->Columns; ++c)
                out[c] = in[c] != 0;
            Report(marks->Columns);
        }
    });
}

void BlemishClusterSuche4::Sortierung(unsigned char* origin, int rows, int columns, CBlemishPixel2* list)
{
    const PaddedMap map{origin, stride_};
    const long long steps[4] = {1, stride_, stride_ - 1LL, stride_ + 1LL};
    const unsigned char bits[4] = {kRowBit, kColumnBit, kRisingBit, kFallingBit};
    // Columns whose runs are sorted as columns and double columns.
    const int sortedColumns = std::max(columns - JoiningDistance, 0);

    // Directions without marked neighbours within the direction's length.
    SetUnit(SortPixelsPerUnit[0]);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            unsigned char* p = &map.at(r, c);
            if (!*p)
                continue;
            unsigned char code = 1;
            for (int d = 0; d < 4; ++d) {
                const int reach = DirectionLength[d] - 1;
                if (!PaddedMap::AnyMarked(p, steps[d], 1, reach) && !PaddedMap::AnyMarked(p, -steps[d], 1, reach))
                    code = static_cast<unsigned char>(code + bits[d]);
            }
            *p = code;
        }
        Report(columns);
    }
    Entry("BlemishMarkierungRtgAll : %d %d %d %d", rows, columns);

    // Points and row stretches.
    SetUnit(SortPixelsPerUnit[1]);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            unsigned char& v = map.at(r, c);
            if (v == kPoint) {
                list->PDV->AddPunktDefekt(r, c);
                Flag(v);
            } else if (v == kRowPart) {
                const int first = c;
                Flag(v);
                while (c + 1 < columns && map.at(r, c + 1) == kRowPart)
                    Flag(map.at(r, ++c));
                list->ZDV->AddZeilenDefekt(r, first, c);
            }
        }
        Report(columns);
    }
    Entry("Punkt-Zeilen-Sort : %d %d %d %d", rows, columns);

    // Column stretches, bridging single unmarked pixels.
    SetUnit(SortPixelsPerUnit[2]);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; c < sortedColumns && r < rows; ++r) {
            if (map.at(r, c) != kColumnPart)
                continue;
            const int first = r;
            int last = r;
            Flag(map.at(r, c));
            int k = r + 1;
            while (k < rows) {
                unsigned char& v = map.at(k, c);
                if (v == kColumnPart) {
                    Flag(v);
                    last = k++;
                } else if (v == 0 && k + 1 < rows && map.at(k + 1, c) == kColumnPart) {
                    v = kTaken;
                    ++k;
                } else
                    break;
            }
            list->SDV->AddSpaltenDefekt(c, first, last);
            r = last;
        }
        Report(rows);
    }
    Entry("Spalten-Sort : %d %d %d %d", rows, columns);

    // Half directions: a mark with a marked neighbour directly on one side
    // only, and nothing further on either side, is one half of a double
    // column.
    SetUnit(SortPixelsPerUnit[0]);
    const long long left[3] = {-1, stride_ - 1LL, -stride_ - 1LL};
    const long long right[3] = {1, -stride_ + 1LL, stride_ + 1LL};
    const int lengths[3] = {DirectionLength[0], DirectionLength[2], DirectionLength[3]};
    auto side = [&](const unsigned char* p, const long long* dirs) {
        int result = 0;
        for (int d = 0; d < 3; ++d) {
            if (PaddedMap::AnyMarked(p, dirs[d], 2, lengths[d] - 1))
                result |= 2;
            else if (p[dirs[d]])
                result |= 1;
        }
        return result;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            unsigned char* p = &map.at(r, c);
            if (!*p || *p == (kPoint | kTaken) || *p == (kRowPart | kTaken) || *p == (kColumnPart | kTaken))
                continue;
            const int a = side(p, left);
            const int d = side(p, right);
            if (a == 0 && d == 1)
                *p = kDoubleLeft;
            else if (a == 1 && d == 0)
                *p = kDoubleRight;
        }
        Report(columns);
    }
    Entry("BlemishMarkierungRtgHalb : %d %d %d %d", rows, columns);

    // Double columns.
    SetUnit(SortPixelsPerUnit[2]);
    auto pairRow = [&](int r, int c) {
        const unsigned char a = map.at(r, c), b = map.at(r, c + 1);
        return (a == kDoubleLeft || a == 0) && (b == kDoubleRight || b == 0) && (a || b);
    };
    auto flagPair = [&](int r, int c) {
        Flag(map.at(r, c));
        Flag(map.at(r, c + 1));
    };
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; c < sortedColumns && r < rows; ++r) {
            const unsigned char v = map.at(r, c);
            int leftColumn;
            int first = r;
            if (v == kDoubleLeft && (map.at(r, c + 1) == 0 || map.at(r, c + 1) == kDoubleRight)) {
                leftColumn = c;
                while (first > 0 && pairRow(first - 1, c))
                    --first;
            } else if (v == kDoubleRight && (map.at(r, c - 1) == 0 || map.at(r, c - 1) == kDoubleLeft)) {
                // Found from its right pixel: recorded, like every double
                // column, by its left column.
                leftColumn = c - 1;
            } else
                continue;
            int last = r;
            while (last + 1 < rows && pairRow(last + 1, leftColumn))
                ++last;
            // A single pair row is the inner corner of a bent line (its
            // only neighbours lie directly beside and diagonally on one
            // side), not a double column: it stays for the clusters, so
            // that no good pixel is listed.
            if (last == first)
                continue;
            for (int k = first; k <= last; ++k)
                flagPair(k, leftColumn);
            list->DSDV->AddSpaltenDefekt(leftColumn, first, last);
        }
        Report(rows);
    }
    Entry("Doppelspalten-Sort : %d %d %d %d", rows, columns);

    // What no kind took is grouped into clusters, stored in image
    // coordinates.
    SetUnit(SortPixelsPerUnit[3]);
    unsigned char* mapStart = origin - static_cast<long long>(origin_) * stride_ - origin_;
    RegionGrouper grouper(mapStart, rows + 2 * origin_, stride_, JoiningDistance);
    auto close = [&](const CBereich& box) {
        list->CDV->AddClusterDefekt(&box, mapStart, stride_, origin_, origin_);
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            unsigned char& v = map.at(r, c);
            if (v & kTaken)
                v = 0;
            else if (v)
                grouper.Visit(r + origin_, c + origin_);
        }
        grouper.CloseAbove(r + origin_, close);
        Report(columns);
    }
    grouper.CloseAll(close);
    Entry("Cluster-Sort : %d %d %d %d", rows, columns);
}

// ---------------------------------------------------------------------------

BlemishClusterSuche5::BlemishClusterSuche5(AblaufUeberwachung* monitor) : BlemishClusterSuche4(monitor) {}

std::unique_ptr<RowMarker> BlemishClusterSuche5::MakeMarker() const
{
    return std::make_unique<darkroom_cluster::SlopeMarker>(Fractions, kLevelFloor);
}
