// Point, column, row and double-column defects: the plain records, their
// keyed forms that sort by sensor position (or by a caller's key), the plain
// vectors that a defect list owns, and the keyed vectors that sort such a
// vector and merge two of them by union, symmetric difference and
// intersection.
//
// Every vector holds max_anz slots, of which the first akt_anz are records
// in use; new slots are zero records, and appending to a full vector adds
// 500 slots. Callers read and write records in place through operator[].
#pragma once

#include "DarkroomExport.h"

#include <algorithm>
#include <cstdint>
#include <vector>

struct DARKROOM_EXPORT PunktDefekt
{
    PunktDefekt(int znr_ = 0, int snr_ = 0) : znr(znr_), snr(snr_) {}
    int znr;
    int snr;
};

struct DARKROOM_EXPORT SpaltenDefekt
{
    SpaltenDefekt(int snr_ = 0, int first = 0, int last = 0) : snr(snr_), znr_first(first), znr_last(last) {}
    int snr;
    int znr_first;
    int znr_last;
};

struct DARKROOM_EXPORT ZeilenDefekt
{
    ZeilenDefekt(int znr_ = 0, int first = 0, int last = 0) : znr(znr_), snr_first(first), snr_last(last) {}
    int znr;
    int snr_first;
    int snr_last;
};

// Columns snr and snr + 1 over rows znr_first..znr_last.
struct DARKROOM_EXPORT DoppelSpaltenDefekt
{
    DoppelSpaltenDefekt(int snr_ = 0, int first = 0, int last = 0) : snr(snr_), znr_first(first), znr_last(last) {}
    int snr;
    int znr_first;
    int znr_last;
};

// A keyed record: the record followed by its sort key. A record with the
// larger key comes first, so keys that are negated positions sort by
// ascending position.
template <typename Record>
struct Keyed : Record
{
    Keyed() : Record(), sortKey(0) {}
    Keyed(const Record& record, int key) : Record(record), sortKey(key) {}
    bool operator<(const Keyed& other) const { return other.sortKey < sortKey; }
    int sortKey;
};

struct DARKROOM_EXPORT PunktDefektmS : Keyed<PunktDefekt>
{
    PunktDefektmS(int znr_ = 0, int snr_ = 0, int key = 0) : Keyed(PunktDefekt(znr_, snr_), key) {}
    PunktDefektmS(const PunktDefekt& record, int key) : Keyed(record, key) {}
};
struct DARKROOM_EXPORT SpaltenDefektmS : Keyed<SpaltenDefekt>
{
    SpaltenDefektmS(int snr_ = 0, int first = 0, int last = 0, int key = 0) : Keyed(SpaltenDefekt(snr_, first, last), key) {}
    SpaltenDefektmS(const SpaltenDefekt& record, int key) : Keyed(record, key) {}
};
struct DARKROOM_EXPORT ZeilenDefektmS : Keyed<ZeilenDefekt>
{
    ZeilenDefektmS(int znr_ = 0, int first = 0, int last = 0, int key = 0) : Keyed(ZeilenDefekt(znr_, first, last), key) {}
    ZeilenDefektmS(const ZeilenDefekt& record, int key) : Keyed(record, key) {}
};
struct DARKROOM_EXPORT DoppelSpaltenDefektmS : Keyed<DoppelSpaltenDefekt>
{
    DoppelSpaltenDefektmS(int snr_ = 0, int first = 0, int last = 0, int key = 0)
        : Keyed(DoppelSpaltenDefekt(snr_, first, last), key)
    {
    }
    DoppelSpaltenDefektmS(const DoppelSpaltenDefekt& record, int key) : Keyed(record, key) {}
};

// Slots, count and growth shared by every defect vector.
template <typename Record>
class DefectSlots
{
public:
    static constexpr int kGrowth = 500;

    explicit DefectSlots(int capacity) : max_anz(std::max(capacity, 0)), akt_anz(0), V(static_cast<std::size_t>(max_anz)) {}

    // n >= 0: n slots (existing ones keep their records); n < 0: capacity 0,
    // storage kept. The count is not touched.
    int Create(int n)
    {
        if (n < 0)
        {
            max_anz = 0;
            return 0;
        }
        V.resize(static_cast<std::size_t>(n));
        max_anz = n;
        return max_anz;
    }

    // An index outside the records in use gives slot 0; a vector without
    // slots gives a zeroed spare slot, since callers use the result unchecked.
    Record* operator[](int i)
    {
        if (max_anz == 0 || V.empty())
        {
            spare_ = Record();
            return &spare_;
        }
        if (i < 0 || i >= akt_anz)
            i = 0;
        return &V[static_cast<std::size_t>(i)];
    }

