#include "HalmoFarbtransformationsInterface1.h"

#include "CTimeTable.h"
#include "DMatrizen001.h"
#include "FarbTransformationFloat.h"
#include "FarbTransformationInt.h"
#include "ImageChecks.h"
#include "KalibriereKoeffModell.h"
#include "ParameterRecords.h"
#include "PlanckFunktionen001.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMonitorId = 1000;
constexpr int kPcsId = 2000;
constexpr int kPairIds[3] = {3000, 4000, 5000};
constexpr int kXyzId = 6000;
constexpr int kXyziId = 7000;
constexpr int kBlockOrder[7] = {1000, 2000, 3000, 4000, 5000, 6000, 7000};
constexpr const char* kUnknownName = "ID_UNBEKANNT_PRM";
constexpr const char* kPairNames[3] = {"ID_PCS_RG_PRM", "ID_PCS_BG_PRM", "ID_PCS_RB_PRM"};
// The channel a pair does not compare, whose coefficients it harmonises.
constexpr int kHarmonisedChannel[3] = {2, 0, 1};
// Records of this interface in a process-parameter list.
constexpr int kOwnerKind = 1;
// A block: 3 rows (X, Y, Z) of as many columns as the widest term set.
constexpr int kRows = 3;
constexpr int kMostColumns = 20;
// Models 0 ... 2 are linear and run the fixed-point plane functions.
constexpr int kLastLinearModel = 2;
constexpr double kInverseTolerance = 0.0001;
constexpr int kInverseIterations = 1000;

void Identity(DMatrix& m)
{
    EinheitsMatrix(&m, 3);
}

void CopyName(char* target, const char* source)
{
    // At most 255 characters and the terminator; a longer name is cut.
    const std::size_t length = ::strnlen(source, HalmoFarbtransformationsInterface1::kNameSize - 1);
    std::memmove(target, source, length);
    target[length] = '\0';
}

long long Elements(const DMatrix& m)
{
    return static_cast<long long>(m.Rows) * m.Columns;
}

bool IsThreeByThree(const DMatrix& m)
{
    return m.Elements && m.Rows == 3 && m.Columns == 3;
}

// result = monitor x m when the sizes fit, else m unchanged.
void ApplyMonitor(DMatrix& monitor, DMatrix* m, DMatrix& result)
{
    result.Init(m);
    MatrixMultiplikation(&monitor, m, &result);
}

bool CopyOut(DMatrix& source, DMatrix* target)
{
    if (!target)
        return false;
    target->Init(&source);
    return true;
}

unsigned short Clamped(double v, int maxGrey)
{
    return static_cast<unsigned short>(std::clamp(darkroom::TruncateToInt(v), 0, std::max(maxGrey, 0)));
}

// Renews a path's term set for a model number.
void Renew(std::unique_ptr<RGBErweiterung001>& set, int model)
{
    set = CreateTermSet(CalibrationModelFor(model).termSet);
}

// Sizes a path's buffer to its term set.
void Size(HalmoFarbtransformationsInterface1::Path& path)
{
    path.termCount = path.termSet ? path.termSet->length : 0;
    path.termBuffer.Create(std::max(path.termCount, 1));
}

// result i = sum_k m[i][k] terms[k] of (r, g, b); -1 when the path has no
// term set or its matrix does not have 3 rows of its term count.
int Evaluate(HalmoFarbtransformationsInterface1::Path& path, DMatrix& m, double r, double g, double b, double* out)
{
    if (!path.termSet || !m.Elements || m.Rows != kRows || m.Columns != path.termCount ||
        path.termBuffer.Count < path.termCount)
        return -1;
    double* t = path.termBuffer.Elements;
    path.termSet->UpdateVektor(r, g, b, t);
    for (int i = 0; i < 3; ++i) {
        const double* row = m.Elements + static_cast<long long>(i) * path.termCount;
        double sum = 0.0;
        for (int k = 0; k < path.termCount; ++k)
            sum += row[k] * t[k];
        out[i] = sum;
    }
    return 0;
}

bool BlockShape(const int* ints)
{
    return ints && ints[1] == kRows && ints[0] >= 1 && ints[0] <= kMostColumns;
}

} // namespace

HalmoFarbtransformationsInterface::~HalmoFarbtransformationsInterface() = default;

HalmoFarbtransformationsInterface* CreateHalmoFarbtransformationsInterface(int)
{
    return new HalmoFarbtransformationsInterface1();
}

HalmoFarbtransformationsInterface1::Block::Block(const char* defaultName)
{
    Identity(matrix);
    CopyName(name, defaultName);
}

