#include "BlemishFunktionen2.h"

#include "BlemishFunktionen.h"
#include "CBlemishPixel.h"
#include "ImageChecks.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Walks the clusters once: a cluster that `convert` takes leaves the vector
// (the last one moves into its slot and is examined next). Returns the
// number of records the target gained.
template <typename Target, typename Convert>
int SortOut(ClusterDefektVektor* clusters, Target* target, Convert&& convert)
{
    if (!clusters || !target)
        return -1;
    const int before = target->akt_anz;
    int i = 0;
    while (i < clusters->akt_anz) {
        ClusterDefekt& c = clusters->V[static_cast<std::size_t>(i)];
        if (convert(c))
            clusters->DelClusterDefekt(i);
        else
            ++i;
    }
    return target->akt_anz - before;
}

// The runs of set bytes along a line of `length` bytes `step` apart: each run
// (first, last offset) goes to `add`, and its bytes are cleared by `clear`.
template <typename IsSet, typename Clear, typename Add>
void Runs(int length, IsSet&& isSet, Clear&& clear, Add&& add)
{
    int k = 0;
    while (k < length) {
        while (k < length && !isSet(k))
            ++k;
        if (k >= length)
            return;
        const int start = k;
        while (k < length && isSet(k)) {
            clear(k);
            ++k;
        }
        add(start, k - 1);
    }
}

unsigned char* MarkAt(unsigned char* marks, int stride, long long row, long long column)
{
    return marks + row * stride + column;
}

bool InsideRows(const ClusterDefekt& c, long long r)
{
    return r >= c.znr_first && r < static_cast<long long>(c.znr_first) + c.height;
}

bool InsideColumns(const ClusterDefekt& c, long long col)
{
    return col >= c.snr_first && col < static_cast<long long>(c.snr_first) + c.width;
}

void SetMask(ClusterDefekt& c, long long r, long long col)
{
    c.mask[static_cast<std::size_t>((r - c.znr_first) * c.width + (col - c.snr_first))] = 1;
}

// Each defect's stretch of `line` from `first` to `last` inside each cluster
// box is set in the mask and appended; `across` tells which coordinate of
// the box the line runs across.
template <typename Vector, typename Record, typename Add>
int Separate(Vector* in, ClusterDefektVektor* clusters, Vector* out, bool alongColumns, Add&& add)
{
    if (!in || !clusters || !out)
        return -1;
    const int before = out->akt_anz;
    for (int i = 0; i < in->akt_anz; ++i) {
        const Record d = in->V[static_cast<std::size_t>(i)];
        const long long line = defect_position::Line(d);
        Record copy = d;
        const long long first = defect_position::First(copy);
        const long long last = defect_position::Last(copy);
        for (int j = 0; j < clusters->akt_anz; ++j) {
            ClusterDefekt& c = clusters->V[static_cast<std::size_t>(j)];
            if (!c.mask)
                continue;
            const bool lineInside = alongColumns ? InsideColumns(c, line) : InsideRows(c, line);
            const long long boxFirst = alongColumns ? c.znr_first : c.snr_first;
            const long long boxLast = boxFirst + (alongColumns ? c.height : c.width) - 1;
            if (!lineInside || last < boxFirst || first > boxLast)
                continue;
            const long long from = std::max(first, boxFirst);
            const long long to = std::min(last, boxLast);
            for (long long k = from; k <= to; ++k) {
                if (alongColumns)
                    SetMask(c, k, line);
                else
                    SetMask(c, line, k);
            }
            add(*out, static_cast<int>(line), static_cast<int>(from), static_cast<int>(to));
        }
    }
    return out->akt_anz - before;
}

unsigned short Low16(int v)
{
    return static_cast<unsigned short>(static_cast<unsigned int>(v) & 0xffffu);
}