    int max_anz;
    int akt_anz;
    std::vector<Record> V;

protected:
    // The slot for the next record, after growing a full vector.
    Record& NextSlot()
    {
        if (akt_anz >= max_anz)
            Create(max_anz + kGrowth);
        return V[static_cast<std::size_t>(akt_anz)];
    }

    int Append(const Record& record)
    {
        NextSlot() = record;
        return ++akt_anz;
    }

    // Removes record i by moving the last record into its place.
    int Remove(int i)
    {
        if (i < 0 || i >= akt_anz)
            return akt_anz;
        --akt_anz;
        if (i != akt_anz)
            V[static_cast<std::size_t>(i)] = V[static_cast<std::size_t>(akt_anz)];
        return akt_anz;
    }

private:
    Record spare_;
};

class DARKROOM_EXPORT PunktDefektVektor : public DefectSlots<PunktDefekt>
{
public:
    explicit PunktDefektVektor(int capacity = 0) : DefectSlots(capacity) {}
    int AddPunktDefekt(int znr, int snr) { return Append(PunktDefekt(znr, snr)); }
    int DelPunktDefekt(int i) { return Remove(i); }
};

class DARKROOM_EXPORT SpaltenDefektVektor : public DefectSlots<SpaltenDefekt>
{
public:
    explicit SpaltenDefektVektor(int capacity = 0) : DefectSlots(capacity) {}
    int AddSpaltenDefekt(int snr, int first, int last) { return Append(SpaltenDefekt(snr, first, last)); }
    int DelSpaltenDefekt(int i) { return Remove(i); }
};

class DARKROOM_EXPORT ZeilenDefektVektor : public DefectSlots<ZeilenDefekt>
{
public:
    explicit ZeilenDefektVektor(int capacity = 0) : DefectSlots(capacity) {}
    int AddZeilenDefekt(int znr, int first, int last) { return Append(ZeilenDefekt(znr, first, last)); }
    int DelZeilenDefekt(int i) { return Remove(i); }
};

class DARKROOM_EXPORT DoppelSpaltenDefektVektor : public DefectSlots<DoppelSpaltenDefekt>
{
public:
    explicit DoppelSpaltenDefektVektor(int capacity = 0) : DefectSlots(capacity) {}
    int AddSpaltenDefekt(int snr, int first, int last) { return Append(DoppelSpaltenDefekt(snr, first, last)); }
    int DelSpaltenDefekt(int i) { return Remove(i); }
};

namespace defect_position {

// A record's line (row of a point or row defect, column of a column defect)
// and, for stretches, its first and last position along that line.
inline int Line(const PunktDefekt& r) { return r.znr; }
inline int Along(const PunktDefekt& r) { return r.snr; }
inline int Line(const SpaltenDefekt& r) { return r.snr; }
inline int& First(SpaltenDefekt& r) { return r.znr_first; }
inline int& Last(SpaltenDefekt& r) { return r.znr_last; }
inline int Line(const ZeilenDefekt& r) { return r.znr; }
inline int& First(ZeilenDefekt& r) { return r.snr_first; }
inline int& Last(ZeilenDefekt& r) { return r.snr_last; }
inline int Line(const DoppelSpaltenDefekt& r) { return r.snr; }
inline int& First(DoppelSpaltenDefekt& r) { return r.znr_first; }
inline int& Last(DoppelSpaltenDefekt& r) { return r.znr_last; }

// Linear position of `along` on `line` with n positions per line, computed
// wide; sensor sizes keep it inside 32 bits.
inline long long Position(int line, int along, int n)
{
    return static_cast<long long>(along) + static_cast<long long>(n) * line;
}

inline int KeyOf(long long position)
{
    return static_cast<int>(-position);
}

inline int StartKey(const PunktDefekt& r, int n) { return KeyOf(Position(Line(r), Along(r), n)); }
template <typename Record>
int StartKey(Record r, int n)
{
    return KeyOf(Position(Line(r), First(r), n));
}

} // namespace defect_position

// A keyed vector over plain records of kind Record kept in the plain vector
// Plain.
template <typename KeyedRecord, typename Plain>
class KeyedDefectSlots : public DefectSlots<KeyedRecord>
{
    using Base = DefectSlots<KeyedRecord>;

public:
    using Base::Create;
    explicit KeyedDefectSlots(int capacity) : Base(capacity) {}

    // Every record of v, keyed by its negated start position with n
    // positions per line.
    int Create(Plain* v, int n)
    {
        Base::Create(v->max_anz);
        this->akt_anz = 0;
        for (int i = 0; i < v->akt_anz; ++i)
        {
            const auto& record = v->V[static_cast<std::size_t>(i)];
            this->Append(KeyedRecord(record, defect_position::StartKey(record, n)));
        }
        return this->akt_anz;
    }

    int Create(KeyedDefectSlots* w)
    {
        Base::Create(w->max_anz);
        std::copy(w->V.begin(), w->V.begin() + w->akt_anz, this->V.begin());
        this->akt_anz = w->akt_anz;
        return this->akt_anz;
    }

