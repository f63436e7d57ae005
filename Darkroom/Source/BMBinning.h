// The binned readout: a back adds `factor` (odd) consecutive sensor rows of
// every column into one row, so each binned row mixes the two Bayer row
// types, g = factor / 2 + 1 parts of the type it starts on and e = factor / 2
// parts of the other. This object simulates that readout, thins images by
// columns and undoes the mixing: back to an unmixed Bayer mosaic, or to red,
// green and blue planes by a least-squares estimate over 2 x 2 windows, on
// request with windows that step around known defective sensor columns.
//
// Every operation checks its images at entry and refuses, writing nothing,
// with -1 when a plane is missing, an output is larger than its input can
// fill or the windows would reach past the input, and with -2 when the
// least-squares estimate has no constants for the factor (only 3, 5, 7, 9,
// 11 and 15 have them). The red offset's two low bits are used.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

#include <vector>

class SpaltenDefektVektor;

class DARKROOM_EXPORT BMBinning
{
public:
    // Entries of the increments table: window steps of one row.
    static constexpr int kIncrementCount = 2222;

    BMBinning();
    virtual ~BMBinning();
    BMBinning(const BMBinning&) = delete;
    BMBinning& operator=(const BMBinning&) = delete;

    // Every columnStep-th column of every rowStep-th row, densely. 0 done;
    // 1 when both steps are at most 1; -1 for a step below 1 or an output
    // that is not input columns / columnStep wide or too low.
    virtual int Thinning(CI2Matrix* in, CI2Matrix* out, int columnStep, int rowStep);
    // out(i, j) = the mean of input rows i n ... i n + n - 1 of column j. 0
    // done; 1 for a factor below 2 or even; -1 for an output larger than
    // the binned input.
    virtual int CreateBinning(CI2Matrix* in, CI2Matrix* out, int factor);
    // Binned image to a Bayer mosaic of the output's size by the method in
    // RekonstruktionsVariante (1, 2 or 3; any other writes nothing).
    virtual int Reconstruction(CI2Matrix* in, CI2Matrix* out, int redOffset);
    // Binned image to three planes. CI1, CI3: one estimate per
    // non-overlapping window, repeated over its 2 x 2 block; CI2, CI4, CI7:
    // one per sliding window, the last row copying the row above (CI7 also
    // the last column its left neighbour). CI3 and CI4 step around the
    // defect columns. Output planes of one size, at least 2 x 2.
    virtual int ReconstructionCI1(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset);
    virtual int ReconstructionCI2(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset);
    virtual int ReconstructionCI3(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset);
    virtual int ReconstructionCI4(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset);
    // Binned image to the unmixed Bayer mosaic of the output's size; CI6
    // steps around the defect columns.
    virtual int ReconstructionCI5(CI2Matrix* in, CI2Matrix* out, int redOffset);
    virtual int ReconstructionCI6(CI2Matrix* in, CI2Matrix* out, int redOffset);
    // The live path: sliding windows one input column apart.
    virtual int ReconstructionCI7(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset);

    // Stores the factor and rebuilds the table of the current mode. Returns 0.
    int SetFactor(int factor);
    int GetFactor() const;
    // Stores the mode and rebuilds the table: step 2 factor in modes 3 and
    // 6, factor in mode 4, none otherwise. Returns 0.
    int SetMode(int mode);
    // The columns of the defect records, in order; rebuilds the table.
    // Returns 0 (-1 without a vector).
    int SetRowDefect(SpaltenDefektVektor* defects);
    // Builds the table of window steps for the step, shifting each window by
    // the smallest even count that keeps both its columns off the defect
    // columns. Nothing without defect columns. Returns 0.
    int CalculateIncrement(int step);
    const std::vector<short>& Increments() const { return increments_; }

    int RekonstruktionsVariante;  // the method of Reconstruction
    int MaxGrau;

private:
    // First input column of every window of a row: count windows from the
    // table (entry 0 unused, the first window at 0), or -1 when there is no
    // table or it has too few entries.
    bool TableStarts(int count, std::vector<long long>& starts) const;
    // The non-overlapping reconstructions with the given window starts.
    int Blocks3(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset,
                const std::vector<long long>& starts);
    int Unmix(CI2Matrix* in, CI2Matrix* out, int redOffset, const std::vector<long long>& starts);
    int Sliding(CI2Matrix* in, CI2Matrix* blue, CI2Matrix* green, CI2Matrix* red, int redOffset,
                const std::vector<long long>& starts, bool copyLastColumn);
    void RebuildForMode();

    int Factor;
    int Mode;
    std::vector<short> increments_;
    std::vector<int> defectColumns_;
    bool hasDefectColumns_;
};

// Unmixes one window: each result is g x its own value - e x its column
// partner, limited to 0 ... maxGrey.
DARKROOM_EXPORT void BlockReconstruction1(int gb, int b, int r, int gr, unsigned short* outGb, unsigned short* outB,
                                          unsigned short* outR, unsigned short* outGr, int factor, int maxGrey);
// The least-squares red, green (one for both green sites) and blue of one
// window. Returns 0, or -2 for a factor without constants (nothing written).
DARKROOM_EXPORT int BlockReconstruction3(int y, int z, int x, int w, unsigned short* outG, unsigned short* outB,
                                         unsigned short* outR, int factor, int maxGrey);
