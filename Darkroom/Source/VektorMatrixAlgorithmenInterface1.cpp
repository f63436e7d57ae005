#include "VektorMatrixAlgorithmenInterface1.h"

#include "BayermatrixProfile.h"
#include "CTimeTable.h"
#include "VersionOutputs.h"

VektorMatrixAlgorithmenInterface::~VektorMatrixAlgorithmenInterface() = default;

VektorMatrixAlgorithmenInterface1::VektorMatrixAlgorithmenInterface1() : timeTable_(new CTimeTable()) {}

VektorMatrixAlgorithmenInterface1::~VektorMatrixAlgorithmenInterface1() = default;

VektorMatrixAlgorithmenInterface* CreateVektorMatrixAlgorithmenInterface(int)
{
    return new VektorMatrixAlgorithmenInterface1();
}

int GetVektorMatrixAlgorithmenVersion(int& v1, int& v2, int& v3, int& v4, int& v5, int& v6, int& v7)
{
    int a = 0;
    int b = 0;
    int c = 0;
    {
        VektorMatrixAlgorithmenInterface1 algorithms;
        algorithms.GetVersion(a, b, c);
    }
    darkroom::SpreadVersion(a, b, c, v1, v2, v3, v4, v5, v6, v7);
    return 0;
}

int VektorMatrixAlgorithmenInterface1::GetVersion(int& v1, int& v2, int& v3)
{
    v1 = 1;
    v2 = 1;
    v3 = 2;
    return 0;
}

int VektorMatrixAlgorithmenInterface1::GetLastError()
{
    return 0;
}

int VektorMatrixAlgorithmenInterface1::SetParameter(int, int*, double*)
{
    return 0;
}

int VektorMatrixAlgorithmenInterface1::GetParameter(int, int*, double*)
{
    return 0;
}

int VektorMatrixAlgorithmenInterface1::GetParameterLen(int, int& ints, int& doubles)
{
    ints = 0;
    doubles = 0;
    return 0;
}

int VektorMatrixAlgorithmenInterface1::BayermatrixZeilenSchnitt_0(CI2Matrix* image, int row, int capacity,
                                                                  int* positions, int* values, int)
{
    BayermatrixZeilenschnitt_0(image, row, capacity, positions, values);
    return 0;
}

int VektorMatrixAlgorithmenInterface1::BayermatrixZeilenSchnitt_1(CI2Matrix* image, int row, int capacity,
                                                                  int* positions, int* values, int)
{
    BayermatrixZeilenschnitt_1(image, row, capacity, positions, values);
    return 0;
}

int VektorMatrixAlgorithmenInterface1::BayermatrixZeilenSchnitt_01(CI2Matrix* image, int row, int capacity, int* even,
                                                                   int* odd, int)
{
    BayermatrixZeilenschnitt_01(image, row, capacity, even, odd);
    return 0;
}

int VektorMatrixAlgorithmenInterface1::BayermatrixZeilenSchnittInvers_01(CI2Matrix* image, int row, int capacity,
                                                                         int* even, int* odd, int)
{
    BayermatrixZeilenschnittInvers_01(image, row, capacity, even, odd);
    return 0;
}

int VektorMatrixAlgorithmenInterface1::BayermatrixZeilenSchnitt(CI2Matrix* image, int row, int capacity,
                                                                int* positions, int* values, int)
{
    BayermatrixZeilenschnitt(image, row, capacity, positions, values);
    return 0;
}

int VektorMatrixAlgorithmenInterface1::BayermatrixSpaltenSchnitt_0(CI2Matrix* image, int column, int capacity,
                                                                   int* positions, int* values, int)
{
    BayermatrixSpaltenschnitt_0(image, column, capacity, positions, values);
    return 0;
}

int VektorMatrixAlgorithmenInterface1::BayermatrixSpaltenSchnitt_1(CI2Matrix* image, int column, int capacity,
                                                                   int* positions, int* values, int)
{
    BayermatrixSpaltenschnitt_1(image, column, capacity, positions, values);
    return 0;
}

int VektorMatrixAlgorithmenInterface1::BayermatrixSpaltenSchnitt(CI2Matrix* image, int column, int capacity,
                                                                 int* positions, int* values, int)
{
    BayermatrixSpaltenschnitt(image, column, capacity, positions, values);
    return 0;
}

int VektorMatrixAlgorithmenInterface1::BayermatrixZeilenSumme(CI2Matrix* image, int first, int last, int capacity,
                                                              int* positions0, int* values0, int* positions1,
                                                              int* values1, int* positions2, int* values2,
                                                              int* positions3, int* values3, int& count, int)
{
    count = BayermatrixZeilensumme(image, first, last, capacity, positions0, values0, positions1, values1, positions2,
                                   values2, positions3, values3);
    return 0;
}

int VektorMatrixAlgorithmenInterface1::BayermatrixZeilenSumme(int phase, CI2Matrix* image, int first, int last,
                                                              int capacity, int* positions0, int* values0,
                                                              int* positions1, int* values1, int* positions2,
                                                              int* values2, int* positions3, int* values3,
                                                              int& count, int)
{
    // s is 0 ... 3 unless the first column is negative (the remainder then
    // takes its sign); the function's pair p goes to the caller's pair p XOR s.
    const long long s = (static_cast<long long>(first) + (phase & 1)) % 2 + 2 * ((phase >> 1) & 1);
    if (s < 0 || s > 3)
        return 0;
    int* positions[4] = {positions0, positions1, positions2, positions3};
    int* values[4] = {values0, values1, values2, values3};
    const auto pair = [s](int p) { return static_cast<int>(p ^ s); };
    count = BayermatrixZeilensumme(image, first, last, capacity, positions[pair(0)], values[pair(0)],
                                   positions[pair(1)], values[pair(1)], positions[pair(2)], values[pair(2)],
                                   positions[pair(3)], values[pair(3)]);
    return 0;
}

int VektorMatrixAlgorithmenInterface1::BayermatrixZeilenSummeE(
    CI2Matrix* image, int firstColumn, int lastColumn, int firstRow, int lastRow, int capacity, int* positions0,
    float* means0, float* deviations0, int* positions1, float* means1, float* deviations1, int* positions2,
    float* means2, float* deviations2, int* positions3, float* means3, float* deviations3, int& count, int)
{
    count = BayermatrixZeilensummeE(image, firstColumn, lastColumn, firstRow, lastRow, capacity, positions0, means0,
                                    deviations0, positions1, means1, deviations1, positions2, means2, deviations2,
                                    positions3, means3, deviations3);
    return 0;
}

int VektorMatrixAlgorithmenInterface1::KreisSchnitt(CI2Matrix* image, int centreRow, int centreColumn, int pointRow,
                                                    int pointColumn, int capacity, int* angles, int* values,
                                                    int steps, double factor, int& count, int)
{
    count = Kreisschnitt(image, centreRow, centreColumn, pointRow, pointColumn, capacity, angles, values, steps,
                         factor);
    return 0;
}

CTimeTable* VektorMatrixAlgorithmenInterface1::GetZeittabelle()
{
    return timeTable_.get();
}
