#include "ClusterMarkierung.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>

namespace darkroom_cluster {

namespace {

// Share of the old estimate kept when a pixel moves it.
constexpr double kMeanMemory = 0.8;

} // namespace

int RowMarker::FindWindow(const ScanLine& line, const std::function<int(int)>& fit)
{
    if (line.length < WindowLength())
        return line.length;
    int s = 0;
    for (;;) {
        const int lastOutlier = fit(s);
        if (lastOutlier < 0)
            return s;
        // The next window starts behind the outlier's pair, at an even offset.
        s = lastOutlier + 1;
        s += s & 1;
        if (s + WindowLength() > line.length)
            return s;
    }
}

int RowMarker::Scan(const ScanLine& line)
{
    const int s = Window(line);
    MarkFrom(line, s + WindowLength());
    return s;
}

int RunningMeanMarker::Window(const ScanLine& line)
{
    return FindWindow(line, [&](int s) {
        double sum[2] = {0.0, 0.0};
        for (int p = 0; p < 5; ++p) {
            sum[0] += line.Value(s + 2 * p);
            sum[1] += line.Value(s + 2 * p + 1);
        }
        mean_[0] = sum[0] / 5.0;
        mean_[1] = sum[1] / 5.0;
        int lastOutlier = -1;
        for (int p = 0; p < 5; ++p)
            for (int colour = 0; colour < 2; ++colour) {
                const double m = mean_[colour];
                const double d = line.Value(s + 2 * p + colour) - m;
                if (d > f_.MarkUp * m || d < -(f_.MarkDown * m))
                    lastOutlier = s + 2 * p;
            }
        return lastOutlier;
    });
}

bool RunningMeanMarker::Take(int colour, int value, bool marking)
{
    const double m = mean_[colour];
    const double d = value - m;
    if (marking && (d > f_.MarkUp * m || d < -(f_.MarkDown * m)))
        return true;
    if (d < f_.FollowUp * m && d > -(f_.FollowDown * m))
        mean_[colour] = kMeanMemory * m + (1.0 - kMeanMemory) * value;
    return false;
}

void SlopeMarker::SetThresholds(int colour, bool withFloor)
{
    const double base = withFloor && !(level_[colour] > floor_) ? floor_ : level_[colour];
    limits_[colour][0] = f_.MarkUp * base;
    limits_[colour][1] = f_.FollowUp * base;
    limits_[colour][2] = f_.MarkDown * base;
    limits_[colour][3] = f_.FollowDown * base;
}

int SlopeMarker::Window(const ScanLine& line)
{
    // Least squares over pairs k = 1 .. 10: sums of k and k^2 are 55 and 385.
    return FindWindow(line, [&](int s) {
        double intercept[2];
        for (int colour = 0; colour < 2; ++colour) {
            double sumV = 0.0, sumKV = 0.0;
            for (int p = 0; p < 10; ++p) {
                const double v = line.Value(s + 2 * p + colour);
                sumV += v;
                sumKV += (p + 1) * v;
            }
            slope_[colour] = (10.0 * sumKV - 55.0 * sumV) / 825.0;
            intercept[colour] = (385.0 * sumV - 55.0 * sumKV) / 825.0;
            level_[colour] = intercept[colour] + 11.0 * slope_[colour];
            run_[colour] = 0;
            SetThresholds(colour, false);
        }
        int lastOutlier = -1;
        for (int p = 0; p < 10; ++p)
            for (int colour = 0; colour < 2; ++colour) {
                const double fit = intercept[colour] + (p + 1) * slope_[colour];
                const double d = line.Value(s + 2 * p + colour) - fit;
                if (d > f_.FollowUp * fit || d < -(f_.FollowDown * fit))
                    lastOutlier = s + 2 * p;
            }
        return lastOutlier;
    });
}

bool SlopeMarker::Take(int colour, int value, bool marking)
{
    const double* limit = limits_[colour];
    const double x = value - level_[colour];
    const int before = run_[colour];
    bool mark = false;
    bool deviating = true;
    double gain = 1.0;
    if (marking && x > limit[0]) {
        mark = true;
        gain = limit[1] / x;
    } else if (marking && x < -limit[2]) {
        mark = true;
        gain = limit[3] / -x;
    } else if (x > limit[1])
        gain = limit[1] / x;
    else if (x < -limit[3])
        gain = limit[3] / -x;
    else
        deviating = false;
    // The gain damps: a pixel between its mark and follow limits would
    // otherwise pull the level harder than a good pixel does and set off
    // false marks behind it.
    gain = std::min(gain, 1.0);
    if (deviating) {
        ++run_[colour];
        // From the fourth deviating pixel in a row on, the level follows a
        // real step in brightness at the full rate.
        if (before > 2)
            gain = 1.0;
    } else
        run_[colour] = 0;
    const double w = 1.0 - (1.0 - kMeanMemory) * gain;
    const double old = level_[colour];
    level_[colour] = w * (old + slope_[colour]) + (1.0 - w) * value;
    slope_[colour] = w * slope_[colour] + (1.0 - w) * (level_[colour] - old);
    SetThresholds(colour, true);
    return mark;
}

bool RegionGrouper::Touches(const CBereich& box, int row, int column) const
{
    const long long r0 = std::max<long long>({box.FirstRow, static_cast<long long>(row) - g_, 0});
    const long long r1 = std::min<long long>({box.LastRow, static_cast<long long>(row) + g_, rows_ - 1LL});
    const long long c0 = std::max<long long>({box.FirstColumn, static_cast<long long>(column) - g_, 0});
    const long long c1 = std::min<long long>({box.LastColumn, static_cast<long long>(column) + g_, columns_ - 1LL});
    for (long long r = r0; r <= r1; ++r) {
        const unsigned char* m = map_ + r * columns_;
        for (long long c = c0; c <= c1; ++c)
            if (m[c])
                return true;
    }
    return false;
}

void RegionGrouper::Drop(std::size_t i)
{
    if (i + 1 != open_.size())
        open_[i] = open_.back();
    open_.pop_back();
}

void RegionGrouper::Visit(int row, int column)
{
    touching_.clear();
    for (std::size_t i = 0; i < open_.size(); ++i)
        if (Touches(open_[i], row, column))
            touching_.push_back(i);
    if (touching_.empty()) {
        CBereich box;
        box.Init(column, row, column, row);
        open_.push_back(box);
        return;
    }
    CBereich& into = open_[touching_.front()];
    auto widen = [&into](int r0, int c0, int r1, int c1) {
        into.FirstRow = std::min(into.FirstRow, r0);
        into.FirstColumn = std::min(into.FirstColumn, c0);
        into.LastRow = std::max(into.LastRow, r1);
        into.LastColumn = std::max(into.LastColumn, c1);
    };
    widen(row, column, row, column);
    for (std::size_t k = 1; k < touching_.size(); ++k) {
        const CBereich& other = open_[touching_[k]];
        widen(other.FirstRow, other.FirstColumn, other.LastRow, other.LastColumn);
    }
    for (std::size_t k = touching_.size(); k-- > 1;)
        Drop(touching_[k]);
}

} // namespace darkroom_cluster
