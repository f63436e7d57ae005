// The machinery the cluster searches share (not exported): one scan along a
// row with the estimator that marks deviating pixels, and the grouping of
// marks into regions whose boxes become clusters.
#pragma once

#include "BayerMatrix.h"
#include "BlemishClusterSuche.h"
#include "ImageChecks.h"

#include <algorithm>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

namespace darkroom_cluster {

// A zeroed buffer of rows x columns elements; out of memory is the searches'
// code 2.
template <typename T>
std::vector<T> Zeroed(long long rows, long long columns)
{
    try {
        return std::vector<T>(static_cast<std::size_t>(rows * columns), T());
    } catch (const std::bad_alloc&) {
        throw 2;
    } catch (const std::length_error&) {
        throw 2;
    }
}

// One scan of a row, forward or backward: offset k is the pixel at column
// first + step x k. The span has `length` offsets; the last pair may reach
// one pixel beyond it when that pixel lies inside the row (`reach`).
struct ScanLine
{
    const unsigned short* pixels;  // column 0 of the row
    unsigned char* marks;          // column 0 of the row's marks
    int first;
    int step;
    int length;
    int reach;

    int Value(int k) const { return pixels[first + step * k]; }
    void Mark(int k) const { marks[first + step * k] = 1; }
};

// The estimate that one scan follows for each of the row's two colours
// (colour 0 at even offsets). The pixel walks are bound to the estimator at
// compile time (EstimatorWalks below), so the virtual calls are per scan.
class RowMarker
{
public:
    explicit RowMarker(const ClusterFractions& fractions) : f_(fractions) {}
    virtual ~RowMarker() = default;

    // Pixels of the starting window.
    virtual int WindowLength() const = 0;
    // Finds a clean starting window and sets the estimates from it; returns
    // its offset. The scan goes on behind it.
    virtual int Window(const ScanLine& line) = 0;
    // Every pair from offset `from` to the end of the span.
    virtual void MarkFrom(const ScanLine& line, int from) = 0;
    // Window, then the deviation bins of the pixels behind it.
    virtual void Histogram(const ScanLine& line, int n, int* counts) = 0;

    // Window, then every pair behind it; returns the window's offset.
    int Scan(const ScanLine& line);

protected:
    // Windows from offset 0 on: `fit` sets the estimates from the window at
    // an offset and gives the offset of its last pair holding an outlier
    // (-1 for none). Stops at a clean window or when the next one would not
    // fit the span; returns the last offset tried.
    int FindWindow(const ScanLine& line, const std::function<int(int)>& fit);

    ClusterFractions f_;
};

// The pixel walks of an estimator E, which provides Take(colour, value,
// marking) (true: mark the pixel; the estimate moves as the pixel allows)
// and Estimate(colour).
template <typename E>
class EstimatorWalks : public RowMarker
{
public:
    using RowMarker::RowMarker;

    void MarkFrom(const ScanLine& line, int from) override
    {
        E& e = static_cast<E&>(*this);
        for (int k = from; k < line.length; k += 2) {
            if (e.Take(0, line.Value(k), true))
                line.Mark(k);
            if (k + 1 < line.reach && e.Take(1, line.Value(k + 1), true))
                line.Mark(k + 1);
        }
    }

    void Histogram(const ScanLine& line, int n, int* counts) override
    {
        E& e = static_cast<E&>(*this);
        const int s = Window(line);
        auto count = [&](int colour, int value) {
            const double m = e.Estimate(colour);
            const double divisor = m == 0.0 ? 0.001 : m;
            const int bin = std::clamp(darkroom::TruncateToInt(1000.0 * ((value - m) / divisor + 1.0)), 0, n - 1);
            ++counts[bin];
            e.Take(colour, value, false);
        };
        for (int k = s + WindowLength(); k < line.length; k += 2) {
            count(0, line.Value(k));
            if (k + 1 < line.reach)
                count(1, line.Value(k + 1));
        }
    }
};

// A running mean per colour, kept by pixels inside the follow limits.
class RunningMeanMarker : public EstimatorWalks<RunningMeanMarker>
{
public:
    using EstimatorWalks::EstimatorWalks;
    int WindowLength() const override { return 10; }
    int Window(const ScanLine& line) override;
    bool Take(int colour, int value, bool marking);
    double Estimate(int colour) const { return mean_[colour]; }

private:
    double mean_[2] = {0.0, 0.0};
};

// A level and a slope per colour, fitted on the window and then followed
// with a gain that deviating pixels damp, the thresholds kept above a floor.
class SlopeMarker : public EstimatorWalks<SlopeMarker>
{
public:
    SlopeMarker(const ClusterFractions& fractions, double levelFloor)
        : EstimatorWalks(fractions), floor_(levelFloor)
    {
    }
    int WindowLength() const override { return 20; }
    int Window(const ScanLine& line) override;
    bool Take(int colour, int value, bool marking);
    double Estimate(int colour) const { return level_[colour]; }

private:
    void SetThresholds(int colour, bool withFloor);

    double floor_;
    double level_[2] = {0.0, 0.0};
    double slope_[2] = {0.0, 0.0};
    int run_[2] = {0, 0};
    // Upper mark, upper follow, lower mark, lower follow per colour.
    double limits_[2][4] = {};
};

// Open regions of marks. A region touches a mark when its box meets the
// square of the joining distance around it in at least one marked pixel.
class RegionGrouper
{
public:
    RegionGrouper(const unsigned char* map, int mapRows, int mapColumns, int joiningDistance)
        : map_(map), rows_(mapRows), columns_(mapColumns), g_(joiningDistance)
    {
    }

    // Opens, widens or merges regions for the mark at (row, column).
    void Visit(int row, int column);
    // Hands every region whose last row lies more than the joining distance
    // above `row` to `close` and drops it.
    template <typename Close>
    void CloseAbove(int row, Close&& close)
    {
        std::size_t i = 0;
        while (i < open_.size()) {
            if (static_cast<long long>(row) - open_[i].LastRow > g_) {
                close(open_[i]);
                Drop(i);
            } else
                ++i;
        }
    }
    template <typename Close>
    void CloseAll(Close&& close)
    {
        for (CBereich& b : open_)
            close(b);
        open_.clear();
    }

private:
    bool Touches(const CBereich& box, int row, int column) const;
    void Drop(std::size_t i);

    const unsigned char* map_;
    int rows_;
    int columns_;
    int g_;
    std::vector<CBereich> open_;
    std::vector<std::size_t> touching_;
};

} // namespace darkroom_cluster
