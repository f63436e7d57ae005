// Neighbour lookup and interpolation over a two-int key: option int 0 is the
// first key coordinate, option int 1 the second. Only records with at least
// two option ints take part. The lookups expect the order SortO gives, in
// which a group (records of one option int 0) is contiguous and ordered by
// option int 1.
#include "ImageChecks.h"
#include "ProzessPrmListe.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool Keyed(const ProzessPrm& p)
{
    return p.OPrmLen >= 2;
}

// Whether candidate is a better bound than best on the given side of limit.
bool Closer(bool atMost, int limit, int candidate, bool haveBest, int best)
{
    if (atMost ? candidate > limit : candidate < limit)
        return false;
    return !haveBest || (atMost ? candidate > best : candidate < best);
}

}  // namespace

int ProzessPrmListe2::Neighbour(Side first, Side second, int a, int b, ProzessPrm& out) const
{
    if (!Kopf)
        return 1;
    const bool firstAtMost = first == Side::AtMost;
    const bool secondAtMost = second == Side::AtMost;

    bool haveGroup = false;
    int g = 0;
    for (const ProzessPrmKnoten* n = Kopf; n; n = n->Next)
        if (Keyed(n->Prm) && Closer(firstAtMost, a, n->Prm.OPrm[0], haveGroup, g)) {
            g = n->Prm.OPrm[0];
            haveGroup = true;
        }
    if (!haveGroup)
        return -1;

    bool haveRow = false;
    int h = 0;
    for (const ProzessPrmKnoten* n = Kopf; n; n = n->Next)
        if (Keyed(n->Prm) && n->Prm.OPrm[0] == g && Closer(secondAtMost, b, n->Prm.OPrm[1], haveRow, h)) {
            h = n->Prm.OPrm[1];
            haveRow = true;
        }
    if (!haveRow)
        return -2;

    // Below the key in a _LE lookup the last of equal records is the one
    // nearest the key in SortO order; otherwise the first.
    const bool takeLast = secondAtMost && h < b;
    const ProzessPrmKnoten* chosen = nullptr;
    for (const ProzessPrmKnoten* n = Kopf; n; n = n->Next)
        if (Keyed(n->Prm) && n->Prm.OPrm[0] == g && n->Prm.OPrm[1] == h) {
            chosen = n;
            if (!takeLast)
                break;
        }
    out.Init(chosen->Prm);
    return 0;
}

int ProzessPrmListe2::GetProzessPrm_LE_LE(int a, int b, ProzessPrm& out)
{
    return Neighbour(Side::AtMost, Side::AtMost, a, b, out);
}

int ProzessPrmListe2::GetProzessPrm_LE_GE(int a, int b, ProzessPrm& out)
{
    return Neighbour(Side::AtMost, Side::AtLeast, a, b, out);
}

int ProzessPrmListe2::GetProzessPrm_GE_LE(int a, int b, ProzessPrm& out)
{
    return Neighbour(Side::AtLeast, Side::AtMost, a, b, out);
}

int ProzessPrmListe2::GetProzessPrm_GE_GE(int a, int b, ProzessPrm& out)
{
    return Neighbour(Side::AtLeast, Side::AtLeast, a, b, out);
}

int ProzessPrmListe2::GetNextProzessPrm(int a, int b, ProzessPrm& out)
{
    if (Anzahl == 0)
        return -1;
    // Distances in 64 bits: keys may span the whole int range.
    const auto distance = [](int u, int v) { return std::llabs(static_cast<long long>(u) - v); };
    const ProzessPrmKnoten* nearestGroup = nullptr;
    for (const ProzessPrmKnoten* n = Kopf; n; n = n->Next)
        if (Keyed(n->Prm)
            && (!nearestGroup || distance(a, n->Prm.OPrm[0]) < distance(a, nearestGroup->Prm.OPrm[0])))
            nearestGroup = n;
    if (!nearestGroup)
        return -3;
    const int g = nearestGroup->Prm.OPrm[0];
    const ProzessPrmKnoten* nearest = nullptr;
    for (const ProzessPrmKnoten* n = Kopf; n; n = n->Next)
        if (Keyed(n->Prm) && n->Prm.OPrm[0] == g
            && (!nearest || distance(b, n->Prm.OPrm[1]) < distance(b, nearest->Prm.OPrm[1])))
            nearest = n;
    out.Init(nearest->Prm);
    return 0;
}

int InterpolateProzessPrmOx(int x, int k, ProzessPrm& p, ProzessPrm& q, ProzessPrm& r)
{
    if (p.IPrmLen != q.IPrmLen || p.DPrmLen != q.DPrmLen || p.OPrmLen != q.OPrmLen || p.OPrmLen < 1)
        return -1;
    if (k < 0 || k >= p.OPrmLen)
        return -2;
    const double c = p.OPrm[k];
    const double d = q.OPrm[k];
    const double at = x;
    // The result is built apart so that r may be p or q.
    ProzessPrm result;
    const ProzessPrm* copyOf = nullptr;
    double e = 0.5;
    if (c != d) {
        // Outside the span the record at the nearer end is taken whole.
        const ProzessPrm& low = c < d ? p : q;
        const ProzessPrm& high = c < d ? q : p;
        if (at < std::min(c, d))
            copyOf = &low;
        else if (at > std::max(c, d))
            copyOf = &high;
        else
            e = (at - c) / (d - c);
    }
    if (copyOf) {
        result.Init(*copyOf);
    } else {
        const double f = 1.0 - e;
        result.Init(p);
        for (int i = 0; i < result.IPrmLen; ++i)
            result.IPrm[i] = darkroom::TruncateToInt(f * p.IPrm[i] + e * q.IPrm[i]);
        for (int i = 0; i < result.DPrmLen; ++i)
            result.DPrm[i] = f * p.DPrm[i] + e * q.DPrm[i];
    }
    result.OPrm[k] = x;
    r.Init(result);
    return 0;
}

int ProzessPrmListe2::InterpolateProzessPrm(int a, int b, ProzessPrm& out)
{
    if (Anzahl == 0)
        return -1;
    SortO();
    ProzessPrm ll;
    ProzessPrm lg;
    ProzessPrm gl;
    ProzessPrm gg;
    const bool haveLL = GetProzessPrm_LE_LE(a, b, ll) == 0;
    const bool haveLG = GetProzessPrm_LE_GE(a, b, lg) == 0;
    const bool haveGL = GetProzessPrm_GE_LE(a, b, gl) == 0;
    const bool haveGG = GetProzessPrm_GE_GE(a, b, gg) == 0;
    if (!haveLL)
        out.Init(gg);
    else if (!haveGG || !haveLG)
        out.Init(ll);
    else if (!haveGL)
        out.Init(gg);
    else {
        // When the records disagree in their lengths, a step leaves its
        // result empty and out stays as it was.
        ProzessPrm low;
        ProzessPrm high;
        InterpolateProzessPrmOx(b, 1, ll, lg, low);
        InterpolateProzessPrmOx(b, 1, gl, gg, high);
        InterpolateProzessPrmOx(a, 0, low, high, out);
    }
    return 0;
}