    int Copy(Plain* v) const
    {
        v->Create(this->max_anz);
        v->akt_anz = 0;
        for (int i = 0; i < this->akt_anz; ++i)
            v->V[static_cast<std::size_t>(v->akt_anz++)] = this->V[static_cast<std::size_t>(i)];
        return this->akt_anz;
    }

    int Sort()
    {
        std::sort(this->V.begin(), this->V.begin() + this->akt_anz);
        return this->akt_anz;
    }

protected:
    using Base::Append;
    static constexpr int kResultCapacity = 100;

    // Sorts both vectors for a set operation.
    void SortBoth(KeyedDefectSlots* other)
    {
        Sort();
        other->Sort();
    }

    // Unread records of both vectors after a union or difference.
    void AppendRest(KeyedDefectSlots& result, int i, KeyedDefectSlots* other, int j)
    {
        for (; i < this->akt_anz; ++i)
            result.Append(this->V[static_cast<std::size_t>(i)]);
        for (; j < other->akt_anz; ++j)
            result.Append(other->V[static_cast<std::size_t>(j)]);
    }

    int TakeResult(KeyedDefectSlots& result) { return Create(&result); }
};

class DARKROOM_EXPORT PunktDefektVektormS : public KeyedDefectSlots<PunktDefektmS, PunktDefektVektor>
{
public:
    explicit PunktDefektVektormS(int capacity = 1) : KeyedDefectSlots(capacity) {}
    int AddPunktDefekt(int znr, int snr, int key) { return Append(PunktDefektmS(znr, snr, key)); }

    int Sum(PunktDefektVektormS* other) { return Combine(other, Operation::Sum); }
    int Dif(PunktDefektVektormS* other) { return Combine(other, Operation::Dif); }
    int Cut(PunktDefektVektormS* other) { return Combine(other, Operation::Cut); }

private:
    enum class Operation { Sum, Dif, Cut };
    int Combine(PunktDefektVektormS* other, Operation operation);
};

// Keyed stretches along columns (n = sensor rows) or rows (n = sensor
// columns). Sum joins overlapping stretches, Dif keeps what lies in just one
// of the two vectors, Cut keeps the stretches found identically in both.
template <typename KeyedRecord, typename Plain>
class DARKROOM_EXPORT KeyedStretches : public KeyedDefectSlots<KeyedRecord, Plain>
{
    using Base = KeyedDefectSlots<KeyedRecord, Plain>;

public:
    explicit KeyedStretches(int capacity) : Base(capacity) {}

    int Sum(KeyedStretches* other, int n);
    int Dif(KeyedStretches* other, int n);
    int Cut(KeyedStretches* other, int n);

protected:
    struct Span
    {
        long long start, end;
    };
    struct Cursor
    {
        int i, j;
    };
    template <typename Step>
    int Walk(KeyedStretches* other, int n, bool appendRest, Step step);

    // Row stretches keep their own record where two equal stretches meet in
    // a union; column stretches take the other vector's.
    bool unionKeepsOwn_ = false;
};

// The set operations are built once, in the library.
extern template class KeyedStretches<SpaltenDefektmS, SpaltenDefektVektor>;
extern template class KeyedStretches<ZeilenDefektmS, ZeilenDefektVektor>;
extern template class KeyedStretches<DoppelSpaltenDefektmS, DoppelSpaltenDefektVektor>;

class DARKROOM_EXPORT SpaltenDefektVektormS : public KeyedStretches<SpaltenDefektmS, SpaltenDefektVektor>
{
public:
    explicit SpaltenDefektVektormS(int capacity = 1) : KeyedStretches(capacity) {}
    int AddSpaltenDefekt(int snr, int first, int last, int key) { return Append(SpaltenDefektmS(snr, first, last, key)); }
};

class DARKROOM_EXPORT ZeilenDefektVektormS : public KeyedStretches<ZeilenDefektmS, ZeilenDefektVektor>
{
public:
    explicit ZeilenDefektVektormS(int capacity = 1) : KeyedStretches(capacity) { unionKeepsOwn_ = true; }
    int AddZeilenDefekt(int znr, int first, int last, int key) { return Append(ZeilenDefektmS(znr, first, last, key)); }
};

class DARKROOM_EXPORT DoppelSpaltenDefektVektormS
    : public KeyedStretches<DoppelSpaltenDefektmS, DoppelSpaltenDefektVektor>
{
public:
    explicit DoppelSpaltenDefektVektormS(int capacity = 1) : KeyedStretches(capacity) {}
    int AddSpaltenDefekt(int snr, int first, int last, int key)
    {
        return Append(DoppelSpaltenDefektmS(snr, first, last, key));
    }
};

