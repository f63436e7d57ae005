#include "ZeilenFilter000.h"

#include "ImageChecks.h"

#include <cstdint>

using darkroom::IsPlane;
using darkroom::Overlaps;
using darkroom::SameSize;

namespace {

// Walks the window along one line of n pixels: term(offset) is a pixel's
// contribution, store(offset, sum) receives the window sum at each position.
// A position outside the line is mirrored about the end pixel; r < n - 1
// holds because the window fits the line.
template <typename Line, typename Term, typename Store>
void Slide(const Line& line, int r, Term term, Store store)
{
    const long long last = line.n - 1;
    const auto offset = [&](long long k) {
        if (k < 0)
            k = -k;
        else if (k > last)
            k = 2 * last - k;
        return line.first + k * line.step;
    };
    std::int64_t sum = term(offset(0));
    for (long long k = 1; k <= r; ++k)
        sum += 2 * static_cast<std::int64_t>(term(offset(k)));
    store(offset(0), sum);
    for (long long j = 1; j <= last; ++j) {
        sum += static_cast<std::int64_t>(term(offset(j + r))) - term(offset(j - r - 1));
        store(offset(j), sum);
    }
}

bool Fits(const CI2Matrix* extra, const CI2Matrix* in)
{
    return IsPlane(extra) && SameSize(extra, in);
}

}  // namespace

ZeilenFilter000::ZeilenFilter000()
    : input_(nullptr),
      output_(nullptr),
      rows_(0),
      columns_(0),
      rowCursor_(0),
      columnCursor_(0),
      radius_(0),
      window_(1)
{
}

ZeilenFilter000::~ZeilenFilter000() = default;

int ZeilenFilter000::ZeilenMittelung(int r, CI2Matrix* in, CI2Matrix* out)
{
    return Pass(r, in, out, false);
}

int ZeilenFilter000::SpaltenMittelung(int r, CI2Matrix* in, CI2Matrix* out)
{
    return Pass(r, in, out, true);
}

int ZeilenFilter000::Pass(int r, CI2Matrix* in, CI2Matrix* out, bool columns)
{
    radius_ = r;
    input_ = in;
    output_ = out;
    ParameterInitUndCheck();
    if (columns)
        while (columnCursor_ < columns_)
            SpaltenFilter();
    else
        while (rowCursor_ < rows_)
            ZeilenFilter();
    ParameterExit();
    return 1;
}

bool ZeilenFilter000::ExtraPlanesFit() const
{
    return true;
}

int ZeilenFilter000::ParameterInitUndCheck()
{
    // The running window reads pixels ahead of and behind the one it writes,
    // so an output sharing the input's pixels would feed back into it.
    if (!IsPlane(input_) || !IsPlane(output_) || !SameSize(input_, output_) || Overlaps(input_, output_) ||
        !ExtraPlanesFit())
        throw kSizeMismatch;
    rows_ = input_->Rows;
    columns_ = input_->Columns;
    const long long window = 2LL * radius_ + 1;
    if (radius_ < 1 || window > columns_ - 2LL || window > rows_ - 2LL)
        throw kWindowTooLarge;
    window_ = static_cast<int>(window);
    rowCursor_ = 0;
    columnCursor_ = 0;
    return 1;
}

int ZeilenFilter000::ParameterExit()
{
    return 1;
}

ZeilenFilter000::Line ZeilenFilter000::CurrentRow() const
{
    return {static_cast<long long>(rowCursor_) * columns_, 1, columns_};
}

ZeilenFilter000::Line ZeilenFilter000::CurrentColumn() const
{
    return {columnCursor_, columns_, rows_};
}