HalmoFarbtransformationsInterface1::PcsBlock::PcsBlock()
{
    Identity(applied);
    Identity(supplied);
    CopyName(name, "ID_PCS_PRM");
}

HalmoFarbtransformationsInterface1::PairBlock::PairBlock(const char* defaultName)
{
    for (DMatrix* m : {&appliedFirst, &appliedSecond, &unharmonisedFirst, &unharmonisedSecond, &suppliedFirst,
                       &suppliedSecond})
        Identity(*m);
    CopyName(name, defaultName);
}

HalmoFarbtransformationsInterface1::HalmoFarbtransformationsInterface1()
    : timeTable(std::make_unique<CTimeTable>()), monitor("ID_MONITOR_PRM"), pcs(), xyz("ID_XYZ_PRM"),
      xyzi("ID_XYZI_PRM"), pairs{PairBlock(kPairNames[0]), PairBlock(kPairNames[1]), PairBlock(kPairNames[2])},
      lastHarmonise(0), results(3)
{
}

HalmoFarbtransformationsInterface1::~HalmoFarbtransformationsInterface1() = default;

int HalmoFarbtransformationsInterface1::GetVersion(int& major, int& minor, int& revision)
{
    major = 1;
    minor = 2;
    revision = 0;
    return 0;
}

int HalmoFarbtransformationsInterface1::GetLastError()
{
    return 0;
}

int HalmoFarbtransformationsInterface1::SetParameter(int id, int* ints, double* doubles)
{
    const bool pair = id == 3000 || id == 4000 || id == 5000;
    const bool known = pair || id == kMonitorId || id == kPcsId || id == kXyzId || id == kXyziId;
    if (!known)
        return 0;
    if (!BlockShape(ints) || !doubles)
        return -1;
    const int count = ints[0] * ints[1];
    DMatrix first(ints[1], ints[0]);
    std::copy(doubles, doubles + count, first.Elements);
    if (pair) {
        DMatrix second(ints[1], ints[0]);
        std::copy(doubles + count, doubles + 2 * count, second.Elements);
        return InitPairPcs((id - 3000) / 1000, ints[2], &first, &second, ints[3]);
    }
    switch (id) {
    case kMonitorId: return InitMonitor(ints[2], &first);
    case kPcsId: return Init_PCS(ints[2], &first);
    case kXyzId: return Init_XYZ(ints[2], &first);
    default: return Init_XYZI(ints[2], &first);
    }
}

int HalmoFarbtransformationsInterface1::GetParameter(int id, int* ints, double* doubles)
{
    const auto write = [&](int model, DMatrix& m, DMatrix* second, int harmonise) {
        ints[0] = m.Columns;
        ints[1] = m.Rows;
        ints[2] = model;
        std::copy(m.Elements, m.Elements + Elements(m), doubles);
        if (second) {
            ints[3] = harmonise;
            std::copy(second->Elements, second->Elements + Elements(*second), doubles + Elements(m));
        }
        return 0;
    };
    if (!ints || !doubles)
        return -1;
    switch (id) {
    case kMonitorId: return write(monitor.model, monitor.matrix, nullptr, 0);
    case kPcsId: return write(pcs.model, pcs.supplied, nullptr, 0);
    case kXyzId: return write(xyz.model, xyz.matrix, nullptr, 0);
    case kXyziId: return write(xyzi.model, xyzi.matrix, nullptr, 0);
    case 3000:
    case 4000:
    case 5000: {
        PairBlock& p = pairs[(id - 3000) / 1000];
        return write(p.model, p.suppliedFirst, &p.suppliedSecond, p.harmonise);
    }
    default: return 0;
    }
}

int HalmoFarbtransformationsInterface1::GetParameterLen(int id, int& intCount, int& doubleCount)
{
    switch (id) {
    case kMonitorId: intCount = 3; doubleCount = static_cast<int>(Elements(monitor.matrix)); return 0;
    case kPcsId: intCount = 3; doubleCount = static_cast<int>(Elements(pcs.supplied)); return 0;
    case kXyzId: intCount = 3; doubleCount = static_cast<int>(Elements(xyz.matrix)); return 0;
    case kXyziId: intCount = 3; doubleCount = static_cast<int>(Elements(xyzi.matrix)); return 0;
    case 3000:
    case 4000:
    case 5000:
        intCount = 4;
        doubleCount = 2 * static_cast<int>(Elements(pairs[(id - 3000) / 1000].suppliedFirst));
        return 0;
    default: {
        int columns = 0;
        int rows = 0;
        for (const DMatrix* m : {&monitor.matrix, &pcs.supplied, &pairs[0].suppliedFirst, &pairs[1].suppliedFirst,
                                 &pairs[2].suppliedFirst, &xyz.matrix, &xyzi.matrix}) {
            columns = std::max(columns, m->Columns);
            rows = std::max(rows, m->Rows);
        }
        intCount = 4;
        doubleCount = 2 * columns * rows;
        return 0;
    }
    }
}

