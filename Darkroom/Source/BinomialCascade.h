// The binomial smoothing of the Gauss filters, run on many lines at once.
//
// A line x0 ... x(n-1) is smoothed by a cascade of 2r pairwise averages:
// level k + 1 at sample t is (level k at t - 1 + level k at t) >> 1, level 0
// being the samples. During the start-up (t = 1 ... r) the levels that the
// cascade cannot have yet are copies (level 2t at t := level 2t - 1 at t),
// which mirrors the line about x0; after the last sample the caller feeds the
// mirrored samples x(n-2), x(n-3), ... x(n-1-r). Output position p > 0 is
// level 2r at sample p + r. What position 0 receives differs between the
// filters (see FirstOutput).
//
// The object runs `width` independent lines side by side (the lanes), so
// each step is a loop over the lanes that the compiler vectorises: a row
// pass puts one image row in each lane, a column pass one image column.
// Values are ints; every level of 16-bit input stays within 0 ... 65535.
#pragma once

#include <memory>

namespace darkroom {

class BinomialCascade
{
public:
    enum class FirstOutput {
        // Level 2r at sample r (equal to level 2r - 1 there): the full
        // mirrored response.
        Mirrored,
        // Level 1 at sample r - 1, and for r = 1 the sample x0 itself.
        LevelOneBefore,
    };

    // Throws the int 2 when the level arrays cannot be allocated.
    BinomialCascade(int radius, int width, FirstOutput first);
    // A new cascade on the heap; the int 2 when memory is short.
    static std::unique_ptr<BinomialCascade> Make(int radius, int width, FirstOutput first);

    // Starts a new set of lines.
    void Restart();
    // Feeds the next sample of the first `active` lanes (at most the width;
    // the same count for every sample of a run). Returns the outputs of the
    // next position once the start-up is over (from sample r on), else null.
    // The pointer stays valid until the next call.
    const int* Feed(const int* sample, int active);
    // The same for a sample written straight into Input() (no copy).
    const int* FeedInput(int active);
    // Where the next sample's `width` lanes go before FeedInput.
    int* Input() const { return Levels(current_ ^ 1, 0); }

    // Samples of the next position of a run: the line's own samples while
    // t < n, then the mirrored ones.
    static int MirroredIndex(int t, int n) { return t < n ? t : 2 * n - 2 - t; }

    int Width() const { return width_; }
    int Radius() const { return radius_; }
    // A buffer of `width` ints for the caller to gather samples into.
    int* Scratch() const { return scratch_.get(); }

    // Feeds samples first ... last - 1 of a run over lines of n samples
    // (indices from n on are the mirrored samples): load(i) gives the lanes
    // of sample i, store(p, values) takes the outputs of position p, which
    // counts up from `position`.
    template <typename Load, typename Store>
    void Run(int first, int last, int n, int active, Load load, Store store, int& position)
    {
        for (int t = first; t < last; ++t) {
            const int* out = Feed(load(MirroredIndex(t, n)), active);
            if (out)
                store(position++, out);
        }
    }

private:
    int* Levels(int which, int level) const;

    int radius_;
    int width_;
    FirstOutput first_;
    int step_;
    int current_;  // 0 or 1: which of the two level sets belongs to this sample
    std::unique_ptr<int[]> levels_;  // 2 sets x (2r + 1) levels x width lanes
    std::unique_ptr<int[]> scratch_;
};

// The same cascade along one line at a time, computed level by level: each
// level is one pass over the line (the row direction, where the samples of a
// line lie side by side).
class LineCascade
{
public:
    // Lines of up to maxLength samples. Throws the int 2 when memory is short.
    LineCascade(int radius, int maxLength, BinomialCascade::FirstOutput first);

    // Smooths x[0] ... x[n - 1] (n <= maxLength, n >= radius + 1) into out.
    void Smooth(const unsigned short* x, int n, int* out);

private:
    int radius_;
    BinomialCascade::FirstOutput first_;
    std::unique_ptr<int[]> a_;
    std::unique_ptr<int[]> b_;
};

}  // namespace darkroom
