// One sensor colour to three values through an RGB term set and a 3 x N
// matrix, and the plane transformations built on single-colour conversions.
#pragma once

#include "BayerMatrix.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "RGBErweiterung.h"
#include "RGBrgbErweiterung.h"

class DARKROOM_EXPORT FarbTransformation000
{
public:
    // A 3 x 3 matrix and buffers of one value; Init before use.
    FarbTransformation000();
    FarbTransformation000(DMatrix* m, RGBErweiterung001* e);
    FarbTransformation000(const FarbTransformation000&) = delete;
    FarbTransformation000& operator=(const FarbTransformation000&) = delete;
    virtual ~FarbTransformation000();

    // Copies m and keeps e (not owned). 1; -1 and nothing changed when m is
    // not 3 x (e's term count) or the term count lies outside 1 ... 50.
    virtual int Init(DMatrix* m, RGBErweiterung001* e);
    // result i = sum over k of matrix[i][k] terms[k]. 1; -1 before Init.
    virtual int Transformation(double r, double g, double b, double& x, double& y, double& z);
    // The same into out[0 ... 2], leaving the object's buffers alone.
    virtual int Transformation(double r, double g, double b, double* out);

    DMatrix matrix;
    RGBErweiterung001* extension;
    int termCount;
    DVektor results;
    DVektor terms;

private:
    // Terms of (r, g, b) into termBuffer, the three results into out.
    void Apply(double r, double g, double b, double* termBuffer, double* out);
};

// Per pixel of three planes of one size, in place: the transformation of the
// three samples, truncated; below 0 gives 0, above 16383 gives value. 1; -1
// and nothing written for missing or unequal planes or a missing t.
DARKROOM_EXPORT int Farbe_Trf2(FarbTransformation000* t, CI2Matrix* plane0, CI2Matrix* plane1, CI2Matrix* plane2,
                               int value);
// Per pixel: XYZ of the samples through the chromaticity matrix a (e's
// ComputeXYZ, or ComputeXYZ1 in Trf4), then the 3 x 3 matrix b; each result
// clamped to [0, 16383] and truncated. 1; -1 and nothing written for missing
// or unequal planes, a missing e, an unusable a or a b that is not 3 x 3.
DARKROOM_EXPORT int Farbe_Trf3(DMatrix* a, DMatrix* b, RGBrgbErweiterung000* e, CI2Matrix* plane0,
                               CI2Matrix* plane1, CI2Matrix* plane2);
DARKROOM_EXPORT int Farbe_Trf4(DMatrix* a, DMatrix* b, RGBrgbErweiterung000* e, CI2Matrix* plane0,
                               CI2Matrix* plane1, CI2Matrix* plane2);