namespace {

template <typename Line>
void Mean(const Line& line, int r, int window, const unsigned short* in, unsigned short* out)
{
    Slide(
        line, r, [&](long long k) { return in[k]; },
        [&](long long k, std::int64_t sum) { out[k] = static_cast<unsigned short>(sum / window); });
}

template <typename Line>
void Sum(const Line& line, int r, const unsigned short* in, unsigned short* out)
{
    Slide(
        line, r, [&](long long k) { return in[k]; },
        [&](long long k, std::int64_t sum) { out[k] = static_cast<unsigned short>(sum & 0xffff); });
}

template <typename Line>
void Quotient(const Line& line, int r, const unsigned short* in, const unsigned short* divisor, unsigned short* out)
{
    Slide(
        line, r, [&](long long k) { return in[k]; },
        [&](long long k, std::int64_t sum) {
            out[k] = divisor[k] == 0 ? 0 : static_cast<unsigned short>((sum / divisor[k]) & 0xffff);
        });
}

template <typename Line>
void WeightedMean(const Line& line, int r, const unsigned short* values, const unsigned short* weights,
                  const unsigned short* normaliser, unsigned short* out)
{
    Slide(
        line, r, [&](long long k) { return static_cast<std::int64_t>(values[k]) * weights[k]; },
        [&](long long k, std::int64_t sum) {
            out[k] = normaliser[k] == 0 ? values[k] : static_cast<unsigned short>((sum / normaliser[k]) & 0xffff);
        });
}

}  // namespace

int ZeilenFilter000::ZeilenFilter()
{
    Mean(CurrentRow(), radius_, window_, input_->Pixels, output_->Pixels);
    ++rowCursor_;
    return 1;
}

int ZeilenFilter000::SpaltenFilter()
{
    Mean(CurrentColumn(), radius_, window_, input_->Pixels, output_->Pixels);
    ++columnCursor_;
    return 1;
}

int ZeilenFilter001::ZeilenFilter()
{
    Sum(CurrentRow(), radius_, input_->Pixels, output_->Pixels);
    ++rowCursor_;
    return 1;
}

int ZeilenFilter001::SpaltenFilter()
{
    Sum(CurrentColumn(), radius_, input_->Pixels, output_->Pixels);
    ++columnCursor_;
    return 1;
}

ZeilenFilter003::ZeilenFilter003() : divisor_(nullptr) {}

int ZeilenFilter003::ZeilenMittelung(int r, CI2Matrix* in, CI2Matrix* out, CI2Matrix* divisor)
{
    divisor_ = divisor;
    return Pass(r, in, out, false);
}

int ZeilenFilter003::SpaltenMittelung(int r, CI2Matrix* in, CI2Matrix* out, CI2Matrix* divisor)
{
    divisor_ = divisor;
    return Pass(r, in, out, true);
}

bool ZeilenFilter003::ExtraPlanesFit() const
{
    return Fits(divisor_, input_);
}

int ZeilenFilter003::ZeilenFilter()
{
    Quotient(CurrentRow(), radius_, input_->Pixels, divisor_->Pixels, output_->Pixels);
    ++rowCursor_;
    return 1;
}

int ZeilenFilter003::SpaltenFilter()
{
    Quotient(CurrentColumn(), radius_, input_->Pixels, divisor_->Pixels, output_->Pixels);
    ++columnCursor_;
    return 1;
}

ZeilenFilter005::ZeilenFilter005() : normaliser_(nullptr), weights_(nullptr) {}

int ZeilenFilter005::ZeilenMittelung(int r, CI2Matrix* values, CI2Matrix* out, CI2Matrix* normaliser,
                                     CI2Matrix* weights)
{
    normaliser_ = normaliser;
    weights_ = weights;
    return Pass(r, values, out, false);
}

int ZeilenFilter005::SpaltenMittelung(int r, CI2Matrix* values, CI2Matrix* out, CI2Matrix* normaliser,
                                      CI2Matrix* weights)
{
    normaliser_ = normaliser;
    weights_ = weights;
    return Pass(r, values, out, true);
}

bool ZeilenFilter005::ExtraPlanesFit() const
{
    // The output is written while later windows still read both planes.
    return Fits(normaliser_, input_) && Fits(weights_, input_) && !Overlaps(normaliser_, output_) &&
           !Overlaps(weights_, output_);
}

int ZeilenFilter005::ZeilenFilter()
{
    WeightedMean(CurrentRow(), radius_, input_->Pixels, weights_->Pixels, normaliser_->Pixels, output_->Pixels);
    ++rowCursor_;
    return 1;
}

int ZeilenFilter005::SpaltenFilter()
{
    WeightedMean(CurrentColumn(), radius_, input_->Pixels, weights_->Pixels, normaliser_->Pixels,
                 output_->Pixels);
    ++columnCursor_;
    return 1;
}
