#include "CBlemishPixel.h"

#include <algorithm>
#include <climits>

namespace {

// Starting capacities of a new list's vectors.
constexpr int kPointCapacity = 1000;
constexpr int kStretchCapacity = 100;

void SumInto(PunktDefektVektormS& own, PunktDefektVektormS& other, int)
{
    own.Sum(&other);
}

template <typename KeyedVector>
void SumInto(KeyedVector& own, KeyedVector& other, int n)
{
    own.Sum(&other, n);
}

// The union of the list's vector and v (v itself stays as it is), written
// back into the list's vector; returns its new count.
template <typename KeyedVector, typename PlainVector>
int Union(PlainVector& own, PlainVector* v, int n)
{
    if (v)
    {
        KeyedVector mine(1);
        KeyedVector theirs(1);
        mine.Create(&own, n);
        theirs.Create(v, n);
        SumInto(mine, theirs, n);
        mine.Copy(&own);
    }
    return own.akt_anz;
}

template <typename KeyedVector, typename PlainVector>
int SortByPosition(PlainVector& own, int n)
{
    KeyedVector keyed(1);
    keyed.Create(&own, n);
    keyed.Sort();
    keyed.Copy(&own);
    return own.akt_anz;
}

} // namespace

CBlemishPixel::CBlemishPixel(int nominalSize_)
    : nominalSize(nominalSize_), PDV(std::make_unique<PunktDefektVektor>(kPointCapacity)),
      SDV(std::make_unique<SpaltenDefektVektor>(kStretchCapacity)),
      ZDV(std::make_unique<ZeilenDefektVektor>(kStretchCapacity)), monitor(&ownMonitor)
{
}

CBlemishPixel::~CBlemishPixel() = default;

int CBlemishPixel::AddPunktDefektVektor(PunktDefektVektor* v)
{
    return Punktdefekte = Union<PunktDefektVektormS>(*PDV, v, Spaltenanzahl);
}

int CBlemishPixel::AddSpaltenDefektVektor(SpaltenDefektVektor* v)
{
    return Spaltendefekte = Union<SpaltenDefektVektormS>(*SDV, v, Zeilenanzahl);
}

int CBlemishPixel::AddZeilenDefektVektor(ZeilenDefektVektor* v)
{
    return Zeilendefekte = Union<ZeilenDefektVektormS>(*ZDV, v, Spaltenanzahl);
}

int CBlemishPixel::AddCBlemishPixel(CBlemishPixel* p)
{
    if (!p)
        return 1;
    AddPunktDefektVektor(p->PDV.get());
    AddSpaltenDefektVektor(p->SDV.get());
    AddZeilenDefektVektor(p->ZDV.get());
    return 1;
}

int CBlemishPixel::Sort()
{
    Punktdefekte = SortByPosition<PunktDefektVektormS>(*PDV, Spaltenanzahl);
    Spaltendefekte = SortByPosition<SpaltenDefektVektormS>(*SDV, Zeilenanzahl);
    Zeilendefekte = SortByPosition<ZeilenDefektVektormS>(*ZDV, Spaltenanzahl);
    return 1;
}

int CBlemishPixel::Reset()
{
    Punktdefekte = Spaltendefekte = Zeilendefekte = 0;
    PDV->akt_anz = SDV->akt_anz = ZDV->akt_anz = 0;
    return 1;
}

int CBlemishPixel::SetAblaufUeberwachung(AblaufUeberwachung* m)
{
    monitor = m;
    return 1;
}

int CBlemishPixel::ResetAblaufUeberwachung()
{
    monitor = &ownMonitor;
    return 1;
}

int CBlemishPixel::GetMaxSendCount_Add(int rows, int columns)
{
    if (pixelsPerSendUnit < 1 || rows < 0 || columns < 0)
        return -1;
    const long long units = static_cast<long long>(rows) * columns / pixelsPerSendUnit;
    return static_cast<int>(std::min<long long>(units, INT_MAX));
}

CBlemishPixel1::CBlemishPixel1(int nominalSize_)
    : CBlemishPixel(nominalSize_), CDV(std::make_unique<ClusterDefektVektor>(kStretchCapacity))
{
}

int CBlemishPixel1::AddClusterDefektVektor(ClusterDefektVektor* v)
{
    if (v)
    {
        ClusterDefektVektormS mine(1);
        ClusterDefektVektormS theirs(1);
        mine.Create(CDV.get());
        theirs.Create(v);
        mine.Sum(&theirs);
        mine.Copy(CDV.get());
    }
    return Clusterdefekte = CDV->akt_anz;
}

int CBlemishPixel1::AddCBlemishPixel1(CBlemishPixel1* p)
{
    if (!p)
        return 1;
    AddClusterDefektVektor(p->CDV.get());
    AddCBlemishPixel(p);
    return 1;
}

int CBlemishPixel1::Sort()
{
    ClusterDefektVektormS keyed(1);
    keyed.Create(CDV.get());
    keyed.Sort();
    keyed.Copy(CDV.get());
    Clusterdefekte = CDV->akt_anz;
    return CBlemishPixel::Sort();
}

int CBlemishPixel1::Reset()
{
    Clusterdefekte = 0;
    CDV->Reset();
    return CBlemishPixel::Reset();
}

CBlemishPixel2::CBlemishPixel2(int nominalSize_)
    : CBlemishPixel1(nominalSize_), DSDV(std::make_unique<DoppelSpaltenDefektVektor>(kStretchCapacity))
{
}

int CBlemishPixel2::AddDoppelSpaltenDefektVektor(DoppelSpaltenDefektVektor* v)
{
    return DoppelSpaltendefekte = Union<DoppelSpaltenDefektVektormS>(*DSDV, v, Zeilenanzahl);
}

int CBlemishPixel2::Sort()
{
    DoppelSpaltendefekte = SortByPosition<DoppelSpaltenDefektVektormS>(*DSDV, Zeilenanzahl);
    return CBlemishPixel1::Sort();
}

int CBlemishPixel2::Reset()
{
    DoppelSpaltendefekte = 0;
    DSDV->akt_anz = 0;
    return CBlemishPixel1::Reset();
}
