#include "SchachbrettFilter000.h"

#include "CheckerboardWalk.h"
#include "ImageChecks.h"

#include <algorithm>

using namespace darkroom;

namespace {

// Taps (dx, dy) in tap order: white on squares of the centre's colour (axis
// neighbours at distance 2, then near and far diagonals alternating), black
// on the others (direct neighbours, then the knight-move neighbours).
constexpr int kWhiteTaps[12][2] = {{0, -2}, {2, 0}, {0, 2},  {-2, 0}, {1, -1},  {2, -2},
                                   {1, 1},  {2, 2}, {-1, 1}, {-2, 2}, {-1, -1}, {-2, -2}};
constexpr int kBlackTaps[12][2] = {{0, -1}, {1, 0},  {0, 1},  {-1, 0},  {1, -2},  {2, -1},
                                   {2, 1},  {1, 2},  {-1, 2}, {-2, 1},  {-2, -1}, {-1, -2}};

// One weight per group: white centre, axis, near diagonals, far diagonals,
// shift, offset; black centre, direct, knight-move, shift, offset.
struct CoefficientSet
{
    int whiteCentre, whiteAxis, whiteNear, whiteFar, whiteShift, whiteOffset;
    int blackCentre, blackDirect, blackKnight, blackShift, blackOffset;
};

constexpr CoefficientSet kDefaultSet = {4, -2, 4, -1, 3, 0, 0, 3, -1, 2, 0};
constexpr CoefficientSet kSets[4] = {
    {44, -2, 8, -1, 6, 0, 0, 10, -1, 5, 0},
    {12, -2, 0, -1, 6, 8192, 0, 2, -1, 5, 8192},
    {4, 0, 1, 0, 3, 0, 0, 1, 0, 2, 0},
    {-20, -2, 8, -1, 6, 8192, -32, 10, -1, 5, 8192},
};

unsigned short KernelValue(const unsigned short* p, const int* weights, const int* linear, int shift, int offset)
{
    int sum = weights[0] * p[0];
    for (int k = 0; k < SchachbrettFilter000::kTaps; ++k)
        sum += weights[k + 1] * p[linear[k]];
    const int value = (sum >> shift) + offset;
    return value < 1 ? 0 : static_cast<unsigned short>(value);
}

}  // namespace

// Binds the shared checkerboard walk to this filter's virtual operations.
struct SchachbrettFilter000::Walker
{
    SchachbrettFilter000& f;
    bool& StartWhite;
    bool& EndBlack;

    void MirrorRows(int position, int limit)
    {
        if (limit == 0) {
            f.UpdateOffset(position, f.baseWhiteRows_, f.whiteRows_);
            f.UpdateOffset(position, f.baseBlackRows_, f.blackRows_);
        } else {
            f.UpdateOffset(position, limit, f.baseWhiteRows_, f.whiteRows_);
            f.UpdateOffset(position, limit, f.baseBlackRows_, f.blackRows_);
        }
        f.UpdatePOffset();
        f.UpdateP2Offset();
    }
    void MirrorColumns(bool white, int position, int limit)
    {
        int* base = white ? f.baseWhiteColumns_ : f.baseBlackColumns_;
        int* working = white ? f.whiteColumns_ : f.blackColumns_;
        if (limit == 0)
            f.UpdateOffset(position, base, working);
        else
            f.UpdateOffset(position, limit, base, working);
        if (white)
            f.UpdatePOffset();
        else
            f.UpdateP2Offset();
    }
    unsigned short White(const unsigned short* p) { return f.FilterWeiss(const_cast<unsigned short*>(p)); }
    unsigned short Black(const unsigned short* p) { return f.FilterSchwarz(const_cast<unsigned short*>(p)); }
    void FilterRow(int y) { f.ZeilenFilterung(RowOf(f.input_, y), RowOf(f.output_, y)); }
};

