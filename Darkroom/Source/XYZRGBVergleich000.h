// Comparison charts of a colour calibration: one rectangle per chart patch
// on three 16-bit planes, laid out on the chart's grid (patch k in row k mod
// rows, column k div rows), the reference colour in its upper half and the
// colour the calibration makes of the measured patch in its lower half, with
// interlocking tongues where the two meet. Most variants also collect the
// Lab difference reference minus fit of every patch drawn.
//
// Painted values are truncated toward zero and clamped to 0 ... 16383 (the
// measured colours of FarbvergleichsTafelB are truncated and kept to 16 bits).
// Rectangles are clipped to the planes; one wholly before the first row or
// column is skipped. A comparison returns 1; -1 with nothing painted when a
// matrix does not fit its use or cannot be inverted.
#pragma once

#include "BayerMatrix.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"
#include "RGBErweiterung.h"
#include "RGBrgbErweiterung.h"

class HalmoFarbtransformationsInterface;

class DARKROOM_EXPORT RGBIntTripel
{
public:
    RGBIntTripel(int r = 0, int g = 0, int b = 0);
    virtual ~RGBIntTripel();

    int Set(int r, int g, int b);

    int R;
    int G;
    int B;
};

// Fills the inclusive rectangle of the plane with the low 16 bits of value.
// The first column is raised to 0, the last lowered to the plane's last one
// and the first set to the last when it then lies beyond it; rows alike. 1.
DARKROOM_EXPORT int SetRectInI2MatrixAufWert(CBereich* rect, CI2Matrix* plane, int value);

class DARKROOM_EXPORT XYZRGBVergleich000
{
public:
    XYZRGBVergleich000(int rows, int columns);
    virtual ~XYZRGBVergleich000();
    XYZRGBVergleich000(const XYZRGBVergleich000&) = delete;
    XYZRGBVergleich000& operator=(const XYZRGBVergleich000&) = delete;

