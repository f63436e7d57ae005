// The implementation of the vector/matrix algorithms interface: the profile
// functions behind virtual operations and a timing table of its own.
#pragma once

#include "VektorMatrixAlgorithmenInterface.h"

#include <memory>

class DARKROOM_EXPORT VektorMatrixAlgorithmenInterface1 : public VektorMatrixAlgorithmenInterface
{
public:
    VektorMatrixAlgorithmenInterface1();
    ~VektorMatrixAlgorithmenInterface1() override;
    VektorMatrixAlgorithmenInterface1(const VektorMatrixAlgorithmenInterface1&) = delete;
    VektorMatrixAlgorithmenInterface1& operator=(const VektorMatrixAlgorithmenInterface1&) = delete;

    int GetVersion(int&, int&, int&) override;
    int GetLastError() override;
    int SetParameter(int, int*, double*) override;
    int GetParameter(int, int*, double*) override;
    int GetParameterLen(int, int&, int&) override;
    int BayermatrixZeilenSchnitt_0(CI2Matrix*, int, int, int*, int*, int) override;
    int BayermatrixZeilenSchnitt_1(CI2Matrix*, int, int, int*, int*, int) override;
    int BayermatrixZeilenSchnitt_01(CI2Matrix*, int, int, int*, int*, int) override;
    int BayermatrixZeilenSchnittInvers_01(CI2Matrix*, int, int, int*, int*, int) override;
    int BayermatrixZeilenSchnitt(CI2Matrix*, int, int, int*, int*, int) override;
    int BayermatrixSpaltenSchnitt_0(CI2Matrix*, int, int, int*, int*, int) override;
    int BayermatrixSpaltenSchnitt_1(CI2Matrix*, int, int, int*, int*, int) override;
    int BayermatrixSpaltenSchnitt(CI2Matrix*, int, int, int*, int*, int) override;
    int BayermatrixZeilenSumme(CI2Matrix*, int, int, int, int*, int*, int*, int*, int*, int*, int*, int*, int&,
                               int) override;
    int BayermatrixZeilenSumme(int, CI2Matrix*, int, int, int, int*, int*, int*, int*, int*, int*, int*, int*, int&,
                               int) override;
    int BayermatrixZeilenSummeE(CI2Matrix*, int, int, int, int, int, int*, float*, float*, int*, float*, float*, int*,
                                float*, float*, int*, float*, float*, int&, int) override;
    int KreisSchnitt(CI2Matrix*, int, int, int, int, int, int*, int*, int, double, int&, int) override;
    CTimeTable* GetZeittabelle() override;

private:
    std::unique_ptr<CTimeTable> timeTable_;
};
