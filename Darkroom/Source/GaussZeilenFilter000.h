// Separable binomial smoothing of a 16-bit plane along its rows or along its
// columns: 2r cascaded pairwise integer averages (weights C(2r, j) / 4^r),
// the line ends mirrored about the end pixel. Used by the image doubling and
// the noise filters.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

#include <memory>

namespace darkroom {
class BinomialCascade;
class LineCascade;
}

class DARKROOM_EXPORT GaussZeilenFilter000 final
{
public:
    GaussZeilenFilter000();
    virtual ~GaussZeilenFilter000();
    GaussZeilenFilter000(const GaussZeilenFilter000&) = delete;
    GaussZeilenFilter000& operator=(const GaussZeilenFilter000&) = delete;

    // Smooths every row (column) of in into out of the same size. Returns 1
    // after a run, else the refusal of ParameterInitUndCheck with nothing
    // written. Throws the int 2 when its working memory cannot be had.
    virtual int ZeilenMittelung(int r, CI2Matrix* in, CI2Matrix* out);
    virtual int SpaltenMittelung(int r, CI2Matrix* in, CI2Matrix* out);
    // 0, or -1 sizes differ (or in and out share pixels), -2 r < 1, -3 r >
    // columns - 2 (for a column run also r > rows - 2). Allocates the levels.
    virtual int ParameterInitUndCheck();
    // Frees the levels. Returns 1.
    virtual int ParameterExit();
    // Filters the row (the strip of columns) at the cursor. Returns 1.
    virtual int ZeilenFilter();
    virtual int SpaltenFilter();

private:
    int Run(int r, CI2Matrix* in, CI2Matrix* out, bool columnRun);

    CI2Matrix* input_;
    CI2Matrix* output_;
    int rows_;
    int columns_;
    int rowCursor_;
    int columnCursor_;
    int radius_;
    bool columnRun_;
    std::unique_ptr<darkroom::BinomialCascade> columnCascade_;  // column runs
    std::unique_ptr<darkroom::LineCascade> rowCascade_;         // row runs
    std::unique_ptr<int[]> line_;
};
