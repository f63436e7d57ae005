// One-dimensional sliding windows of 2r + 1 pixels along every row or every
// column of a 16-bit plane, the line ends mirrored about the end pixel
// without repeating it. The window quantity is kept as a running value, so a
// pixel costs the same whatever r is. One object serves one pass.
//
// 000 the mean of the window (truncated); 001 the window sum, low 16 bits;
// 003 the window sum divided by the pixel of a divisor plane (0 where that
// pixel is 0); 005 the sum of value x weight over the window divided by the
// pixel of a normaliser plane (the centre value where that pixel is 0).
//
// The passes return 1 and throw the int 8 when the output (or an extra
// plane) is missing, differs in size from the input or shares pixels with
// it, and 7 when r < 1 or the window 2r + 1 is wider than columns - 2 or
// higher than rows - 2; nothing is written then.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT ZeilenFilter000
{
public:
    static constexpr int kSizeMismatch = 8;
    static constexpr int kWindowTooLarge = 7;

    ZeilenFilter000();
    virtual ~ZeilenFilter000();
    ZeilenFilter000(const ZeilenFilter000&) = delete;
    ZeilenFilter000& operator=(const ZeilenFilter000&) = delete;

    virtual int ZeilenMittelung(int r, CI2Matrix* in, CI2Matrix* out);
    virtual int SpaltenMittelung(int r, CI2Matrix* in, CI2Matrix* out);
    // Checks the planes and the window (throwing as above) and sets the
    // cursors to the first line. Returns 1.
    virtual int ParameterInitUndCheck();
    // Returns 1.
    virtual int ParameterExit();
    // Filters the row (column) at the cursor and advances it. Return 1.
    virtual int ZeilenFilter();
    virtual int SpaltenFilter();

protected:
    // One line of the current pass: n pixels from offset first, step apart.
    struct Line
    {
        long long first;
        long long step;
        int n;
    };
    Line CurrentRow() const;
    Line CurrentColumn() const;
    int Pass(int r, CI2Matrix* in, CI2Matrix* out, bool columns);
    // The planes beside input and output that a derived pass reads.
    virtual bool ExtraPlanesFit() const;

    CI2Matrix* input_;
    CI2Matrix* output_;
    int rows_;
    int columns_;
    int rowCursor_;
    int columnCursor_;
    int radius_;
    int window_;
};

class DARKROOM_EXPORT ZeilenFilter001 : public ZeilenFilter000
{
public:
    int ZeilenFilter() override;
    int SpaltenFilter() override;
};

class DARKROOM_EXPORT ZeilenFilter003 : public ZeilenFilter000
{
public:
    ZeilenFilter003();

    virtual int ZeilenMittelung(int r, CI2Matrix* in, CI2Matrix* out, CI2Matrix* divisor);
    virtual int SpaltenMittelung(int r, CI2Matrix* in, CI2Matrix* out, CI2Matrix* divisor);
    using ZeilenFilter000::SpaltenMittelung;
    using ZeilenFilter000::ZeilenMittelung;
    int ZeilenFilter() override;
    int SpaltenFilter() override;

protected:
    bool ExtraPlanesFit() const override;

private:
    CI2Matrix* divisor_;
};

class DARKROOM_EXPORT ZeilenFilter005 : public ZeilenFilter000
{
public:
    ZeilenFilter005();

    // values, output, normaliser, weights.
    virtual int ZeilenMittelung(int r, CI2Matrix* values, CI2Matrix* out, CI2Matrix* normaliser, CI2Matrix* weights);
    virtual int SpaltenMittelung(int r, CI2Matrix* values, CI2Matrix* out, CI2Matrix* normaliser, CI2Matrix* weights);
    using ZeilenFilter000::SpaltenMittelung;
    using ZeilenFilter000::ZeilenMittelung;
    int ZeilenFilter() override;
    int SpaltenFilter() override;

protected:
    bool ExtraPlanesFit() const override;

private:
    CI2Matrix* normaliser_;
    CI2Matrix* weights_;
};
