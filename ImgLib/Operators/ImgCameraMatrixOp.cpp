#include "ImgCameraMatrixOp.h"

#include "DMatrizen000.h"
#include "FarbWerte.h"
#include "HalmoFarbmanagementInterface.h"
#include "ImgLibDebug.h"
#include "ImgMonitorHold.h"
#include "ImgPage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Operators/ImgCameraMatrixOp";
constexpr const char* kTakeOver = "virtual void ImgCameraMatrixOp::OnEndGetTile()";

void Note(const char* signature, const char* text)
{
    if (ImgLogOn(6))
        DebugStream() << signature << text << "\n";
}

// A colour-entry component from a value that may lie outside its range.
std::uint16_t Component(double v) { return std::uint16_t(std::min(std::max(v, 0.0), 65535.0)); }

} // namespace

std::atomic<bool> ImgCameraMatrixOp::mDoMatrix{true};
const ImgColor ImgCameraMatrixOp::D50(0.9642, 1, 0.8249);
const ImgColorMatrix ImgCameraMatrixOp::sRGB2XYZ(0.4969, 0.3391, 0.164, 0.2562, 0.6782, 0.0656, 0.0233, 0.113,
                                                 0.8637);

struct ImgCameraMatrixOp::Staged {
    bool camera = false;
    ImgCameraMatrix cameraMatrix;
    bool output = false;
    ImgColorMatrix outputMatrix;
    bool world = false;
    CMProfileRef cameraProfile = nullptr;
    CMProfileRef workspaceProfile = nullptr;
    bool xyz = false;
    bool depth = false;
    std::uint32_t outDepth = 0;
    bool gain = false;
    double xyzGain = 1.0;
    bool desaturation = false;
    double low = 0;
    double high = 0;
};

ImgCameraMatrixOp::ProcessData::~ProcessData() = default;

ImgCameraMatrixOp::ImgCameraMatrixOp()
    : ImgMonadicOp(2), ImgThreadData(0), mInLut(new CameraLut(256, 8)), mOutLut(new CameraLut(256, 0)),
      mStaged(new Staged)
{
    SetDiagnosticName("ImgCameraMatrixOp");
    mBitDepth = 8;
    mColorChannels = 3;
    SetInputLink(mInLut.get(), GetImageInputs());
    SetInputLink(mOutLut.get(), GetImageInputs() + 1);
    StopProcessing(false);
}

ImgCameraMatrixOp::ImgCameraMatrixOp(const ImgColorMatrix& outputMatrix) : ImgCameraMatrixOp()
{
    SetOutputMatrix(outputMatrix);
}

ImgCameraMatrixOp::ImgCameraMatrixOp(const ImgColorMatrix& outputMatrix, ImgImage* input)
    : ImgCameraMatrixOp(outputMatrix)
{
    SetInput(input, 0);
}

ImgCameraMatrixOp::~ImgCameraMatrixOp() noexcept
{
    DropColorWorld();
    // The tables leave the graph before they are deleted.
    SetInputLink(nullptr, GetImageInputs() + 1);
    SetInputLink(nullptr, GetImageInputs());
}

template <typename Stage, typename Apply>
void ImgCameraMatrixOp::SetParameter(const char* signature, Stage stage, Apply apply)
{
    std::lock_guard<std::recursive_mutex> guard(ImageLock());
    if (GetTileRefCount() != 0) {
        Note(signature, ": image parameters are locked!");
        stage(*mStaged);
        return;
    }
    apply();
}

void ImgCameraMatrixOp::SetCameraMatrix(const ImgCameraMatrix& matrix)
{
    SetParameter(
        "void ImgCameraMatrixOp::SetCameraMatrix(const ImgCameraMatrix &)",
        [&](Staged& s) {
            s.cameraMatrix = matrix;
            s.camera = true;
        },
        [&] { ApplyCameraMatrix(matrix); });
}

