// The vector/matrix algorithms interface: one abstract class whose operations
// give clients the row and column cuts, the Bayer row profiles and the circle
// cut of the library. CreateVektorMatrixAlgorithmenInterface makes the one
// implementation; clients delete it through this class.
//
// The declaration order is part of the library's interface. Every algorithm
// operation ends with an int that has no effect and returns 0; where the
// function's count is handed back it goes into the int& before that int.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class CTimeTable;

class DARKROOM_EXPORT VektorMatrixAlgorithmenInterface
{
public:
    virtual ~VektorMatrixAlgorithmenInterface();

    virtual int GetVersion(int&, int&, int&) = 0;
    virtual int GetLastError() = 0;
    // No parameter blocks: every block number is accepted and ignored.
    virtual int SetParameter(int, int*, double*) = 0;
    virtual int GetParameter(int, int*, double*) = 0;
    virtual int GetParameterLen(int, int&, int&) = 0;
    // Cuts (image, index, capacity, two arrays, unused); the count is dropped.
    virtual int BayermatrixZeilenSchnitt_0(CI2Matrix*, int, int, int*, int*, int) = 0;
    virtual int BayermatrixZeilenSchnitt_1(CI2Matrix*, int, int, int*, int*, int) = 0;
    virtual int BayermatrixZeilenSchnitt_01(CI2Matrix*, int, int, int*, int*, int) = 0;
    virtual int BayermatrixZeilenSchnittInvers_01(CI2Matrix*, int, int, int*, int*, int) = 0;
    virtual int BayermatrixZeilenSchnitt(CI2Matrix*, int, int, int*, int*, int) = 0;
    virtual int BayermatrixSpaltenSchnitt_0(CI2Matrix*, int, int, int*, int*, int) = 0;
    virtual int BayermatrixSpaltenSchnitt_1(CI2Matrix*, int, int, int*, int*, int) = 0;
    virtual int BayermatrixSpaltenSchnitt(CI2Matrix*, int, int, int*, int*, int) = 0;
    // Bayer row means over a column range.
    virtual int BayermatrixZeilenSumme(CI2Matrix*, int, int, int, int*, int*, int*, int*, int*, int*, int*, int*,
                                       int&, int) = 0;
    // The same for a mosaic of the given phase: the caller's pair q holds
    // Bayer position q XOR phase, so pair 0 is the colour the phase names.
    virtual int BayermatrixZeilenSumme(int, CI2Matrix*, int, int, int, int*, int*, int*, int*, int*, int*, int*,
                                       int*, int&, int) = 0;
    virtual int BayermatrixZeilenSummeE(CI2Matrix*, int, int, int, int, int, int*, float*, float*, int*, float*,
                                        float*, int*, float*, float*, int*, float*, float*, int&, int) = 0;
    virtual int KreisSchnitt(CI2Matrix*, int, int, int, int, int, int*, int*, int, double, int&, int) = 0;
    // The interface's timing table; no operation adds entries to it.
    virtual CTimeTable* GetZeittabelle() = 0;
};

// A new interface; the argument is not used.
DARKROOM_EXPORT VektorMatrixAlgorithmenInterface* CreateVektorMatrixAlgorithmenInterface(int unused);

// The interface's version (1, 1, 2), then 1, 1, then the second and third
// numbers again. Returns 0.
DARKROOM_EXPORT int GetVektorMatrixAlgorithmenVersion(int& v1, int& v2, int& v3, int& v4, int& v5, int& v6,
                                                      int& v7);
