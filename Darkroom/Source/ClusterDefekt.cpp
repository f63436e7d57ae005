#include "ClusterDefekt.h"

#include "BayerMatrix.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

std::unique_ptr<unsigned char[]> NewMask(long long area)
{
    return std::unique_ptr<unsigned char[]>(new unsigned char[static_cast<std::size_t>(area)]());
}

// Fills the record's box and a mask read from `source` (rows `stride` bytes
// apart, starting at the box's top-left byte); a null source marks every
// pixel.
void FillCluster(ClusterDefekt& record, int znr_first, int snr_first, int height, int width,
                 const unsigned char* source, long long stride)
{
    record.znr_first = znr_first;
    record.snr_first = snr_first;
    record.height = height;
    record.width = width;
    record.mask = NewMask(record.Area());
    if (record.Area() == 0)
        return;
    unsigned char* out = record.mask.get();
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            *out++ = source ? (source[r * stride + c] != 0 ? 1 : 0) : 1;
}

long long LastRow(const ClusterDefekt& c)
{
    return static_cast<long long>(c.znr_first) + c.height - 1;
}

long long LastColumn(const ClusterDefekt& c)
{
    return static_cast<long long>(c.snr_first) + c.width - 1;
}

int AreaKey(const ClusterDefekt& c)
{
    return static_cast<int>(std::min<long long>(c.Area(), 0x7fffffff));
}

const unsigned char* BoxStart(const CBereich* box, const unsigned char* marks, int stride)
{
    return marks + static_cast<long long>(box->FirstRow) * stride + box->FirstColumn;
}

// Frees the masks of the records in use and empties the vector.
template <typename Vector>
void FreeMasks(Vector& v)
{
    for (int i = 0; i < v.akt_anz; ++i)
        v.V[static_cast<std::size_t>(i)].mask.reset();
    v.akt_anz = 0;
}

} // namespace

long long ClusterDefekt::Area() const
{
    if (height <= 0 || width <= 0)
        return 0;
    return static_cast<long long>(height) * width;
}

int ClusterDefekt::Init(const ClusterDefekt* source)
{
    znr_first = source->znr_first;
    snr_first = source->snr_first;
    height = source->height;
    width = source->width;
    mask = NewMask(Area());
    if (source->mask && Area() > 0)
        std::memcpy(mask.get(), source->mask.get(), static_cast<std::size_t>(Area()));
    return 1;
}

int ClusterDefektmS::Init(const ClusterDefektmS* source)
{
    ClusterDefekt::Init(source);
    sortKey = AreaKey(*this);
    return 1;
}

int ClusterDefektmS::Ueberlagerung(const ClusterDefektmS* other) const
{
    const bool apart = snr_first > LastColumn(*other) || other->snr_first > LastColumn(*this) ||
                       znr_first > LastRow(*other) || other->znr_first > LastRow(*this);
    return apart ? 0 : 1;
}

int ClusterDefektmS::Vereinigung(const ClusterDefektmS* other)
{
    const int top = std::min(znr_first, other->znr_first);
    const int left = std::min(snr_first, other->snr_first);
    const long long bottom = std::max(LastRow(*this), LastRow(*other));
    const long long right = std::max(LastColumn(*this), LastColumn(*other));
    ClusterDefekt joined;
    joined.znr_first = top;
    joined.snr_first = left;
    joined.height = static_cast<int>(bottom - top + 1);
    joined.width = static_cast<int>(right - left + 1);
    joined.mask = NewMask(joined.Area());
    // This record's bytes as they are, then the other's defective pixels.
    auto paint = [&joined](const ClusterDefekt& part, bool copyZeros) {
        if (!part.mask || part.Area() == 0)
            return;
        for (int r = 0; r < part.height; ++r)
            for (int c = 0; c < part.width; ++c)
            {
                const unsigned char v = part.mask[static_cast<std::size_t>(static_cast<long long>(r) * part.width + c)];
                if (v != 0 || copyZeros)
                    joined.mask[static_cast<std::size_t>(static_cast<long long>(part.znr_first - joined.znr_first + r) *
                                                             joined.width +
                                                         (part.snr_first - joined.snr_first + c))] = v;
            }
    };
    paint(*this, true);
    paint(*other, false);
    static_cast<ClusterDefekt&>(*this) = std::move(joined);
    sortKey = AreaKey(*this);
    return sortKey;
}

int ClusterDefektVektor::Create(int n)
{
    Reset();
    DefectSlots::Create(n);
    return 1;
}

