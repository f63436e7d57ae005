#include "BlemishBlinkerSuche.h"

#include "BildArithmetik.h"
#include "BlemishBlinkerAbweichung.h"
#include "BlemishFunktionen4.h"
#include "CBlemishPixel.h"
#include "CTimeTable.h"
#include "ImageChecks.h"
#include "KastenFilter.h"
#include "Segmentierung.h"

#include <cstdio>
#include <vector>

BlemishBlinkerSucheB001::BlemishBlinkerSucheB001(int maxGrey)
    : MemberAlgorithm({FreeInt(9, 100), FreeInt(10, 500), FreeInt(11, 1), FreeInt(12, 1), FreeInt(13, 5),
                       FreeInt(14, 5)},
                      {}, true)
{
    MaxGrau = maxGrey;
}

int BlemishBlinkerSucheB001::SetParameter(int* ints, double* doubles)
{
    const int result = MemberAlgorithm::SetParameter(ints, doubles);
    if (result >= 0) {
        Offset = ints[9];
        Swl = ints[10];
        NachbarGrenze = ints[11];
        NachbarR2 = ints[12];
        Area = ints[13];
        AreaKante2 = ints[14];
    }
    return result;
}

using darkroom_blinker::OwnedPlane;

template <typename F>
int BlemishBlinkerSucheB001::Search(CBereich* region, CI2Matrix* image, CI2Matrix* hits, CBlemishPixel2* list,
                                    F&& found)
{
    CTimeTable* table = GetZeitTabelle();
    int step = 0;
    char label[96];
    table->Reset();
    if (!darkroom::RegionInside(region, image))
        return -1;
    const int rows = region->LastRow - region->FirstRow + 1;
    const int columns = region->LastColumn - region->FirstColumn + 1;
    if (hits && (!darkroom::IsPlane(hits) || hits->Rows != rows || hits->Columns != columns))
        throw 8;
    std::snprintf(label, sizeof label, "Start Suche : %d %d %d %d ", rows, columns, 0, 0);
    table->AddEintrag(step++, label);

    OwnedPlane contrast(rows, columns);
    OwnedPlane density(rows, columns);
    std::vector<OwnedPlane> copy;
    CI2Matrix* source = darkroom_blinker::RegionSource(region, image, copy);
    if (list) {
        list->Zeilenanzahl = rows;
        list->Spaltenanzahl = columns;
        list->PDV->akt_anz = 0;
        list->Punktdefekte = 0;
    }
    std::snprintf(label, sizeof label, "Init : %d %d %d %d ", rows, columns, 0, 0);
    table->AddEintrag(step++, label);

    BlinkerFilter4BM(Swl, Offset, NachbarR2, source, &contrast.view);
    std::snprintf(label, sizeof label, "Kontrast Filter <Swl %d> <Offset %d> <NachbarR2 %d> : %d %d %d %d ", Swl,
                  Offset, NachbarR2, rows, columns, 0, 0);
    table->AddEintrag(step++, label);
    Digitalisierung(1, 0, 1, &contrast.view);
    std::snprintf(label, sizeof label, "Digitalisierung : %d %d %d %d ", rows, columns, 0, 0);
    table->AddEintrag(step++, label);
    KastenFilter001 box;
    box.KastenMittelung(AreaKante2, &contrast.view, &density.view);
    std::snprintf(label, sizeof label, "KastenFilter <AreaKante2 %d> : %d %d %d %d ", AreaKante2, rows, columns, 0, 0);
    table->AddEintrag(step++, label);
    Segmentierung0(1, Area, 0, 1, 0, &density.view);
    std::snprintf(label, sizeof label, "Segmentierung0 <Area %d> : %d %d %d %d ", Area, rows, columns, 0, 0);
    table->AddEintrag(step++, label);
    BildProdukt(&density.view, &contrast.view);
    std::snprintf(label, sizeof label, "BildProdukt : %d %d %d %d ", rows, columns, 0, 0);
    table->AddEintrag(step++, label);

    // Isolated marks: fewer marked neighbours than the limit. The last four
    // columns are not visited.
    darkroom_blinker::ExtractIsolated(contrast.view, columns - 5, NachbarGrenze, found);
    if (list)
        list->Punktdefekte = list->PDV->akt_anz;
    std::snprintf(label, sizeof label, "BlemishExtraktion <NachbarR2 %d> : %d %d %d %d ", NachbarR2, rows, columns, 0,
                  0);
    table->AddEintrag(step++, label);
    return 0;
}

int BlemishBlinkerSucheB001::Suchen(CBereich* region, CI2Matrix* image, CBlemishPixel2* list)
{
    if (!list)
        return -1;
    return Search(region, image, nullptr, list, [&](int r, int c) {
        list->PDV->AddPunktDefekt(region->FirstRow + r, region->FirstColumn + c);
    });
}

int BlemishBlinkerSucheB001::Suchen(CBereich* region, CI2Matrix* image, CI2Matrix* hits)
{
    if (!hits)
        return -1;
    return Search(region, image, hits, nullptr, [&](int r, int c) {
        unsigned short& h = hits->Pixels[static_cast<long long>(r) * hits->Columns + c];
        h = static_cast<unsigned short>(h + 1);
    });
}