SchachbrettFilter000::SchachbrettFilter000()
    : input_(nullptr),
      output_(nullptr),
      rows_(0),
      columns_(0),
      startWhite_(true),
      endBlack_(true),
      tapCount_(kTaps),
      whiteColumns_{},
      whiteRows_{},
      blackColumns_{},
      blackRows_{},
      baseWhiteColumns_{},
      baseWhiteRows_{},
      baseBlackColumns_{},
      baseBlackRows_{},
      whiteLinear_{},
      blackLinear_{},
      whiteWeights_{},
      whiteShift_(0),
      whiteOffset_(0),
      blackWeights_{},
      blackShift_(0),
      blackOffset_(0)
{
    for (int k = 0; k < kTaps; ++k) {
        baseWhiteColumns_[k] = whiteColumns_[k] = kWhiteTaps[k][0];
        baseWhiteRows_[k] = whiteRows_[k] = kWhiteTaps[k][1];
        baseBlackColumns_[k] = blackColumns_[k] = kBlackTaps[k][0];
        baseBlackRows_[k] = blackRows_[k] = kBlackTaps[k][1];
    }
    LoadCoefficients(-1);
}

SchachbrettFilter000::~SchachbrettFilter000() = default;

int SchachbrettFilter000::SetFilterKoeffizienten(int set)
{
    if (set >= 0 && set <= 3)
        LoadCoefficients(set);
    return 0;
}

void SchachbrettFilter000::LoadCoefficients(int set)
{
    const CoefficientSet& c = set < 0 ? kDefaultSet : kSets[set];
    whiteWeights_[0] = c.whiteCentre;
    blackWeights_[0] = c.blackCentre;
    for (int k = 0; k < kTaps; ++k) {
        whiteWeights_[k + 1] = k < 4 ? c.whiteAxis : (k % 2 == 0 ? c.whiteNear : c.whiteFar);
        blackWeights_[k + 1] = k < 4 ? c.blackDirect : c.blackKnight;
    }
    whiteShift_ = c.whiteShift;
    whiteOffset_ = c.whiteOffset;
    blackShift_ = c.blackShift;
    blackOffset_ = c.blackOffset;
}

int SchachbrettFilter000::Filterung(int phase, CI2Matrix* input, CI2Matrix* output)
{
    input_ = input;
    output_ = output;
    if (ParameterInitUndCheck(phase) != 0)
        return 1;
    startWhite_ = phase == 0;
    endBlack_ = columns_ % 2 == 0 ? startWhite_ : !startWhite_;
    Walker walker{*this, startWhite_, endBlack_};
    WalkCheckerboardRows(walker, rows_);
    ParameterExit();
    return 0;
}

int SchachbrettFilter000::ParameterInitUndCheck(int)
{
    // The walk mirrors two rows and up to three columns at each edge.
    const int check = CheckCheckerboardPlanes(input_, output_, 4, 6);
    if (check != 0)
        return check;
    rows_ = input_->Rows;
    columns_ = input_->Columns;
    return 0;
}

int SchachbrettFilter000::ParameterExit()
{
    return 0;
}

int SchachbrettFilter000::UpdateOffset(int position, int* base, int* working)
{
    MirrorNear(position, tapCount_, base, working);
    return 0;
}

int SchachbrettFilter000::UpdateOffset(int position, int limit, int* base, int* working)
{
    MirrorFar(position, limit, tapCount_, base, working);
    return 0;
}

int SchachbrettFilter000::UpdatePOffset()
{
    LinearOffsets(tapCount_, whiteColumns_, whiteRows_, columns_, whiteLinear_);
    return 0;
}

int SchachbrettFilter000::UpdateP2Offset()
{
    LinearOffsets(tapCount_, blackColumns_, blackRows_, columns_, blackLinear_);
    return 0;
}

unsigned short SchachbrettFilter000::FilterWeiss(unsigned short* p)
{
    return KernelValue(p, whiteWeights_, whiteLinear_, whiteShift_, whiteOffset_);
}

unsigned short SchachbrettFilter000::FilterSchwarz(unsigned short* p)
{
    return KernelValue(p, blackWeights_, blackLinear_, blackShift_, blackOffset_);
}

int SchachbrettFilter000::ZeilenFilterung(unsigned short* source, unsigned short* target)
{
    Walker walker{*this, startWhite_, endBlack_};
    FilterCheckerboardRow(walker, source, target, columns_);
    return 0;
}
