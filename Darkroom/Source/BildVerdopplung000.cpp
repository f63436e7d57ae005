#include "BildVerdopplung000.h"

#include "BildAbtastung.h"
#include "GaussZeilenFilter000.h"
#include "ImageChecks.h"

using namespace darkroom;

BildVerdopplung000::BildVerdopplung000() : input_(nullptr), output_(nullptr), gain_(1), shift_(0) {}

BildVerdopplung000::~BildVerdopplung000()
{
    // The work images live only within one Verdopplung; this is the owner's
    // last chance should a caller have stopped between the steps.
    rowSmoothed_.Clear();
    columnSmoothed_.Clear();
}

int BildVerdopplung000::Verdopplung(int maxGrey, CI2Matrix* in, CI2Matrix* out)
{
    SharpenedDoubling(maxGrey, in, out);
    return 0;
}

bool BildVerdopplung000::SharpenedDoubling(int maxGrey, CI2Matrix* in, CI2Matrix* out)
{
    input_ = in;
    output_ = out;
    if (ParameterInitUndCheck() != 0)
        return false;
    try {
        GaussZeilenFilter000 smoothing;
        smoothing.ZeilenMittelung(1, input_, &rowSmoothed_);
        smoothing.SpaltenMittelung(1, input_, &columnSmoothed_);
        PixelInterpolation(maxGrey);
    } catch (...) {
        ParameterExit();
        throw;
    }
    ParameterExit();
    return true;
}

int BildVerdopplung000::ParameterInitUndCheck()
{
    // The radius-1 smoothing needs three rows and three columns.
    if (!IsPlane(input_) || !IsPlane(output_) || Overlaps(input_, output_) ||
        2LL * input_->Rows != output_->Rows || 2LL * input_->Columns != output_->Columns || input_->Rows < 3 ||
        input_->Columns < 3) {
        ParameterExit();
        return -1;
    }
    if (rowSmoothed_.Create(input_->Rows, input_->Columns) != 0 ||
        columnSmoothed_.Create(input_->Rows, input_->Columns) != 0) {
        ParameterExit();
        throw 2;
    }
    return 0;
}

int BildVerdopplung000::ParameterExit()
{
    rowSmoothed_.Clear();
    columnSmoothed_.Clear();
    return 0;
}

int BildVerdopplung000::PixelInterpolation(int maxGrey)
{
    const CI2Matrix* p = input_;
    if (!IsPlane(p) || !IsPlane(output_) || 2LL * p->Rows != output_->Rows || 2LL * p->Columns != output_->Columns ||
        !SameSize(p, &rowSmoothed_) || !SameSize(p, &columnSmoothed_) || !IsPlane(&rowSmoothed_) ||
        !IsPlane(&columnSmoothed_))
        return -1;
    // Pixels on the grid and the last row and column are those of the plain
    // doubling; the interior in-between pixels are then sharpened.
    BildVerdopplung(input_, output_);
    const long long k = gain_;
    const int s = shift_;
    for (int i = 0; i + 1 < p->Rows; ++i) {
        const unsigned short* p0 = RowOf(p, i);
        const unsigned short* p1 = RowOf(p, i + 1);
        const unsigned short* z0 = RowOf(&rowSmoothed_, i);
        const unsigned short* z1 = RowOf(&rowSmoothed_, i + 1);
        const unsigned short* s0 = RowOf(&columnSmoothed_, i);
        const unsigned short* s1 = RowOf(&columnSmoothed_, i + 1);
        unsigned short* top = RowOf(output_, 2LL * i);
        unsigned short* bottom = RowOf(output_, 2LL * i + 1);
        for (int j = 0; j + 1 < p->Columns; ++j) {
            const long long h = (p0[j] + p0[j + 1]) >> 1;
            top[2 * j + 1] = ClampToGrey(h + (((h - ((z0[j] + z0[j + 1]) >> 1)) * k) >> s), maxGrey);
            const long long v = (p0[j] + p1[j]) >> 1;
            bottom[2 * j] = ClampToGrey(v + (((v - ((s0[j] + s1[j]) >> 1)) * k) >> s), maxGrey);
            const long long t = 2LL * (p0[j] + p0[j + 1] + p1[j] + p1[j + 1]);
            const long long c = (t - (z0[j] + z0[j + 1] + z1[j] + z1[j + 1]) - (s0[j] + s0[j + 1] + s1[j] + s1[j + 1])) >> 2;
            bottom[2 * j + 1] = ClampToGrey((t >> 3) + ((c * k) >> s), maxGrey);
        }
    }
    return 0;
}

int BildVerdopplung000::SetParameter(int* ints, double*)
{
    if (!ints || ints[1] < 0 || ints[1] > 31)
        return -1;
    gain_ = ints[0];
    shift_ = ints[1];
    return 1;
}

int BildVerdopplung000::GetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[0] = gain_;
    ints[1] = shift_;
    return 1;
}
