// Implementation of the ICC-profile transformation interface: the owner of
// one profile chain.
#pragma once

#include "ICCProfileFarbtransformationsInterface.h"

#include <memory>

class IccProfileChain;

class DARKROOM_EXPORT ICCProfileFarbtransformationsInterface1 : public ICCProfileFarbtransformationsInterface
{
public:
    ICCProfileFarbtransformationsInterface1();
    ~ICCProfileFarbtransformationsInterface1() override;
    ICCProfileFarbtransformationsInterface1(const ICCProfileFarbtransformationsInterface1&) = delete;
    ICCProfileFarbtransformationsInterface1& operator=(const ICCProfileFarbtransformationsInterface1&) = delete;

    int GetVersion(int& major, int& minor, int& revision) override;
    int GetLastError() override;
    int ResetProfile() override;
    int AddProfile(const char* path, icRenderingIntent intent, icXformInterp interpolation, icXformLutType lutType,
                   bool useMultiProcessElements) override;
    int AddProfile(unsigned char* data, unsigned int size, icRenderingIntent intent, icXformInterp interpolation,
                   icXformLutType lutType, bool useMultiProcessElements) override;
    int InitTransformation() override;
    int Transformation(double c1, double c2, double c3, double& o1, double& o2, double& o3) override;
    int Transformation(CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3, int maxValue) override;

    // The chain: empty after construction and ResetProfile, created by the
    // first AddProfile.
    std::unique_ptr<IccProfileChain> cmm;
};
