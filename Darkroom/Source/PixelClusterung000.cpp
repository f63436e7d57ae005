#include "PixelClusterung000.h"

#include "ImageChecks.h"

#include <algorithm>
#include <new>

using namespace darkroom;

namespace {

// Labels must fit the 16-bit label image.
constexpr int kLongestList = 65535;

}  // namespace

PixelClusterung000::PixelClusterung000(int length) : VKV_maxlen(0), Counter(0), highest_(0), shared_(false)
{
    if (length >= 1)
        Allocate(length);
}

PixelClusterung000::~PixelClusterung000() = default;

int PixelClusterung000::SetVKV_maxlen(int length)
{
    if (length > 1)
        Allocate(length);
    return 0;
}

void PixelClusterung000::Allocate(int length)
{
    const int n = std::min(length, kLongestList);
    links_.reset();
    numbers_.reset();
    VKV_maxlen = 0;
    links_.reset(new (std::nothrow) int[static_cast<std::size_t>(n)]());
    numbers_.reset(new (std::nothrow) int[static_cast<std::size_t>(n)]());
    if (links_ && numbers_) {
        VKV_maxlen = n;
    } else {
        links_.reset();
        numbers_.reset();
    }
}

int PixelClusterung000::NewLabel()
{
    const int label = Counter + 1;
    if (Counter < VKV_maxlen - 2)
        ++Counter;
    else if (highest_ == label)
        shared_ = true;
    highest_ = std::max(highest_, label);
    return label;
}

int PixelClusterung000::Root(int label) const
{
    while (links_[label] > 0)
        label = links_[label];
    return label;
}

// Joins the clusters of two labels at their roots; returns the common root,
// the smaller of the two.
int PixelClusterung000::Join(int a, int b)
{
    const int ra = Root(a);
    const int rb = Root(b);
    if (ra == rb)
        return ra;
    if (ra < rb) {
        links_[rb] = ra;
        return ra;
    }
    links_[ra] = rb;
    return rb;
}

int PixelClusterung000::Clusterung(int threshold, CI2Matrix* source, CI2Matrix* labels)
{
    if (!IsPlane(source) || !IsPlane(labels) || !SameSize(source, labels) || VKV_maxlen < 2)
        return -1;
    const int rows = source->Rows;
    const int columns = source->Columns;
    std::fill_n(labels->Pixels, PixelCount(labels), static_cast<unsigned short>(0));
    std::fill_n(links_.get(), VKV_maxlen, 0);
    std::fill_n(numbers_.get(), VKV_maxlen, 0);
    Counter = 0;
    highest_ = 0;
    shared_ = false;
    const auto foreground = [&](const unsigned short* row, int x) { return row[x] > threshold; };
    const auto rootOf = [&](unsigned short label) { return label ? Root(label) : 0; };

    for (int y = 0; y < rows; ++y) {
        const unsigned short* s = RowOf(source, y);
        unsigned short* l = RowOf(labels, y);
        const unsigned short* up = y > 0 ? RowOf(labels, y - 1) : nullptr;
        for (int x = 0; x < columns; ++x) {
            if (!foreground(s, x))
                continue;
            const bool leftForeground = x > 0 && foreground(s, x - 1);
            int label = 0;
            if (!up) {
                label = leftForeground ? l[x - 1] : NewLabel();
            } else {
                const int aboveLeft = x > 0 ? up[x - 1] : 0;
                const int above = up[x];
                const int aboveRight = x + 1 < columns ? up[x + 1] : 0;
                if (leftForeground) {
                    // The pixels above-left and above touch the left pixel
                    // already; only the one above-right can join a cluster.
                    label = aboveRight ? Join(l[x - 1], aboveRight) : l[x - 1];
                } else if (aboveLeft) {
                    label = aboveRight ? Join(aboveLeft, aboveRight) : Root(aboveLeft);
                } else if (above) {
                    label = Root(above);
                } else if (aboveRight) {
                    label = Root(aboveRight);
                } else {
                    label = NewLabel();
                }
            }
            l[x] = static_cast<unsigned short>(label);
        }
    }

    int next = 0;
    for (int label = 0; label <= highest_; ++label)
        if (links_[label] == 0)
            numbers_[label] = next++;
    const long long n = PixelCount(labels);
    for (long long i = 0; i < n; ++i)
        labels->Pixels[i] = static_cast<unsigned short>(numbers_[rootOf(labels->Pixels[i])]);
    return shared_ ? 1 : 0;
}