int ClusterDefektVektor::Reset()
{
    FreeMasks(*this);
    return 1;
}

int ClusterDefektVektor::AddClusterDefekt(int znr_first, int snr_first, int height, int width,
                                          const unsigned char* source, int stride)
{
    FillCluster(NextSlot(), znr_first, snr_first, height, width, source, stride);
    return ++akt_anz;
}

int ClusterDefektVektor::AddClusterDefekt(int znr_first, int snr_first, int height, int width)
{
    FillCluster(NextSlot(), znr_first, snr_first, height, width, nullptr, 0);
    return ++akt_anz;
}

int ClusterDefektVektor::AddClusterDefekt(const CBereich* box, const unsigned char* marks, int stride)
{
    return AddClusterDefekt(box, marks, stride, 0, 0);
}

int ClusterDefektVektor::AddClusterDefekt(const CBereich* box, const unsigned char* marks, int stride, int rowOffset,
                                          int columnOffset)
{
    FillCluster(NextSlot(), box->FirstRow - rowOffset, box->FirstColumn - columnOffset, box->LastRow - box->FirstRow + 1,
                box->LastColumn - box->FirstColumn + 1, BoxStart(box, marks, stride), stride);
    return ++akt_anz;
}

int ClusterDefektVektor::DelClusterDefekt(int i)
{
    if (i < 0 || i >= akt_anz)
        return akt_anz;
    --akt_anz;
    V[static_cast<std::size_t>(i)] = std::move(V[static_cast<std::size_t>(akt_anz)]);
    V[static_cast<std::size_t>(akt_anz)].mask.reset();
    return akt_anz;
}

int ClusterDefektVektormS::Reset()
{
    FreeMasks(*this);
    return 1;
}

int ClusterDefektVektormS::AddClusterDefekt(int znr_first, int snr_first, int height, int width,
                                            const unsigned char* source, int stride)
{
    ClusterDefektmS& slot = NextSlot();
    FillCluster(slot, znr_first, snr_first, height, width, source, stride);
    slot.sortKey = AreaKey(slot);
    return ++akt_anz;
}

int ClusterDefektVektormS::AddClusterDefekt(const ClusterDefektmS* cluster)
{
    if (akt_anz == 0)
        return AddClusterDefektEnd(cluster);
    ClusterDefektmS merged;
    merged.Init(cluster);
    int i = 0;
    while (i < akt_anz)
    {
        if (V[static_cast<std::size_t>(i)].Ueberlagerung(&merged))
        {
            merged.Vereinigung(&V[static_cast<std::size_t>(i)]);
            Delete(i);
        }
        else
            ++i;
    }
    return AddClusterDefektEnd(&merged);
}

int ClusterDefektVektormS::AddClusterDefektEnd(const ClusterDefektmS* cluster)
{
    NextSlot().Init(cluster);
    return ++akt_anz;
}

int ClusterDefektVektormS::AddClusterDefektEnd(const ClusterDefekt* cluster)
{
    ClusterDefektmS& slot = NextSlot();
    slot.ClusterDefekt::Init(cluster);
    slot.sortKey = AreaKey(slot);
    return ++akt_anz;
}

int ClusterDefektVektormS::Delete(int i)
{
    if (i < 0 || i >= akt_anz)
        return -1;
    std::move(V.begin() + i + 1, V.begin() + akt_anz, V.begin() + i);
    --akt_anz;
    V[static_cast<std::size_t>(akt_anz)].mask.reset();
    return akt_anz;
}

int ClusterDefektVektormS::Sort()
{
    std::sort(V.begin(), V.begin() + akt_anz);
    return akt_anz;
}

int ClusterDefektVektormS::Sum(ClusterDefektVektormS* other)
{
    for (int j = 0; j < other->akt_anz; ++j)
        AddClusterDefekt(&other->V[static_cast<std::size_t>(j)]);
    return akt_anz;
}

int ClusterDefektVektormS::Create(ClusterDefektVektor* v)
{
    for (int j = 0; j < v->akt_anz; ++j)
        AddClusterDefektEnd(&v->V[static_cast<std::size_t>(j)]);
    return akt_anz;
}

int ClusterDefektVektormS::Copy(ClusterDefektVektor* v) const
{
    v->Create(max_anz);
    for (int j = 0; j < akt_anz; ++j)
        v->V[static_cast<std::size_t>(j)].Init(&V[static_cast<std::size_t>(j)]);
    v->akt_anz = akt_anz;
    return akt_anz;
}