    // Takes the planes (not owned); the size of red sets the patch size.
    int Init(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
    int FarbfeldMalen(int row, int column, RGBIntTripel* upper, RGBIntTripel* lower);

    // Upper and lower: colour k itself.
    int FarbvergleichsTafel(FarbTripelVektor* colours);
    // Upper M ref_k, lower (M C) terms_k.
    int FarbvergleichsTafel(FarbTripelVektor* ref, RGBErweiterungVektor* terms, DMatrix* C, DMatrix* M);
    // As above with Lab(ref_k) - Lab(C terms_k) against white.
    int FarbvergleichsTafel(FarbTripelVektor* ref, RGBErweiterungVektor* terms, DMatrix* C, DMatrix* M,
                            CIE_XYZ* white, CIE_LabVektor* out);
    // Upper M ref_k, lower (M C) of rgb_k's terms; Lab(ref_k) - Lab(C of
    // rgb_k's terms) against white.
    int FarbvergleichsTafel(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, RGBErweiterung001* ext, DMatrix* C,
                            DMatrix* M, CIE_XYZ* white, CIE_LabVektor* out);
    // Upper M ref_k, lower M times the XYZ of rgb_k through the chromaticity
    // matrix C (rows x, Y, y; Tafel1: x, I, y); always a 12 x 20 grid.
    int FarbvergleichsTafel(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, RGBrgbErweiterung000* ext, DMatrix* C,
                            DMatrix* M);
    int FarbvergleichsTafel1(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, RGBrgbErweiterung000* ext, DMatrix* C,
                             DMatrix* M);
    // Upper (M W) ref_k, lower (M C) of rgb_k's terms; Lab(W ref_k) - Lab(C
    // of rgb_k's terms) against C of the white patch's terms.
    int FarbvergleichsTafel(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, RGBErweiterung001* ext, DMatrix* C,
                            DMatrix* M, DMatrix* W, int whiteIndex, CIE_LabVektor* out);
    // As above against W ref at the white patch.
    int FarbvergleichsTafelXYZ(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, RGBErweiterung001* ext, DMatrix* C,
                               DMatrix* M, DMatrix* W, int whiteIndex, CIE_LabVektor* out);
    // Upper (B D) ref_k, lower rgb_k itself; Lab(D ref_k) - Lab(B^-1 rgb_k)
    // against B^-1 of the white patch, D = diag(that white / ref at the white
    // patch).
    int FarbvergleichsTafelB(FarbTripelVektor* ref, Sensor_RGBVektor* rgb, DMatrix* B, int whiteIndex,
                             CIE_LabVektor* out);
    // Upper T4(T3(ref_k)) x 16383, lower T2(rgb_k) x 16383; Lab(T3(ref_k)) -
    // Lab(T1(rgb_k)) against T1 of the white patch.
    int FarbvergleichsTafel(CIE_XYZVektor* ref, Sensor_RGBVektor* rgb, HalmoFarbtransformationsInterface* t1,
                            HalmoFarbtransformationsInterface* t2, HalmoFarbtransformationsInterface* t3,
                            HalmoFarbtransformationsInterface* t4, int whiteIndex, CIE_LabVektor* out);

    CI2Matrix* planeR;
    CI2Matrix* planeG;
    CI2Matrix* planeB;
    RGBIntTripel background;
    int patchRows;
    int patchColumns;
    int imageWidth;
    int imageHeight;
    int patchWidth;
    int patchHeight;
    int marginX;
    int marginY;
    int halves;

private:
    void Sizes();
    bool Ready() const;
};

// Test images on square planes (n columns, pixel (i, j)) from a level a and a
// step s; values truncated and kept to 16 bits. 1; -1 with nothing written
// when the planes are not square or of different sizes.
// R = a + s j, G = a + s (n - 1 - i), B = a + s ((i - j + 1) / 2 + (n - 1) / 2).
DARKROOM_EXPORT int CreateRGBTestbild(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int s);
// R = a + s j, G = a + s (n - 1 - i), B = a + s min(i, n - 1 - j).
DARKROOM_EXPORT int CreateRGBTestbild1(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int s);
// R = a + s j, G = a + s min(i, n - 1 - j), B = a + s (n - 1 - i).
DARKROOM_EXPORT int CreateRGBTestbild2(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int s);
// R = a + s min(i, n - 1 - j), G = a + s (n - 1 - i), B = a + s j.
DARKROOM_EXPORT int CreateRGBTestbild3(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int s);
// The four patterns above in quadrants of half size, mirrored so that they
// meet in the centre; a and s taken as 16-bit values.
DARKROOM_EXPORT int CreateRGBTestbild4(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int s);
// The chromaticity plane: f = (1 + min(i, j)) / (n + 1), g = 1 - 1 / (n + 1)
// - max(i, j) / (n + 1); R = f a, G = g a, B = (1 - f - g) a.
DARKROOM_EXPORT int Create_rgb_Testbild(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a);
// The chromaticity triangle with the patches of v marked by 8 x 8 squares.
DARKROOM_EXPORT int Create_rgb_Testbild(Sensor_RGBVektor* v, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                        int a);
// The same with marks of 2 half x 2 half pixels and a ramp of strip rows in
// the chromaticity of patch 113 below the triangle.
DARKROOM_EXPORT int Create_rgb_Testbild(Sensor_RGBVektor* v, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                        int a, int half, int strip, int level);
// The chromaticity triangle of the patches of v on the top rows (as many as
// the planes have columns) with marks of 2 half x 2 half pixels, and below it
// a ramp of strip rows in the chromaticity of patch index. 1; -1 with nothing
// written when the planes' rows are not their columns plus strip.
DARKROOM_EXPORT int Create_rgb_Testbild(Sensor_RGBVektor* v, int index, CI2Matrix* red, CI2Matrix* green,
                                        CI2Matrix* blue, int a, int half, int strip, int level);