namespace {

char* NameOf(HalmoFarbtransformationsInterface1& f, int id)
{
    switch (id) {
    case kMonitorId: return f.monitor.name;
    case kPcsId: return f.pcs.name;
    case kXyzId: return f.xyz.name;
    case kXyziId: return f.xyzi.name;
    case 3000:
    case 4000:
    case 5000: return f.pairs[(id - 3000) / 1000].name;
    default: return nullptr;
    }
}

const char* DefaultNameOf(int id)
{
    switch (id) {
    case kMonitorId: return "ID_MONITOR_PRM";
    case kPcsId: return "ID_PCS_PRM";
    case kXyzId: return "ID_XYZ_PRM";
    case kXyziId: return "ID_XYZI_PRM";
    case 3000:
    case 4000:
    case 5000: return kPairNames[(id - 3000) / 1000];
    default: return kUnknownName;
    }
}

} // namespace

int HalmoFarbtransformationsInterface1::GetParameterName(int id, char* name)
{
    if (!name)
        return -1;
    const char* own = NameOf(*this, id);
    CopyName(name, own ? own : kUnknownName);
    return 0;
}

int HalmoFarbtransformationsInterface1::SetParameterName(int id, char* name)
{
    char* own = NameOf(*this, id);
    if (own)
        CopyName(own, name ? name : DefaultNameOf(id));
    return 0;
}

int HalmoFarbtransformationsInterface1::WriteParameterToProzessPrm(ProzessPrmListe* list, int number)
{
    int result = 0;
    for (int id : kBlockOrder)
        result = std::min(result, WriteParameterToProzessPrm(id, number, list));
    return result;
}

int HalmoFarbtransformationsInterface1::ReadParameterFromProzessPrm(ProzessPrmListe* list, int number)
{
    int result = 0;
    for (int id : kBlockOrder)
        result = std::min(result, ReadParameterFromProzessPrm(id, number, list));
    return result;
}

namespace {

// A record carries at most 100 doubles: a pair block of the 20-term set
// (120 doubles) cannot be filed and is refused both ways.
bool FitsRecord(HalmoFarbtransformationsInterface1& f, int id)
{
    int ints = 0;
    int doubles = 0;
    f.GetParameterLen(id, ints, doubles);
    return ints <= ParameterRecords::kBufferEntries && doubles <= ParameterRecords::kBufferEntries;
}

} // namespace

int HalmoFarbtransformationsInterface1::WriteParameterToProzessPrm(int id, int number, ProzessPrmListe* list)
{
    if (!FitsRecord(*this, id))
        return -1;
    return ParameterRecords::Write(*this, kOwnerKind, id, number, list);
}

int HalmoFarbtransformationsInterface1::ReadParameterFromProzessPrm(int id, int number, ProzessPrmListe* list)
{
    if (!list || !FitsRecord(*this, id))
        return -1;
    // The block a record describes must also fit the values it carries.
    const int key[ParameterRecords::kKeyLength] = {kOwnerKind, id, number};
    ProzessPrm record;
    if (list->Get(ParameterRecords::kKeyLength, key, record) == 0 && record.IPrm && record.IPrmLen >= 2) {
        const bool pair = id == 3000 || id == 4000 || id == 5000;
        const long long needed = (pair ? 2LL : 1LL) * record.IPrm[0] * record.IPrm[1];
        if (needed > ParameterRecords::kBufferEntries)
            return -1;
    }
    return ParameterRecords::Read(*this, kOwnerKind, id, number, list);
}

int HalmoFarbtransformationsInterface1::DeleteParameterFromProzessPrm(int id, int number, ProzessPrmListe* list)
{
    return ParameterRecords::Delete(kOwnerKind, id, number, list);
}

int HalmoFarbtransformationsInterface1::GetParameterNummernFromProzessPrm(int id, int maxCount, int& count,
                                                                          int* numbers, ProzessPrmListe* list)
{
    return ParameterRecords::SetNumbers(kOwnerKind, id, maxCount, count, numbers, list);
}

int HalmoFarbtransformationsInterface1::UpdateRGBErweiterung0(int model, RGBErweiterung001** set)
{
    if (!set)
        return -1;
    delete *set;
    *set = CreateTermSet(CalibrationModelFor(model).termSet).release();
    return 0;
}

int HalmoFarbtransformationsInterface1::UpdateRGBErweiterung(int model)
{
    pcs.model = model;
    Renew(pcsPath.termSet, model);
    return 0;
}

