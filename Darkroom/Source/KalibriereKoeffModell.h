// Calibration coefficient models: fit the 3 x m matrix that maps the terms of
// a patch's measured sensor colour to its reference XYZ, report the Lab
// difference of every patch and the fitted white of the chart's white patch.
// The fourteen models differ only in the term set they own.
//
// Methods: _SU uniform weights; _SG Lab-sensitivity weights; _SGG as _SG and
// a second fit with tenfold weight for the worst patches; _K the coupled fit
// in linearised Lab. Range forms exclude first <= i < end and form the Lab
// differences against the reference white; mask forms exclude non-zero mask
// entries and form them against the fitted white.
//
// Results: 1; -1 with nothing written for a missing argument or when rgb and
// xyz differ in patch count or hold none; -4 with nothing written when the
// fit's equations cannot be inverted at all (every patch excluded, a
// non-finite colour).
#pragma once

#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"
#include "RGBErweiterung.h"

#include <memory>

class DARKROOM_EXPORT KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell000(const KalibriereKoeffModell000&) = delete;
    KalibriereKoeffModell000& operator=(const KalibriereKoeffModell000&) = delete;
    virtual ~KalibriereKoeffModell000();

    // out := one term record per colour of rgb (count reset first). 1.
    virtual int InitRGBErweiterungsVektor(Sensor_RGBVektor* rgb, RGBErweiterungVektor* out);
    virtual int KalibriereKoeffModell_SU(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, int first,
                                         int end, DMatrix* matrix, CIE_LabVektor* lab);
    virtual int KalibriereKoeffModell_SG(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, int first,
                                         int end, DMatrix* matrix, CIE_LabVektor* lab);
    virtual int KalibriereKoeffModell_SGG(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, int first,
                                          int end, DMatrix* matrix, CIE_LabVektor* lab);
    virtual int KalibriereKoeffModell_K(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, int first,
                                        int end, DMatrix* matrix, CIE_LabVektor* lab);
    virtual int KalibriereKoeffModell_SU(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, IVektor* mask,
                                         DMatrix* matrix, CIE_LabVektor* lab);
    virtual int KalibriereKoeffModell_SG(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, IVektor* mask,
                                         DMatrix* matrix, CIE_LabVektor* lab);
    virtual int KalibriereKoeffModell_SGG(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white,
                                          IVektor* mask, DMatrix* matrix, CIE_LabVektor* lab);
    virtual int KalibriereKoeffModell_K(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, IVektor* mask,
                                        DMatrix* matrix, CIE_LabVektor* lab);

    // Index of the chart's white patch; 113 after construction.
    int whiteIndex;
    // The model's term set, owned.
    RGBErweiterung001* extension;

protected:
    explicit KalibriereKoeffModell000(RGBErweiterung001* ownedExtension);

public:
    // Which patches a fit leaves out: a range or a mask.
    struct Exclusion
    {
        IVektor* mask;
        int first;
        int end;
    };
    enum class Method
    {
        Uniform,
        Sensitivity,
        SensitivityTwice,
        Coupled
    };

private:
    int Fit(Sensor_RGBVektor* rgb, CIE_XYZVektor* xyz, CIE_XYZ* white, const Exclusion& exclusion, Method method,
            DMatrix* matrix, CIE_LabVektor* lab);
};

// Model 002 ... 015 owns the term set RGBErweiterung002 ... 015.
class DARKROOM_EXPORT KalibriereKoeffModell002 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell002();
};

class DARKROOM_EXPORT KalibriereKoeffModell003 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell003();
};

class DARKROOM_EXPORT KalibriereKoeffModell004 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell004();
};

class DARKROOM_EXPORT KalibriereKoeffModell005 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell005();
};

class DARKROOM_EXPORT KalibriereKoeffModell006 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell006();
};

class DARKROOM_EXPORT KalibriereKoeffModell007 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell007();
};

class DARKROOM_EXPORT KalibriereKoeffModell008 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell008();
};

class DARKROOM_EXPORT KalibriereKoeffModell009 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell009();
};

class DARKROOM_EXPORT KalibriereKoeffModell010 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell010();
};

class DARKROOM_EXPORT KalibriereKoeffModell011 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell011();
};

class DARKROOM_EXPORT KalibriereKoeffModell012 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell012();
};

class DARKROOM_EXPORT KalibriereKoeffModell013 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell013();
};

class DARKROOM_EXPORT KalibriereKoeffModell014 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell014();
};

class DARKROOM_EXPORT KalibriereKoeffModell015 : public KalibriereKoeffModell000
{
public:
    KalibriereKoeffModell015();
};

// A calibration model number 0 ... 78 names a term set and a method; every
// other number uses term set 2 with uniform weights.
struct CalibrationModelChoice
{
    int termSet;
    KalibriereKoeffModell000::Method method;
};
DARKROOM_EXPORT CalibrationModelChoice CalibrationModelFor(int modelNumber);
// The term set 2 ... 15 (any other number: 2), created with new.
DARKROOM_EXPORT std::unique_ptr<RGBErweiterung001> CreateTermSet(int termSet);
// The model that owns term set 2 ... 15 (any other number: 2).
DARKROOM_EXPORT std::unique_ptr<KalibriereKoeffModell000> CreateCoefficientModel(int termSet);
