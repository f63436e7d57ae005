// Chromaticity calibration models of a 240-patch chart: rows 0 and 2 of the
// matrix predict x and y from the chromaticity terms of the sensor colour,
// row 1 predicts the luminance Y (xYy models) or the intensity X + Y + Z (xIy
// models) from R, G, B. The measured colours are corrected in place for the
// chart's uneven lighting; the white patch is patch 113.
//
// Results: 1; -1 with nothing written (rgb unchanged) for a missing argument,
// charts of different patch counts, or a chart the lighting correction
// refuses (fewer than 240 patches among them); -4 with nothing written when
// the fit's equations cannot be inverted at all.
#pragma once

#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"
#include "RGBErweiterung.h"
#include "RGBrgbErweiterung.h"

class DARKROOM_EXPORT KalibriereKoeffModellxYy000
{
public:
    KalibriereKoeffModellxYy000(const KalibriereKoeffModellxYy000&) = delete;
    KalibriereKoeffModellxYy000& operator=(const KalibriereKoeffModellxYy000&) = delete;
    virtual ~KalibriereKoeffModellxYy000();

    // One record of brightness (chromaticity) terms per colour. 1.
    virtual int InitErweiterungsVektor_RGB(Sensor_RGBVektor* rgb, RGBErweiterungVektor* out);
    virtual int InitErweiterungsVektor_rgb(Sensor_RGBVektor* rgb, RGBErweiterungVektor* out);
    // Row 1 predicts Y.
    virtual int KalibriereKoeffModell_SU(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, int first,
                                         int end, DMatrix* matrix, CIE_LabVektor* lab);
    virtual int KalibriereKoeffModell_SG(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, int first,
                                         int end, DMatrix* matrix, CIE_LabVektor* lab);

    RGBrgbErweiterung000* extension;

protected:
    explicit KalibriereKoeffModellxYy000(RGBrgbErweiterung000* ownedExtension);
};

class DARKROOM_EXPORT KalibriereKoeffModellxIy000
{
public:
    KalibriereKoeffModellxIy000(const KalibriereKoeffModellxIy000&) = delete;
    KalibriereKoeffModellxIy000& operator=(const KalibriereKoeffModellxIy000&) = delete;
    virtual ~KalibriereKoeffModellxIy000();

    // One record of brightness (chromaticity) terms per colour. 1.
    virtual int InitErweiterungsVektor_RGB(Sensor_RGBVektor* rgb, RGBErweiterungVektor* out);
    virtual int InitErweiterungsVektor_rgb(Sensor_RGBVektor* rgb, RGBErweiterungVektor* out);
    // Row 1 predicts X + Y + Z.
    virtual int KalibriereKoeffModell_SU(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, int first,
                                         int end, DMatrix* matrix, CIE_LabVektor* lab);
    virtual int KalibriereKoeffModell_SG(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, int first,
                                         int end, DMatrix* matrix, CIE_LabVektor* lab);

    RGBrgbErweiterung000* extension;

protected:
    explicit KalibriereKoeffModellxIy000(RGBrgbErweiterung000* ownedExtension);
};

// Model 1 ... 3 owns the term object RGBrgbErweiterung001 ... 003.
class DARKROOM_EXPORT KalibriereKoeffModellxYy001 : public KalibriereKoeffModellxYy000
{
public:
    KalibriereKoeffModellxYy001();
};

class DARKROOM_EXPORT KalibriereKoeffModellxYy002 : public KalibriereKoeffModellxYy000
{
public:
    KalibriereKoeffModellxYy002();
};

class DARKROOM_EXPORT KalibriereKoeffModellxYy003 : public KalibriereKoeffModellxYy000
{
public:
    KalibriereKoeffModellxYy003();
};

class DARKROOM_EXPORT KalibriereKoeffModellxIy001 : public KalibriereKoeffModellxIy000
{
public:
    KalibriereKoeffModellxIy001();
};

class DARKROOM_EXPORT KalibriereKoeffModellxIy002 : public KalibriereKoeffModellxIy000
{
public:
    KalibriereKoeffModellxIy002();
};

class DARKROOM_EXPORT KalibriereKoeffModellxIy003 : public KalibriereKoeffModellxIy000
{
public:
    KalibriereKoeffModellxIy003();
};