int HalmoFarbtransformationsInterface1::UpdateRGBErweiterungRG(int model)
{
    pairs[kRG].model = model;
    Renew(pairs[kRG].path.termSet, model);
    return 0;
}

int HalmoFarbtransformationsInterface1::UpdateRGBErweiterungBG(int model)
{
    pairs[kBG].model = model;
    Renew(pairs[kBG].path.termSet, model);
    return 0;
}

int HalmoFarbtransformationsInterface1::UpdateRGBErweiterungRB(int model)
{
    pairs[kRB].model = model;
    Renew(pairs[kRB].path.termSet, model);
    return 0;
}

int HalmoFarbtransformationsInterface1::Init(DMatrix* m)
{
    if (!m)
        return -1;
    pcs.applied.Init(m);
    Size(pcsPath);
    return 0;
}

int HalmoFarbtransformationsInterface1::Init(int model, DMatrix* m)
{
    if (!m)
        return -1;
    UpdateRGBErweiterung(model);
    return Init(m);
}

int HalmoFarbtransformationsInterface1::InitPairApplied(int pair, DMatrix* a, DMatrix* b)
{
    if (!a || !b)
        return -1;
    pairs[pair].appliedFirst.Init(a);
    pairs[pair].appliedSecond.Init(b);
    Size(pairs[pair].path);
    return 0;
}

int HalmoFarbtransformationsInterface1::InitRG(DMatrix* a, DMatrix* b)
{
    return InitPairApplied(kRG, a, b);
}

int HalmoFarbtransformationsInterface1::InitBG(DMatrix* a, DMatrix* b)
{
    return InitPairApplied(kBG, a, b);
}

int HalmoFarbtransformationsInterface1::InitRB(DMatrix* a, DMatrix* b)
{
    return InitPairApplied(kRB, a, b);
}

int HalmoFarbtransformationsInterface1::InitPair(int pair, int model, DMatrix* a, DMatrix* b, int flag)
{
    if (!a || !b)
        return -1;
    PairBlock& p = pairs[pair];
    p.model = model;
    Renew(p.path.termSet, model);
    p.unharmonisedFirst.Init(a);
    p.unharmonisedSecond.Init(b);
    InitPairApplied(pair, &p.unharmonisedFirst, &p.unharmonisedSecond);
    lastHarmonise = flag;
    p.harmonise = flag;
    if (flag == 1)
        Harmonisiere(kHarmonisedChannel[pair], &p.appliedFirst, &p.appliedSecond);
    return 0;
}

int HalmoFarbtransformationsInterface1::InitRG(int model, DMatrix* a, DMatrix* b, int flag)
{
    return InitPair(kRG, model, a, b, flag);
}

int HalmoFarbtransformationsInterface1::InitBG(int model, DMatrix* a, DMatrix* b, int flag)
{
    return InitPair(kBG, model, a, b, flag);
}

int HalmoFarbtransformationsInterface1::InitRB(int model, DMatrix* a, DMatrix* b, int flag)
{
    return InitPair(kRB, model, a, b, flag);
}

int HalmoFarbtransformationsInterface1::GetMatrix(DMatrix* m)
{
    return CopyOut(pcs.applied, m) ? 0 : -1;
}

int HalmoFarbtransformationsInterface1::GetPair(int pair, DMatrix* a, DMatrix* b)
{
    if (!a || !b)
        return -1;
    CopyOut(pairs[pair].appliedFirst, a);
    CopyOut(pairs[pair].appliedSecond, b);
    return 0;
}

int HalmoFarbtransformationsInterface1::GetMatrixRG(DMatrix* a, DMatrix* b)
{
    return GetPair(kRG, a, b);
}

int HalmoFarbtransformationsInterface1::GetMatrixBG(DMatrix* a, DMatrix* b)
{
    return GetPair(kBG, a, b);
}

int HalmoFarbtransformationsInterface1::GetMatrixRB(DMatrix* a, DMatrix* b)
{
    return GetPair(kRB, a, b);
}

int HalmoFarbtransformationsInterface1::InitMonitor(int, DMatrix* m)
{
    if (!m)
        return -1;
    monitor.matrix.Init(m);
    return 0;
}

int HalmoFarbtransformationsInterface1::Init_PCS(int model, DMatrix* p)
{
    if (!p)
        return -1;
    pcs.supplied.Init(p);
    DMatrix a(0, 0);
    ApplyMonitor(monitor.matrix, p, a);
    return Init(model, &a);
}

