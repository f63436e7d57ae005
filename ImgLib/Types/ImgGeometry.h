// The small value types that address image data: extents (ImgDim), page and
// pixel positions (ImgIndex), tile requests (ImgTile), integer points and
// rectangles with their free functions, and normalised bounds with their
// quarter-turn rotations. Plain copyable values without locks.
#pragma once

#include <cstdint>

// A point: row v, column h.
struct ImgPoint {
    std::int32_t v = 0;
    std::int32_t h = 0;
};

// An integer rectangle; bottom and right are exclusive.
struct ImgRect {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t right = 0;
};

// A page or pixel position: column, row, image number and first channel.
struct ImgIndex {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t image = 0;
    std::uint32_t channel = 0;

    ImgIndex() = default;
    // Channel before image, as every caller writes them.
    ImgIndex(std::int32_t px, std::int32_t py, std::uint32_t pchannel, std::uint32_t pimage)
        : x(px), y(py), image(pimage), channel(pchannel)
    {
    }

    static const ImgIndex zero;

    bool operator==(const ImgIndex& o) const
    {
        return x == o.x && y == o.y && image == o.image && channel == o.channel;
    }
    bool operator!=(const ImgIndex& o) const { return !(*this == o); }
    ImgIndex& operator+=(const ImgIndex& o);
    ImgIndex& operator-=(const ImgIndex& o);
};

// Extents in columns, rows, images and channels.
struct ImgDim {
    std::uint32_t nx = 0;
    std::uint32_t ny = 0;
    std::uint32_t ni = 0;
    std::uint32_t nc = 0;

    ImgDim() = default;
    // Channels before images: the reverse of the field order.
    ImgDim(std::uint32_t pnx, std::uint32_t pny, std::uint32_t pnc, std::uint32_t pni)
        : nx(pnx), ny(pny), ni(pni), nc(pnc)
    {
    }

    bool operator==(const ImgDim& o) const { return nx == o.nx && ny == o.ny && ni == o.ni && nc == o.nc; }

    bool TestBounds(const ImgPoint& p) const;
    bool TestBounds(std::uint32_t column, std::uint32_t row) const;
    // Left <= right is not tested.
    bool TestBounds(const ImgRect& r) const;
    bool TestBounds(std::uint32_t column, std::uint32_t row, std::uint32_t channel, std::uint32_t image) const;
    bool TestBounds(const ImgIndex& index) const;
};

// A request for a rectangular part of an image.
struct ImgTile {
    // All channels from the first one on.
    static constexpr std::uint32_t kAllChannels = 0x7FFFFFFFu;

    ImgIndex origin;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t images = 0;
    std::uint32_t channels = 0;
    std::uint32_t subsampling = 1;

    ImgTile() = default;
    ImgTile(std::int32_t x, std::int32_t y, std::uint32_t pwidth, std::uint32_t pheight, std::uint32_t image);
    ImgTile(std::int32_t x, std::int32_t y, std::uint32_t channel, std::uint32_t pwidth, std::uint32_t pheight,
            std::uint32_t pchannels, std::uint32_t image);

    void Init() { subsampling = 1; }
    // 0 is stored as 1; answers the stored value.
    std::uint32_t SetSubsampling(std::uint32_t s);
};

bool PtInRect(const ImgPoint& p, const ImgRect& r);
bool RectInRect(const ImgRect& inner, const ImgRect& outer);
void CenterRect(ImgRect& r, const ImgRect& frame);
void MapRect(ImgRect& r, const ImgRect& from, const ImgRect& to);
void ConstrainPos(ImgRect& r, const ImgRect& bounds);
void ConstrainSize(ImgRect& r, const ImgRect& bounds);

// Quarter turns counter-clockwise.
enum ImgRotation : std::int32_t {
    kImgRotation0 = 0,
    kImgRotation90 = 1,
    kImgRotation180 = 2,
    kImgRotation270 = 3,
};

// Bounds in the unit square: 0 is the top or left edge, 1 the bottom or right.
struct ImgBounds {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    void GetCenter(double& x, double& y) const;
    void Center(double x, double y);
    void SetSize(double width, double height);
    void Rotate(ImgRotation rotation, bool flip, bool inverse);
    static void Rotate(double& x, double& y, ImgRotation rotation, bool flip, bool inverse);
    // Bitwise comparison of the four doubles.
    bool operator==(const ImgBounds& o) const;

private:
    void Clamp();
};
