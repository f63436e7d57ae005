// What the facades share beyond their base (not exported): the
// read-modify-write of one parameter block, and the checks of the caller's
// buffers before they are wrapped as views.
#pragma once

#include "BayerMatrix.h"
#include "ImageChecks.h"

#include <cstddef>

namespace darkroom {

// A facade refuses buffers, sizes or a region that it cannot wrap with this
// code, before it touches the interface or any pixel.
constexpr int kFacadeInvalidArguments = -3;

// Room for the vectors of any parameter block of the interfaces.
struct FacadeBlock
{
    int ints[64] = {};
    double doubles[32] = {};
};

// Reads block `id`, lets edit(block) overwrite what the facade holds and
// writes the block back; the other values go back as they were read.
template <typename Interface, typename Edit>
void EditBlock(Interface* interface, int id, Edit&& edit)
{
    FacadeBlock block;
    interface->GetParameter(id, block.ints, block.doubles);
    edit(block);
    interface->SetParameter(id, block.ints, block.doubles);
}

template <typename Interface, typename Read>
void ReadBlock(Interface* interface, int id, Read&& read)
{
    FacadeBlock block;
    interface->GetParameter(id, block.ints, block.doubles);
    read(block);
}

// A buffer of height rows x width columns that can be wrapped: it exists
// and both sizes are positive with a pixel count inside the int range.
inline bool Wrappable(int width, int height, const void* pixels)
{
    return pixels && width >= 1 && height >= 1 && static_cast<long long>(width) * height <= 0x7fffffffLL;
}

// A region that is non-empty, has a red offset of 0 ... 3 and lies inside a
// height x width image; rows and columns receive its size.
inline bool RegionWithin(const CBereich_Offset* region, int width, int height, int& rows, int& columns)
{
    if (!region || region->FirstRow < 0 || region->FirstColumn < 0 || region->FirstRow > region->LastRow ||
        region->FirstColumn > region->LastColumn || region->LastRow >= height || region->LastColumn >= width ||
        region->RotOffset < 0 || region->RotOffset > 3)
        return false;
    rows = region->LastRow - region->FirstRow + 1;
    columns = region->LastColumn - region->FirstColumn + 1;
    return true;
}

// The facade's copy of the caller's region, its flag byte cleared so that
// the output planes hold the region only.
inline void CopyRegion(const CBereich_Offset* region, CBereich_Offset& copy)
{
    copy.Init2(region->FirstColumn, region->FirstRow, region->LastColumn, region->LastRow, region->RotOffset);
    copy.KeepPosition = false;
}

// No two of the buffers (each `bytes[i]` long) share a byte.
inline bool Disjoint(const void* const* buffers, const std::size_t* bytes, int count)
{
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (Overlaps(buffers[i], bytes[i], buffers[j], bytes[j]))
                return false;
    return true;
}

inline std::size_t PlaneBytes(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(unsigned short);
}

// Wraps `count` buffers as height x width views; false, with no view
// changed, for a missing buffer, a size below 1 or buffers that share
// pixels.
template <typename Pixel, typename View>
bool WrapPlanes(int width, int height, int count, Pixel* const* buffers, View* const* views)
{
    if (!Wrappable(width, height, buffers[0]))
        return false;
    const void* spans[8];
    std::size_t bytes[8];
    for (int i = 0; i < count; ++i) {
        if (!buffers[i])
            return false;
        spans[i] = buffers[i];
        bytes[i] = PlaneBytes(width, height) / sizeof(unsigned short) * sizeof(Pixel);
    }
    if (!Disjoint(spans, bytes, count))
        return false;
    for (int i = 0; i < count; ++i)
        views[i]->Init(height, width, buffers[i]);
    return true;
}

// Three input buffers of height x width and three output buffers of the
// region's size as views, and the region's copy; false, with nothing
// changed, for a missing buffer, a region outside the inputs or buffers
// that share pixels.
inline bool WrapRegionPlanes(int width, int height, unsigned short* const* in, const CBereich_Offset* region,
                             unsigned short* const* out, CI2Matrix* const* inViews, CI2Matrix* const* outViews,
                             CBereich_Offset& copy)
{
    int rows = 0, columns = 0;
    if (!Wrappable(width, height, in[0]) || !RegionWithin(region, width, height, rows, columns))
        return false;
    const void* spans[6];
    std::size_t bytes[6];
    for (int i = 0; i < 3; ++i) {
        if (!in[i] || !out[i])
            return false;
        spans[i] = in[i];
        bytes[i] = PlaneBytes(width, height);
        spans[3 + i] = out[i];
        bytes[3 + i] = PlaneBytes(columns, rows);
    }
    if (!Disjoint(spans, bytes, 6))
        return false;
    for (int i = 0; i < 3; ++i) {
        inViews[i]->Init(height, width, in[i]);
        outViews[i]->Init(rows, columns, out[i]);
    }
    CopyRegion(region, copy);
    return true;
}

// Registers a progress callback through the pointer block `callbackBlock`
// and the interval through block 1003; with a context (callbackBlock 1004)
// the context goes at full width through pointer block 1005.
template <typename Interface>
void RegisterProgress(Interface* interface, int callbackBlock, void* callback, int interval)
{
    void* pointers[20] = {callback};
    interface->SetParameter(callbackBlock, pointers);
    FacadeBlock block;
    block.ints[0] = interval;
    interface->SetParameter(1003, block.ints, block.doubles);
}

template <typename Interface>
void RegisterProgressContext(Interface* interface, unsigned long context)
{
    void* pointers[20] = {reinterpret_cast<void*>(context)};
    interface->SetParameter(1005, pointers);
}

// The views of a facade with InRed ... OutBlue and a region copy: three
// inputs of height x width, three outputs of the region's size.
template <typename Facade>
bool WrapRegionViews(Facade& f, int width, int height, unsigned short* red, unsigned short* green,
                     unsigned short* blue, const CBereich_Offset* region, unsigned short* redOut,
                     unsigned short* greenOut, unsigned short* blueOut)
{
    unsigned short* const in[3] = {red, green, blue};
    unsigned short* const out[3] = {redOut, greenOut, blueOut};
    CI2Matrix* const inViews[3] = {&f.InRed, &f.InGreen, &f.InBlue};
    CI2Matrix* const outViews[3] = {&f.OutRed, &f.OutGreen, &f.OutBlue};
    return WrapRegionPlanes(width, height, in, region, out, inViews, outViews, f.Region);
}

// The same views, all six height x width.
template <typename Facade>
bool WrapSixViews(Facade& f, int width, int height, unsigned short* red, unsigned short* green,
                  unsigned short* blue, unsigned short* redOut, unsigned short* greenOut, unsigned short* blueOut)
{
    unsigned short* const buffers[6] = {red, green, blue, redOut, greenOut, blueOut};
    CI2Matrix* const views[6] = {&f.InRed, &f.InGreen, &f.InBlue, &f.OutRed, &f.OutGreen, &f.OutBlue};
    return WrapPlanes(width, height, 6, buffers, views);
}

}  // namespace darkroom
