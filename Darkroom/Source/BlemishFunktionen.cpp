#include "BlemishFunktionen.h"

#include "CBlemishPixel.h"

#include <algorithm>
#include <vector>

namespace {

using defect_position::Position;

long long StartOf(const PunktDefekt& r, int n)
{
    return Position(r.znr, r.snr, n);
}

template <typename Segment>
long long StartOf(Segment r, int n)
{
    return Position(defect_position::Line(r), defect_position::First(r), n);
}

template <typename Segment>
long long EndOf(Segment r, int n)
{
    return Position(defect_position::Line(r), defect_position::Last(r), n);
}

// The first `count` records of v (bounded by its records), sorted by start.
template <typename Record, typename Vector>
std::vector<Record> Sorted(const Vector& v, int count, int n)
{
    const int k = std::clamp(count, 0, v.akt_anz);
    std::vector<Record> records(v.V.begin(), v.V.begin() + k);
    std::stable_sort(records.begin(), records.end(),
                     [n](const Record& x, const Record& y) { return StartOf(x, n) < StartOf(y, n); });
    return records;
}

int Add(PunktDefektVektor& v, const PunktDefekt& r)
{
    return v.AddPunktDefekt(r.znr, r.snr);
}

int Add(SpaltenDefektVektor& v, const SpaltenDefekt& r)
{
    return v.AddSpaltenDefekt(r.snr, r.znr_first, r.znr_last);
}

int Add(ZeilenDefektVektor& v, const ZeilenDefekt& r)
{
    return v.AddZeilenDefekt(r.znr, r.snr_first, r.snr_last);
}

// What the merge left of both inputs, first a's, then b's.
template <typename Record, typename Vector>
void AppendRest(const std::vector<Record>& a, std::size_t i, const std::vector<Record>& b, std::size_t j, Vector& out)
{
    for (; i < a.size(); ++i)
        Add(out, a[i]);
    for (; j < b.size(); ++j)
        Add(out, b[j]);
}

enum class Operation { Union, Intersection, Difference };

template <typename Vector>
int Restart(Vector& v)
{
    v.Create(100);
    v.akt_anz = 0;
    return 0;
}

int MergePoints(const std::vector<PunktDefekt>& a, const std::vector<PunktDefekt>& b, int n, Operation op,
                PunktDefektVektor& out)
{
    std::size_t i = 0, j = 0;
    const bool keepSingles = op != Operation::Intersection;
    while (i < a.size() && j < b.size()) {
        const long long pa = StartOf(a[i], n), pb = StartOf(b[j], n);
        if (pa < pb) {
            if (keepSingles)
                Add(out, a[i]);
            ++i;
        } else if (pb < pa) {
            if (keepSingles)
                Add(out, b[j]);
            ++j;
        } else {
            if (op != Operation::Difference)
                Add(out, b[j]);
            ++i, ++j;
        }
    }
    if (keepSingles)
        AppendRest(a, i, b, j, out);
    return out.akt_anz;
}

// Column or row segments: pieces are cut in the working copies only.
template <typename Segment, typename Vector>
int MergeSegments(std::vector<Segment> a, std::vector<Segment> b, int n, Operation op, Vector& out)
{
    using defect_position::First;
    using defect_position::Last;
    auto piece = [&out](Segment s, int first, int last) {
        First(s) = first;
        Last(s) = last;
        Add(out, s);
    };
    std::size_t i = 0, j = 0;
    const bool keepSingles = op != Operation::Intersection;
    while (i < a.size() && j < b.size()) {
        Segment& x = a[i];
        Segment& y = b[j];
        const long long xs = StartOf(x, n), xe = EndOf(x, n), ys = StartOf(y, n), ye = EndOf(y, n);
        if (xe < ys) {
            if (keepSingles)
                Add(out, x);
            ++i;
            continue;
        }
        if (ye < xs) {
            if (keepSingles)
                Add(out, y);
            ++j;
            continue;
        }
        if (xs == ys && xe == ye) {
            if (op != Operation::Difference)
                Add(out, y);
            ++i, ++j;
            continue;
        }
        // Overlapping, not identical: the part before the later start, then
        // the common part up to the earlier end.
        Segment& early = xs <= ys ? x : y;
        Segment& late = xs <= ys ? y : x;
        const int commonEnd = std::min(Last(x), Last(y));
        if (xs != ys) {
            if (op == Operation::Union)
                piece(early, First(early), commonEnd);
            else if (op == Operation::Difference)
                piece(early, First(early), First(late) - 1);
            else
                piece(late, First(late), commonEnd);
        } else if (op != Operation::Difference) {
            piece(early, First(early), commonEnd);
        }
        // The longer one continues behind the shorter one's end.
        if (xe < ye) {
            First(y) = Last(x) + 1;
            ++i;
        } else if (ye < xe) {
            First(x) = Last(y) + 1;
            ++j;
        } else {
            ++i, ++j;
        }
    }
    if (keepSingles)
        AppendRest(a, i, b, j, out);
    return out.akt_anz;
}

int SetOperation(CBlemishPixel* a, CBlemishPixel* b, CBlemishPixel* r, Operation op)
{
    r->Punktdefekte = r->Spaltendefekte = r->Zeilendefekte = 0;
    if (a->Spaltenanzahl != b->Spaltenanzahl || a->Zeilenanzahl != b->Zeilenanzahl)
        return 0;
    const int rows = a->Zeilenanzahl;
    const int columns = a->Spaltenanzahl;
    auto pointsA = Sorted<PunktDefekt>(*a->PDV, a->Punktdefekte, columns);
    auto pointsB = Sorted<PunktDefekt>(*b->PDV, b->Punktdefekte, columns);
    auto columnsA = Sorted<SpaltenDefekt>(*a->SDV, a->Spaltendefekte, rows);
    auto columnsB = Sorted<SpaltenDefekt>(*b->SDV, b->Spaltendefekte, rows);
    auto rowsA = Sorted<ZeilenDefekt>(*a->ZDV, a->Zeilendefekte, columns);
    auto rowsB = Sorted<ZeilenDefekt>(*b->ZDV, b->Zeilendefekte, columns);
    r->Zeilenanzahl = rows;
    r->Spaltenanzahl = columns;
    Restart(*r->PDV);
    r->Punktdefekte = MergePoints(pointsA, pointsB, columns, op, *r->PDV);
    Restart(*r->SDV);
    r->Spaltendefekte = MergeSegments(columnsA, columnsB, rows, op, *r->SDV);
    Restart(*r->ZDV);
    r->Zeilendefekte = MergeSegments(rowsA, rowsB, columns, op, *r->ZDV);
    return 1;
}

template <typename Vector>
int CopyRecords(const Vector& source, int count, Vector& target)
{
    const int k = std::clamp(count, 0, source.akt_anz);
    target.Create(k);
    std::copy(source.V.begin(), source.V.begin() + k, target.V.begin());
    target.akt_anz = k;
    return k;
}

template <typename Vector>
void SortInPlace(Vector& v, int count, int n)
{
    using Record = typename decltype(v.V)::value_type;
    const auto sorted = Sorted<Record>(v, count, n);
    std::copy(sorted.begin(), sorted.end(), v.V.begin());
}

} // namespace