void ImgCameraMatrixOp::SetOutputMatrix(const ImgColorMatrix& matrix)
{
    SetParameter(
        "void ImgCameraMatrixOp::SetOutputMatrix(const ImgColorMatrix &)",
        [&](Staged& s) {
            s.outputMatrix = matrix;
            s.output = true;
        },
        [&] { ApplyOutputMatrix(matrix); });
}

void ImgCameraMatrixOp::SetColorWorkSpace(CMProfileRef camera, CMProfileRef workspace, bool xyz)
{
    SetParameter(
        "void ImgCameraMatrixOp::SetColorWorkSpace(TKIccProfileRef, TKIccProfileRef, bool)",
        [&](Staged& s) {
            s.cameraProfile = camera;
            s.workspaceProfile = workspace;
            s.xyz = xyz;
            s.world = true;
        },
        [&] { ApplyColorWorkSpace(camera, workspace, xyz); });
}

void ImgCameraMatrixOp::SetOutDepth(std::uint32_t bits)
{
    if (bits == mOutDepth)
        return;
    SetParameter(
        "void ImgCameraMatrixOp::SetOutDepth(UInt32)",
        [&](Staged& s) {
            s.outDepth = bits;
            s.depth = true;
        },
        [&] { ApplyOutDepth(bits); });
}

void ImgCameraMatrixOp::SetXYZGain(double gain)
{
    SetParameter(
        "void ImgCameraMatrixOp::SetXYZGain(double)",
        [&](Staged& s) {
            s.xyzGain = gain;
            s.gain = true;
        },
        [&] {
            if (gain != mXYZGain) {
                mXYZGain = gain;
                SetAltered();
            }
        });
}

void ImgCameraMatrixOp::SetDarkDesaturationThreshold(double low, double high)
{
    SetParameter(
        "void ImgCameraMatrixOp::SetDarkDesaturationThreshold(double, double)",
        [&](Staged& s) {
            s.low = low;
            s.high = high;
            s.desaturation = true;
        },
        [&] {
            if (low != mDarkDesatLow || high != mDarkDesatHigh) {
                mDarkDesatLow = low;
                mDarkDesatHigh = high;
                SetAltered();
            }
        });
}

void ImgCameraMatrixOp::ApplyCameraMatrix(const ImgCameraMatrix& matrix)
{
    mCameraMatrix = matrix;
    UpdateMatrix();
    StopProcessing(false);
}

void ImgCameraMatrixOp::ApplyOutputMatrix(const ImgColorMatrix& matrix)
{
    mOutputMatrix = matrix;
    UpdateMatrix();
    StopProcessing(false);
}

void ImgCameraMatrixOp::ApplyColorWorkSpace(CMProfileRef camera, CMProfileRef workspace, bool xyz)
{
    mCameraProfile = camera;
    mWorkspaceProfile = workspace;
    mXYZMode = xyz;
    DropColorWorld();
    // The status matters only through whether a world exists.
    if (camera != nullptr && workspace != nullptr)
        (void)CreateColorWorld(camera, workspace, mColorWorld);
    UpdateMatrix();
    StopProcessing(false);
}

void ImgCameraMatrixOp::ApplyOutDepth(std::uint32_t bits)
{
    mOutDepth = bits;
    mBitDepth = EffectiveDepth();
    mOutLut->SetOutDepth(mBitDepth);
    if (mColorMgr) {
        mColorMgr.reset();
        ActivateMatrix();
        InvalidateThreadData();
    }
    SetAltered();
}

std::uint32_t ImgCameraMatrixOp::EffectiveDepth() const
{
    if (mOutDepth != 0)
        return mOutDepth;
    ImgImage* input = GetInput(0);
    return input != nullptr ? input->GetDepth() : mBitDepth;
}

void ImgCameraMatrixOp::UpdateMatrix()
{
    ActivateMatrix();
    InvalidateThreadData();
    SetAltered();
}

