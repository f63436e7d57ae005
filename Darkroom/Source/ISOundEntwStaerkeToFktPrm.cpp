#include "ISOundEntwStaerkeToFktPrm.h"

#include "ParameterRecords.h"

#include <algorithm>

ISOundEntwStaerkeToFktPrm::ISOundEntwStaerkeToFktPrm(int tag)
    : BlockId(0), IsoCount(0), LevelCount(0), CurrentLevel(0), Skip(1), Tag(tag)
{
}

ISOundEntwStaerkeToFktPrm::~ISOundEntwStaerkeToFktPrm() = default;

int ISOundEntwStaerkeToFktPrm::Clear()
{
    IsoValues.clear();
    Numbers.clear();
    IsoCount = 0;
    LevelCount = 0;
    return 0;
}

int ISOundEntwStaerkeToFktPrm::Assign(int a, int b, const int* isoValues, const int* numbers, int fill)
{
    if (a < 1 || a > kMaxIsoCount || b < 0 || b > kMaxLevelCount || !isoValues)
        return -1;
    IsoValues.assign(isoValues, isoValues + a);
    if (numbers)
        Numbers.assign(numbers, numbers + a * b);
    else
        Numbers.assign(static_cast<std::size_t>(a * b), fill);
    IsoCount = a;
    LevelCount = b;
    return 0;
}

int ISOundEntwStaerkeToFktPrm::Init(int blockId, const char* name, int a, const int* isoValues, int b, int fill)
{
    if (Assign(a, b, isoValues, nullptr, fill) != 0)
        return -1;
    BlockId = blockId;
    Name.assign(name ? name : "");
    Name.resize(std::min<std::size_t>(Name.size(), ProzessPrm::kNameSize - 1));
    return 0;
}

int ISOundEntwStaerkeToFktPrm::SetPrmNr(int row, int level, int value)
{
    if (row < 0 || row >= IsoCount || level < 0 || level >= LevelCount)
        return -1;
    Numbers[static_cast<std::size_t>(row * LevelCount + level)] = value;
    return 0;
}

int ISOundEntwStaerkeToFktPrm::GetPrmNr(int row, int level, int& number)
{
    if (row < 0 || row >= IsoCount || level < 0 || level >= LevelCount)
        return -1;
    number = Numbers[static_cast<std::size_t>(row * LevelCount + level)];
    return 0;
}

int ISOundEntwStaerkeToFktPrm::GetISOInd(int iso, int& row)
{
    int i = 0;
    while (i < IsoCount - 1 && IsoValues[static_cast<std::size_t>(i)] < iso)
        ++i;
    row = i;
    return -1;
}

int ISOundEntwStaerkeToFktPrm::GetPrmNrMitSkip(int iso, int& number)
{
    if (Skip != 0)
        return 0;
    int row = 0;
    GetISOInd(iso, row);
    GetPrmNr(row, CurrentLevel, number);
    return 0;
}

int ISOundEntwStaerkeToFktPrm::SetStaerkeAktundSkip(int level, int skip)
{
    if (level >= 0 && level < LevelCount)
        CurrentLevel = level;
    Skip = skip;
    return 0;
}

int ISOundEntwStaerkeToFktPrm::SetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    const int a = ints[0];
    const int b = ints[1];
    if (a < 1 || a > kMaxIsoCount || b < 0 || b > kMaxLevelCount)
        return -1;
    return Assign(a, b, ints + 2, ints + 2 + a, 0);
}

int ISOundEntwStaerkeToFktPrm::GetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[0] = IsoCount;
    ints[1] = LevelCount;
    std::copy(IsoValues.begin(), IsoValues.end(), ints + 2);
    std::copy(Numbers.begin(), Numbers.end(), ints + 2 + IsoCount);
    return 0;
}

int ISOundEntwStaerkeToFktPrm::GetParameterLen(int& ints, int& doubles)
{
    ints = IsoCount + IsoCount * LevelCount + 2;
    doubles = 0;
    return 0;
}

int ISOundEntwStaerkeToFktPrm::WriteParameterToProzessPrm(ProzessPrmListe* list, int set)
{
    if (!list)
        return -1;
    const int key[ParameterRecords::kKeyLength] = {Tag, BlockId, set};
    int n = 0;
    int unused = 0;
    GetParameterLen(n, unused);
    std::vector<int> ints(static_cast<std::size_t>(n));
    GetParameter(ints.data(), nullptr);
    ProzessPrm record;
    record.Init(ParameterRecords::kKeyLength, key, n, ints.data(), 0, nullptr, Name.c_str());
    list->Del(ParameterRecords::kKeyLength, key);
    list->Add(record);
    return 0;
}

int ISOundEntwStaerkeToFktPrm::ReadParameterFromProzessPrm(ProzessPrmListe* list, int set)
{
    if (!list)
        return -1;
    const int key[ParameterRecords::kKeyLength] = {Tag, BlockId, set};
    ProzessPrm record;
    if (list->Get(ParameterRecords::kKeyLength, key, record) != 0)
        return 0;
    // The record's counts say how long the table is; a record too short for
    // them is damaged, not a block to complete.
    if (record.IPrmLen < 2)
        return -1;
    const long long a = record.IPrm[0];
    const long long b = record.IPrm[1];
    if (a < 1 || a > kMaxIsoCount || b < 0 || b > kMaxLevelCount || record.IPrmLen < 2 + a + a * b)
        return -1;
    return SetParameter(record.IPrm, nullptr);
}

int ISOundEntwStaerkeToFktPrm::DeleteParameterFromProzessPrm(ProzessPrmListe* list, int set)
{
    return ParameterRecords::Delete(Tag, BlockId, set, list);
}

int ISOundEntwStaerkeToFktPrm::GetParameterNummernFromProzessPrm(int max, int& count, int* numbers,
                                                                 ProzessPrmListe* list)
{
    return ParameterRecords::SetNumbers(Tag, BlockId, max, count, numbers, list);
}
