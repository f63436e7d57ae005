#include "ImgColorSample.h"

#include "ImgColor.h"
#include "ImgLibDebug.h"
#include "ImgLutArray.h"
#include "ImgMonitorHold.h"
#include "ImgPixel.h"
#include "ImgStrideArray.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Pixmaps/ImgColorSample";

// The part of the rectangle inside the pixmap.
ImgRect Clip(const ImgPixmap& pixmap, ImgRect rect)
{
    if (rect.right < rect.left || rect.bottom < rect.top)
        throw std::invalid_argument("std::invalid_argument");
    const auto nx = std::int64_t(pixmap.GetDim().nx);
    const auto ny = std::int64_t(pixmap.GetDim().ny);
    rect.left = std::int32_t(std::clamp<std::int64_t>(rect.left, 0, nx));
    rect.right = std::int32_t(std::clamp<std::int64_t>(rect.right, rect.left, nx));
    rect.top = std::int32_t(std::clamp<std::int64_t>(rect.top, 0, ny));
    rect.bottom = std::int32_t(std::clamp<std::int64_t>(rect.bottom, rect.top, ny));
    return rect;
}

template <typename T>
void ColorFill(ImgStrideArray<T>& array, std::uint32_t w, std::uint32_t h, std::uint32_t n, const ImgPixel& pixel)
{
    for (std::uint32_t i = 0; i < n; ++i) {
        const T value = static_cast<T>(pixel[int(i)]);
        T* row = array.SetChannel(i);
        for (std::uint32_t y = 0; y < h; ++y, row += array.mRowStep) {
            T* at = row;
            for (std::uint32_t x = 0; x < w; ++x, at += array.mColStep)
                *at = value;
        }
    }
}

// Calls fold(accumulator, value) over the rectangle of channel c.
template <typename T, typename Fold>
double Reduce(ImgStrideArray<T>& array, std::uint32_t c, std::uint32_t w, std::uint32_t h,
              const std::uint16_t* table, Fold fold)
{
    double result = 0;
    const T* row = array.SetChannel(c);
    for (std::uint32_t y = 0; y < h; ++y, row += array.mRowStep) {
        const T* at = row;
        for (std::uint32_t x = 0; x < w; ++x, at += array.mColStep)
            result = fold(result, table != nullptr ? double(table[*at]) : double(*at));
    }
    return result;
}

// Folds the first three channels into the colour and divides it by
// (2^depth - 1) * scale * extra.
template <typename Fold>
void Sample(const ImgPixmap& pixmap, ImgRect rect, ImgColor& color, double scale, const ImgLutArray* table,
            int line, bool byArea, Fold fold)
{
    // Every sample of the pixmap's depth must have its entry.
    if (table != nullptr &&
        (table->GetElemSize() != 2 || table->GetDim() < (std::uint64_t(1) << pixmap.GetDepth())))
        ImgRaise(std::invalid_argument("std::invalid_argument"), kSource, line);
    rect = Clip(pixmap, rect);
    const auto w = std::uint32_t(rect.right - rect.left);
    const auto h = std::uint32_t(rect.bottom - rect.top);
    const std::uint32_t nc = pixmap.GetDim().nc;
    double s[3] = {0, 0, color[2]};
    if (w != 0 && h != 0 && nc != 0) {
        const ImgMonitorHold hold(table);
        const std::uint16_t* entries = table != nullptr ? static_cast<const std::uint16_t*>(*table) : nullptr;
        const bool tablePerChannel = table != nullptr && table->GetChannels() > 2;
        const std::uint32_t step = table != nullptr ? table->GetDim() : 0;
        const std::uint32_t channels = std::min(nc, 3u);
        auto reduceAll = [&](auto& array) {
            for (std::uint32_t c = 0; c < channels; ++c) {
                const std::uint16_t* t = entries != nullptr && tablePerChannel ? entries + c * step : entries;
                s[c] = Reduce(array, c, w, h, t, fold);
            }
        };
        if (pixmap.GetDepth() <= 8) {
            ImgStrideArray<std::uint8_t> array(pixmap, std::uint32_t(rect.left), std::uint32_t(rect.top), 0, 1);
            reduceAll(array);
        } else {
            ImgStrideArray<std::uint16_t> array(pixmap, std::uint32_t(rect.left), std::uint32_t(rect.top), 0, 1);
            reduceAll(array);
        }
    }
    if (nc == 1)
        s[1] = s[2] = s[0];
    const double top = double((std::uint64_t(1) << pixmap.GetDepth()) - 1);
    const double area = byArea ? double(w) * double(h) : 1.0;
    color = ImgColor(s[0], s[1], s[2]);
    color /= top * scale * area;
}

} // namespace

void ImgColorFill(ImgPixmap& pixmap, ImgRect rect, const ImgPixel& pixel)
{
    rect = Clip(pixmap, rect);
    ImgPixmapHold hold(pixmap);
    const std::uint32_t n = std::min(pixel.GetSize(), pixmap.GetDim().nc);
    const auto w = std::uint32_t(rect.right - rect.left);
    const auto h = std::uint32_t(rect.bottom - rect.top);
    if (w == 0 || h == 0 || n == 0)
        return;
    const auto left = std::uint32_t(rect.left);
    const auto top = std::uint32_t(rect.top);
    if (pixmap.GetDepth() <= 8) {
        ImgStrideArray<std::uint8_t> array(pixmap, left, top, 0, 1);
        ColorFill(array, w, h, std::min(n, array.GetChannelCount()), pixel);
    } else {
        ImgStrideArray<std::uint16_t> array(pixmap, left, top, 0, 1);
        ColorFill(array, w, h, std::min(n, array.GetChannelCount()), pixel);
    }
}

void ImgColorSample(const ImgPixmap& pixmap, ImgRect rect, ImgColor& color, double scale, const ImgLutArray* table)
{
    Sample(pixmap, rect, color, scale, table, 145, true, [](double sum, double v) { return sum + v; });
}

void ImgMaxColorSample(const ImgPixmap& pixmap, ImgRect rect, ImgColor& color, double scale,
                       const ImgLutArray* table)
{
    Sample(pixmap, rect, color, scale, table, 242, false, [](double top, double v) { return std::max(top, v); });
}
