// Border regions of a region of a Bayer image. An algorithm that needs a
// border of w pixels around every pixel it computes fills only the core of
// its output when run on a region; these classes give the core and the four
// border stripes (left, right, top, bottom). For each stripe they give a
// source rectangle in the image (the stripe plus a margin on every side,
// which may reach outside the image) and a destination rectangle in the
// output planes, copy a source rectangle into a stripe image with the part
// outside the image mirrored, and copy a processed stripe back without its
// margin.
//
// RandBereiche000: the output has the size of the region.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT RandBereiche000
{
public:
    // The region is copied; the image is only measured (a null image counts
    // as 0 x 0, a null region as the empty one at the origin).
    RandBereiche000(CI2Matrix* image, CBereich_Offset* region);
    virtual ~RandBereiche000();

    // Border width, at least 2. Returns 1.
    virtual int SetRand(int width);
    // Source rectangle (image coordinates, with the stripe image's red
    // offset) and destination rectangle (output coordinates) of a stripe;
    // flag bytes are left alone. Return 1.
    virtual int GetLinkenRandBereich(CBereich_Offset* source, CBereich_Offset* target);
    virtual int GetRechtenRandBereich(CBereich_Offset* source, CBereich_Offset* target);
    virtual int GetOberenRandBereich(CBereich_Offset* source, CBereich_Offset* target);
    virtual int GetUnterenRandBereich(CBereich_Offset* source, CBereich_Offset* target);
    // Red offset of the image that starts at the rectangle's first pixel.
    virtual int SetRotOffset(CBereich_Offset* source);
    // Moves the region into the image. Returns 1.
    virtual int RandBereichMatrixAbgleich();
    // Copies the source rectangle of the image into the stripe image,
    // mirroring about the image's first and last rows and columns (which
    // keeps every position's Bayer phase). Returns 0, or 1 without copying
    // when the stripe image is too small or the rectangle reaches outside
    // the image, on some side, by the image's size or more.
    virtual int CreateBrcAlgRandCopy(CBereich_Offset* source, CI2Matrix* image, CI2Matrix* stripe);
    // Copies the processed stripe, less its margin, to the destination
    // rectangle of the output plane, clipped to the output and to what the
    // stripe holds. Returns 1 when anything was clipped, else 0.
    virtual int CopyBrc(CBereich_Offset* target, CI2Matrix* stripe, CI2Matrix* output);
    // The core rectangle in output coordinates.
    virtual void SetKernBrc(CBereich* core);

    int RandFaktor;
    int RandSummand;
    int BildZeilen;
    int BildSpalten;
    int Rand;
    CBereich_Offset Bereich;
    int AusgabeZeilen;
    int AusgabeSpalten;

protected:
    // Where the stripes lie: the margins and stripe depths in image rows and
    // columns, the stripe depths in output rows and columns, the output size
    // the destinations refer to, and the margin of a processed stripe.
    struct Geometry
    {
        int RowMargin;
        int ColumnMargin;
        int SourceRows;
        int SourceColumns;
        int TargetRows;
        int TargetColumns;
        int OutputRows;
        int OutputColumns;
        int CopyRowMargin;
        int CopyColumnMargin;
    };
    virtual Geometry StripeGeometry() const;
    int Margin() const;
    // Clamps the region's rows into the image.
    void ClampRows();

private:
    enum class Side
    {
        Left,
        Right,
        Top,
        Bottom
    };
    int GetStripe(Side side, CBereich_Offset* source, CBereich_Offset* target);
};
