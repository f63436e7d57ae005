// Row kernels of the 3 x 3 and 5 x 5 medians (see MedianKernels.h).
//
// Each row is filtered in strips of columns whose working set stays in the
// first-level cache. Every column of the 2r + 1 source rows is sorted once
// (shared by the 2r + 1 windows that contain it); each window then runs a
// fixed selection network on its sorted columns. Both steps are branch-free
// minimum/maximum exchanges that run across a vector of neighbouring
// columns at a time.
#include "MedianKernels.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace TARVIK_CPU_NS {
namespace {

#if defined(__AVX2__)
constexpr std::size_t kVectorBytes = 32;
#else
constexpr std::size_t kVectorBytes = 16;
#endif
typedef unsigned short Lanes __attribute__((vector_size(kVectorBytes)));
constexpr int kLanes = static_cast<int>(kVectorBytes / sizeof(unsigned short));

// Output columns filtered per strip.
constexpr int kStrip = 512;

// One exchange: the smaller value goes to wire low, the larger to wire
// high; an output nothing later reads is not computed.
struct Exchange
{
    unsigned char low;
    unsigned char high;
    bool keepLow;
    bool keepHigh;
};

// Sorts the values of a column (wire 0 smallest).
constexpr Exchange kSortThree[] = {{0, 1, true, true}, {1, 2, true, true}, {0, 1, true, true}};
constexpr Exchange kSortFive[] = {{0, 1, true, true},
                                             {3, 4, true, true},
                                             {2, 4, true, true},
                                             {2, 3, true, true},
                                             {0, 3, true, true},
                                             {0, 2, true, true},
                                             {1, 4, true, true},
                                             {1, 3, true, true},
                                             {1, 2, true, true}};

// The median of a window whose columns are sorted; wire c * side + k holds
// the value of rank k in window column c. The networks sort the values of
// equal rank across the columns, then select the median among the cells
// that can still hold it; they were checked on every input of zeros and
// ones with sorted columns, which proves them for all inputs.
constexpr int kMedianWireOfThree = 4;
constexpr Exchange kMedianOfThree[] = {{0, 3, false, true},
                                                   {3, 6, false, true},
                                                   {1, 4, true, true},
                                                   {4, 7, true, false},
                                                   {1, 4, false, true},
                                                   {2, 5, true, true},
                                                   {5, 8, true, false},
                                                   {2, 5, true, false},
                                                   {6, 4, true, true},
                                                   {6, 2, false, true},
                                                   {4, 2, true, false}};

constexpr int kMedianWireOfFive = 12;
constexpr Exchange kMedianOfFive[] = {
    {0, 5, true, true},    {15, 20, true, true},  {10, 20, true, true},  {10, 15, false, true}, {0, 15, false, true},
    {5, 20, true, true},   {5, 15, false, true},  {1, 6, true, true},    {16, 21, true, true},  {11, 21, true, true},
    {11, 16, true, true},  {1, 16, true, true},   {1, 11, false, true},  {6, 21, true, true},   {6, 16, true, true},
    {6, 11, false, true},  {2, 7, true, true},    {17, 22, true, true},  {12, 22, true, true},  {12, 17, true, true},
    {2, 17, true, true},   {2, 12, false, true},  {7, 22, true, false},  {7, 17, true, true},   {7, 12, true, true},
    {3, 8, true, true},    {18, 23, true, true},  {13, 23, true, true},  {13, 18, true, true},  {3, 18, true, true},
    {3, 13, true, true},   {8, 23, true, false},  {8, 18, true, false},  {8, 13, true, true},   {4, 9, true, true},
    {19, 24, true, true},  {14, 24, true, true},  {14, 19, true, true},  {4, 19, true, true},   {4, 14, true, true},
    {9, 24, true, false},  {9, 19, true, false},  {9, 14, true, false},  {21, 7, true, true},   {13, 4, true, true},
    {15, 11, true, true},  {20, 16, true, true},  {7, 17, true, false},  {20, 11, true, true},  {7, 12, true, true},
    {8, 13, true, true},   {15, 21, true, true},  {20, 7, true, true},   {11, 21, true, true},  {16, 7, true, true},
    {20, 11, true, true},  {16, 21, true, true},  {7, 12, true, true},   {4, 9, true, true},    {15, 3, false, true},
    {20, 8, false, true},  {11, 13, false, true}, {16, 4, true, false},  {21, 9, true, false},  {21, 3, false, true},
    {7, 8, true, false},   {12, 13, true, false}, {16, 7, false, true},  {12, 3, true, false},  {7, 12, false, true},
};

// A vector of neighbouring columns, or one column (the strip's remainder).
template <typename V>
inline V Load(const unsigned short* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename V>
inline void Store(unsigned short* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

template <typename V>
inline V Smaller(V a, V b)
{
    return a < b ? a : b;
}

template <typename V>
inline V Larger(V a, V b)
{
    return a < b ? b : a;
}

template <const auto& Network, std::size_t I, typename V>
inline void Apply(V* wires)
{
    constexpr Exchange e = Network[I];
    const V a = wires[e.low];
    const V b = wires[e.high];
    if constexpr (e.keepLow)
        wires[e.low] = Smaller(a, b);
    if constexpr (e.keepHigh)
        wires[e.high] = Larger(a, b);
}

template <const auto& Network, typename V, std::size_t... I>
inline void Run(V* wires, std::index_sequence<I...>)
{
    (Apply<Network, I>(wires), ...);
}

template <const auto& Network, typename V>
inline void Run(V* wires)
{
    Run<Network>(wires, std::make_index_sequence<sizeof Network / sizeof Network[0]>());
}

template <int Side>
struct Networks;

template <>
struct Networks<3>
{
    static constexpr const auto& kSort = kSortThree;
    static constexpr const auto& kMedian = kMedianOfThree;
    static constexpr int kMedianWire = kMedianWireOfThree;
};

template <>
struct Networks<5>
{
    static constexpr const auto& kSort = kSortFive;
    static constexpr const auto& kMedian = kMedianOfFive;
    static constexpr int kMedianWire = kMedianWireOfFive;
};

// sorted[k][i] := the value of rank k in source column first + i.
template <int Side, typename V>
inline void SortColumn(const unsigned short* const* rows, int column, unsigned short (*sorted)[kStrip + 2 * kLanes],
                       int i)
{
    V wires[Side];
    for (int k = 0; k < Side; ++k)
        wires[k] = Load<V>(rows[k] + column);
    Run<Networks<Side>::kSort>(wires);
    for (int k = 0; k < Side; ++k)
        Store(&sorted[k][i], wires[k]);
}

// out[i] := the median of the windows whose left column is i in sorted.
template <int Side, typename V>
inline void MedianOfWindow(unsigned short (*sorted)[kStrip + 2 * kLanes], int i, unsigned short* out)
{
    V wires[Side * Side];
    for (int c = 0; c < Side; ++c)
        for (int k = 0; k < Side; ++k)
            wires[c * Side + k] = Load<V>(&sorted[k][i + c]);
    Run<Networks<Side>::kMedian>(wires);
    Store(out, wires[Networks<Side>::kMedianWire]);
}

// Runs step(i) for i = 0 ... count - 1: in vectors where it can (the last
// one overlapping its predecessor; every step is a pure function of its
// inputs, so repeating one is harmless) and one by one below a vector.
template <typename VectorStep, typename SingleStep>
inline void ForEachColumn(int count, VectorStep vectorStep, SingleStep singleStep)
{
    if (count < kLanes) {
        for (int i = 0; i < count; ++i)
            singleStep(i);
        return;
    }
    for (int i = 0; i + kLanes <= count; i += kLanes)
        vectorStep(i);
    if (count % kLanes != 0)
        vectorStep(count - kLanes);
}

template <int Side>
void FilterRow(const unsigned short* const* rows, unsigned short* out, int columns)
{
    constexpr int r = Side / 2;
    alignas(64) unsigned short sorted[Side][kStrip + 2 * kLanes];
    for (int first = 0; first < columns - 2 * r; first += kStrip) {
        const int outputs = columns - 2 * r - first < kStrip ? columns - 2 * r - first : kStrip;
        ForEachColumn(
            outputs + 2 * r, [&](int i) { SortColumn<Side, Lanes>(rows, first + i, sorted, i); },
            [&](int i) { SortColumn<Side, unsigned short>(rows, first + i, sorted, i); });
        unsigned short* target = out + first + r;
        ForEachColumn(
            outputs, [&](int i) { MedianOfWindow<Side, Lanes>(sorted, i, target + i); },
            [&](int i) { MedianOfWindow<Side, unsigned short>(sorted, i, target + i); });
    }
}

void MedianRow(int radius, const unsigned short* const* rows, unsigned short* out, int columns)
{
    if (radius == 1)
        FilterRow<3>(rows, out, columns);
    else
        FilterRow<5>(rows, out, columns);
}

}  // namespace

extern const MedianKernels medianKernels = {MedianRow};

}  // namespace TARVIK_CPU_NS
