// The column searches: column mean, cluster search on it, extraction of the
// long columns and double columns, merge into the caller's list.
#include "BlemishSuche.h"

#include "AblaufUeberwachung.h"
#include "CTimeTable.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kPercent = 100.0;
constexpr int kFoundCapacity = 10000;
constexpr int kSearch4 = 10;

// Rows removed from the radius's upper bound rows / 4 (the column filter's
// accepted range).
constexpr int kFilterMargin = 4;

// Keeps the stretches longer than `shortest`, widened by `widen` rows at
// both ends within 0 .. rows - 1; a removed record's place is taken by the
// last one, which is examined next.
template <typename Vector>
int KeepLong(Vector& v, int shortest, int widen, int rows)
{
    for (int i = 0; i < v.akt_anz;)
    {
        auto& d = v.V[static_cast<std::size_t>(i)];
        if (static_cast<long long>(d.znr_last) - d.znr_first + 1 > shortest)
        {
            d.znr_first = static_cast<int>(std::max(0LL, static_cast<long long>(d.znr_first) - widen));
            d.znr_last = static_cast<int>(std::min(static_cast<long long>(rows) - 1, static_cast<long long>(d.znr_last) + widen));
            ++i;
        }
        else
            v.DelSpaltenDefekt(i);
    }
    return v.akt_anz;
}

// Unbinds a list from the monitor however the merge ends.
struct MonitorBinding
{
    MonitorBinding(CBlemishPixel2& l, AblaufUeberwachung* monitor) : list(l) { list.SetAblaufUeberwachung(monitor); }
    ~MonitorBinding() { list.ResetAblaufUeberwachung(); }
    MonitorBinding(const MonitorBinding&) = delete;
    MonitorBinding& operator=(const MonitorBinding&) = delete;
    CBlemishPixel2& list;
};

} // namespace

BlemishSpaltenSuche1::BlemishSpaltenSuche1(AblaufUeberwachung* monitor)
    : MemberAlgorithm({FreeInt(1, 10), FreeInt(4, 10)}, {{7, 2.0}, {8, 10.0}, {9, 2.0}, {10, 10.0}}, true, 1,
                      kPercent),
      foundList(std::make_unique<CBlemishPixel2>(kFoundCapacity)),
      clusterSearch4(std::make_unique<BlemishClusterSuche4>(monitor)),
      clusterSearch5(std::make_unique<BlemishClusterSuche5>(monitor)),
      columnFilter(std::make_unique<SchnelleFilterBMmitAbbruch>(monitor))
{
    SetAblaufUeberwachung(monitor);
}

BlemishSpaltenSuche1::~BlemishSpaltenSuche1() = default;

BlemishSpaltenSuche2::BlemishSpaltenSuche2(AblaufUeberwachung* monitor) : BlemishSpaltenSuche1(monitor) {}

int BlemishSpaltenSuche1::SetParameter(int* ints, double* doubles)
{
    const int result = MemberAlgorithm::SetParameter(ints, doubles);
    if (result < 0)
        return result;
    radius = ints[1];
    clusterVariant = ints[4];
    clusterThresholds = {doubles[7] / kPercent, doubles[8] / kPercent, doubles[9] / kPercent, doubles[10] / kPercent};
    return result;
}

int BlemishSpaltenSuche1::GetParameter(int* ints, double* doubles)
{
    const int result = MemberAlgorithm::GetParameter(ints, doubles);
    if (result < 0)
        return result;
    ints[1] = radius;
    ints[4] = clusterVariant;
    const ClusterFractions& t = clusterThresholds;
    doubles[7] = t.MarkUp * kPercent;
    doubles[8] = t.FollowUp * kPercent;
    doubles[9] = t.MarkDown * kPercent;
    doubles[10] = t.FollowDown * kPercent;
    return result;
}

BlemishClusterSuche3& BlemishSpaltenSuche1::ClusterSearch()
{
    if (clusterVariant == kSearch4)
        return *clusterSearch4;
    return *clusterSearch5;
}

int BlemishSpaltenSuche1::GetMaxSendCount(int rows, int columns)
{
    CBlemishPixel2 empty(kFoundCapacity);
    return columnFilter->GetMaxSendCount_SKM(radius, rows, columns) + ClusterSearch().GetMaxSendCount(rows, columns) +
           empty.GetMaxSendCount_Add(rows, columns);
}

void BlemishSpaltenSuche1::Label(int step, const char* name, int rows, int columns)
{
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d", name, rows, columns, Monitor ? Monitor->PixelRest : 0,
                  Monitor ? Monitor->UnitsDone : 0);
    GetZeitTabelle()->AddEintrag(step, text);
}

void BlemishSpaltenSuche1::SpaltenMittelung(CI2Matrix* image, CI2Matrix* work)
{
    columnFilter->SchnelleKastenMittelungBMSpalte(radius, image, work);
}

void BlemishSpaltenSuche2::SpaltenMittelung(CI2Matrix* image, CI2Matrix* work)
{
    columnFilter->SchnelleKastenMittelungOhneMinMaxBMSpalte(radius, image, work);
}

void BlemishSpaltenSuche1::SpaltenExtraktion(int rows)
{
    CBlemishPixel2& found = *foundList;
    found.CDV->Reset();
    found.Clusterdefekte = 0;
    found.Punktdefekte = found.PDV->akt_anz = 0;
    found.Zeilendefekte = found.ZDV->akt_anz = 0;
    const int shortest = radius / 3;
    found.Spaltendefekte = KeepLong(*found.SDV, shortest, radius, rows);
    found.DoppelSpaltendefekte = KeepLong(*found.DSDV, shortest, radius, rows);
}

int BlemishSpaltenSuche1::Suchen(CI2Matrix* image, CBlemishPixel2* list)
{
    if (!darkroom::IsPlane(image) || !list)
        return -1;
    GetZeitTabelle()->Reset();
    const int rows = image->Rows;
    const int columns = image->Columns;

    radius = std::max(std::min(radius, rows / 4 - kFilterMargin), 1);
    clusterSearch4->Fractions = clusterThresholds;
    clusterSearch5->Fractions = clusterThresholds;
    list->Reset();
    foundList->Reset();
    Label(0, "ParameterInitUndCheck", rows, columns);

    {
        // Zeroed, so that an image the filter refuses leaves nothing to find.
        std::vector<unsigned short> pixels(static_cast<std::size_t>(darkroom::PixelCount(image)), 0);
        CI2Matrix work;
        work.Init(rows, columns, pixels.data());
        SpaltenMittelung(image, &work);
        Label(1, "SpaltenMittelung", rows, columns);
        BlemishClusterSuche3& search = ClusterSearch();
        search.Suchen(&work, foundList.get());
        GetZeitTabelle()->AddTimeTable(search.GetZeitTabelle());
    }

    SpaltenExtraktion(rows);
    Label(2, "SpaltenExtraktion", rows, columns);

    {
        MonitorBinding binding(*list, Monitor);
        list->Zeilenanzahl = foundList->Zeilenanzahl;
        list->Spaltenanzahl = foundList->Spaltenanzahl;
        list->AddCBlemishPixel2mitSpaKrl(foundList.get());
    }
    Label(3, "AddCBlemishPixel2", rows, columns);
    return 0;
}
