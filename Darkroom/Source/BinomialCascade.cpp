#include "BinomialCascade.h"

#include "Kernels/CascadeKernels.h"

#include <new>

namespace darkroom {

BinomialCascade::BinomialCascade(int radius, int width, FirstOutput first)
    : radius_(radius), width_(width), first_(first), step_(0), current_(0)
{
    const std::size_t count =
        2u * (2u * static_cast<std::size_t>(radius) + 1u) * static_cast<std::size_t>(width);
    levels_.reset(new (std::nothrow) int[count]);
    scratch_.reset(new (std::nothrow) int[static_cast<std::size_t>(width)]);
    if (!levels_ || !scratch_)
        throw 2;
}

std::unique_ptr<BinomialCascade> BinomialCascade::Make(int radius, int width, FirstOutput first)
{
    std::unique_ptr<BinomialCascade> cascade(new (std::nothrow) BinomialCascade(radius, width, first));
    if (!cascade)
        throw 2;
    return cascade;
}

int* BinomialCascade::Levels(int which, int level) const
{
    const std::size_t perSet = (2u * static_cast<std::size_t>(radius_) + 1u) * static_cast<std::size_t>(width_);
    return levels_.get() + static_cast<std::size_t>(which) * perSet +
           static_cast<std::size_t>(level) * static_cast<std::size_t>(width_);
}

void BinomialCascade::Restart()
{
    step_ = 0;
    current_ = 0;
}

const int* BinomialCascade::Feed(const int* sample, int active)
{
    int* level0 = Input();
    const int n = active < width_ ? active : width_;
    for (int c = 0; c < n; ++c)
        level0[c] = sample[c];
    return FeedInput(active);
}

const int* BinomialCascade::FeedInput(int active)
{
    const int t = step_++;
    current_ ^= 1;
    const int now = current_;
    const int before = now ^ 1;
    const int n = active < width_ ? active : width_;
    if (t == 0)
        return nullptr;

    // Levels that exist at this sample: up to 2t - 1 in the start-up, 2r after.
    const int top = t <= radius_ ? 2 * t - 1 : 2 * radius_;
    const CascadeKernels& kernels = Cascade();
    for (int k = 1; k <= top; ++k)
        kernels.pairMeans(Levels(now, k - 1), Levels(before, k - 1), Levels(now, k), n);
    if (t < radius_) {
        int* copy = Levels(now, 2 * t);
        const int* source = Levels(now, 2 * t - 1);
        for (int c = 0; c < n; ++c)
            copy[c] = source[c];
        return nullptr;
    }
    if (t == radius_) {
        if (first_ == FirstOutput::Mirrored)
            return Levels(now, 2 * radius_ - 1);
        return Levels(before, radius_ == 1 ? 0 : 1);
    }
    return Levels(now, 2 * radius_);
}

LineCascade::LineCascade(int radius, int maxLength, BinomialCascade::FirstOutput first)
    : radius_(radius), first_(first)
{
    const std::size_t length = static_cast<std::size_t>(maxLength) + static_cast<std::size_t>(radius);
    a_.reset(new (std::nothrow) int[length]);
    b_.reset(new (std::nothrow) int[length]);
    if (!a_ || !b_)
        throw 2;
}

// Level k at sample t exists for 2t >= k: (level k - 1 at t - 1 and at t) >> 1,
// and at t = k / 2 for even k the copy of level k - 1 there. The samples from
// n on are the mirrored x(n - 2), x(n - 3), ...
void LineCascade::Smooth(const unsigned short* x, int n, int* out)
{
    const int r = radius_;
    const int length = n + r;
    int* level = a_.get();
    int* next = b_.get();
    const CascadeKernels& kernels = Cascade();
    kernels.widen(x, level, n);
    for (int t = n; t < length; ++t)
        level[t] = x[BinomialCascade::MirroredIndex(t, n)];
    int levelOneBefore = x[0];
    for (int k = 1; k <= 2 * r; ++k) {
        const int first = k / 2 + 1;
        if (k % 2 == 0)
            next[k / 2] = level[k / 2];
        if (k == 2 * r) {
            // The last level goes straight to out: output p is level 2r at
            // sample p + r.
            out[0] = next[r];
            kernels.pairMeans(level + r, level + r + 1, out + 1, n - 1);
            break;
        }
        kernels.pairMeans(level + first - 1, level + first, next + first, length - first);
        if (k == 1 && r >= 2)
            levelOneBefore = next[r - 1];
        int* done = next;
        next = level;
        level = done;
    }
    if (first_ == BinomialCascade::FirstOutput::LevelOneBefore)
        out[0] = levelOneBefore;
}

}  // namespace darkroom