void ImgCameraMatrixOp::ActivateMatrix()
{
    if (mCameraMatrix.GetModel() < 0 && mColorWorld == nullptr) {
        mMatrix.SetMatrix(mCameraMatrix, mOutputMatrix);
        mColorMgr.reset();
        return;
    }
    mMatrix = mCameraMatrix;
    if (mMatrix.GetModel() >= 0 && !mColorMgr)
        mColorMgr = CreateHalmoColorMgr();
}

std::unique_ptr<HalmoFarbmanagementInterface> ImgCameraMatrixOp::CreateHalmoColorMgr() const
{
    const auto maxGrey = int((std::uint64_t(1) << std::min<std::uint32_t>(mOutDepth, 30)) - 1);
    std::unique_ptr<HalmoFarbmanagementInterface> mgr(CreateHalmoFarbmanagementInterface(maxGrey));
    DMatrix matrix(1, 1);
    mMatrix.ToDMatrix(matrix);
    const ImgColor& w = mMatrix.GetWhiteXYZ();
    const ImgColor& s = mMatrix.GetSensorRGB();
    CIE_XYZ white(w[0], w[1], w[2]);
    Sensor_RGB sensor(s[0], s[1], s[2]);
    // A refused matrix leaves an interface that is not used.
    (void)mgr->SetTransformationsMatrix(mMatrix.GetModel(), &matrix, &white, &sensor);
    return mgr;
}

void ImgCameraMatrixOp::Free()
{
    mInLut->PurgeBuffer();
    mOutLut->PurgeBuffer();
}

void* ImgCameraMatrixOp::GetProfile() { return mWorkspaceProfile; }

void ImgCameraMatrixOp::OnBeginGetTile()
{
    // Held for the whole request: the pages read the tables without a lock.
    mInLut->ReadLock();
    mOutLut->ReadLock();
}

void ImgCameraMatrixOp::OnEndGetTile()
{
    mInLut->ReadUnlock();
    mOutLut->ReadUnlock();
    const bool dirty = mInLut->IsStale() || mOutLut->IsStale();
    InvalidateThreadData();
    if (GetTileRefCount() != 0)
        return;
    Staged& s = *mStaged;
    bool matrixChanged = false;
    if (s.camera) {
        Note(kTakeOver, ": accept new camera matrix");
        s.camera = false;
        mCameraMatrix = s.cameraMatrix;
        matrixChanged = true;
    }
    if (s.output) {
        Note(kTakeOver, ": accept new output matrix");
        s.output = false;
        mOutputMatrix = s.outputMatrix;
        matrixChanged = true;
    }
    if (s.world) {
        Note(kTakeOver, ": accept new color workspace");
        s.world = false;
        mCameraProfile = s.cameraProfile;
        mWorkspaceProfile = s.workspaceProfile;
        mXYZMode = s.xyz;
        DropColorWorld();
        if (mCameraProfile != nullptr && mWorkspaceProfile != nullptr)
            (void)CreateColorWorld(mCameraProfile, mWorkspaceProfile, mColorWorld);
        matrixChanged = true;
    }
    if (s.depth) {
        Note(kTakeOver, ": accept new output depth matrix");
        s.depth = false;
        mOutDepth = s.outDepth;
        mBitDepth = EffectiveDepth();
        mOutLut->SetOutDepth(mBitDepth);
        mColorMgr.reset();
        matrixChanged = true;
    }
    if (s.gain) {
        Note(kTakeOver, ": accept new XYZ gain");
        s.gain = false;
        mXYZGain = s.xyzGain;
        SetAltered();
    }
    if (s.desaturation) {
        Note(kTakeOver, ": accept new dark desaturation thresholds");
        s.desaturation = false;
        mDarkDesatLow = s.low;
        mDarkDesatHigh = s.high;
        SetAltered();
    }
    if (matrixChanged)
        UpdateMatrix();
    if (dirty) {
        Note(kTakeOver, ": LUT got dirty during GetTile(). Calling SetAltered()");
        SetAltered();
    }
}

