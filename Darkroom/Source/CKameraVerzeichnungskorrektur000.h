// The lens-distortion corrector that the interpolation interface holds. A
// pinhole camera (fx, fy, cx, cy) with radial coefficients k1, k2, k3 and
// tangential coefficients p1, p2 is turned once into four remap tables of
// the image size: for every output pixel its source column and row and the
// fractions of the source position in 1/512. Images are then remapped
// through the tables, by the pixel at the truncated source position or by
// true bilinear weights of the four pixels around it.
//
// Source positions outside the image take the border: the integer part is
// limited to the image and the fractions to 0 ... 511, and a neighbour past
// the last column or row is the border pixel itself.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT CKameraVerzeichnungskorrektur000
{
public:
    // Planes that are not the model's width by height, missing arguments, or
    // outputs that share pixels with an input.
    static constexpr int kSizeMismatch = -1;
    // No tables since the last Set.
    static constexpr int kTablesInvalid = -2;
    // The unit of the fraction tables.
    static constexpr int kFractionOne = 512;
    // The tables hold source columns and rows in 16 bits.
    static constexpr int kMaxSize = 65536;

    CKameraVerzeichnungskorrektur000();
    virtual ~CKameraVerzeichnungskorrektur000();
    CKameraVerzeichnungskorrektur000(const CKameraVerzeichnungskorrektur000&) = delete;
    CKameraVerzeichnungskorrektur000& operator=(const CKameraVerzeichnungskorrektur000&) = delete;

    // Nine camera-matrix doubles (row by row; fx, cx, fy, cy are used),
    // the model (1: k1, k2, k3, p1, p2; any other: k1, k2, p1, p2), its
    // coefficients and the image size. Invalidates the tables. 0, or -1
    // with nothing stored for a missing array or a size outside
    // 0 ... kMaxSize.
    int Set(double* cameraMatrix, int model, double* coefficients, int width, int height);
    // Copies the model out; coefficients receives 10 doubles.
    int Get(double* cameraMatrix, int& model, double* coefficients, int& width, int& height);
    // Builds the four tables for the model. 0, or 1 when a table cannot be
    // allocated (the tables then stay invalid).
    int BerechneKMatrizen();

    // One plane by the pixel at the truncated source position:
    // kTablesInvalid first, then kSizeMismatch; nothing written on either.
    int Korrektur(CI2Matrix* input, CI2Matrix* output);
    // Three planes: kSizeMismatch first, then kTablesInvalid.
    int Korrektur(C3I2Matrizen* input, C3I2Matrizen* output);
    // Three planes by bilinear weights, rounded to the nearest integer.
    int KorrekturMD(C3I2Matrizen* input, C3I2Matrizen* output);
    // Three planes by the truncated source position, each sample smoothed
    // 1-2-1 with the samples its horizontal and vertical output neighbours
    // take: (4 c + left + right + up + down + 4) / 8, a missing neighbour
    // replaced by c.
    int Korrektur2(C3I2Matrizen* input, C3I2Matrizen* output);

    double KameraMatrix[9];
    int Modell;
    double Koeffizienten[10];
    int Breite;
    int Hoehe;
    bool TabellenGueltig;
    // Source column, source row, column fraction, row fraction.
    CI2Matrix QuellSpalte;
    CI2Matrix QuellZeile;
    CI2Matrix SpaltenBruch;
    CI2Matrix ZeilenBruch;

private:
    // kSizeMismatch, kTablesInvalid or 0 for a three-plane remap.
    int CheckPlanes(const C3I2Matrizen* input, const C3I2Matrizen* output) const;
    void FreeTables();
};
