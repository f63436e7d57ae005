// Asks every interface and facade of the library for its version, each from
// an object made for the question and destroyed after it.
#include "HalmoInterpolationLibVersion.h"

#include "BildAlgorithmenInterface.h"
#include "BildEntwicklungInterface.h"
#include "CCAMA_Interface.h"
#include "CCSF_Interface.h"
#include "ColorCameraAlgorithm.h"
#include "ColorCameraScanCalibration.h"
#include "DualOutputCalibrationInterface1.h"
#include "HalmoAWBInterface.h"
#include "HalmoAntiMoireInterface.h"
#include "HalmoFarbmanagementInterface.h"
#include "HalmoFarbtransformationsInterface.h"
#include "HalmoInterpolationsInterface.h"
#include "HalmoPiezoScanKalibrierungsInterface.h"
#include "ICCProfileFarbtransformationsInterface.h"
#include "VektorMatrixAlgorithmenInterface.h"

#include <memory>

namespace {

constexpr int kMaxGrey = 16383;
constexpr int kDualOutputRows = 4000;

// Running sums of majors, minors and builds.
struct Sums
{
    int& Major;
    int& Minor;
    int& Build;

    template <typename T>
    void Add(T& object)
    {
        int major = 0;
        int minor = 0;
        int build = 0;
        object.GetVersion(major, minor, build);
        Major += major;
        Minor += minor;
        Build += build;
    }

    template <typename T>
    void AddOnce(T* made)
    {
        const std::unique_ptr<T> object(made);
        Add(*object);
    }
};

// The objects both forms ask: the interpolation and anti-moire interfaces
// live until the facades built over them are gone.
template <typename Between>
void AddCommon(Sums& sums, bool withColourTransformations, Between between)
{
    const std::unique_ptr<HalmoInterpolationsInterface> interpolation(CreateHalmoInterpolationsInterface(kMaxGrey));
    const std::unique_ptr<HalmoAntiMoireInterface> antiMoire(CreateHalmoAntiMoireInterface(kMaxGrey));
    sums.Add(*interpolation);
    sums.Add(*antiMoire);
    sums.AddOnce(CreateHalmoFarbmanagementInterface(kMaxGrey));
    if (withColourTransformations) {
        sums.AddOnce(CreateHalmoFarbtransformationsInterface(kMaxGrey));
        sums.AddOnce(CreateICCProfileFarbtransformationsInterface(kMaxGrey));
    }
    sums.AddOnce(CreateHalmoPiezoScanKalibrierungsInterface(nullptr));
    sums.AddOnce(CreateHalmoAWBInterface());
    // The facades go before the interfaces they were built over.
    CCAP_Interface algorithm(interpolation.get());
    CCAMA_Interface moire(antiMoire.get());
    CCSF_Interface columns;
    CCSC_Interface scan(interpolation.get());
    sums.Add(algorithm);
    sums.Add(moire);
    sums.Add(columns);
    sums.Add(scan);
    between();
    sums.AddOnce(CreateBildEntwicklungInterface(kMaxGrey));
}

}  // namespace

int GetHalmoInterpolationLibVersion(int& a, int& b, int& c, int& d, int& e, int& f, int& g)
{
    a = 4;
    b = 1;
    c = 52;
    d = 8;
    e = f = g = 0;
    Sums sums{e, f, g};
    AddCommon(sums, true, [] {});
    return 0;
}

int GetHalmoInterpolationLibVersion(int& a, int& b, int& c, int& d, int& e, int& f, int& g, int& h)
{
    a = 4;
    b = 1;
    c = 52;
    d = 1;
    e = 8;
    f = g = h = 0;
    Sums sums{f, g, h};
    AddCommon(sums, false, [&sums] {
        sums.AddOnce(CreateBildAlgorithmenInterface(kMaxGrey));
        sums.AddOnce(CreateVektorMatrixAlgorithmenInterface(kMaxGrey));
        // Its version has a fourth number, which is not summed.
        const std::unique_ptr<DualOutputCalibrationInterface> dual(
            CreateDualOutputCalibrationInterface(nullptr, kMaxGrey, kDualOutputRows));
        int major = 0;
        int minor = 0;
        int revision = 0;
        int build = 0;
        dual->GetVersion(major, minor, revision, build);
        sums.Major += major;
        sums.Minor += minor;
        sums.Build += revision;
    });
    return 0;
}