int CopyBlemishPixel(CBlemishPixel* source, CBlemishPixel* target)
{
    if (source == target)
        return 1;
    target->Punktdefekte = CopyRecords(*source->PDV, source->Punktdefekte, *target->PDV);
    target->Spaltendefekte = CopyRecords(*source->SDV, source->Spaltendefekte, *target->SDV);
    target->Zeilendefekte = CopyRecords(*source->ZDV, source->Zeilendefekte, *target->ZDV);
    target->Spaltenanzahl = source->Spaltenanzahl;
    target->Zeilenanzahl = source->Zeilenanzahl;
    return 1;
}

int CopyBlemishPixel(CBlemishPixel1* source, CBlemishPixel1* target)
{
    CopyBlemishPixel(static_cast<CBlemishPixel*>(source), static_cast<CBlemishPixel*>(target));
    if (source == target)
        return 1;
    target->CDV->Reset();
    const int k = std::clamp(source->Clusterdefekte, 0, source->CDV->akt_anz);
    for (int i = 0; i < k; ++i) {
        const ClusterDefekt& c = source->CDV->V[static_cast<std::size_t>(i)];
        target->CDV->AddClusterDefekt(c.znr_first, c.snr_first, c.height, c.width, c.mask.get(), c.width);
    }
    target->Clusterdefekte = target->CDV->akt_anz;
    return 1;
}

int SummeBlemishPixel(CBlemishPixel* a, CBlemishPixel* b, CBlemishPixel* result)
{
    return SetOperation(a, b, result, Operation::Union);
}

int DurchschnittBlemishPixel(CBlemishPixel* a, CBlemishPixel* b, CBlemishPixel* result)
{
    return SetOperation(a, b, result, Operation::Intersection);
}

int DifferenzBlemishPixel(CBlemishPixel* a, CBlemishPixel* b, CBlemishPixel* result)
{
    return SetOperation(a, b, result, Operation::Difference);
}

int SortiereBlemishPixel(CBlemishPixel* list)
{
    SortInPlace(*list->PDV, list->Punktdefekte, list->Spaltenanzahl);
    SortInPlace(*list->SDV, list->Spaltendefekte, list->Zeilenanzahl);
    SortInPlace(*list->ZDV, list->Zeilendefekte, list->Spaltenanzahl);
    return 1;
}

int SortiereBlemishPixel(CBlemishPixel1* list)
{
    SortiereBlemishPixel(static_cast<CBlemishPixel*>(list));
    const int k = std::clamp(list->Clusterdefekte, 0, list->CDV->akt_anz);
    auto& v = list->CDV->V;
    std::stable_sort(v.begin(), v.begin() + k,
                     [](const ClusterDefekt& x, const ClusterDefekt& y) { return x.Area() > y.Area(); });
    return 1;
}