int HalmoFarbtransformationsInterface1::InitPairPcs(int pair, int model, DMatrix* a, DMatrix* b, int flag)
{
    if (!a || !b)
        return -1;
    pairs[pair].suppliedFirst.Init(a);
    pairs[pair].suppliedSecond.Init(b);
    DMatrix first(0, 0);
    DMatrix second(0, 0);
    ApplyMonitor(monitor.matrix, a, first);
    ApplyMonitor(monitor.matrix, b, second);
    return InitPair(pair, model, &first, &second, flag);
}

int HalmoFarbtransformationsInterface1::InitRG_PCS(int model, DMatrix* a, DMatrix* b, int flag)
{
    return InitPairPcs(kRG, model, a, b, flag);
}

int HalmoFarbtransformationsInterface1::InitBG_PCS(int model, DMatrix* a, DMatrix* b, int flag)
{
    return InitPairPcs(kBG, model, a, b, flag);
}

int HalmoFarbtransformationsInterface1::InitRB_PCS(int model, DMatrix* a, DMatrix* b, int flag)
{
    return InitPairPcs(kRB, model, a, b, flag);
}

int HalmoFarbtransformationsInterface1::GetMatrixMonitor(int& model, DMatrix* m)
{
    model = pcs.model;
    return CopyOut(monitor.matrix, m) ? 0 : -1;
}

int HalmoFarbtransformationsInterface1::GetMatrix_PCS(int& model, DMatrix* m)
{
    model = pcs.model;
    return CopyOut(pcs.supplied, m) ? 0 : -1;
}

int HalmoFarbtransformationsInterface1::GetPairPcs(int pair, int& model, DMatrix* a, DMatrix* b)
{
    if (!a || !b)
        return -1;
    model = pcs.model;
    CopyOut(pairs[pair].suppliedFirst, a);
    CopyOut(pairs[pair].suppliedSecond, b);
    return 0;
}

int HalmoFarbtransformationsInterface1::GetMatrixRG_PCS(int& model, DMatrix* a, DMatrix* b)
{
    return GetPairPcs(kRG, model, a, b);
}

int HalmoFarbtransformationsInterface1::GetMatrixBG_PCS(int& model, DMatrix* a, DMatrix* b)
{
    return GetPairPcs(kBG, model, a, b);
}

int HalmoFarbtransformationsInterface1::GetMatrixRB_PCS(int& model, DMatrix* a, DMatrix* b)
{
    return GetPairPcs(kRB, model, a, b);
}

int HalmoFarbtransformationsInterface1::Init_XYZ(int model, DMatrix* m)
{
    if (!m)
        return -1;
    xyz.model = model;
    xyz.matrix.Init(m);
    Renew(xyzPath.termSet, model);
    Size(xyzPath);
    return 0;
}

int HalmoFarbtransformationsInterface1::Init_XYZI(int model, DMatrix* m)
{
    if (!m)
        return -1;
    xyzi.model = model;
    xyzi.matrix.Init(m);
    Renew(xyziPath.termSet, model);
    Size(xyziPath);
    return 0;
}

int HalmoFarbtransformationsInterface1::GetMatrix_XYZ(int& model, DMatrix* m)
{
    model = xyz.model;
    return CopyOut(xyz.matrix, m) ? 0 : -1;
}

int HalmoFarbtransformationsInterface1::GetMatrix_XYZI(int& model, DMatrix* m)
{
    model = xyzi.model;
    return CopyOut(xyzi.matrix, m) ? 0 : -1;
}

int HalmoFarbtransformationsInterface1::Harmonisiere(int k, DMatrix* a, DMatrix* b)
{
    if (!a || !b || k < 0 || k > 2 || !a->Elements || !b->Elements || a->Rows != b->Rows ||
        a->Columns != b->Columns)
        return -1;
    const int cols = a->Columns;
    const int rows = b->Rows;
    for (int g = 0; g < cols / 3; ++g) {
        for (int j = 0; j < rows; ++j) {
            const int base = 3 * g + cols * j;
            const int i = base + k;
            const double e = (a->Elements[i] + b->Elements[i]) / 2.0;
            const double da = (a->Elements[i] - e) / 2.0;
            const double db = (b->Elements[i] - e) / 2.0;
            a->Elements[i] = e;
            b->Elements[i] = e;
            for (int c = 0; c < 3; ++c) {
                if (c == k)
                    continue;
                a->Elements[base + c] += da;
                b->Elements[base + c] += db;
            }
        }
    }
    return 0;
}

int HalmoFarbtransformationsInterface1::Transformation00(double r, double g, double b, double& x, double& y,
                                                         double& z)
{
    if (Evaluate(pcsPath, pcs.applied, r, g, b, results.Elements) != 0)
        return -1;
    x = results.Elements[0];
    y = results.Elements[1];
    z = results.Elements[2];
    return 0;
}