void ImgCameraMatrixOp::ImageChanged(ImgImage* image, std::uint32_t)
{
    if (image == nullptr)
        return;
    image->GetDim(mDimension);
    const std::uint32_t depth = image->GetDepth();
    mBitDepth = mOutDepth != 0 ? mOutDepth : depth;
    mLutDepth = mOutDepth > 8 ? 16 : 11;
    mInLut->SetDepth(depth, mLutDepth);
    mOutLut->SetDepth(mLutDepth, mBitDepth);
    const std::uint32_t channels = image->GetColorChannels();
    if (channels == 1 || channels == 2)
        ImgRaise(std::invalid_argument("ImgCameraMatrixOp: input image channel mismatch"), kSource, 518);
    mColorChannels = 3;
}

ImgThreadDataIF* ImgCameraMatrixOp::CreateThreadData(ImgThreadData&)
{
    auto data = std::make_unique<ProcessData>();
    // Only a model matrix is evaluated by the colour management.
    if (mMatrix.GetModel() >= 0)
        data->colorMgr = CreateHalmoColorMgr();
    data->withColors = mColorWorld != nullptr;
    return data.release();
}

void ImgCameraMatrixOp::DropColorWorld()
{
    if (mColorWorld != nullptr)
        DisposeColorWorld(mColorWorld);
    mColorWorld = nullptr;
}

CMError ImgCameraMatrixOp::CreateColorWorld(CMProfileRef camera, CMProfileRef workspace, CMWorldRef& world)
{
    world = nullptr;
    if (camera == nullptr || workspace == nullptr)
        return 0;
    return NCWNewColorWorld(&world, camera, workspace);
}

void ImgCameraMatrixOp::DisposeColorWorld(CMWorldRef world)
{
    if (world != nullptr)
        CWDisposeColorWorld(world);
}

void ImgCameraMatrixOp::ConvertSRGB2XYZ(ImgCameraMatrix& m)
{
    const ImgCameraMatrix copy = m;
    m.SetMatrix(copy, sRGB2XYZ);
}

template <typename Run>
void ImgCameraMatrixOp::WithTables(int dataLine, int inLine, int outLine, Run run)
{
    const ImgThreadDataHold hold(*this);
    auto* data = dynamic_cast<ProcessData*>(hold.Get());
    ImgAssert(data != nullptr, "pData", kSource, dataLine);
    // Normally held by the tile request already; a page or colour asked
    // for outside of one still finds its tables built.
    const ImgMonitorHold in(*mInLut);
    const ImgMonitorHold out(*mOutLut);
    ImgAssert(mInLut->Buffer() != nullptr, "inLut", kSource, inLine);
    ImgAssert(mOutLut->Buffer() != nullptr, "outLut", kSource, outLine);
    run(*data);
}