void PaintBasics(CBlemishPixel* list, CI2Matrix* image, int pointValue, int columnValue, int rowValue)
{
    const int rows = image->Rows;
    const int columns = image->Columns;
    auto at = [&](int r, int c) -> unsigned short& { return darkroom::RowOf(image, r)[c]; };
    const int points = std::clamp(list->Punktdefekte, 0, list->PDV->akt_anz);
    for (int i = 0; i < points; ++i) {
        const PunktDefekt& p = list->PDV->V[static_cast<std::size_t>(i)];
        if (p.znr >= 0 && p.snr >= 0 && p.znr < rows && p.snr < columns)
            at(p.znr, p.snr) = Low16(pointValue);
    }
    const int columnDefects = std::clamp(list->Spaltendefekte, 0, list->SDV->akt_anz);
    for (int i = 0; i < columnDefects; ++i) {
        const SpaltenDefekt& s = list->SDV->V[static_cast<std::size_t>(i)];
        if (s.snr < 0 || s.znr_first < 0 || s.snr >= columns || s.znr_first >= rows || s.znr_last >= rows)
            continue;
        for (int r = s.znr_first; r <= s.znr_last; ++r)
            at(r, s.snr) = Low16(columnValue);
    }
    const int rowDefects = std::clamp(list->Zeilendefekte, 0, list->ZDV->akt_anz);
    for (int i = 0; i < rowDefects; ++i) {
        const ZeilenDefekt& z = list->ZDV->V[static_cast<std::size_t>(i)];
        if (z.znr < 0 || z.snr_first < 0 || z.znr >= rows || z.snr_first >= columns || z.snr_last >= columns)
            continue;
        for (int c = z.snr_first; c <= z.snr_last; ++c)
            at(z.znr, c) = Low16(rowValue);
    }
}

void PaintClusters(CBlemishPixel1* list, CI2Matrix* image, int clusterValue, int background)
{
    const int clusters = std::clamp(list->Clusterdefekte, 0, list->CDV->akt_anz);
    for (int i = 0; i < clusters; ++i) {
        const ClusterDefekt& k = list->CDV->V[static_cast<std::size_t>(i)];
        if (!k.mask || k.znr_first < 0 || k.snr_first < 0 || k.height < 1 || k.width < 1 ||
            static_cast<long long>(k.snr_first) + k.width > image->Columns ||
            static_cast<long long>(k.znr_first) + k.height > image->Rows)
            continue;
        const unsigned char* m = k.mask.get();
        for (int r = 0; r < k.height; ++r) {
            unsigned short* row = darkroom::RowOf(image, k.znr_first + r) + k.snr_first;
            for (int c = 0; c < k.width; ++c, ++m) {
                if (*m)
                    row[c] = Low16(clusterValue);
                else if (background >= 0)
                    row[c] = Low16(background);
            }
        }
    }
}

// The end row of a double column: both pixels, or only the side whose
// neighbour row (above the first row, below the last) is set alone.
void PaintEndRow(unsigned short* row, const unsigned short* neighbour, int c, unsigned short value,
                 unsigned short clusterValue)
{
    if (!neighbour) {
        row[c] = row[c + 1] = value;
        return;
    }
    auto set = [&](unsigned short v) { return v == value || v == clusterValue; };
    const bool left = set(neighbour[c]);
    const bool right = set(neighbour[c + 1]);
    if (left == right)
        row[c] = row[c + 1] = value;
    else if (left)
        row[c] = value;
    else
        row[c + 1] = value;
}

