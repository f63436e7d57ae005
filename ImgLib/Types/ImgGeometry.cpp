#include "ImgGeometry.h"

#include <algorithm>
#include <cstring>
#include <utility>

const ImgIndex ImgIndex::zero;

ImgIndex& ImgIndex::operator+=(const ImgIndex& o)
{
    x += o.x;
    y += o.y;
    image += o.image;
    channel += o.channel;
    return *this;
}

ImgIndex& ImgIndex::operator-=(const ImgIndex& o)
{
    x -= o.x;
    y -= o.y;
    image -= o.image;
    channel -= o.channel;
    return *this;
}

bool ImgDim::TestBounds(const ImgPoint& p) const
{
    return p.h >= 0 && std::uint32_t(p.h) < nx && p.v >= 0 && std::uint32_t(p.v) < ny;
}

bool ImgDim::TestBounds(std::uint32_t column, std::uint32_t row) const { return column < nx && row < ny; }

bool ImgDim::TestBounds(const ImgRect& r) const
{
    return r.left >= 0 && r.right >= 0 && std::uint32_t(r.right) <= nx && r.top >= 0 && r.bottom >= 0 &&
           std::uint32_t(r.bottom) <= ny;
}

bool ImgDim::TestBounds(std::uint32_t column, std::uint32_t row, std::uint32_t channel, std::uint32_t image) const
{
    return column < nx && row < ny && channel < nc && image < ni;
}

bool ImgDim::TestBounds(const ImgIndex& i) const
{
    return i.x >= 0 && std::uint32_t(i.x) < nx && i.y >= 0 && std::uint32_t(i.y) < ny && i.channel < nc &&
           i.image < ni;
}

ImgTile::ImgTile(std::int32_t x, std::int32_t y, std::uint32_t pwidth, std::uint32_t pheight, std::uint32_t image)
    : origin(x, y, 0, image), width(pwidth), height(pheight), images(1), channels(kAllChannels)
{
}

ImgTile::ImgTile(std::int32_t x, std::int32_t y, std::uint32_t channel, std::uint32_t pwidth, std::uint32_t pheight,
                 std::uint32_t pchannels, std::uint32_t image)
    : origin(x, y, channel, image), width(pwidth), height(pheight), images(1), channels(pchannels)
{
}

std::uint32_t ImgTile::SetSubsampling(std::uint32_t s)
{
    subsampling = s == 0 ? 1 : s;
    return subsampling;
}

bool PtInRect(const ImgPoint& p, const ImgRect& r)
{
    return r.left <= p.h && p.h < r.right && r.top <= p.v && p.v < r.bottom;
}

bool RectInRect(const ImgRect& inner, const ImgRect& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

void CenterRect(ImgRect& r, const ImgRect& frame)
{
    const std::int64_t width = std::int64_t(r.right) - r.left;
    const std::int64_t height = std::int64_t(r.bottom) - r.top;
    const std::int64_t left = frame.left + (std::int64_t(frame.right) - frame.left - width) / 2;
    const std::int64_t top = frame.top + (std::int64_t(frame.bottom) - frame.top - height) / 2;
    r.left = std::int32_t(left);
    r.right = std::int32_t(left + width);
    r.top = std::int32_t(top);
    r.bottom = std::int32_t(top + height);
}

void MapRect(ImgRect& r, const ImgRect& from, const ImgRect& to)
{
    const double sx = double(std::int64_t(to.right) - to.left) / double(std::int64_t(from.right) - from.left);
    const double sy = double(std::int64_t(to.bottom) - to.top) / double(std::int64_t(from.bottom) - from.top);
    const auto map = [](std::int32_t v, std::int32_t fromOrigin, double s, std::int32_t toOrigin) {
        return std::int32_t(std::int64_t(double(std::int64_t(v) - fromOrigin) * s + 0.5) + toOrigin);
    };
    r.left = map(r.left, from.left, sx, to.left);
    r.right = map(r.right, from.left, sx, to.left);
    r.top = map(r.top, from.top, sy, to.top);
    r.bottom = map(r.bottom, from.top, sy, to.top);
}

void ConstrainPos(ImgRect& r, const ImgRect& bounds)
{
    const auto shift = [&r](std::int32_t dh, std::int32_t dv) {
        r.left += dh;
        r.right += dh;
        r.top += dv;
        r.bottom += dv;
    };
    shift(std::max(0, bounds.left - r.left), std::max(0, bounds.top - r.top));
    shift(-std::max(0, r.right - bounds.right), -std::max(0, r.bottom - bounds.bottom));
}

void ConstrainSize(ImgRect& r, const ImgRect& bounds)
{
    r.left = std::max(r.left, bounds.left);
    r.right = std::min(r.right, bounds.right);
    r.top = std::max(r.top, bounds.top);
    r.bottom = std::min(r.bottom, bounds.bottom);
}

void ImgBounds::GetCenter(double& x, double& y) const
{
    x = (left + right) / 2;
    y = (top + bottom) / 2;
}

namespace {

// Keeps an edge pair inside 0..1 where the extent allows; a pair wider than
// 1 ends at 1.
void ClampPair(double& low, double& high)
{
    const double w = high - low;
    if (low < 0) {
        low = 0;
        high = w;
    }
    if (high > 1) {
        low = 1 - w;
        high = 1;
    }
}

} // namespace

void ImgBounds::Clamp()
{
    ClampPair(left, right);
    ClampPair(top, bottom);
}

void ImgBounds::Center(double x, double y)
{
    const double w = right - left;
    const double h = bottom - top;
    left = x - w / 2;
    right = left + w;
    top = y - h / 2;
    bottom = top + h;
    Clamp();
}

void ImgBounds::SetSize(double width, double height)
{
    double x = 0;
    double y = 0;
    GetCenter(x, y);
    left = x - width / 2;
    right = left + width;
    top = y - height / 2;
    bottom = top + height;
    Clamp();
}

void ImgBounds::Rotate(double& x, double& y, ImgRotation rotation, bool flip, bool inverse)
{
    int r = rotation;
    if (!flip && inverse && (r == 1 || r == 3))
        r = 4 - r;
    const double px = x;
    const double py = y;
    switch (r) {
    case 0:
        x = flip ? 1 - px : px;
        break;
    case 1:
        x = flip ? 1 - py : py;
        y = 1 - px;
        break;
    case 2:
        x = flip ? px : 1 - px;
        y = 1 - py;
        break;
    case 3:
        x = flip ? py : 1 - py;
        y = px;
        break;
    default:
        break;
    }
}

void ImgBounds::Rotate(ImgRotation rotation, bool flip, bool inverse)
{
    Rotate(left, top, rotation, flip, inverse);
    Rotate(right, bottom, rotation, flip, inverse);
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

bool ImgBounds::operator==(const ImgBounds& o) const { return std::memcmp(this, &o, sizeof(ImgBounds)) == 0; }
