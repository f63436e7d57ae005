#include "BildAlgorithmenInterface1.h"

#include "CTimeTable.h"
#include "ParameterRecords.h"
#include "RekursiverTiefpass.h"
#include "VersionOutputs.h"

#include <algorithm>
#include <cstring>

namespace {

// Identifier, member, name and the ints and doubles a block uses.
struct BlockInfo
{
    int id;
    BildAlgorithmenInterface1::ParameterBlock BildAlgorithmenInterface1::*member;
    const char* name;
    int ints;
    int doubles;
};

constexpr BlockInfo kBlocks[] = {
    {BildAlgorithmenInterface1::kWaveletPrm, &BildAlgorithmenInterface1::WaveletPrm, "IDBA_WAVELET_PRM", 2, 0},
    {BildAlgorithmenInterface1::kRekursiverTiefpassPrm, &BildAlgorithmenInterface1::RekursiverTiefpassPrm,
     "IDBA_REKURSIVER_TIEFPASS_PRM", 8, 0},
    {BildAlgorithmenInterface1::kClusterungPrm, &BildAlgorithmenInterface1::ClusterungPrm, "IDBA_CLUSTERUNG_PRM", 1,
     0},
    {BildAlgorithmenInterface1::kFourierPrm, &BildAlgorithmenInterface1::FourierPrm, "IDBA_FOURIER_PRM", 2, 2},
    {BildAlgorithmenInterface1::kLutPrm, &BildAlgorithmenInterface1::LutPrm, "IDBA_LUT_PRM", 1, 8},
    {BildAlgorithmenInterface1::kShadingPrm, &BildAlgorithmenInterface1::ShadingPrm, "IDBA_SHADING_PRM", 2, 1},
    {BildAlgorithmenInterface1::kTestbildPrm, &BildAlgorithmenInterface1::TestbildPrm, "IDBA_TESTBILD_PRM", 8, 5},
    {BildAlgorithmenInterface1::kVerdopplungPrm, &BildAlgorithmenInterface1::VerdopplungPrm, "IDBA_UNBEKANNT_PRM", 2,
     0},
};

// An identifier that names no block: its name and the largest lengths.
constexpr const char* kUnknownName = "IDBA_UNBEKANNT_PRM";
constexpr int kUnknownInts = 8;
constexpr int kUnknownDoubles = 8;

const BlockInfo* InfoOf(int id)
{
    for (const BlockInfo& info : kBlocks)
        if (info.id == id)
            return &info;
    return nullptr;
}

void SetDefaults(BildAlgorithmenInterface1::ParameterBlock& block, std::initializer_list<int> ints,
                 std::initializer_list<double> doubles)
{
    std::copy(ints.begin(), ints.end(), block.Ints);
    std::copy(doubles.begin(), doubles.end(), block.Doubles);
}

}  // namespace

BildAlgorithmenInterface::~BildAlgorithmenInterface() = default;

BildAlgorithmenInterface1::BildAlgorithmenInterface1()
    : TimeTable(new CTimeTable()),
      FourierObject(nullptr),
      WaveletObject(nullptr),
      LowPass(nullptr),
      WaveletPrm{},
      FourierPrm{},
      RekursiverTiefpassPrm{},
      ClusterungPrm{},
      LutPrm{},
      ShadingPrm{},
      TestbildPrm{},
      VerdopplungPrm{}
{
    SetDefaults(RekursiverTiefpassPrm, {2, 12, 6, 32, 6, 1, 6, 2}, {});
    SetDefaults(ClusterungPrm, {1000}, {});
    SetDefaults(FourierPrm, {1}, {1.0 / 16383.0, 255.0});
    SetDefaults(LutPrm, {0}, {1, 1, 1, 0.5, 1, 0, 1, 0});
    SetDefaults(ShadingPrm, {14, 0}, {99.0});
    SetDefaults(TestbildPrm, {0, 64, 64, 16383, 0, 144, -1, -1}, {0, 0, 512.0, 12288.0, 0});
    SetDefaults(VerdopplungPrm, {1, 0}, {});
}

BildAlgorithmenInterface1::~BildAlgorithmenInterface1()
{
    Reference.Clear();
    LowPassImage.Clear();
    delete LowPass;
    LowPass = nullptr;
    ReleaseTransformObjects();
    delete TimeTable;
}

BildAlgorithmenInterface* CreateBildAlgorithmenInterface(int)
{
    return new BildAlgorithmenInterface1();
}

