// Images and single steps of the anisotropic-diffusion denoiser. A step reads
// one TImage and writes another of the same geometry: every sample moves
// toward its neighbours by a flux that grows linearly with the difference to
// each and is limited (double mode) or cut off (integer mode) beyond an edge
// threshold, or is looked up in a precomputed flux table (table mode).
//
// Modes: double steps work on the double buffers, integer and table steps on
// 14-bit samples in the 16-bit buffers (a negative result becomes 0, one with
// bit 14 set 16383). Neighbourhoods: 8 (axial and diagonal), 4 axial, 4
// diagonal, c samples apart; the merged green image of a mosaic (each line
// the two greens of a row of cells, alternately) has its own 8 and 4
// neighbourhoods. A neighbour beyond the left border is sample 0, beyond the
// right sample w - 2; beyond the top or bottom it lies in the sample's own
// line (the RB 8-neighbour and double forms) or in line 0 or h - 2 (the
// others). Steps expect images of at least 2 x 2 with the buffers they use.
#pragma once

#include "DarkroomExport.h"

#include <cstdint>
#include <vector>

enum TImgPicBufSel
{
    kPicBufShort = 0,
    kPicBufDouble = 1,
    kPicBufBoth = 2
};

enum TNBTyp
{
    kNeighbours8 = 0,
    kNeighbours4Axial = 1,
    kNeighbours4Diagonal = 2
};

class DARKROOM_EXPORT TImage
{
public:
    TImage();
    TImage(unsigned width, unsigned height, unsigned lineLength, unsigned planes);
    TImage(TImage* other, bool copy);
    ~TImage();
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;

    void SetImageParams(unsigned width, unsigned height, unsigned lineLength, unsigned planes, bool create);
    void CreateImage(const unsigned short* source);
    void CreateData();
    void CreateDoubleImage();
    void CreateDoubleData();
    void FreeImage();
    void FreeDoubleImage();
    void SetData(unsigned short* pixels);
    void CopyFrom(const unsigned short* source);
    void CopyFrom(const double* source);
    void CopyFrom(TImage* other, TImgPicBufSel selection);
    void Short2Double();
    void Double2Short(unsigned short max);
    void ZeroDoubleImage();

    unsigned GetWidth() const { return width_; }
    unsigned GetHeight() const { return height_; }
    unsigned GetLineLength() const { return lineLength_; }
    unsigned GetPlanes() const { return planes_; }
    unsigned short* GetDataPtr() const { return data_; }
    double* GetDoubleDataPtr() const { return doubles_.empty() ? nullptr : const_cast<double*>(doubles_.data()); }
    bool HasDouble() const { return !doubles_.empty(); }
    unsigned short* GetLinePtr(unsigned plane, unsigned line) const;
    std::uint32_t Count() const { return count_; }

private:
    bool borrowed_;
    unsigned width_;
    unsigned height_;
    unsigned planes_;
    unsigned lineLength_;
    unsigned short* data_;
    std::vector<unsigned short> own_;
    std::vector<double> doubles_;
    std::uint32_t count_;
};

class DARKROOM_EXPORT TImageAlgorithms001
{
public:
    using Table = std::vector<int>;

    // Flux table of time step lambda and edge constant K for neighbours n x
    // sp apart (type 0: axial half, then diagonal half).
    static void InitADLUT(Table* table, double lambda, double k, TNBTyp type, int n, double sp);

    static void ADDenoiseStep_8NRBDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_4NRBDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_42NRBDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_8NRBOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_4NRBOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_42NRBOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_8NRBOptStepLUT(TImage* src, TImage* dst, double x, Table* table, unsigned c);
    static void ADDenoiseStep_4NRBOptStepLUT(TImage* src, TImage* dst, double x, Table* table, unsigned c);
    static void ADDenoiseStep_42NRBOptStepLUT(TImage* src, TImage* dst, double x, Table* table, unsigned c);
    static void ADDenoiseStep_8NGDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_8NGOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_8NGOptStepLUT(TImage* src, TImage* dst, double x, Table* table, unsigned c);
    static void ADDenoiseStep_4NGDouble1(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_4NGDouble2(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_42NGOptStep1(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_42NGOptStep2(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_42NGOptStep1LUT(TImage* src, TImage* dst, double x, Table* table, unsigned c);
    static void ADDenoiseStep_42NGOptStep2LUT(TImage* src, TImage* dst, double x, Table* table, unsigned c);
    // Whole planes: the RB forms with 2K (the table forms unchanged).
    static void ADDenoiseStep_8NDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_4NDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_42NDouble(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_8NOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_4NOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_42NOptStep(TImage* src, TImage* dst, double lambda, double k, unsigned c);
    static void ADDenoiseStep_8NOptStepLUT(TImage* src, TImage* dst, double x, Table* table, unsigned c);
    static void ADDenoiseStep_4NOptStepLUT(TImage* src, TImage* dst, double x, Table* table, unsigned c);
    static void ADDenoiseStep_42NOptStepLUT(TImage* src, TImage* dst, double x, Table* table, unsigned c);

    // Conductance functions (not used by the denoiser); the int forms give 0
    // where a divisor would be 0 or a shift out of range.
    static double C1(double a, double b);
    static int C1(int a, int b);
    static double C2(double a, double b);
    static int C2(int a, int b);
    static double C1FB(double a, double b);
    static int C1FB(int a, int b);
    static double C2FB(double a, double b);
    static int C2FB(int a, int b);
    static double Step(double a, double b);
    static int Step(int a, int b);
    static double C3(double a, double b);
    static int C3(int a, int b);
    static double C4(double a, double b);
    static double C5(double a, double b);
    static double C6(double a, double b);
    static double C7(double a, double b);
};