template <typename In, typename Out>
void ImgCameraMatrixOp::Lookup(ProcessData& data, const In* const in[3], Out* const out[3], std::size_t n) const
{
    const auto* inLut = reinterpret_cast<const std::uint16_t*>(mInLut->Buffer());
    const std::size_t inStride = mInLut->GetChannels() < 2 ? 0 : mInLut->GetDim();
    const std::uint32_t inLast = mInLut->GetDim() - 1;
    const auto* outLut = reinterpret_cast<const Out*>(mOutLut->Buffer());
    const std::size_t S = mOutLut->GetDim();
    const std::size_t outStride = mOutLut->GetChannels() < 2 ? 0 : S;
    const std::uint32_t outLast = std::uint32_t(S - 1);
    const bool useWorld = mColorWorld != nullptr && data.withColors;
    const double c = useWorld && mXYZMode ? double(S) : double(S - 1);
    const bool own = mMatrix.GetModel() < 0;
    if (own)
        ImgAssert(mMatrix.GetMatrixSize() == ImgCameraMatrix::kOwnSize, "A.GetMatrixSize() == 18", kSource,
                  __LINE__);
    const double k = 32768.0 / c;
    const double scale[3] = {own ? D50[0] * k : k, own ? D50[1] * k : k, own ? D50[2] * k : k};
    const double* m = mMatrix.Coefficients();
    HalmoFarbmanagementInterface* const mgr = own ? nullptr : data.colorMgr.get();
    const double low = mDarkDesatLow, high = mDarkDesatHigh;
    if (useWorld && data.colors.size() < n)
        data.colors.resize(n);
    CMColor* const colors = data.colors.data();
    const auto index = [](std::uint32_t v, std::uint32_t last) { return std::min(v, last); };

    bool matrixOn = true;
    for (std::size_t i = 0; i < n; ++i) {
        matrixOn = mDoMatrix.load(std::memory_order_relaxed);
        const std::uint32_t v0 = index(in[0][i], inLast), v1 = index(in[1][i], inLast), v2 = index(in[2][i], inLast);
        double r = inLut[v0], g = inLut[inStride + v1], b = inLut[2 * inStride + v2];
        if (!matrixOn) {
            out[0][i] = outLut[index(std::uint32_t(r), outLast)];
            out[1][i] = outLut[outStride + index(std::uint32_t(g), outLast)];
            out[2][i] = outLut[2 * outStride + index(std::uint32_t(b), outLast)];
            continue;
        }
        if (high != 0) {
            const double Y = 0.299 * r + 0.587 * g + 0.114 * b;
            const double y = Y / c;
            if (y < high) {
                const double u = y < low ? 1.0 : 1.0 - (y - low) / (high - low);
                r += (Y - r) * u;
                g += (Y - g) * u;
                b += (Y - b) * u;
            }
        }
        double x[3];
        if (own) {
            const double s = r + g + b;
            if (s == 0) {
                x[0] = x[1] = x[2] = 0;
            } else {
                const double rg = r * g / s, rb = r * b / s, gb = g * b / s;
                for (int j = 0; j < 3; ++j)
                    x[j] = std::min(std::max(m[3 * j] * r + m[3 * j + 1] * g + m[3 * j + 2] * b + m[9 + j] * rg +
                                                 m[12 + j] * rb + m[15 + j] * gb,
                                             0.0),
                                    c);
            }
        } else {
            x[0] = x[1] = x[2] = 0;
            if (mgr != nullptr)
                mgr->TransformationXYZ(r / c, g / c, b / c, x[0], x[1], x[2]);
            for (double& v : x)
                v = std::min(std::max(v, 0.0), 1.0) * c;
        }
        if (useWorld) {
            for (int j = 0; j < 3; ++j)
                colors[i].component[j] = mXYZMode ? Component(x[j] * scale[j] * mXYZGain) : Component(x[j] * 65535 / c);
        } else {
            out[0][i] = outLut[std::uint32_t(x[0])];
            out[1][i] = outLut[outStride + std::uint32_t(x[1])];
            out[2][i] = outLut[2 * outStride + std::uint32_t(x[2])];
        }
    }
    if (!useWorld || !matrixOn)
        return;
    (void)CWMatchColors(mColorWorld, colors, std::uint32_t(n));
    const auto h = std::uint32_t(65536.0 / c);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t p = 0; p < 3; ++p)
            out[p][i] = outLut[p * outStride + index(colors[i].component[p] / h, outLast)];
}

void ImgCameraMatrixOp::ProcessPage(ImgPage& input, ImgPage& output)
{
    WithTables(927, 946, 947, [&](ProcessData& data) {
        const ImgDim& dim = output.GetDim();
        const std::size_t n = std::size_t(dim.nx) * dim.ny;
        const bool in8 = input.GetDepth() <= 8;
        const bool out8 = output.GetDepth() <= 8;
        ImgAssert(out8 == (mOutLut->GetElemSize() == 1), "outLut", kSource, 947);
        const auto run = [&](auto* inBase, auto* outBase) {
            using In = std::remove_pointer_t<decltype(inBase)>;
            using Out = std::remove_pointer_t<decltype(outBase)>;
            const In* const in[3] = {inBase, inBase + n, inBase + 2 * n};
            Out* const out[3] = {outBase, outBase + n, outBase + 2 * n};
            Lookup<std::remove_const_t<In>, Out>(data, in, out, n);
        };
        void* inData = input.GetData();
        void* outData = output.GetData();
        if (in8 && out8)
            run(static_cast<const std::uint8_t*>(inData), static_cast<std::uint8_t*>(outData));
        else if (in8)
            run(static_cast<const std::uint8_t*>(inData), static_cast<std::uint16_t*>(outData));
        else if (out8)
            run(static_cast<const std::uint16_t*>(inData), static_cast<std::uint8_t*>(outData));
        else
            run(static_cast<const std::uint16_t*>(inData), static_cast<std::uint16_t*>(outData));
    });
}

