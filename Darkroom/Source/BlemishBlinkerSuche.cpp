#include "BlemishBlinkerSuche.h"

#include "BVAlgorithmen0.h"
#include "BildArithmetik.h"
#include "BlemishFunktionen4.h"
#include "CBlemishPixel.h"
#include "CTimeTable.h"
#include "ImageChecks.h"
#include "KastenFilter.h"
#include "Segmentierung.h"

#include <cstdio>
#include <vector>

BlemishBlinkerSuche001::BlemishBlinkerSuche001(int maxGrey)
    : BlemishBlinkerSuche001(maxGrey, {FreeInt(0, 1), FreeInt(1, 300), FreeInt(2, -300)})
{
}

BlemishBlinkerSuche001::BlemishBlinkerSuche001(int maxGrey, std::initializer_list<IntSlot> ints)
    : MemberAlgorithm(ints, {}, true)
{
    MaxGrau = maxGrey;
}

BlemishBlinkerSuche002::BlemishBlinkerSuche002(int maxGrey)
    : BlemishBlinkerSuche001(maxGrey, {FreeInt(0, 1), FreeInt(3, 500), FreeInt(4, -300)})
{
}

BlemishBlinkerSuche003::BlemishBlinkerSuche003(int maxGrey)
    : BlemishBlinkerSuche002(maxGrey, {FreeInt(0, 1), FreeInt(3, 500), FreeInt(4, -300), FreeInt(5, 250)})
{
}

BlemishBlinkerSuche005::BlemishBlinkerSuche005(int maxGrey)
    : BlemishBlinkerSuche003(maxGrey, {FreeInt(0, 1), FreeInt(3, 500), FreeInt(4, -300), FreeInt(5, 250),
                                       FreeInt(6, 0), FreeInt(7, 0), FreeInt(8, 0)})
{
}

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

namespace {

// A zeroed plane owned by the search.
struct OwnedPlane
{
    OwnedPlane(int rows, int columns) : pixels(static_cast<std::size_t>(rows) * columns, 0)
    {
        view.Init(rows, columns, pixels.data());
    }
    std::vector<unsigned short> pixels;
    CI2Matrix view;
};

} // namespace

template <typename F>
int BlemishBlinkerSucheB001::Search(CBereich* region, CI2Matrix* image, CI2Matrix* hits, CBlemishPixel2* list,
                                    F&& found)
{
    CTimeTable* table = GetZeitTabelle();
    int step = 0;
    char label[96];
    table->Reset();
    if (!region || !darkroom::IsPlane(image) || region->FirstRow < 0 || region->FirstColumn < 0 ||
        region->LastRow < region->FirstRow || region->LastColumn < region->FirstColumn ||
        region->LastRow >= image->Rows || region->LastColumn >= image->Columns)
        return -1;
    const int rows = region->LastRow - region->FirstRow + 1;
    const int columns = region->LastColumn - region->FirstColumn + 1;
    if (hits && (!darkroom::IsPlane(hits) || hits->Rows != rows || hits->Columns != columns))
        throw 8;
    std::snprintf(label, sizeof label, "Start Suche : %d %d %d %d ", rows, columns, 0, 0);
    table->AddEintrag(step++, label);

    OwnedPlane contrast(rows, columns);
    OwnedPlane density(rows, columns);
    CI2Matrix* source = image;
    std::vector<OwnedPlane> copy;
    if (rows != image->Rows || columns != image->Columns) {
        copy.emplace_back(rows, columns);
        BVA_CopyMatrix(region, image, &copy.front().view);
        source = &copy.front().view;
    }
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

    // Isolated marks: fewer marked neighbours than the limit. The first two
    // and last four columns and the first and last two rows are not visited.
    const unsigned short* marks = contrast.pixels.data();
    for (int r = 2; r <= rows - 3; ++r)
        for (int c = 2; c <= columns - 5; ++c) {
            const unsigned short* p = marks + static_cast<long long>(r) * columns + c;
            if (!*p)
                continue;
            const int neighbours = (p[-columns - 1] != 0) + (p[-columns] != 0) + (p[-columns + 1] != 0) +
                                   (p[-1] != 0) + (p[1] != 0) + (p[columns - 1] != 0) + (p[columns] != 0) +
                                   (p[columns + 1] != 0);
            if (neighbours < NachbarGrenze)
                found(r, c);
        }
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
