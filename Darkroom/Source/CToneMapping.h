// Photographic tone mapping into full-range 16-bit output: each pixel's
// luminance Y is divided by Y plus an adaptation level, a multiple of the
// mean luminance (global operator), to which the local operator adds a term
// from a box-smoothed luminance. Colour and Bayer samples keep their ratio
// to the luminance, raised to a colour exponent. Works on grey planes, Bayer
// mosaics and three-plane colour images of 8 or 16 bits per sample.
#pragma once

#include "DarkroomExport.h"

#include <vector>

enum eImgType : int
{
    eImgGrey8 = 0,
    eImgGrey16 = 1,
    eImgBayer8 = 2,
    eImgBayer16 = 3,
    eImgColour8 = 4,   // three planes one after another: red, green, blue
    eImgColour16 = 5,
};

// Where red lies in every 2 x 2 cell (row, column); blue is diagonal to it.
enum eImgBayer : int
{
    eBayerRedTopLeft = 0,
    eBayerRedTopRight = 1,
    eBayerRedBottomRight = 2,
    eBayerRedBottomLeft = 3,
};

// 0 the global operator; 1 to 4 the local one with box radius 2 to 5.
enum eLocMode : int
{
    eLocGlobal = 0,
    eLocRadius2 = 1,
    eLocRadius3 = 2,
    eLocRadius4 = 3,
    eLocRadius5 = 4,
};

class DARKROOM_EXPORT CToneMappingIF
{
public:
    // Frees the buffers, stores the image's size and kind and allocates the
    // luminance buffers for it.
    virtual void SetImageParameter(int width, int height, eImgType type, eImgBayer bayer) = 0;
    virtual void SetToneMappingParameter(double keyFactor, double colourExponent, eLocMode mode) = 0;
    virtual void GetToneMappingParameter(double* keyFactor, double* colourExponent, eLocMode* mode) = 0;
    // One buffer laid out by the image type; the output has the same layout
    // in 16 bits. 0, or 1 when refused (see CToneMapping).
    virtual int MappingImgWithGlobalOp(void* input, unsigned short* output) = 0;
    virtual int MappingImgWithLocalOp(void* input, unsigned short* output) = 0;
    // Three colour planes (types 4 and 5 only).
    virtual int MappingImgWithGlobalOp(void* red, void* green, void* blue, unsigned short* redOut,
                                       unsigned short* greenOut, unsigned short* blueOut) = 0;
    virtual int MappingImgWithLocalOp(void* red, void* green, void* blue, unsigned short* redOut,
                                      unsigned short* greenOut, unsigned short* blueOut) = 0;
    virtual ~CToneMappingIF();
};

// A new CToneMapping; the caller deletes it through the interface.
DARKROOM_EXPORT CToneMappingIF* CreateCToneMappingIF();

class DARKROOM_EXPORT CToneMapping : public CToneMappingIF
{
public:
    CToneMapping();
    ~CToneMapping() override;

    void SetImageParameter(int width, int height, eImgType type, eImgBayer bayer) override;
    void SetToneMappingParameter(double keyFactor, double colourExponent, eLocMode mode) override;
    void GetToneMappingParameter(double* keyFactor, double* colourExponent, eLocMode* mode) override;
    // Mappings return 1 for an image type outside 0 ... 5, a missing
    // buffer, an image size not set (or not allocatable), a Bayer position
    // outside 0 ... 3 for a mosaic, and for the local operator a luminance
    // grid narrower than its window in either direction.
    int MappingImgWithGlobalOp(void* input, unsigned short* output) override;
    int MappingImgWithLocalOp(void* input, unsigned short* output) override;
    int MappingImgWithGlobalOp(void* red, void* green, void* blue, unsigned short* redOut, unsigned short* greenOut,
                               unsigned short* blueOut) override;
    int MappingImgWithLocalOp(void* red, void* green, void* blue, unsigned short* redOut, unsigned short* greenOut,
                              unsigned short* blueOut) override;

    // Does nothing; returns 0.
    int CalculateLUT(void* input, unsigned short* output);
    // output[i] = table[input[i]] over width x height samples, the input read
    // as 8 bits for types 0, 2 and 4 and as 16 bits otherwise; the table
    // must cover every value the input holds. 0, or 1 for a missing buffer
    // or an image size not set.
    int MappingImgWithLUT(void* input, unsigned short* output, unsigned short* table);

    std::vector<unsigned short> lumaBuffer;
    std::vector<unsigned short> smoothBuffer;
    double meanLuma;
    int width;
    int height;
    eImgType imgType;
    eImgBayer bayer;
    eLocMode locMode;
    double colourExponent;
    double keyFactor;

private:
    struct Planes;
    bool Ready() const;
    bool IsBayer() const;
    bool Is16Bit() const;
    long long PixelCount() const;
    int LumaPass(const Planes& in);
    Planes OneBuffer(void* input, unsigned short* output) const;
    int Map(const Planes& p, bool local);
    bool Smooth();
};