int HalmoFarbtransformationsInterface1::TransformPair(int pair, double r, double g, double b, double& x, double& y,
                                                      double& z)
{
    PairBlock& p = pairs[pair];
    const bool second = pair == kRG ? r > g : pair == kBG ? b > g : r > b;
    if (Evaluate(p.path, second ? p.appliedSecond : p.appliedFirst, r, g, b, results.Elements) != 0)
        return -1;
    x = results.Elements[0];
    y = results.Elements[1];
    z = results.Elements[2];
    return 0;
}

int HalmoFarbtransformationsInterface1::Transformation00RG(double r, double g, double b, double& x, double& y,
                                                           double& z)
{
    return TransformPair(kRG, r, g, b, x, y, z);
}

int HalmoFarbtransformationsInterface1::Transformation00BG(double r, double g, double b, double& x, double& y,
                                                           double& z)
{
    return TransformPair(kBG, r, g, b, x, y, z);
}

int HalmoFarbtransformationsInterface1::Transformation00RB(double r, double g, double b, double& x, double& y,
                                                           double& z)
{
    return TransformPair(kRB, r, g, b, x, y, z);
}

int HalmoFarbtransformationsInterface1::Transformation(double r, double g, double b, double& x, double& y,
                                                       double& z, int)
{
    return Transformation00(r, g, b, x, y, z);
}

int HalmoFarbtransformationsInterface1::TransformationRG(double r, double g, double b, double& x, double& y,
                                                         double& z, int)
{
    return Transformation00RG(r, g, b, x, y, z);
}

int HalmoFarbtransformationsInterface1::TransformationBG(double r, double g, double b, double& x, double& y,
                                                         double& z, int)
{
    return Transformation00BG(r, g, b, x, y, z);
}

int HalmoFarbtransformationsInterface1::TransformationRB(double r, double g, double b, double& x, double& y,
                                                         double& z, int)
{
    return Transformation00RB(r, g, b, x, y, z);
}

void HalmoFarbtransformationsInterface1::Begin()
{
    timeTable->Reset();
    timeTable->AddEintrag(0, "Start");
}

void HalmoFarbtransformationsInterface1::End(const char* label)
{
    timeTable->AddEintrag(1, label);
}

// pair < 0: the PCS path through slot 37; else the pair's path.
int HalmoFarbtransformationsInterface1::PlanesPerPixel(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey,
                                                       int pair)
{
    if (!darkroom::SamePlanes(p0, p1, p2))
        return -1;
    Path& path = pair < 0 ? pcsPath : pairs[pair].path;
    DMatrix& m = pair < 0 ? pcs.applied : pairs[pair].appliedFirst;
    if (!path.termSet || m.Rows != kRows || m.Columns != path.termCount ||
        (pair >= 0 && (pairs[pair].appliedSecond.Rows != kRows || pairs[pair].appliedSecond.Columns != path.termCount)))
        return -1;
    const long long count = static_cast<long long>(p0->Rows) * p0->Columns;
    for (long long k = 0; k < count; ++k) {
        double x = 0.0, y = 0.0, z = 0.0;
        const double r = p0->Pixels[k], g = p1->Pixels[k], b = p2->Pixels[k];
        if (pair < 0)
            Transformation(r, g, b, x, y, z, 0);
        else if (pair == kRG)
            TransformationRG(r, g, b, x, y, z, 0);
        else if (pair == kBG)
            TransformationBG(r, g, b, x, y, z, 0);
        else
            TransformationRB(r, g, b, x, y, z, 0);
        p0->Pixels[k] = Clamped(x, maxGrey);
        p1->Pixels[k] = Clamped(y, maxGrey);
        p2->Pixels[k] = Clamped(z, maxGrey);
    }
    return 0;
}

int HalmoFarbtransformationsInterface1::Transformation00(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey)
{
    return PlanesPerPixel(p0, p1, p2, maxGrey, -1);
}

int HalmoFarbtransformationsInterface1::Transformation00RG(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey)
{
    return PlanesPerPixel(p0, p1, p2, maxGrey, kRG);
}

int HalmoFarbtransformationsInterface1::Transformation00BG(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey)
{
    return PlanesPerPixel(p0, p1, p2, maxGrey, kBG);
}

int HalmoFarbtransformationsInterface1::Transformation00RB(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey)
{
    return PlanesPerPixel(p0, p1, p2, maxGrey, kRB);
}