void ImgCameraMatrixOp::DoProcessColor(ImgColor& color)
{
    WithTables(992, 1015, 1016, [&](ProcessData& data) {
        const double M = std::ldexp(1.0, int(mBitDepth)) - 1;
        const double last = mInLut->GetDim() - 1;
        std::uint16_t value[3];
        for (int p = 0; p < 3; ++p)
            value[p] = std::uint16_t(std::min(std::max(color[p] * M, 0.0), last));
        const std::uint16_t* const in[3] = {&value[0], &value[1], &value[2]};
        double result[3];
        // The output table's entries are as wide as its output depth.
        if (mOutLut->GetElemSize() == 1) {
            std::uint8_t o[3];
            std::uint8_t* const out[3] = {&o[0], &o[1], &o[2]};
            Lookup<std::uint16_t, std::uint8_t>(data, in, out, 1);
            std::copy(o, o + 3, result);
        } else {
            std::uint16_t o[3];
            std::uint16_t* const out[3] = {&o[0], &o[1], &o[2]};
            Lookup<std::uint16_t, std::uint16_t>(data, in, out, 1);
            std::copy(o, o + 3, result);
        }
        for (int p = 0; p < 3; ++p)
            color[p] = result[p] / M;
    });
}

void ImgCameraMatrixOp::ProcessColor(ImgColor& v, bool flag) const
{
    ImgAssert(!flag, "false", kSource, 378);
    if (mMatrix.GetModel() < 0) {
        v = mMatrix * v;
        if (mColorWorld != nullptr && mXYZMode)
            v *= D50;
    } else {
        double x = 0, y = 0, z = 0;
        if (mColorMgr)
            mColorMgr->TransformationXYZ(v[0], v[1], v[2], x, y, z);
        v = ImgColor(std::max(x, 0.0), std::max(y, 0.0), std::max(z, 0.0));
        if (mColorWorld == nullptr)
            v /= D50;
    }
    if (mColorWorld == nullptr)
        return;
    const double scale = mXYZMode ? 32768 : 65535;
    CMColor entry{};
    for (int j = 0; j < 3; ++j)
        entry.component[j] = Component(v[j] * scale);
    (void)CWMatchColors(mColorWorld, &entry, 1);
    for (int j = 0; j < 3; ++j)
        v[j] = entry.component[j] / 65535.0;
}

bool ImgCameraMatrixOp::InvProcessColor(ImgColor& y) const
{
    // The damping is the single-precision 0.1, as a double.
    const double damping = double(0.1f);
    ImgColor x = y;
    ImgColor previous = y;
    ImgColor best(0, 0, 0);
    double bestDistance = 1.0;
    bool stalled = false;
    double d = 0;
    for (int n = 0; n < 500; ++n) {
        ImgColor f = x;
        ProcessColor(f, false);
        if (f == previous)
            stalled = true;
        previous = f;
        const ImgColor e = f - y;
        d = std::sqrt(Dot(e, e));
        if (d < bestDistance) {
            best = x;
            bestDistance = d;
        } else if (stalled && d > bestDistance) {
            break;
        }
        if (d <= 2e-4)
            break;
        x += (y - f) * damping;
        x.Constrain();
    }
    if (d > 0.1 && ImgLogOn(0))
        DebugStream() << "InvProcessColor() failed, dist=" << d << "\n";
    y = best;
    return d <= 2e-4;
}