void PaintDoubleColumns(CBlemishPixel2* list, CI2Matrix* image, int columnValue, int clusterValue)
{
    const int rows = image->Rows;
    const unsigned short value = Low16(columnValue);
    const unsigned short cluster = Low16(clusterValue);
    const int doubles = std::clamp(list->DoppelSpaltendefekte, 0, list->DSDV->akt_anz);
    for (int i = 0; i < doubles; ++i) {
        const DoppelSpaltenDefekt& d = list->DSDV->V[static_cast<std::size_t>(i)];
        const int c = d.snr, r0 = d.znr_first, r1 = d.znr_last;
        if (c < 0 || r0 < 0 || r1 < r0 || r0 >= rows || r1 >= rows || static_cast<long long>(c) + 1 >= image->Columns)
            continue;
        PaintEndRow(darkroom::RowOf(image, r0), r0 == 0 ? nullptr : darkroom::RowOf(image, r0 - 1), c, value,
                    cluster);
        for (int r = r0 + 1; r < r1; ++r) {
            unsigned short* row = darkroom::RowOf(image, r);
            row[c] = row[c + 1] = value;
        }
        if (r1 > r0)
            PaintEndRow(darkroom::RowOf(image, r1), r1 == rows - 1 ? nullptr : darkroom::RowOf(image, r1 + 1), c,
                        value, cluster);
    }
}

bool Paintable(CBlemishPixel* list, CI2Matrix* image)
{
    return list && darkroom::IsPlane(image);
}

} // namespace

int ClusterAussortierung(ClusterDefektVektor* clusters, PunktDefektVektor* points)
{
    return SortOut(clusters, points, [&](const ClusterDefekt& c) {
        if (c.height != 1 || c.width != 1)
            return false;
        points->AddPunktDefekt(c.znr_first, c.snr_first);
        return true;
    });
}

int ClusterAussortierung(ClusterDefektVektor* clusters, PunktDefektVektor* points, unsigned char* marks, int stride)
{
    if (!marks)
        return -1;
    return SortOut(clusters, points, [&](const ClusterDefekt& c) {
        if (c.height != 1 || c.width != 1)
            return false;
        points->AddPunktDefekt(c.znr_first, c.snr_first);
        *MarkAt(marks, stride, c.znr_first, c.snr_first) = 0;
        return true;
    });
}

int ClusterAussortierung(ClusterDefektVektor* clusters, SpaltenDefektVektor* columns)
{
    return SortOut(clusters, columns, [&](const ClusterDefekt& c) {
        if (c.width != 1 || c.height <= 1)
            return false;
        columns->AddSpaltenDefekt(c.snr_first, c.znr_first, c.znr_first + c.height - 1);
        return true;
    });
}

int ClusterAussortierung(ClusterDefektVektor* clusters, SpaltenDefektVektor* columns, unsigned char* marks,
                         int stride)
{
    if (!marks)
        return -1;
    return SortOut(clusters, columns, [&](const ClusterDefekt& c) {
        if (c.width != 1 || c.height <= 1)
            return false;
        auto byte = [&](int k) { return MarkAt(marks, stride, static_cast<long long>(c.znr_first) + k, c.snr_first); };
        Runs(
            c.height, [&](int k) { return *byte(k) != 0; }, [&](int k) { *byte(k) = 0; },
            [&](int a, int b) { columns->AddSpaltenDefekt(c.snr_first, c.znr_first + a, c.znr_first + b); });
        return true;
    });
}

int ClusterAussortierung(ClusterDefektVektor* clusters, ZeilenDefektVektor* rows, unsigned char* marks, int stride)
{
    if (!marks)
        return -1;
    return SortOut(clusters, rows, [&](const ClusterDefekt& c) {
        if (c.height != 1 || c.width <= 1)
            return false;
        auto byte = [&](int k) { return MarkAt(marks, stride, c.znr_first, static_cast<long long>(c.snr_first) + k); };
        Runs(
            c.width, [&](int k) { return *byte(k) != 0; }, [&](int k) { *byte(k) = 0; },
            [&](int a, int b) { rows->AddZeilenDefekt(c.znr_first, c.snr_first + a, c.snr_first + b); });
        return true;
    });
}

int ClusterAussortierung(ClusterDefektVektor* clusters, ZeilenDefektVektor* rows)
{
    return SortOut(clusters, rows, [&](const ClusterDefekt& c) {
        if (c.height != 1 || c.width <= 1)
            return false;
        rows->AddZeilenDefekt(c.znr_first, c.snr_first, c.snr_first + c.width - 1);
        return true;
    });
}