namespace {

using PlaneForm = int (*)(int, double*, int, int, unsigned short*, unsigned short*, unsigned short*);

struct NamedForm
{
    PlaneForm form;
    const char* label;
};

// Types 0 ... 3 of the linear plane path; every other type falls back as the caller says.
NamedForm FormOfType(int type, int fallbackType)
{
    switch (type < 0 || type > 3 ? fallbackType : type) {
    case 1: return {FarbTransformationEinfach_3x3, "FarbTransformationEinfach_3x3"};
    case 2: return {FarbTransformationDouble_3x3, "FarbTransformationDouble_3x3"};
    case 3: return {FarbTransformationFloat_3x3, "FarbTransformationFloat_3x3"};
    default: return {FarbTransformationInt_3x3, "FarbTransformationInt_3x3"};
    }
}

int RunForm(const NamedForm& f, int maxGrey, DMatrix& m, CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2)
{
    return f.form(maxGrey, m.Elements, p0->Columns, p0->Rows, p0->Pixels, p1->Pixels, p2->Pixels) == 0 ? 0 : -1;
}

} // namespace

int HalmoFarbtransformationsInterface1::Transformation(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey,
                                                       int type)
{
    Begin();
    if (!darkroom::SamePlanes(p0, p1, p2))
        return -1;
    if (pcs.model <= kLastLinearModel && type >= 0 && type <= 3) {
        if (!IsThreeByThree(pcs.applied))
            return -1;
        const NamedForm f = FormOfType(type, 0);
        const int result = RunForm(f, maxGrey, pcs.applied, p0, p1, p2);
        End(f.label);
        return result;
    }
    const int result = Transformation00(p0, p1, p2, maxGrey);
    End("Transformation00");
    return result;
}

int HalmoFarbtransformationsInterface1::PairPlaneOperation(int pair, CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2,
                                                           int maxGrey)
{
    static const char* const kDoubleLabels[3] = {"Transformation00RG", "Transformation00BG", "Transformation00RB"};
    static const char* const kFixedLabels[3] = {"FarbTransformationIntRG_3x3", "FarbTransformationIntBG_3x3",
                                                "FarbTransformationIntRB_3x3"};
    using PairForm = int (*)(int, double*, double*, int, int, unsigned short*, unsigned short*, unsigned short*);
    static const PairForm kForms[3] = {FarbTransformationIntRG_3x3, FarbTransformationIntBG_3x3,
                                       FarbTransformationIntRB_3x3};
    Begin();
    if (!darkroom::SamePlanes(p0, p1, p2))
        return -1;
    PairBlock& p = pairs[pair];
    if (p.model > kLastLinearModel) {
        const int result = PlanesPerPixel(p0, p1, p2, maxGrey, pair);
        End(kDoubleLabels[pair]);
        return result;
    }
    if (!IsThreeByThree(p.appliedFirst) || !IsThreeByThree(p.appliedSecond))
        return -1;
    const int result = kForms[pair](maxGrey, p.appliedFirst.Elements, p.appliedSecond.Elements, p0->Columns,
                                    p0->Rows, p0->Pixels, p1->Pixels, p2->Pixels);
    End(kFixedLabels[pair]);
    return result == 0 ? 0 : -1;
}

int HalmoFarbtransformationsInterface1::TransformationRG(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey,
                                                         int)
{
    return PairPlaneOperation(kRG, p0, p1, p2, maxGrey);
}

int HalmoFarbtransformationsInterface1::TransformationBG(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey,
                                                         int)
{
    return PairPlaneOperation(kBG, p0, p1, p2, maxGrey);
}

int HalmoFarbtransformationsInterface1::TransformationRB(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey,
                                                         int)
{
    return PairPlaneOperation(kRB, p0, p1, p2, maxGrey);
}

int HalmoFarbtransformationsInterface1::TransformationInvers(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2,
                                                             int maxGrey, int type)
{
    Begin();
    if (!darkroom::SamePlanes(p0, p1, p2))
        return -1;
    if (pcs.model > kLastLinearModel)
        return 0;
    if (!IsThreeByThree(pcs.applied))
        return -1;
    DMatrix inverse(3, 3);
    if (MInvers(&pcs.applied, &inverse, kInverseTolerance, kInverseIterations) == -4)
        return -4;
    const NamedForm f = FormOfType(type, 0);
    const int result = RunForm(f, maxGrey, inverse, p0, p1, p2);
    End(f.label);
    return result;
}