int GetBildAlgorithmenVersion(int& v1, int& v2, int& v3, int& v4, int& v5, int& v6, int& v7)
{
    int a = 0;
    int b = 0;
    int c = 0;
    BildAlgorithmenInterface* algorithms = CreateBildAlgorithmenInterface(16383);
    algorithms->GetVersion(a, b, c);
    delete algorithms;
    darkroom::SpreadVersion(a, b, c, v1, v2, v3, v4, v5, v6, v7);
    return 0;
}

int BildAlgorithmenInterface1::GetVersion(int& v1, int& v2, int& v3)
{
    v1 = 3;
    v2 = 34;
    v3 = 1;
    return 0;
}

int BildAlgorithmenInterface1::GetLastError()
{
    return 0;
}

int BildAlgorithmenInterface1::SetParameter(int id, int* ints, double* doubles)
{
    const BlockInfo* info = InfoOf(id);
    if (!info)
        return 0;
    if ((info->ints > 0 && !ints) || (info->doubles > 0 && !doubles))
        return -1;
    ParameterBlock& block = this->*(info->member);
    std::copy_n(ints, info->ints, block.Ints);
    if (info->doubles > 0)
        std::copy_n(doubles, info->doubles, block.Doubles);
    block.IsSet = true;
    return 0;
}

int BildAlgorithmenInterface1::GetParameter(int id, int* ints, double* doubles)
{
    const BlockInfo* info = InfoOf(id);
    if (!info)
        return 0;
    if ((info->ints > 0 && !ints) || (info->doubles > 0 && !doubles))
        return -1;
    const ParameterBlock& block = this->*(info->member);
    std::copy_n(block.Ints, info->ints, ints);
    std::copy_n(block.Doubles, info->doubles, doubles);
    return 0;
}

int BildAlgorithmenInterface1::GetParameterLen(int id, int& ints, int& doubles)
{
    const BlockInfo* info = InfoOf(id);
    ints = info ? info->ints : kUnknownInts;
    doubles = info ? info->doubles : kUnknownDoubles;
    return 0;
}

int BildAlgorithmenInterface1::GetParameterName(int id, char* name)
{
    if (!name)
        return -1;
    const BlockInfo* info = InfoOf(id);
    const char* text = info ? info->name : kUnknownName;
    std::memcpy(name, text, std::strlen(text) + 1);
    return 0;
}

int BildAlgorithmenInterface1::WriteParameterToProzessPrm(int id, int nr, ProzessPrmListe* list)
{
    return ParameterRecords::Write(*this, kInterfaceTag, id, nr, list);
}

int BildAlgorithmenInterface1::ReadParameterFromProzessPrm(int id, int nr, ProzessPrmListe* list)
{
    return ParameterRecords::Read(*this, kInterfaceTag, id, nr, list);
}

int BildAlgorithmenInterface1::DeleteParameterFromProzessPrm(int id, int nr, ProzessPrmListe* list)
{
    return ParameterRecords::Delete(kInterfaceTag, id, nr, list);
}

int BildAlgorithmenInterface1::GetParameterNummernFromProzessPrm(int id, int capacity, int& count, int* numbers,
                                                                 ProzessPrmListe* list)
{
    return ParameterRecords::SetNumbers(kInterfaceTag, id, capacity, count, numbers, list);
}

int BildAlgorithmenInterface1::WriteParameterToProzessPrm(ProzessPrmListe* list, int nr)
{
    for (int id : {kWaveletPrm, kRekursiverTiefpassPrm, kClusterungPrm, kFourierPrm, kLutPrm, kShadingPrm,
                   kTestbildPrm})
        WriteParameterToProzessPrm(id, nr, list);
    return 0;
}

int BildAlgorithmenInterface1::ReadParameterFromProzessPrm(ProzessPrmListe* list, int nr)
{
    for (int id : {kWaveletPrm, kRekursiverTiefpassPrm, kClusterungPrm, kFourierPrm, kLutPrm, kShadingPrm,
                   kTestbildPrm})
        ReadParameterFromProzessPrm(id, nr, list);
    return 0;
}

CTimeTable* BildAlgorithmenInterface1::GetZeittabelle()
{
    return TimeTable;
}

bool BildAlgorithmenInterface1::BildDimensionTest(CI2Matrix* a, CI2Matrix* b)
{
    return a && b && a->Columns == b->Columns && a->Rows == b->Rows;
}

void BildAlgorithmenInterface1::StartTiming()
{
    TimeTable->Reset();
    TimeTable->AddEintrag(0, "Start");
}

void BildAlgorithmenInterface1::EndTiming(const char* label)
{
    TimeTable->AddEintrag(1, label);
}
