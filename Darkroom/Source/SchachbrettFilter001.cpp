#include "SchachbrettFilter001.h"

#include "CheckerboardWalk.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cstdlib>

using namespace darkroom;

namespace {

// Groups of five taps (dx, dy); the third tap of each group is its centre.
constexpr int kWhiteGroups[5][5][2] = {
    {{-2, -2}, {0, -2}, {-1, -1}, {-2, 0}, {0, 0}},
    {{0, -2}, {2, -2}, {1, -1}, {0, 0}, {2, 0}},
    {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
    {{-2, 0}, {0, 0}, {-1, 1}, {-2, 2}, {0, 2}},
    {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
};
constexpr int kBlackGroups[4][5][2] = {
    {{-1, -2}, {1, -2}, {0, -1}, {-1, 0}, {1, 0}},
    {{-2, -1}, {0, -1}, {-1, 0}, {-2, 1}, {0, 1}},
    {{0, -1}, {2, -1}, {1, 0}, {0, 1}, {2, 1}},
    {{-1, 0}, {1, 0}, {0, 1}, {-1, 2}, {1, 2}},
};

template <std::size_t G>
int LoadGroups(const int (&groups)[G][5][2], int* columns, int* rows)
{
    int n = 0;
    for (std::size_t g = 0; g < G; ++g)
        for (int t = 0; t < 5; ++t) {
            columns[n] = groups[g][t][0];
            rows[n] = groups[g][t][1];
            ++n;
        }
    return n;
}

}  // namespace

struct SchachbrettFilter001::Walker
{
    SchachbrettFilter001& f;
    bool& StartWhite;
    bool& EndBlack;

    void MirrorRows(int position, int limit)
    {
        if (limit == 0) {
            f.UpdateOffset(position, f.whiteTapCount_, f.baseWhiteRows_, f.whiteRows_);
            f.UpdateOffset(position, f.blackTapCount_, f.baseBlackRows_, f.blackRows_);
        } else {
            f.UpdateOffset(position, limit, f.whiteTapCount_, f.baseWhiteRows_, f.whiteRows_);
            f.UpdateOffset(position, limit, f.blackTapCount_, f.baseBlackRows_, f.blackRows_);
        }
        f.UpdateOffsetP(f.whiteTapCount_, f.whiteColumns_, f.whiteRows_, f.whiteLinear_);
        f.UpdateOffsetP(f.blackTapCount_, f.blackColumns_, f.blackRows_, f.blackLinear_);
    }
    void MirrorColumns(bool white, int position, int limit)
    {
        const int count = white ? f.whiteTapCount_ : f.blackTapCount_;
        int* base = white ? f.baseWhiteColumns_ : f.baseBlackColumns_;
        int* working = white ? f.whiteColumns_ : f.blackColumns_;
        if (limit == 0)
            f.UpdateOffset(position, count, base, working);
        else
            f.UpdateOffset(position, limit, count, base, working);
        if (white)
            f.UpdateOffsetP(count, f.whiteColumns_, f.whiteRows_, f.whiteLinear_);
        else
            f.UpdateOffsetP(count, f.blackColumns_, f.blackRows_, f.blackLinear_);
    }
    unsigned short White(const unsigned short* p) { return f.FilterWeiss(const_cast<unsigned short*>(p)); }
    unsigned short Black(const unsigned short* p) { return f.FilterSchwarz(const_cast<unsigned short*>(p)); }
    void FilterRow(int y) { f.ZeilenFilterung(RowOf(f.input_, y), RowOf(f.output_, y)); }
};

SchachbrettFilter001::SchachbrettFilter001()
    : input_(nullptr),
      output_(nullptr),
      rows_(0),
      columns_(0),
      startWhite_(true),
      endBlack_(true),
      whiteColumns_{},
      whiteRows_{},
      baseWhiteColumns_{},
      baseWhiteRows_{},
      whiteLinear_{},
      whiteTapCount_(0),
      blackColumns_{},
      blackRows_{},
      baseBlackColumns_{},
      baseBlackRows_{},
      blackLinear_{},
      blackTapCount_(0),
      smallKernelLength_(0),
      smallKernel_{},
      smallKernelShift_(0),
      whiteGroupCount_(0),
      whiteGroupWeights_{},
      whiteShift_(0),
      blackGroupCount_(0),
      blackGroupWeights_{},
      blackShift_(0)
{
    SetFilterKoeffizienten(0);
}

SchachbrettFilter001::~SchachbrettFilter001() = default;

int SchachbrettFilter001::SetFilterKoeffizienten(int set)
{
    if (set != 0)
        return 0;
    whiteTapCount_ = LoadGroups(kWhiteGroups, baseWhiteColumns_, baseWhiteRows_);
    blackTapCount_ = LoadGroups(kBlackGroups, baseBlackColumns_, baseBlackRows_);
    std::copy_n(baseWhiteColumns_, whiteTapCount_, whiteColumns_);
    std::copy_n(baseWhiteRows_, whiteTapCount_, whiteRows_);
    std::copy_n(baseBlackColumns_, blackTapCount_, blackColumns_);
    std::copy_n(baseBlackRows_, blackTapCount_, blackRows_);
    static const int kSmall[5] = {1, 1, -4, 1, 1};
    smallKernelLength_ = 5;
    std::copy_n(kSmall, 5, smallKernel_);
    smallKernelShift_ = 3;
    static const int kWhiteWeights[5] = {1, 1, 4, 1, 1};
    whiteGroupCount_ = 5;
    std::copy_n(kWhiteWeights, 5, whiteGroupWeights_);
    whiteShift_ = 3;
    blackGroupCount_ = 4;
    std::fill_n(blackGroupWeights_, 4, 1);
    blackShift_ = 2;
    return 0;
}

int SchachbrettFilter001::Filterung(int phase, CI2Matrix* input, CI2Matrix* output)
{
    if (ParameterInitUndCheck(phase, input, output) != 0)
        return 1;
    input_ = input;
    output_ = output;
    startWhite_ = phase == 0;
    endBlack_ = columns_ % 2 == 0 ? startWhite_ : !startWhite_;
    Walker walker{*this, startWhite_, endBlack_};
    WalkCheckerboardRows(walker, rows_);
    ParameterExit();
    return 0;
}

int SchachbrettFilter001::ParameterInitUndCheck(int, CI2Matrix* input, CI2Matrix* output)
{
    const int check = CheckCheckerboardPlanes(input, output, 4, 6);
    if (check != 0)
        return check;
    rows_ = input->Rows;
    columns_ = input->Columns;
    return 0;
}

int SchachbrettFilter001::ParameterExit()
{
    return 0;
}

int SchachbrettFilter001::UpdateOffset(int position, int count, int* base, int* working)
{
    MirrorNear(position, count, base, working);
    return 0;
}

int SchachbrettFilter001::UpdateOffset(int position, int limit, int count, int* base, int* working)
{
    MirrorFar(position, limit, count, base, working);
    return 0;
}

int SchachbrettFilter001::UpdateOffsetP(int count, int* columnOffsets, int* rowOffsets, int* linear)
{
    LinearOffsets(count, columnOffsets, rowOffsets, columns_, linear);
    return 0;
}

namespace {

int GroupedLaplacians(const unsigned short* p, const int* linear, int groups, const int* groupWeights,
                      const int* small, int smallLength, int smallShift, int shift)
{
    int total = 0;
    for (int g = 0; g < groups; ++g) {
        int s = 0;
        for (int t = 0; t < smallLength; ++t)
            s += small[t] * p[linear[g * smallLength + t]];
        total += groupWeights[g] * (std::abs(s) >> smallShift);
    }
    return total >> shift;
}

}  // namespace

unsigned short SchachbrettFilter001::FilterWeiss(unsigned short* p)
{
    return static_cast<unsigned short>(GroupedLaplacians(p, whiteLinear_, whiteGroupCount_, whiteGroupWeights_,
                                                         smallKernel_, smallKernelLength_, smallKernelShift_,
                                                         whiteShift_));
}

unsigned short SchachbrettFilter001::FilterSchwarz(unsigned short* p)
{
    return static_cast<unsigned short>(GroupedLaplacians(p, blackLinear_, blackGroupCount_, blackGroupWeights_,
                                                         smallKernel_, smallKernelLength_, smallKernelShift_,
                                                         blackShift_));
}

int SchachbrettFilter001::ZeilenFilterung(unsigned short* source, unsigned short* target)
{
    Walker walker{*this, startWhite_, endBlack_};
    FilterCheckerboardRow(walker, source, target, columns_);
    return 0;
}
