// The noise facade: one noise operation of the interpolation interface on
// caller buffers. It keeps its own copy of the noise block 6001 (the
// positions its filters read) and an algorithm id (6003), pushes the copy to
// the interface before each operation (with colour gains the three channel
// thresholds are scaled by the largest gain over their own), wraps the
// buffers as planes (the input height x width, the output of the region's
// size) and returns the interface's result unchanged. It never changes the
// interface's max grey.
#pragma once

#include "ColorCameraAlgorithm.h"

class DARKROOM_EXPORT CCAP_NoiseFilter : public CCAP_Interface
{
public:
    static constexpr int kNoiseBlock = 6001;
    static constexpr int kIntCount = 40;
    static constexpr int kDoubleCount = 6;

    explicit CCAP_NoiseFilter(HalmoInterpolationsInterface* interface);
    ~CCAP_NoiseFilter() override;

    int UpdateParameterFromInterface() override;
    int UpdateParameterToInterface() override;
    // -1 for fewer than 40 ints (or none), -2 for fewer than 6 doubles (or
    // none), both without change; else 0.
    int UpdateParameterFromVektoren(int intCount, int doubleCount, int* ints, double* doubles) override;
    int UpdateParameterToVektoren(int intCount, int doubleCount, int* ints, double* doubles) override;
    int GetParameterLenFromInterface(int& intCount, int& doubleCount) override;
    // Appends the interface's timing table of the algorithm id. Returns 0.
    int GetTimeTable(CTimeTable* table) override;
    virtual int UpdateParameterToInterface(double* gains);
    virtual int UpdateParameterToVektoren(int intCount, int doubleCount, int* ints, double* doubles, double* gains);

    // Wrap the buffers and copy the region (its flag cleared). Return 0, -1
    // for a missing buffer or region or a size below 1.
    int ParameterConversion(int width, int height, unsigned short* in, CBereich_Offset* region, unsigned short* out);
    int ParameterConversion(int width, int height, unsigned short* red, unsigned short* green, unsigned short* blue,
                            CBereich_Offset* region, unsigned short* redOut, unsigned short* greenOut,
                            unsigned short* blueOut);
    // The interface's noise operations with the algorithm id; gains may be
    // null. A refused conversion returns -1 without an operation.
    int NoiseFilter(int width, int height, unsigned short* red, unsigned short* green, unsigned short* blue,
                    CBereich_Offset* region, unsigned short* redOut, unsigned short* greenOut,
                    unsigned short* blueOut, double* gains);
    int NoiseFilter(int width, int height, unsigned short* in, CBereich_Offset* region, unsigned short* out,
                    double* gains);
    int NoiseFilterBayerMask(int width, int height, unsigned short* in, CBereich_Offset* region, unsigned short* out,
                             double* gains);

    int AlgorithmId;
    CI2Matrix InRed;
    CI2Matrix InGreen;
    CI2Matrix InBlue;
    CI2Matrix OutRed;
    CI2Matrix OutGreen;
    CI2Matrix OutBlue;
    CBereich_Offset Region;
    // Block 6001, in the facade's order (the int or double each travels as).
    int NoiseValue0;      // int 0
    int NoiseValue1;      // int 1
    double NoiseFactor1;  // double 1
    double NoiseFactor0;  // double 0
    int NoiseValue2;      // int 2
    int NoiseValue3;      // int 3
    double NoiseFactor2;  // double 2
    int NoiseValues4To15[12];
    int ChannelValue16;
    int ChannelValue17;
    int ChannelValue18;
    double NoiseFactor5;  // double 5
    int NoiseValue21;
    double NoiseFactor3;  // double 3
    double NoiseFactor4;  // double 4
    int NoiseValues22To26[5];
    // Kept by the facade only: with id 6006, a successful Bayer-mask filter
    // is followed by a blinker search and correction of its output.
    int BlinkerFollowUp;
    int NoiseValues31To34[4];

private:
    void Push(double* gains);
    // The push and the one-plane conversion; false without an interface or
    // for a refused conversion.
    bool PreparePlane(int width, int height, unsigned short* in, CBereich_Offset* region, unsigned short* out,
                      double* gains);
    int WriteVectors(int intCount, int doubleCount, int* ints, double* doubles);
};
