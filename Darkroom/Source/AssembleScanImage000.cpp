// Placement of the shots of a multi-shot scan and completion of the plane
// borders.
#include "AssembleScanImage000.h"

#include "BVAlgorithmen0.h"
#include "ImageChecks.h"

#include <algorithm>
#include <initializer_list>

using namespace darkroom;

namespace {

// Cell position (row, column) of red, row green, column green and blue for
// each red offset.
struct CellSites
{
    int Row[4];
    int Column[4];
};

constexpr CellSites kSites[4] = {
    {{0, 0, 1, 1}, {0, 1, 0, 1}},
    {{0, 0, 1, 1}, {1, 0, 1, 0}},
    {{1, 1, 0, 0}, {0, 1, 0, 1}},
    {{1, 1, 0, 0}, {1, 0, 1, 0}},
};

enum Site { kRed = 0, kRowGreen = 1, kColumnGreen = 2, kBlue = 3 };

bool SamePlaneSet(std::initializer_list<const CI2Matrix*> planes)
{
    const CI2Matrix* first = *planes.begin();
    for (const CI2Matrix* p : planes)
        if (!IsPlane(p) || !SameSize(p, first))
            return false;
    return true;
}

template <typename Position>
bool ValidSteps(const Position* p)
{
    return p && p->StepX >= 2 && p->StepY >= 2 && p->StepX % 2 == 0 && p->StepY % 2 == 0;
}

// The shot rows and columns that whole cells use, so that every placed
// sample lies inside planes of planeRows x planeColumns.
void UsableExtent(const CI2Matrix* shot, int planeRows, int planeColumns, int hx, int hy, int& w, int& h)
{
    const long long maxW = planeColumns / hx - 1;  // hx * (w + 1) <= columns
    const long long maxH = planeRows / hy - 1;
    long long width = shot->Columns;
    long long height = shot->Rows;
    if (width > maxW)
        width -= ((width - maxW) + 1) / 2 * 2;
    if (height > maxH)
        height -= ((height - maxH) + 1) / 2 * 2;
    w = static_cast<int>(std::max(0LL, width) / 2 * 2);
    h = static_cast<int>(std::max(0LL, height) / 2 * 2);
}

// How a placement writes each of the four samples of a cell.
enum class Write { Store, Add, Skip };

struct Targets
{
    CI2Matrix* Plane[4];  // by site; may repeat a plane
    Write Mode[4];
};

// Places the usable cells of the shot. (rowBase, columnBase) is where the
// cell's top-left sample lands; sample (a, b) lands a * hy rows and b * hx
// columns further.
void Place(int rotOffset, int posX, int posY, int stepX, int stepY, int rowBase, int columnBase, const CI2Matrix* shot,
           const Targets& t, int w, int h, int threshold, CI2Matrix* counts)
{
    const int hx = stepX / 2;
    const int hy = stepY / 2;
    const CellSites& sites = kSites[rotOffset];
    for (int i = 0; i < h / 2; ++i) {
        for (int j = 0; j < w / 2; ++j) {
            for (int s = 0; s < 4; ++s) {
                const int a = sites.Row[s];
                const int b = sites.Column[s];
                const unsigned short v = RowOf(shot, 2 * i + a)[2 * j + b];
                if (t.Mode[s] == Write::Skip)
                    continue;
                const long long row = static_cast<long long>(posY) + rowBase + i * stepY + a * hy;
                const long long column = static_cast<long long>(posX) + columnBase + j * stepX + b * hx;
                unsigned short& target = RowOf(t.Plane[s], row)[column];
                target = t.Mode[s] == Write::Store ? v : static_cast<unsigned short>(target + v);
            }
            if (counts)
                for (int a = 0; a < 2; ++a)
                    for (int b = 0; b < 2; ++b) {
                        const long long at = static_cast<long long>(2 * i + a) * shot->Columns + 2 * j + b;
                        if (RowOf(shot, 2 * i + a)[2 * j + b] >= threshold)
                            counts->Pixels[at] = static_cast<unsigned short>(counts->Pixels[at] + 1);
                    }
        }
    }
}

int PlaceAtCell(int rotOffset, RGBScanPosition* p, CI2Matrix* shot, const Targets& t, int threshold,
                CI2Matrix* counts)
{
    if (rotOffset < 0 || rotOffset > 3 || !ValidSteps(p) || !IsPlane(shot))
        return -1;
    if (p->PosX < 0 || p->PosX >= p->StepX || p->PosY < 0 || p->PosY >= p->StepY)
        return -1;
    if (!SamePlaneSet({t.Plane[0], t.Plane[1], t.Plane[2], t.Plane[3]}))
        return -1;
    if (counts && (!IsPlane(counts) || PixelCount(counts) < PixelCount(shot)))
        return -1;
    int w = 0;
    int h = 0;
    UsableExtent(shot, t.Plane[0]->Rows, t.Plane[0]->Columns, p->StepX / 2, p->StepY / 2, w, h);
    Place(rotOffset, p->PosX, p->PosY, p->StepX, p->StepY, 0, 0, shot, t, w, h, threshold, counts);
    return 0;
}

// Red-anchored placement. Anchors whose samples would fall left of or above
// the planes are refused.
int PlaceAtRed(int rotOffset, RGBRotPosition* p, CI2Matrix* shot, const Targets& t)
{
    if (rotOffset < 0 || rotOffset > 3 || !ValidSteps(p) || !IsPlane(shot))
        return -1;
    const int kr = rotOffset >> 1;
    const int kc = rotOffset & 1;
    const int hx = p->StepX / 2;
    const int hy = p->StepY / 2;
    if (p->PosX < kc * hx || p->PosX >= p->StepX || p->PosY < kr * hy || p->PosY >= p->StepY)
        return -1;
    if (!SamePlaneSet({t.Plane[0], t.Plane[1], t.Plane[2], t.Plane[3]}))
        return -1;
    int w = 0;
    int h = 0;
    UsableExtent(shot, t.Plane[0]->Rows, t.Plane[0]->Columns, hx, hy, w, h);
    Place(rotOffset, p->PosX, p->PosY, p->StepX, p->StepY, -kr * hy, -kc * hx, shot, t, w, h, 0, nullptr);
    return 0;
}

int BorderMirror(int rotOffset, RGBScanPosition* p, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b,
                 bool halfStep)
{
    if (!ValidSteps(p) || !SamePlaneSet({r, g1, g2, b}))
        return -1;
    if (rotOffset < 0 || rotOffset > 3)
        rotOffset = 0;
    const CellSites& sites = kSites[rotOffset];
    const int width = r->Columns - p->StepX;
    const int height = r->Rows - p->StepY;
    const int hx = p->StepX / 2;
    const int hy = p->StepY / 2;
    CI2Matrix* planes[4] = {r, g1, g2, b};
    for (int s = 0; s < 4; ++s) {
        // Both forms start at the first filled row and column of the plane
        // (sample offset of half a step); the full form ends at the last
        // filled one, the half-step form half a step before it.
        const int firstColumn = sites.Column[s] * hx;
        const int firstRow = sites.Row[s] * hy;
        const int endX = halfStep ? hx : 1;
        const int endY = halfStep ? hy : 1;
        CBereich region;
        region.Init(firstColumn, firstRow, width - endX + firstColumn, height - endY + firstRow);
        BVA_RandSpiegelung(&region, planes[s]);
    }
    return 0;
}

// One pass of the three-plane completion over the line `last` (a column or
// a row), reading the line before it.
template <typename At>
void CompleteLine(int count, int maxGrey, At at)
{
    for (int k = 0; k < count; ++k) {
        unsigned short& g = at(1, k, 1);
        const long long gp = at(1, k, 0);
        const long long gv = g;
        for (int plane : {0, 2}) {
            unsigned short& c = at(plane, k, 1);
            const long long before = at(plane, k, 0);
            const long long v = gp > 0 ? before * (2 * gv) / gp : before;
            c = ClampToGrey(v, maxGrey);
        }
        g = ClampToGrey(2 * gv, maxGrey);
    }
}

}  // namespace

