// The Bayer Gauss and box smoothing of the fast filters for long jobs: each
// finished row and column is reported to a progress monitor, whose callback
// can stop the run by making the monitor throw its abort code (an int). The
// abort comes at the end of a row or column; temporary memory is freed on the
// way out. A trimmed column box mean that leaves out the smallest and the
// largest sample of each window is offered besides.
//
// Every filter first sets the monitor's pixels per unit (10000 for the Gauss
// filters, 20000 for the box filters), then checks its arguments, with the
// codes of the fast smoothing functions. Without a monitor the filters run
// without reporting.
#pragma once

#include "AblaufUeberwachung.h"
#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT SchnelleFilterBMmitAbbruch
{
public:
    explicit SchnelleFilterBMmitAbbruch(AblaufUeberwachung* monitor);
    virtual ~SchnelleFilterBMmitAbbruch();
    SchnelleFilterBMmitAbbruch(const SchnelleFilterBMmitAbbruch&) = delete;
    SchnelleFilterBMmitAbbruch& operator=(const SchnelleFilterBMmitAbbruch&) = delete;

    // Bayer Gauss smoothing of rows and columns; 0, -1, -2, -3, -4.
    virtual int SchnelleGaussMittelungBM(int r, CI2Matrix* in, CI2Matrix* out);
    // The same along the columns only; 0, -1, -2, -4.
    virtual int SchnelleGaussMittelungBMSpalte(int r, CI2Matrix* in, CI2Matrix* out);
    // Progress units of one pass over an a x b image: (a b) / 10000 and
    // (a b) / 20000. The radius is not used.
    virtual int GetMaxSendCount_SGM(int r, int a, int b);
    virtual int GetMaxSendCount_SKM(int r, int a, int b);
    // Bayer box mean of rows and columns; throws the int 2 when its temporary
    // image cannot be had. 0, -1, -2, -3, -4.
    virtual int SchnelleKastenMittelungBM(int r, CI2Matrix* in, CI2Matrix* out);
    // The same along the columns only; -4 when rows / 4 - 4 < r.
    virtual int SchnelleKastenMittelungBMSpalte(int r, CI2Matrix* in, CI2Matrix* out);
    // Column box mean of each colour without the window's smallest and
    // largest sample: (S - lo - hi) / (2r - 1). Near the ends, where the
    // mirrored window holds samples twice, a doubled extreme leaves with both
    // copies; where that leaves nothing to average (r = 1) the window's middle
    // sample is kept. Codes as SchnelleKastenMittelungBMSpalte.
    virtual int SchnelleKastenMittelungOhneMinMaxBMSpalte(int r, CI2Matrix* in, CI2Matrix* out);

    AblaufUeberwachung* Ueberwachung;  // not owned
    int GaussPixelsPerUnit;
    int BoxPixelsPerUnit;

private:
    void SetUnit(int pixelsPerUnit);
};
