// The pipeline's function lists packed into and unpacked from their blocks,
// the small queries on a list, and the size of the RGB image the
// Bayer-to-RGB step and the scan pipeline make from an input.
#include "BildEntwicklungInterface1.h"
#include "BildAlgorithmenInterface.h"
#include "HalmoInterpolationsInterface.h"
#include "PipelineFunctionBlocks.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

constexpr int kEntryInts = 4;

int Even(int x)
{
    return x - x % 2;
}

// The binning factor of the interpolation interface's binning block; a
// factor below 1 would divide by zero and means no binning.
int BinningFactor(HalmoInterpolationsInterface* interpolation)
{
    std::array<int, BildEntwicklungInterface1::kWorkInts> ints{};
    std::array<double, BildEntwicklungInterface1::kWorkDoubles> doubles{};
    interpolation->GetParameter(5001, ints.data(), doubles.data());
    return std::max(ints[0], 1);
}

}  // namespace

int BildEntwicklungInterface1::SetPipelinePrm(int* list, int& n, int* ids, int* numbers, int* algorithms, int* skips)
{
    if (!list || !ids || !numbers || !algorithms || !skips || list[0] < 0 || list[0] > kMaxListEntries)
        return -1;
    n = list[0];
    for (int k = 0; k < n; ++k) {
        const int* entry = list + 1 + kEntryInts * k;
        ids[k] = entry[0];
        numbers[k] = entry[1];
        algorithms[k] = entry[2];
        skips[k] = entry[3];
    }
    return 0;
}

int BildEntwicklungInterface1::GetPipelinePrm(int* list, int n, int* ids, int* numbers, int* algorithms, int* skips)
{
    if (!list || !ids || !numbers || !algorithms || !skips || n < 0 || n > kMaxListEntries)
        return -1;
    list[0] = n;
    for (int k = 0; k < n; ++k) {
        int* entry = list + 1 + kEntryInts * k;
        entry[0] = ids[k];
        entry[1] = numbers[k];
        entry[2] = algorithms[k];
        entry[3] = skips[k];
    }
    return 0;
}

// The entries of list whose skip flag is 0; -1 for a list that holds more
// entries than any block allows.
template <typename Visit>
static int ForEachActiveEntry(const int* list, Visit visit)
{
    if (!list || list[0] < 0 || list[0] > BildEntwicklungInterface1::kMaxListEntries)
        return -1;
    for (int k = 0; k < list[0]; ++k)
        if (list[1 + kEntryInts * k + 3] == 0)
            visit(list[1 + kEntryInts * k]);
    return 0;
}

int BildEntwicklungInterface1::GetBildCopyAnz(int& count, int* list)
{
    count = 0;
    return ForEachActiveEntry(list, [&](int id) {
        int copies = 0;
        GetBildCopyAnz(copies, id);
        count += copies;
    });
}

int BildEntwicklungInterface1::GetPipelineFktAnzReal(int& count, int* list)
{
    count = 0;
    return ForEachActiveEntry(list, [&](int) { ++count; });
}

int BildEntwicklungInterface1::GetFktNummer(int& id, int position, int* list)
{
    id = -1;
    if (!list || list[0] > kMaxListEntries)
        return -1;
    if (position >= 0 && position < list[0])
        id = list[1 + kEntryInts * position];
    return 0;
}

int BildEntwicklungInterface1::GetHighframeProcessingZSkalierung(int id, int& z)
{
    z = id == 21 || id == 24 || id == 26 ? 2 : 1;
    return 0;
}

int BildEntwicklungInterface1::GetOutputBilddimension2(int id, int number, CBildDimension* in, CBildDimension* out,
                                                       int phase)
{
    if (!in || !out)
        return -1;
    LoadFunctionSetIfStale(id, number);
    const int w = in->Columns;
    const int h = in->Rows;
    const int c = phase % 2;
    const int r = phase / 2;
    int columns = w;
    int rows = h;
    switch (id) {
    case 16: columns = Even(w / 2); rows = Even(h / 2); break;
    case 27: columns = Even(w / 4); rows = Even(h / 4); break;
    case 19: columns = 2 * ((w / BinningFactor(StripeInterpolation(0))) / 2); break;
    case 20: columns = (w - c) / 4; rows = h - r; break;
    case 21: columns = 2 * ((w - c) / 4); rows = 2 * (h - r); break;
    case 23: columns = (w - c + 1) / 2; rows = h - r; break;
    case 24: columns = 2 * ((w - c) / 2); rows = 2 * (h - r); break;
    case 25: columns = (w - c) / 8; rows = h - r; break;
    case 26: columns = 2 * ((w - c) / 8); rows = 2 * (h - r); break;
    default: break;
    }
    out->Columns = columns;
    out->Rows = rows;
    return 0;
}

int BildEntwicklungInterface1::GetOutputBilddimension(CBildDimension* in, CBildDimension* out, int phase)
{
    if (!in || !out)
        return -1;
    std::array<int, kWorkInts> list{};
    const bool one = LoadBayerToRgbList(list);
    out->Rows = in->Rows;
    out->Columns = in->Columns;
    return one ? GetOutputBilddimension2(list[1], list[2], in, out, phase) : 0;
}

