// The two noise filters that the interpolation interface keeps, with their
// own parameter calls.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

#include <functional>
#include <vector>

// Edge-preserving filter. Each pixel's edge strength E is a Sobel-like
// difference (two directions, or four with the direction flag) divided by
// the pixel's own brightness through a weight table, so the edge factor is a
// relative contrast threshold; each term is limited to 255. M is the mean of
// E over 5 x 5. A pixel whose M is 0 takes the mean of the pixels of its
// N x N window (N = 3, 5 or 7) whose M is 0; a pixel next to an edge
// (E = 0, M > 0) the mean of the edge-free pixels 4-connected to it in the
// window; a pixel on an edge keeps its value. Mode 0 uses the connected mean
// only at the first filtered pixel of a row; mode 1 grows the region of the
// pixel and weighs it by the kernel of SetFilterTyp.
//
// Work() filters the wrapped planes, leaving a frame of N / 2 + 3 pixels as
// it was; the area and mosaic forms pad the area by that frame (repeating
// the border, within one colour phase for a mosaic) so that every pixel of
// the area is filtered. Max grey 0, an even or too large N, an area that
// leaves the input or differs from the output's size filter nothing.
class DARKROOM_EXPORT CNoisefilterHALMO
{
public:
    CNoisefilterHALMO();
    // Wraps in and out when both exist and have one size; edge factor 0.1.
    CNoisefilterHALMO(CI2Matrix* in, CI2Matrix* out);
    virtual ~CNoisefilterHALMO();
    CNoisefilterHALMO(const CNoisefilterHALMO&) = delete;
    CNoisefilterHALMO& operator=(const CNoisefilterHALMO&) = delete;

    // Max grey, edge factor, window size N, table type (false reciprocal,
    // true ramped below max grey x p) and table parameter p (0.05 unless
    // 0 < p < 0.5); rebuilds the weight table.
    void SetParameter(int maxGrey, double edgeFactor, int kernelSize, bool lutType, double lutValue);
    void GetParameter(int* maxGrey, double* edgeFactor, int* kernelSize, bool* lutType, double* lutValue);
    // F = 0.125 / x for 0 < x < 1, max grey for x <= 0, 0 for x >= 1.
    void SetEdgeFactor(double edgeFactor);
    void GenerateLUT(bool lutType, double lutValue);
    // Kernel weights of mode 1: type 0 all 1, type 1 the Gauss-like kernel
    // of the current N (3, 5 or 7); other values change nothing.
    void SetFilterTyp(int type);
    // Wraps the planes and gives E, M and Z their size, cleared.
    void SetInputOutput(CI2Matrix* in, CI2Matrix* out);
    void Work();
    // Returns 0; -1 with nothing written for a refused area or planes; 2
    // when the padded planes cannot be had.
    int Work(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* out);
    int WorkBM(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* out);

    int MaxGrau;
    double KantenFaktor;
    int KernGroesse;
    bool LutTyp;
    double LutWert;
    bool Richtungen4;  // four-direction edge measure
    int Modus;         // 0, 1 or 2

private:
    // The area lies in the input and has the output's size; the planes
    // exist apart; max grey and N allow filtering.
    bool Usable(const CBereich_Offset* area, const CI2Matrix* in, const CI2Matrix* out) const;
    void EdgeMeasure();
    void EdgeMean();
    unsigned short FilteredPixel(int row, int column, bool firstOfRow, double maskedSum, int maskedCount);
    unsigned short ConnectedMean(int row, int column, const CI2Matrix& flags);
    unsigned short GrownRegion(int row, int column, bool firstOfRow);
    // Filters a rows x columns region padded by the frame: source(i, j)
    // gives the padded input for -frame <= i < rows + frame (likewise j),
    // store(i, j, value) takes the result inside. 0, or 2 without memory.
    int FilterPadded(int rows, int columns, const std::function<unsigned short(int, int)>& source,
                     const std::function<void(int, int, unsigned short)>& store);

    CI2Matrix input_;
    CI2Matrix output_;
    CI2Matrix edge_;      // E
    CI2Matrix edgeMean_;  // M
    CI2Matrix flat_;      // Z
    double weightScale_;
    std::vector<double> weights_;
    short kernel_[7][7];
    bool region_[7][7];  // mode 1: the region of the current pixel
};

// SUSAN filter: max grey, mode, brightness threshold and mask mode.
class DARKROOM_EXPORT CNoisefilterSUSAN
{
public:
    CNoisefilterSUSAN();
    virtual ~CNoisefilterSUSAN();

    void SetParameter(int maxGrey, int mode, double threshold, int maskMode);
    void GetParameter(int* maxGrey, int* mode, double* threshold, int* maskMode);

    int MaxGrau;
    int Modus;
    double Schwelle;
    int MaskenModus;
};
