#include "DefektVektor.h"

using defect_position::First;
using defect_position::Last;
using defect_position::Line;
using defect_position::Position;
using defect_position::StartKey;

int PunktDefektVektormS::Combine(PunktDefektVektormS* other, Operation operation)
{
    SortBoth(other);
    PunktDefektVektormS result(kResultCapacity);
    int i = 0;
    int j = 0;
    while (i < akt_anz && j < other->akt_anz)
    {
        const PunktDefektmS& a = V[static_cast<std::size_t>(i)];
        const PunktDefektmS& b = other->V[static_cast<std::size_t>(j)];
        const long long sA = -static_cast<long long>(a.sortKey);
        const long long sB = -static_cast<long long>(b.sortKey);
        if (sA < sB)
        {
            if (operation != Operation::Cut)
                result.Append(a);
            ++i;
        }
        else if (sB < sA)
        {
            if (operation != Operation::Cut)
                result.Append(b);
            ++j;
        }
        else
        {
            if (operation != Operation::Dif)
                result.Append(b);
            ++i;
            ++j;
        }
    }
    if (operation != Operation::Cut)
        AppendRest(result, i, other, j);
    return TakeResult(result);
}

namespace {

// The start and end positions of a stretch that a set operation compares:
// the start from the key built before the operation, the end from the
// record's current last row or column.
template <typename KeyedRecord>
long long StartOf(const KeyedRecord& r)
{
    return -static_cast<long long>(r.sortKey);
}

template <typename KeyedRecord>
long long EndOf(KeyedRecord& r, int n)
{
    return Position(Line(r), Last(r), n);
}

// A stretch on the line of `from` over first..last, keyed by its start.
template <typename KeyedRecord>
KeyedRecord Piece(const KeyedRecord& from, int first, int last, int n)
{
    KeyedRecord piece = from;
    First(piece) = first;
    Last(piece) = last;
    piece.sortKey = StartKey(piece, n);
    return piece;
}

} // namespace

// Walks both sorted vectors side by side; `step` compares the current
// records and advances i, j or both, appending to the result.
template <typename KeyedRecord, typename Plain>
template <typename Step>
int KeyedStretches<KeyedRecord, Plain>::Walk(KeyedStretches* other, int n, bool appendRest, Step step)
{
    this->SortBoth(other);
    KeyedStretches result(Base::kResultCapacity);
    Cursor at{0, 0};
    while (at.i < this->akt_anz && at.j < other->akt_anz)
    {
        KeyedRecord& a = this->V[static_cast<std::size_t>(at.i)];
        KeyedRecord& b = other->V[static_cast<std::size_t>(at.j)];
        step(result, a, b, Span{StartOf(a), EndOf(a, n)}, Span{StartOf(b), EndOf(b, n)}, at);
    }
    if (appendRest)
        this->AppendRest(result, at.i, other, at.j);
    return this->TakeResult(result);
}

template <typename KeyedRecord, typename Plain>
int KeyedStretches<KeyedRecord, Plain>::Sum(KeyedStretches* other, int n)
{
    const bool keepOwn = unionKeepsOwn_;
    return Walk(other, n, true, [keepOwn](KeyedStretches& result, KeyedRecord& a, KeyedRecord& b, Span A, Span B, Cursor& at) {
        if (A.start < B.start)
        {
            if (A.end < B.start)
                result.Append(a), ++at.i;
            else if (A.end < B.end)
                First(b) = First(a), ++at.i;
            else if (A.end == B.end)
                result.Append(a), ++at.i, ++at.j;
            else
                ++at.j;
        }
        else if (B.start < A.start)
        {
            if (B.end < A.start)
                result.Append(b), ++at.j;
            else if (B.end < A.end)
                First(a) = First(b), ++at.j;
            else if (A.end == B.end)
                result.Append(b), ++at.i, ++at.j;
            else
                ++at.i;
        }
        else if (A.end < B.end)
            ++at.i;
        else if (A.end > B.end)
            ++at.j;
        else
            result.Append(keepOwn ? a : b), ++at.i, ++at.j;
    });
}

template <typename KeyedRecord, typename Plain>
int KeyedStretches<KeyedRecord, Plain>::Dif(KeyedStretches* other, int n)
{
    return Walk(other, n, true, [n](KeyedStretches& result, KeyedRecord& a, KeyedRecord& b, Span A, Span B, Cursor& at) {
        // The earlier stretch's head up to the later one's start is kept;
        // then whichever stretch reaches further keeps its part beyond the
        // other's end.
        if (A.start != B.start)
        {
            const bool aFirst = A.start < B.start;
            KeyedRecord& early = aFirst ? a : b;
            KeyedRecord& late = aFirst ? b : a;
            if ((aFirst ? A.end : B.end) < (aFirst ? B.start : A.start))
            {
                result.Append(early);
                ++(aFirst ? at.i : at.j);
                return;
            }
            result.Append(Piece(early, First(early), First(late) - 1, n));
        }
        if (A.end < B.end)
            First(b) = Last(a) + 1, ++at.i;
        else if (A.end > B.end)
            First(a) = Last(b) + 1, ++at.j;
        else
            ++at.i, ++at.j;
    });
}

template <typename KeyedRecord, typename Plain>
int KeyedStretches<KeyedRecord, Plain>::Cut(KeyedStretches* other, int n)
{
    return Walk(other, n, false, [](KeyedStretches& result, KeyedRecord&, KeyedRecord& b, Span A, Span B, Cursor& at) {
        if (A.start == B.start && A.end == B.end)
            result.Append(b), ++at.i, ++at.j;
        else if (A.start < B.start || (A.start == B.start && A.end < B.end))
            ++at.i;
        else
            ++at.j;
    });
}

template class KeyedStretches<SpaltenDefektmS, SpaltenDefektVektor>;
template class KeyedStretches<ZeilenDefektmS, ZeilenDefektVektor>;
template class KeyedStretches<DoppelSpaltenDefektmS, DoppelSpaltenDefektVektor>;
