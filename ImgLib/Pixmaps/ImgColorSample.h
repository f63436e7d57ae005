// Colour fill and colour sampling over a rectangle of a pixmap. Rectangles
// are clipped to the pixmap; an inverted one throws std::invalid_argument.
#pragma once

#include "ImgGeometry.h"

class ImgColor;
class ImgLutArray;
class ImgPixel;
class ImgPixmap;

// Sets min(pixel channels, pixmap channels) channels of the rectangle to the
// pixel's values (the low 8 bits in 8-bit pixmaps).
void ImgColorFill(ImgPixmap& pixmap, ImgRect rect, const ImgPixel& pixel);
// The mean of the first three channels, over 2^depth - 1 and the scale;
// through the table's 16-bit entries when one is given (a table with other
// entries, or fewer than 2^depth, throws std::invalid_argument). A one-channel
// pixmap gives grey; with two the third component is divided as it came in.
void ImgColorSample(const ImgPixmap& pixmap, ImgRect rect, ImgColor& color, double scale, const ImgLutArray* table);
// The same with each channel's largest value in place of the mean.
void ImgMaxColorSample(const ImgPixmap& pixmap, ImgRect rect, ImgColor& color, double scale,
                       const ImgLutArray* table);
