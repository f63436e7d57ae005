// One shot's piezo drive values together with its pixel position, in and out
// of the piezo position calibration. A target record holds the nominal drive
// values and the wanted pixel position and receives the corrected drive
// values; a current record receives the measured pixel position.
#pragma once

#include "DarkroomExport.h"

class DARKROOM_EXPORT PiezoPxlPos
{
public:
    PiezoPxlPos();
    PiezoPxlPos(double piezoX, double piezoY, double posNormX, double posNormY);
    ~PiezoPxlPos();

    // Sets the four fields in argument order. Returns 0.
    int Init(double piezoX, double piezoY, double posNormX, double posNormY);
    // Every field becomes a's field minus b's. Returns 0.
    int InitDifferenz(const PiezoPxlPos* a, const PiezoPxlPos* b);
    // Scales each drive value by wanted / measured position, the quotient
    // formed first. Returns 0.
    int UpdatePiezoPos(double measuredX, double measuredY);

    double PiezoX;
    double PiezoY;
    double PosNormX;
    double PosNormY;
};