int ClusterAussortierung(ClusterDefektVektor* clusters, DoppelSpaltenDefektVektor* doubles, unsigned char* marks,
                         int stride)
{
    if (!marks)
        return -1;
    return SortOut(clusters, doubles, [&](const ClusterDefekt& c) {
        if (c.width != 2 || c.height <= 1)
            return false;
        auto byte = [&](int k) { return MarkAt(marks, stride, static_cast<long long>(c.znr_first) + k, c.snr_first); };
        Runs(
            c.height, [&](int k) { return byte(k)[0] != 0 || byte(k)[1] != 0; }, [&](int k) { *byte(k) = 0; },
            [&](int a, int b) { doubles->AddSpaltenDefekt(c.snr_first, c.znr_first + a, c.znr_first + b); });
        return true;
    });
}

int ClusterTrennung(PunktDefektVektor* in, ClusterDefektVektor* clusters, PunktDefektVektor* out)
{
    if (!in || !clusters || !out)
        return -1;
    const int before = out->akt_anz;
    for (int i = 0; i < in->akt_anz; ++i) {
        const PunktDefekt p = in->V[static_cast<std::size_t>(i)];
        for (int j = 0; j < clusters->akt_anz; ++j) {
            ClusterDefekt& c = clusters->V[static_cast<std::size_t>(j)];
            if (c.mask && InsideRows(c, p.znr) && InsideColumns(c, p.snr)) {
                SetMask(c, p.znr, p.snr);
                out->AddPunktDefekt(p.znr, p.snr);
            }
        }
    }
    return out->akt_anz - before;
}

int ClusterTrennung(SpaltenDefektVektor* in, ClusterDefektVektor* clusters, SpaltenDefektVektor* out)
{
    return Separate<SpaltenDefektVektor, SpaltenDefekt>(
        in, clusters, out, true,
        [](SpaltenDefektVektor& v, int line, int from, int to) { v.AddSpaltenDefekt(line, from, to); });
}

int ClusterTrennung(ZeilenDefektVektor* in, ClusterDefektVektor* clusters, ZeilenDefektVektor* out)
{
    return Separate<ZeilenDefektVektor, ZeilenDefekt>(
        in, clusters, out, false,
        [](ZeilenDefektVektor& v, int line, int from, int to) { v.AddZeilenDefekt(line, from, to); });
}

int BlemishClusterReinigung(CBlemishPixel1* list)
{
    if (!list)
        return -1;
    auto sized = [&] {
        auto l = std::make_unique<CBlemishPixel>(1000);
        l->Zeilenanzahl = list->Zeilenanzahl;
        l->Spaltenanzahl = list->Spaltenanzahl;
        return l;
    };
    auto syncCounts = [](CBlemishPixel& l) {
        l.Punktdefekte = l.PDV->akt_anz;
        l.Spaltendefekte = l.SDV->akt_anz;
        l.Zeilendefekte = l.ZDV->akt_anz;
    };
    auto thin = sized();
    ClusterAussortierung(list->CDV.get(), thin->PDV.get());
    ClusterAussortierung(list->CDV.get(), thin->SDV.get());
    ClusterAussortierung(list->CDV.get(), thin->ZDV.get());
    syncCounts(*thin);
    auto all = sized();
    SummeBlemishPixel(list, thin.get(), all.get());
    thin.reset();
    auto inside = sized();
    ClusterTrennung(all->PDV.get(), list->CDV.get(), inside->PDV.get());
    ClusterTrennung(all->SDV.get(), list->CDV.get(), inside->SDV.get());
    ClusterTrennung(all->ZDV.get(), list->CDV.get(), inside->ZDV.get());
    syncCounts(*inside);
    DifferenzBlemishPixel(all.get(), inside.get(), list);
    list->Clusterdefekte = list->CDV->akt_anz;
    return 1;
}

