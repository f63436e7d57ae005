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

// SUSAN filter: every pixel becomes the mean of its (2r + 1) x (2r + 1)
// neighbours weighted by a Gaussian of the distance (width sigma from r)
// times a Gaussian of the grey difference to the centre (width t), the
// centre itself weighing 0; a pixel whose neighbours all weigh 0 keeps its
// value. Both Gaussians are float tables; the sums are single precision. A
// plane is filtered through a copy enlarged by r with mirrored borders (the
// edge row repeated), a mosaic phase by phase with the nearest pixel of the
// same colour beyond its border.
class DARKROOM_EXPORT CNoisefilterSUSAN
{
public:
    CNoisefilterSUSAN();
    virtual ~CNoisefilterSUSAN();
    CNoisefilterSUSAN(const CNoisefilterSUSAN&) = delete;
    CNoisefilterSUSAN& operator=(const CNoisefilterSUSAN&) = delete;

    // Max grey, mode (kept, selects nothing), threshold t and mask size r;
    // rebuilds a table only when the values it was made from changed. 0, or
    // the number of tables that failed (max grey <= 0 fails the grey table,
    // r <= 0 or r > kLargestMask the masks).
    int SetParameter(int maxGrey, int mode, double threshold, int maskMode);
    void GetParameter(int* maxGrey, int* mode, double* threshold, int* maskMode);
    // Return 0, or 1 when max grey <= 0 (r out of range) or memory is short.
    int GenerateGrayValueLUT(int previousMaxGrey);
    int GenerateMaskLUT();
    // Filter the area of the input into the output of the area's size.
    // Return 0; 1 with nothing written for a refused area, planes that
    // share pixels, missing tables or max grey <= 0.
    int WorkCI(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* out);
    virtual int WorkBM(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* out);

    static constexpr int kLargestMask = 64;  // r beyond it would need masks of no use

    int MaxGrau;
    int Modus;
    double Schwelle;
    int MaskenModus;

protected:
    // Checks shared by the two forms.
    bool Usable(const CBereich_Offset* area, const CI2Matrix* in, const CI2Matrix* out,
                const std::vector<float>& mask) const;
    // The weighted mean of one window of the work input; weight(c, v) is the
    // grey weight of neighbour v for centre c.
    template <typename Sum, typename GreyWeight>
    void Pass(const std::vector<float>& mask, CI2Matrix& out, GreyWeight&& weight);
    // The phases of a mosaic, each through run(colour phase 0 ... 3) on the
    // phase input; 0 or 1.
    int Phases(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* out, const std::function<void(int, CI2Matrix&)>& run);
    // The grey difference c - v limited to the table.
    int Difference(int c, int v) const;
    // Half the grey table's length: max grey, at most 65535.
    int TableSpan() const;

    double sigma_;
    std::vector<float> greyTable_;  // index d + tableSpan_
    int tableSpan_ = 0;             // half the grey table's length
    std::vector<float> bayerMask_;
    std::vector<float> planeMask_;
    // The values the present tables were made from (the members are public
    // and may have changed since).
    int greyTableMaxGrey_ = 0;
    double greyTableThreshold_ = 0.0;
    int maskRadius_ = 0;
    double maskSigma_ = 0.0;
    std::vector<unsigned short> work_;
    CI2Matrix workInput_;
};

// The SUSAN filter of mosaics with a grey width that follows the signal:
// each pixel looks up, by its own value and its colour (from the area's red
// offset), which of 40 grey tables (sigma 5, 10, ... 200) weighs its
// neighbours; the sums are double precision. The tables follow the max
// grey: a run after a change of it rebuilds them.
class DARKROOM_EXPORT CNoisefilterSUSAN1 : public CNoisefilterSUSAN
{
public:
    static constexpr int kGreyTables = 40;

    CNoisefilterSUSAN1();

    int GenerateGrayValueLUTArray();
    int GenerateSigmaLUT();
    int WorkBM(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* out) override;
    // The table number of a grey value of a colour (0 red, 1 green, 2 blue).
    int TableOf(int colour, int value) const;

private:
    int tableMaxGrey_;
    std::vector<std::vector<float>> greyTables_;
    std::vector<int> noiseTables_[3];
};
