#include "ColorCameraScanCalibration.h"

#include "HalmoInterpolationsInterface.h"
#include "HalmoPiezoScanKalibrierungsInterface.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace darkroom;

namespace {

constexpr int kAssembleAlgorithm = 15002;
constexpr int kGradientShift = 11004;
constexpr int kMaxGreyId = 1999;
constexpr int kCalibrationId = 11001;
constexpr int kAssembleId = 15001;
constexpr int kBlockInts = 20;
constexpr int kBlockDoubles = 20;

void View(CI2Matrix& view, int width, int height, unsigned short* pixels)
{
    view.Init(height, width, pixels);
}

// Copies the first ints and doubles of a block between the interface and a
// facade's fields: from the interface, or into it (the rest of the block as
// the interface holds it).
void ExchangeBlock(HalmoPiezoScanKalibrierungsInterface* scan, int id, bool toInterface, int* fieldInts, int intCount,
                   double* fieldDoubles, int doubleCount)
{
    int ints[kBlockInts] = {};
    double doubles[kBlockDoubles] = {};
    scan->GetParameter(id, ints, doubles);
    if (toInterface) {
        std::copy_n(fieldInts, intCount, ints);
        std::copy_n(fieldDoubles, doubleCount, doubles);
        scan->SetParameter(id, ints, doubles);
    } else {
        std::copy_n(ints, intCount, fieldInts);
        std::copy_n(doubles, doubleCount, fieldDoubles);
    }
}

}  // namespace

// --- CCSC_Interface ---------------------------------------------------------------

CCSC_Interface::CCSC_Interface(HalmoInterpolationsInterface* interpolation)
    : MaxGrey(16383), InterpolationInterface(interpolation), OwnsInterpolationInterface(false),
      PiezoScanInterface(nullptr)
{
    if (!InterpolationInterface) {
        InterpolationInterface = CreateHalmoInterpolationsInterface(16383);
        OwnsInterpolationInterface = true;
    }
    PiezoScanInterface = CreateHalmoPiezoScanKalibrierungsInterface(InterpolationInterface);
}

CCSC_Interface::~CCSC_Interface()
{
    delete PiezoScanInterface;
    if (OwnsInterpolationInterface)
        delete InterpolationInterface;
}

int CCSC_Interface::GetVersion(int& major, int& minor, int& build)
{
    major = 1;
    minor = 14;
    build = 3;
    return 1;
}

int CCSC_Interface::GetLastError()
{
    return 1;
}

int CCSC_Interface::SetProgressFunction(ProgressFunction callback, int interval)
{
    if (!PiezoScanInterface)
        return -1;
    void* pointers[2] = {reinterpret_cast<void*>(callback), nullptr};
    PiezoScanInterface->SetParameter(1002, pointers);
    int ints[kBlockInts] = {interval};
    double doubles[kBlockDoubles] = {};
    PiezoScanInterface->SetParameter(1003, ints, doubles);
    return 0;
}

int CCSC_Interface::SetProgressFunction_mC(ProgressFunctionWithContext callback, int interval,
                                           unsigned long context)
{
    if (!PiezoScanInterface)
        return -1;
    void* pointers[2] = {reinterpret_cast<void*>(callback), nullptr};
    PiezoScanInterface->SetParameter(1004, pointers);
    int ints[kBlockInts] = {interval};
    double doubles[kBlockDoubles] = {};
    PiezoScanInterface->SetParameter(1003, ints, doubles);
    void* contextPointer[2] = {reinterpret_cast<void*>(static_cast<std::uintptr_t>(context)), nullptr};
    PiezoScanInterface->SetParameter(1005, contextPointer);
    return 0;
}

int CCSC_Interface::UpdateParameterFromInterface()
{
    if (!PiezoScanInterface)
        return -1;
    ExchangeBlock(PiezoScanInterface, kMaxGreyId, false, &MaxGrey, 1, nullptr, 0);
    return 1;
}

int CCSC_Interface::UpdateParameterToInterface()
{
    if (!PiezoScanInterface)
        return -1;
    ExchangeBlock(PiezoScanInterface, kMaxGreyId, true, &MaxGrey, 1, nullptr, 0);
    return 1;
}

