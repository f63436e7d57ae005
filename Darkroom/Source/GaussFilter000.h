// Separable binomial smoothing of a whole 16-bit plane with radius r: 2r
// cascaded pairwise integer averages per direction, borders mirrored. Column
// 0 of the row pass keeps the filter's own start value (x0 for r = 1, the
// first-level mean of pixels r - 2 and r - 1 otherwise).
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

#include <memory>

namespace darkroom {
class BinomialCascade;
class LineCascade;
}

class DARKROOM_EXPORT GaussFilter000 final
{
public:
    GaussFilter000();
    virtual ~GaussFilter000();
    GaussFilter000(const GaussFilter000&) = delete;
    GaussFilter000& operator=(const GaussFilter000&) = delete;

    // Smooths source into destination. Returns 1, or the check's refusal with
    // nothing written. Throws the int 2 when its buffers cannot be had.
    virtual int GaussMittelung(int radius, CI2Matrix* source, CI2Matrix* destination);
    // 1 ok; -1 sizes differ (or the images share pixels), -2 radius < 1,
    // -3 radius > columns - 2, -4 fewer than radius + 1 rows. Allocates.
    virtual int ParameterInitUndCheck();
    // Frees the buffers. Returns 1.
    virtual int ParameterExit();

private:
    void Filter();

    CI2Matrix* source_;
    CI2Matrix* destination_;
    int rows_;
    int columns_;
    int radius_;
    std::unique_ptr<darkroom::LineCascade> rowCascade_;
    std::unique_ptr<darkroom::BinomialCascade> columnCascade_;
};
