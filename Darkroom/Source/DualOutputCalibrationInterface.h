// The abstract interface of the dual-output calibration: a sensor read out
// through two amplifiers gives a left and a right image half whose grey
// levels differ slightly; the calibration measures the difference per grey
// level from measurement images and fits the correction curves that the
// back's firmware applies. The operations keep their order: callers reach
// them through this table.
#pragma once

#include "DarkroomExport.h"

class DARKROOM_EXPORT DualOutputCalibrationInterface
{
public:
    DualOutputCalibrationInterface() = default;
    virtual ~DualOutputCalibrationInterface() = default;
    DualOutputCalibrationInterface(const DualOutputCalibrationInterface&) = delete;
    DualOutputCalibrationInterface& operator=(const DualOutputCalibrationInterface&) = delete;

    virtual int GetVersion(int& major, int& minor, int& revision, int& build) = 0;
    virtual int GetLastError() = 0;
    // Block 1000 (measurement, 7 ints) or 2000 (estimation, 52 ints).
    virtual int SetParameter(int block, int* ints, double* doubles) = 0;
    virtual int GetParameter(int block, int* ints, double* doubles) = 0;
    virtual int GetParameterLen(int block, int& ints, int& doubles) = 0;
    // Length of the curve definition of the current settings, of a given one.
    virtual int GetAktSplineDefLen() = 0;
    virtual int GetAktSplineDefLen(int* definition) = 0;
    virtual int InitCalibration() = 0;
    virtual int InitCalibration(int first, int second, int* values) = 0;
    virtual int AddMessbild(int index, int width, int height, unsigned short* pixels) = 0;
    // The correction curves in the firmware's format.
    virtual int SchaetzeLUTPrm(int count, int* curves) = 0;
    virtual int SchaetzeLUTPrm2(int count, int* curves) = 0;
    virtual int SetDiffVektoren(int length, int* bins, int* c0, int* c1, int* c2, int* c3) = 0;
    virtual int GetDiffVektoren(int& length, int* bins, int* c0, int* c1, int* c2, int* c3) = 0;
    virtual int SetAnzVektoren(int length, int* c0, int* c1, int* c2, int* c3) = 0;
    virtual int GetAnzVektoren(int& length, int* c0, int* c1, int* c2, int* c3) = 0;
    virtual int SetDiffBild(int index, int width, int height, unsigned short* pixels) = 0;
    virtual int GetDiffBild(int index, int width, int height, unsigned short* pixels) = 0;
    // The extended weight and value vectors of a curve and their length.
    virtual int BerechneErweiterungsVektorenLen(int offset, int curve, int& length) = 0;
    virtual int BerechneErweiterungsVektorenLen2(int offset, int curve, int& length) = 0;
    virtual int BerechneErweiterungsVektoren(int offset, int curve, int capacity, int* weights, int* values) = 0;
    virtual int BerechneErweiterungsVektoren2(int offset, int curve, int capacity, int* weights, int* values) = 0;
};