// --- CCSC_Piezo -------------------------------------------------------------------

CCSC_Piezo::CCSC_Piezo(HalmoInterpolationsInterface* interpolation)
    : CCSC_Interface(interpolation), IntParameter{30, 1000, 10, 100, 1, 2, 1}, DoubleParameter{0.0, 255.0, 0.0, 255.0}
{
}

int CCSC_Piezo::UpdateParameterFromInterface()
{
    if (CCSC_Interface::UpdateParameterFromInterface() < 0)
        return -1;
    ExchangeBlock(PiezoScanInterface, kCalibrationId, false, IntParameter, 7, DoubleParameter, 4);
    return 1;
}

int CCSC_Piezo::UpdateParameterToInterface()
{
    if (!PiezoScanInterface)
        return -1;
    ExchangeBlock(PiezoScanInterface, kCalibrationId, true, IntParameter, 7, DoubleParameter, 4);
    return CCSC_Interface::UpdateParameterToInterface();
}

int CCSC_Piezo::CalibrationStep(CBereich_Offset* region, int nx, int ny, int width, int height,
                                unsigned short** shots, int* piezoX, int* piezoY, double* wantedX, double* wantedY,
                                int* correctedPiezoX, int* correctedPiezoY, double* measuredX, double* measuredY)
{
    if (!PiezoScanInterface)
        return -1;
    const long long n = static_cast<long long>(nx) * ny;
    if (nx < 1 || ny < 1 || n > kMaxShots || !shots || !piezoX || !piezoY || !wantedX ||
        !wantedY || !correctedPiezoX || !correctedPiezoY || !measuredX || !measuredY)
        return -1;
    const std::size_t count = static_cast<std::size_t>(n);
    std::vector<CI2Matrix> views(count);
    std::vector<PiezoPxlPos> target(count);
    std::vector<PiezoPxlPos> current(count);
    std::vector<double> means(count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        View(views[i], width, height, shots[i]);
        target[i].Init(piezoX[i], piezoY[i], wantedX[i], wantedY[i]);
        current[i] = target[i];
    }
    UpdateParameterToInterface();
    const int result = PiezoScanInterface->PositionsKorrektur(kGradientShift, region, nx, ny, views.data(),
                                                              target.data(), current.data(), means.data());
    for (std::size_t i = 0; i < count; ++i) {
        correctedPiezoX[i] = TruncateToInt(target[i].PiezoX + 0.5);
        correctedPiezoY[i] = TruncateToInt(target[i].PiezoY + 0.5);
        measuredX[i] = current[i].PosNormX;
        measuredY[i] = current[i].PosNormY;
    }
    return result;
}

int CCSC_Piezo::MeasureImageDistance(CBereich_Offset* region, int width, int height, unsigned short* first,
                                     unsigned short* second, double& dx, double& dy)
{
    if (!PiezoScanInterface)
        return -1;
    CI2Matrix a;
    CI2Matrix b;
    View(a, width, height, first);
    View(b, width, height, second);
    UpdateParameterToInterface();
    return PiezoScanInterface->DistanceMeasure(kGradientShift, region, &a, &b, dx, dy);
}

// --- CCSC_Assemble ----------------------------------------------------------------

CCSC_Assemble::CCSC_Assemble(HalmoInterpolationsInterface* interpolation)
    : CCSC_Interface(interpolation), RedOffset(1), ScanPosition(0, 0, 2, 2), BlackOffset(50),
      AssembleParameter{1, 1}, AssembleVariant(0), OutputVariant(3), FilterVariant(4)
{
}

int CCSC_Assemble::UpdateParameterFromInterface()
{
    if (CCSC_Interface::UpdateParameterFromInterface() < 0)
        return -1;
    ExchangeBlock(PiezoScanInterface, kAssembleId, false, AssembleParameter, 2, nullptr, 0);
    return 1;
}

int CCSC_Assemble::UpdateParameterToInterface()
{
    if (!PiezoScanInterface)
        return -1;
    ExchangeBlock(PiezoScanInterface, kAssembleId, true, AssembleParameter, 2, nullptr, 0);
    return CCSC_Interface::UpdateParameterToInterface();
}