// Loads the set of function id with number unless it is the one in force;
// true when it was loaded.
bool BildEntwicklungInterface1::LoadFunctionSetIfStale(int id, int number)
{
    if (!pipeline_blocks::IsFunctionId(id)
        || (CurrentParameterNumber[static_cast<std::size_t>(id)] == number
            && ReloadFlag[static_cast<std::size_t>(id)] == 0))
        return false;
    ReadFunktionsPrmFromListe(id, number);
    return true;
}

// The Bayer-to-RGB list in force (the variant the selection block names,
// read again when another one was loaded last); true when it holds exactly
// one entry and that entry is not skipped.
bool BildEntwicklungInterface1::LoadBayerToRgbList(std::array<int, kWorkInts>& list)
{
    LoadSelectedBlock(3000);
    GetParameter(3000, list.data(), nullptr);
    return list[0] == 1 && list[4] == 0;
}

int BildEntwicklungInterface1::CreateProcessingInput(CI2Matrix* image, CI2Matrix* input)
{
    if (!image || !input)
        return -1;
    std::array<int, kWorkInts> list{};
    return LoadBayerToRgbList(list) ? CreateProcessingInput2(list[1], list[2], image, input) : 0;
}

int BildEntwicklungInterface1::CreateProcessingInput2(int id, int number, CI2Matrix* full, CI2Matrix* input)
{
    // The input is filled in the memory it holds: it must take every pixel of
    // full, and the size the readout mode gives it must stay within that.
    if (!full || !full->Pixels || !input || !input->Pixels || full->Rows < 0 || full->Columns < 0
        || input->Rows < 0 || input->Columns < 0)
        return -1;
    const long long held = static_cast<long long>(input->Rows) * input->Columns;
    if (held < static_cast<long long>(full->Rows) * full->Columns)
        return -1;
    LoadFunctionSetIfStale(id, number);
    const int w = full->Columns;
    const int h = full->Rows;
    int rows = input->Rows;
    int columns = input->Columns;
    switch (id) {
    case 16: rows = Even(h / 2); columns = Even(w / 2); break;
    case 27: rows = Even(h / 4); columns = Even(w / 4); break;
    case 19: rows = 2 * ((h / BinningFactor(StripeInterpolation(0))) / 2); columns = w; break;
    case 20: case 21: rows = (h + 3) / 4; break;
    case 23: case 24: rows = (h + 1) / 2; break;
    case 25: case 26: rows = (h + 7) / 8; break;
    default: break;
    }
    if (static_cast<long long>(rows) * columns > held)
        return -1;
    input->Rows = rows;
    input->Columns = columns;
    CBereich_Offset region;
    region.Init2(0, 0, w - 1, h - 1, BlockOf(6000)->Ints[3]);
    HalmoInterpolationsInterface* interpolation = StripeInterpolation(0);
    switch (id) {
    case 16: return StripeAlgorithmen(0)->UnterAbtastung(2, 0, 0, full, input, 0);
    case 27: return StripeAlgorithmen(0)->UnterAbtastung(4, 0, 0, full, input, 0);
    case 19: return interpolation->BinningCreate(-1, full, input);
    case 20: case 21: return interpolation->HighframeInterpolationC_ICX285AQ_4s(-1, &region, full, input);
    case 23: case 24: return interpolation->HighframeInterpolationC_ICX282AQ_2s(-1, &region, full, input);
    case 25: case 26: return interpolation->HighframeInterpolationC_ICX282AQ_8s(-1, &region, full, input);
    default: return StripeAlgorithmen(0)->BildCopy(full, input, 0);
    }
}

int BildEntwicklungInterface1::GetOutputBilddimensionScan(CBildDimension* in, CBildDimension* out)
{
    if (!in || !out)
        return -1;
    std::array<int, 3> grid{};
    GetParameter(11000, grid.data(), nullptr);
    // 64-bit products: a large grid of large shots must not wrap.
    const long long columns = static_cast<long long>(grid[1]) * (in->Columns / 2 + 1);
    const long long rows = static_cast<long long>(grid[0]) * (in->Rows / 2 + 1);
    if (columns > INT_MAX || rows > INT_MAX || columns < 0 || rows < 0)
        return -1;
    out->Columns = static_cast<int>(columns);
    out->Rows = static_cast<int>(rows);
    return 0;
}

int BildEntwicklungInterface1::GetHighframeProcessingBrc(int id, int phase, CBereich_Offset* region, CBildDimension* in,
                                                         CBildDimension* out)
{
    if (!region || !in || !out)
        return -1;
    const int w = in->Columns;
    const int h = in->Rows;
    const int wo = Even(out->Columns);
    const int ho = Even(out->Rows);
    const int c = phase % 2;
    const int r = phase / 2;
    int f = 0;
    if (id == 20 || id == 21)
        f = 4;
    else if (id == 23 || id == 24)
        f = 2;
    else if (id == 25 || id == 26)
        f = 8;
    int end = w;
    int bottom = h;
    if (f > 0) {
        // As many whole output pixels as both the input and the output allow,
        // from the red site on.
        const int q = Even((w - c) / f);
        const int p = Even(h - r);
        int z = 1;
        GetHighframeProcessingZSkalierung(id, z);
        if (z == 1) {
            end = c + f * std::min(q, wo);
            bottom = r + std::min(p, ho);
        } else {
            end = 2 * q <= wo ? c + f * q : c + (f / 2) * wo;
            bottom = 2 * p <= ho ? r + p : r + ho / 2;
        }
    }
    region->Init2(c, r, end - 1, bottom - 1, phase);
    return 0;
}