// kind 0: the white form of Transformation; 1: TransformationO; 2:
// TransformationO with a table.
int HalmoFarbtransformationsInterface1::WhiteForms(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey,
                                                   double* white, int kind, int type, int offset,
                                                   unsigned short* lut)
{
    Begin();
    if (!darkroom::SamePlanes(p0, p1, p2) || !white)
        return -1;
    if (pcs.model > kLastLinearModel)
        return 0;
    if (!IsThreeByThree(pcs.applied))
        return -1;
    double d = std::max({white[0], white[1], white[2]});
    // A white without a positive channel leaves the matrix unscaled.
    if (!(d > 0.0))
        d = 1.0;
    DMatrix w(3, 3);
    Identity(w);
    for (int c = 0; c < 3; ++c)
        if (white[c] > 0.0)
            w.Elements[4 * c] = d / white[c];
    DMatrix balanced(3, 3);
    MatrixMultiplikation(&pcs.applied, &w, &balanced);
    int limits[3];
    for (int c = 0; c < 3; ++c)
        limits[c] = darkroom::TruncateToInt(maxGrey * white[c] / d);
    double* m = balanced.Elements;
    const int columns = p0->Columns;
    const int rows = p0->Rows;
    unsigned short* a = p0->Pixels;
    unsigned short* b = p1->Pixels;
    unsigned short* c = p2->Pixels;
    int result = 0;
    if (kind == 0) {
        if (type >= 0 && type <= 3) {
            const NamedForm f = FormOfType(type, 0);
            result = RunForm(f, maxGrey, balanced, p0, p1, p2);
            End(f.label);
        } else {
            result = FarbTransformationInt_3x3mG(limits, m, columns, rows, a, b, c);
            End("FarbTransformationInt_3x3mG");
        }
    } else if (type == 0) {
        result = kind == 1 ? FarbTransformationInt_3x3mO(offset, maxGrey, m, columns, rows, a, b, c)
                           : FarbTransformationIntLut_3x3mO(offset, maxGrey, m, columns, rows, a, b, c, lut);
        End("FarbTransformationInt_3x3mO");
    } else {
        result = kind == 1 ? FarbTransformationInt_3x3mOmG(offset, limits, m, columns, rows, a, b, c)
                           : FarbTransformationIntLut_3x3mOmG(offset, limits, m, columns, rows, a, b, c, lut);
        End("FarbTransformationInt_3x3mOmG");
    }
    return result == 0 ? 0 : -1;
}

int HalmoFarbtransformationsInterface1::Transformation(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey,
                                                       double* white, int type)
{
    return WhiteForms(p0, p1, p2, maxGrey, white, 0, type, 0, nullptr);
}

int HalmoFarbtransformationsInterface1::TransformationO(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey,
                                                        double* white, int offset, int mode)
{
    return WhiteForms(p0, p1, p2, maxGrey, white, 1, mode, offset, nullptr);
}

int HalmoFarbtransformationsInterface1::TransformationO(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey,
                                                        double* white, int offset, unsigned short* lut, int mode)
{
    if (!lut)
        return -1;
    return WhiteForms(p0, p1, p2, maxGrey, white, 2, mode, offset, lut);
}

int HalmoFarbtransformationsInterface1::TransformationRGBFarbtemperatur00(double r, double g, double b, double& T,
                                                                          double& tint)
{
    if (Evaluate(xyzPath, xyz.matrix, r, g, b, results.Elements) != 0)
        return -1;
    CIE_XYZ white(results.Elements[0], results.Elements[1], results.Elements[2]);
    return PlanckStrahlungsTemperaturRobertson(T, tint, &white);
}

int HalmoFarbtransformationsInterface1::TransformationRGBFarbtemperaturInvers00(double& r, double& g, double& b,
                                                                                double T, double tint)
{
    CIE_XYZ white;
    if (PlanckStrahlungsXYZTripelRobertson(T, tint, &white) != 0)
        return -1;
    double out[3];
    if (Evaluate(xyziPath, xyzi.matrix, white.X, white.Y, white.Z, out) != 0)
        return -1;
    double m = out[0];
    if (out[1] > m)
        m = out[1];
    if (out[2] > m)
        m = out[2];
    if (m > 0.0)
        for (double& v : out)
            v /= m;
    r = out[0];
    g = out[1];
    b = out[2];
    return 0;
}

int HalmoFarbtransformationsInterface1::TransformationRGBFarbtemperatur(double r, double g, double b, double& T,
                                                                        double& tint, int)
{
    return TransformationRGBFarbtemperatur00(r, g, b, T, tint);
}

int HalmoFarbtransformationsInterface1::TransformationRGBFarbtemperaturInvers(double& r, double& g, double& b,
                                                                              double T, double tint, int)
{
    return TransformationRGBFarbtemperaturInvers00(r, g, b, T, tint);
}

CTimeTable* HalmoFarbtransformationsInterface1::GetZeittabelle()
{
    return timeTable.get();
}