int CCSC_Assemble::SetAssembleMatrizen(int width, int height, unsigned short* r, unsigned short* g1,
                                       unsigned short* b)
{
    View(Plane1, width, height, r);
    View(Plane2, width, height, g1);
    View(Plane4, width, height, b);
    return 0;
}

int CCSC_Assemble::SetAssembleMatrizen(int width, int height, unsigned short* r, unsigned short* g1,
                                       unsigned short* g2, unsigned short* b)
{
    SetAssembleMatrizen(width, height, r, g1, b);
    View(Plane3, width, height, g2);
    return 0;
}

int CCSC_Assemble::SetAssembleMatrizen(int width, int height, unsigned short* r, unsigned short* g1,
                                       unsigned short* g2, unsigned short* b, unsigned short* counts)
{
    SetAssembleMatrizen(width, height, r, g1, g2, b);
    View(Plane5, width, height, counts);
    return 0;
}

int CCSC_Assemble::GetAssembleMatrizen(int& width, int& height, unsigned short*& r, unsigned short*& g1,
                                       unsigned short*& b)
{
    width = Plane1.Columns;
    height = Plane1.Rows;
    r = Plane1.Pixels;
    g1 = Plane2.Pixels;
    b = Plane4.Pixels;
    return 0;
}

int CCSC_Assemble::GetAssembleMatrizen(int& width, int& height, unsigned short*& r, unsigned short*& g1,
                                       unsigned short*& g2, unsigned short*& b)
{
    GetAssembleMatrizen(width, height, r, g1, b);
    g2 = Plane3.Pixels;
    return 0;
}

int CCSC_Assemble::GetAssembleMatrizen(int& width, int& height, unsigned short*& r, unsigned short*& g1,
                                       unsigned short*& g2, unsigned short*& b, unsigned short*& counts)
{
    GetAssembleMatrizen(width, height, r, g1, g2, b);
    counts = Plane5.Pixels;
    return 0;
}

int CCSC_Assemble::InitAssemble(int redOffset)
{
    RedOffset = redOffset;
    for (CI2Matrix* plane : {&Plane1, &Plane2, &Plane3, &Plane4, &Plane5})
        if (plane->Pixels && plane->Rows > 0 && plane->Columns > 0)
            std::fill_n(plane->Pixels, PixelCount(plane), static_cast<unsigned short>(0));
    return 0;
}

template <typename Step>
int CCSC_Assemble::Assemble(int width, int height, unsigned short* shot, Step step)
{
    if (!PiezoScanInterface)
        return -1;
    View(ShotMatrix, width, height, shot);
    UpdateParameterToInterface();
    return step(kAssembleAlgorithm + AssembleVariant);
}

int CCSC_Assemble::AssembleStep(RGBRotPosition* position, int width, int height, unsigned short* shot)
{
    if (!position)
        return -1;
    ScanPosition = RGBScanPosition(position->PosX, position->PosY, position->StepX, position->StepY);
    return Assemble(width, height, shot, [&](int id) {
        return PiezoScanInterface->AssembleStep(id, RedOffset, position, &ShotMatrix, &Plane1, &Plane2, &Plane4);
    });
}

int CCSC_Assemble::AssembleStep(RGBScanPosition* position, int width, int height, unsigned short* shot)
{
    if (!position)
        return -1;
    ScanPosition = *position;
    return Assemble(width, height, shot, [&](int id) {
        return PiezoScanInterface->AssembleStep(id, RedOffset, position, &ShotMatrix, &Plane1, &Plane2, &Plane4);
    });
}

int CCSC_Assemble::AssembleStep2(RGBScanPosition* position, int width, int height, unsigned short* shot)
{
    if (!position)
        return -1;
    ScanPosition = *position;
    return Assemble(width, height, shot, [&](int id) {
        return PiezoScanInterface->AssembleStep(id, RedOffset, position, &ShotMatrix, &Plane1, &Plane2, &Plane3,
                                                &Plane4);
    });
}