int RandBegrenzung(DoppelSpaltenDefektVektor* doubles, int rows, int columns, int border)
{
    if (!doubles)
        return -1;
    const long long lowRow = border;
    const long long highRow = static_cast<long long>(rows) - border - 1;
    const long long highColumn = static_cast<long long>(columns) - border - 1;
    int i = 0;
    while (i < doubles->akt_anz) {
        DoppelSpaltenDefekt& d = doubles->V[static_cast<std::size_t>(i)];
        if (d.snr < lowRow || d.snr > highColumn || d.znr_first > highRow || d.znr_last < lowRow) {
            doubles->DelSpaltenDefekt(i);
            continue;
        }
        if (d.znr_first < lowRow)
            d.znr_first = border;
        if (d.znr_last > highRow)
            d.znr_last = static_cast<int>(highRow);
        ++i;
    }
    return doubles->akt_anz;
}

int ErzeugeBlemishMatrix(CBlemishPixel* list, CI2Matrix* image, int pointValue, int columnValue, int rowValue)
{
    if (!Paintable(list, image))
        return -1;
    PaintBasics(list, image, pointValue, columnValue, rowValue);
    return 1;
}

int ErzeugeBlemishMatrix(CBlemishPixel1* list, CI2Matrix* image, int pointValue, int columnValue, int rowValue,
                         int clusterValue, int background)
{
    if (!Paintable(list, image))
        return -1;
    PaintBasics(list, image, pointValue, columnValue, rowValue);
    PaintClusters(list, image, clusterValue, background);
    return 1;
}

int ErzeugeBlemishMatrix(CBlemishPixel2* list, CI2Matrix* image, int pointValue, int columnValue, int rowValue,
                         int clusterValue, int background)
{
    if (!Paintable(list, image))
        return -1;
    PaintBasics(list, image, pointValue, columnValue, rowValue);
    PaintClusters(list, image, clusterValue, background);
    PaintDoubleColumns(list, image, columnValue, clusterValue);
    return 1;
}

int KorreliereBlemishSpalten(CI2Matrix* image, int length)
{
    if (!darkroom::IsPlane(image))
        return -1;
    const int rows = image->Rows;
    const int columns = image->Columns;
    const long long l = length;
    for (int c = 0; c < columns; ++c) {
        unsigned short* column = image->Pixels + c;
        auto at = [&](long long r) -> unsigned short& { return column[r * columns]; };
        long long last = -l;
        unsigned short lastValue = 0;
        for (long long g = 0; g < rows; ++g) {
            const unsigned short v = at(g);
            if (!v)
                continue;
            if (g > last + 1 && g - last < l)
                for (long long r = last + 1; r < g; ++r)
                    at(r) = v;
            last = g;
            lastValue = v;
        }
        if (rows - last > 1 && rows - last < l)
            for (long long r = last + 1; r < rows; ++r)
                at(r) = lastValue;
    }
    return 1;
}

int KonvertiereDoppelspaltenToCluster(CBlemishPixel2* list, int limit)
{
    if (!list)
        return -1;
    DoppelSpaltenDefektVektor& doubles = *list->DSDV;
    std::vector<int> converted;
    for (int i = 0; i < doubles.akt_anz; ++i) {
        const DoppelSpaltenDefekt d = doubles.V[static_cast<std::size_t>(i)];
        const long long n = static_cast<long long>(d.znr_last) - d.znr_first + 1;
        if (n >= 1 && n < limit) {
            list->CDV->AddClusterDefekt(d.znr_first, d.snr, static_cast<int>(n), 2);
            converted.push_back(i);
        }
    }
    for (auto it = converted.rbegin(); it != converted.rend(); ++it)
        doubles.DelSpaltenDefekt(*it);
    list->Clusterdefekte = list->CDV->akt_anz;
    list->DoppelSpaltendefekte = doubles.akt_anz;
    return 0;
}