int AssembleScanImage000(int rotOffset, RGBScanPosition* position, CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g,
                         CI2Matrix* b)
{
    const Targets t{{r, g, g, b}, {Write::Store, Write::Add, Write::Add, Write::Store}};
    return PlaceAtCell(rotOffset, position, shot, t, 0, nullptr);
}

int AssembleScanImage000(int rotOffset, RGBScanPosition* position, CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g1,
                         CI2Matrix* g2, CI2Matrix* b)
{
    const Targets t{{r, g1, g2, b}, {Write::Store, Write::Add, Write::Add, Write::Store}};
    return PlaceAtCell(rotOffset, position, shot, t, 0, nullptr);
}

int AssembleScanImage000(int rotOffset, RGBScanPosition* position, CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g1,
                         CI2Matrix* g2, CI2Matrix* b, int threshold, CI2Matrix* counts)
{
    if (!counts)
        return -1;
    const Targets t{{r, g1, g2, b}, {Write::Store, Write::Add, Write::Add, Write::Store}};
    return PlaceAtCell(rotOffset, position, shot, t, threshold, counts);
}

int AssembleScanImage000(int rotOffset, RGBRotPosition* position, CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g,
                         CI2Matrix* b)
{
    const Targets t{{r, g, g, b}, {Write::Store, Write::Add, Write::Add, Write::Store}};
    return PlaceAtRed(rotOffset, position, shot, t);
}

int AssembleScanImage001(int rotOffset, RGBRotPosition* position, CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g,
                         CI2Matrix* b)
{
    const Targets t{{r, g, g, b}, {Write::Store, Write::Store, Write::Skip, Write::Store}};
    return PlaceAtRed(rotOffset, position, shot, t);
}

int AssembleScanImage002(int rotOffset, RGBRotPosition* position, CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g,
                         CI2Matrix* b)
{
    const Targets t{{r, g, g, b}, {Write::Store, Write::Skip, Write::Store, Write::Store}};
    return PlaceAtRed(rotOffset, position, shot, t);
}

int EvaluateScanBorderMirrow000(int rotOffset, RGBScanPosition* position, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                                CI2Matrix* b)
{
    return BorderMirror(rotOffset, position, r, g1, g2, b, false);
}

int EvaluateScanBorderMirrow001(int rotOffset, RGBScanPosition* position, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                                CI2Matrix* b)
{
    return BorderMirror(rotOffset, position, r, g1, g2, b, true);
}

int ScanAssembleErgaenzung00(int maxGrey, CI2Matrix* c1, CI2Matrix* g, CI2Matrix* c2)
{
    if (!SamePlaneSet({c1, g, c2}) || c1->Rows < 2 || c1->Columns < 2)
        return -1;
    CI2Matrix* planes[3] = {c1, g, c2};
    const int rows = c1->Rows;
    const int columns = c1->Columns;
    // Column pass: line index k is the row; side 1 the last column, 0 the one before.
    CompleteLine(rows, maxGrey, [&](int plane, int k, int side) -> unsigned short& {
        return RowOf(planes[plane], k)[columns - 2 + side];
    });
    // Row pass, the last column included.
    CompleteLine(columns, maxGrey, [&](int plane, int k, int side) -> unsigned short& {
        return RowOf(planes[plane], rows - 2 + side)[k];
    });
    return 0;
}