int CCSC_Assemble::AssembleStep2i(RGBScanPosition* position, int width, int height, unsigned short* shot)
{
    if (!position)
        return -1;
    ScanPosition = *position;
    RGBScanPosition mirrored(position->StepX - 1 - position->PosX, position->StepY - 1 - position->PosY,
                             position->StepX, position->StepY);
    return Assemble(width, height, shot, [&](int id) {
        return PiezoScanInterface->AssembleStep(id, RedOffset, &mirrored, &ShotMatrix, &Plane1, &Plane2, &Plane3,
                                                &Plane4);
    });
}

int CCSC_Assemble::AssembleStep3(RGBScanPosition* position, int width, int height, unsigned short* shot)
{
    if (!position)
        return -1;
    ScanPosition = *position;
    return Assemble(width, height, shot, [&](int id) {
        return PiezoScanInterface->AssembleStep(id, RedOffset, position, &ShotMatrix, &Plane1, &Plane2, &Plane3,
                                                &Plane4, MaxGrey, &Plane5);
    });
}

int CCSC_Assemble::EvaluateScanStatistik(int count, double* meanR, double* meanG1, double* meanG2, double* meanB)
{
    if (!PiezoScanInterface)
        return -1;
    if (count < 1 || count > kMaxPhases)
        return -1;
    CBereich_Offset whole;
    whole.Init2(0, 0, Plane1.Columns - 1, Plane1.Rows - 1, 0);
    UpdateParameterToInterface();
    return PiezoScanInterface->EvaluateScanStatistik(kAssembleAlgorithm + AssembleVariant, &ScanPosition, &whole,
                                                     &Plane1, &Plane2, &Plane3, &Plane4, 2 * BlackOffset, MaxGrey,
                                                     count, meanR, meanG1, meanG2, meanB);
}

int CCSC_Assemble::ScanBalance()
{
    if (!PiezoScanInterface)
        return -1;
    UpdateParameterToInterface();
    return PiezoScanInterface->ScanBalance(kAssembleAlgorithm + AssembleVariant, &ScanPosition, BlackOffset, MaxGrey,
                                           &Plane1, &Plane2, &Plane3, &Plane4);
}

template <typename Output>
int CCSC_Assemble::Complete(Output output)
{
    if (!PiezoScanInterface)
        return -1;
    UpdateParameterToInterface();
    const int completion = PiezoScanInterface->CompleteAssemble(kAssembleAlgorithm, RedOffset, &ScanPosition,
                                                                &Plane1, &Plane2, &Plane3, &Plane4);
    return completion + output();
}

int CCSC_Assemble::ScanOutput(CBereich* region, int width, int height, unsigned short* r, unsigned short* g,
                              unsigned short* b)
{
    CI2Matrix outR, outG, outB;
    View(outR, width, height, r);
    View(outG, width, height, g);
    View(outB, width, height, b);
    return Complete([&] {
        return PiezoScanInterface->ScanOut(kAssembleAlgorithm + OutputVariant, region, MaxGrey, &Plane1, &Plane2,
                                           &Plane3, &Plane4, &outR, &outG, &outB);
    });
}

int CCSC_Assemble::ScanOutputWithFilter(CBereich* region, int width, int height, unsigned short* r,
                                        unsigned short* g, unsigned short* b)
{
    CI2Matrix outR, outG, outB;
    View(outR, width, height, r);
    View(outG, width, height, g);
    View(outB, width, height, b);
    return Complete([&] {
        return PiezoScanInterface->ScanFilter(kAssembleAlgorithm + FilterVariant, region, MaxGrey, &Plane1, &Plane2,
                                              &Plane3, &Plane4, &outR, &outG, &outB);
    });
}

int CCSC_Assemble::ScanOutput(CBereich* region)
{
    return Complete([&] {
        return PiezoScanInterface->ScanOut(kAssembleAlgorithm + OutputVariant, region, MaxGrey, &Plane1, &Plane2,
                                           &Plane3, &Plane4);
    });
}

int CCSC_Assemble::ScanOutputWithFilter(CBereich* region)
{
    return Complete([&] {
        return PiezoScanInterface->ScanFilter(kAssembleAlgorithm + FilterVariant, region, MaxGrey, &Plane1, &Plane2,
                                              &Plane3, &Plane4);
    });
}
