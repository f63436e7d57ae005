// The pipeline functions' parameter sets and strength tables: which block of
// which interface a function takes its settings from, the sets stored in the
// function parameter list, and the tables that choose a set number from the
// image's ISO value and a strength level.
#include "BildEntwicklungInterface1.h"

#include "PipelineFunctionBlocks.h"

#include <type_traits>

using pipeline_blocks::IsFunctionId;

ISOundEntwStaerkeToFktPrm* BildEntwicklungInterface1::StrengthTableOf(int id)
{
    int table = -1;
    switch (id) {
    case 6: table = 0; break;
    case 7: table = 1; break;
    case 14: case 39: table = 2; break;
    case 10: table = 3; break;
    case 9: table = 4; break;
    case 11: table = 5; break;
    case 22: table = 6; break;
    case 5: table = 7; break;
    default: return nullptr;
    }
    return &strengthTables_[static_cast<std::size_t>(table)];
}

int BildEntwicklungInterface1::WriteFunktionsPrmToListe(int id, int number)
{
    if (!IsFunctionId(id))
        return -1;
    if (functionList_)
        ForEachInstance(id, false, [&](auto& i, int block) { i.WriteParameterToProzessPrm(block, number, functionList_); });
    return 0;
}

// Every instance of all stripes reads set number of id's block.
void BildEntwicklungInterface1::LoadFunctionSet(int id, int number)
{
    CurrentParameterNumber[static_cast<std::size_t>(id)] = number;
    ReloadFlag[static_cast<std::size_t>(id)] = 0;
    if (functionList_)
        ForEachInstance(id, true, [&](auto& i, int block) { i.ReadParameterFromProzessPrm(block, number, functionList_); });
}

int BildEntwicklungInterface1::ReadFunktionsPrmFromListe(int id, int number)
{
    if (!IsFunctionId(id))
        return -1;
    LoadFunctionSet(id, number);
    // The tone curve and the recursive low pass feed the curve table.
    if (id == 14 || id == 39 || id == 22)
        CalculateNewLUT();
    if (id == 29)
        TintWhiteCorrectionLoaded = true;
    else if (id == 30)
        RgbWhiteCorrectionLoaded = true;
    return 0;
}

int BildEntwicklungInterface1::DeleteFunktionsPrmFromListe(int id, int number)
{
    if (!IsFunctionId(id))
        return -1;
    if (functionList_)
        ForEachInstance(id, false, [&](auto& i, int block) { i.DeleteParameterFromProzessPrm(block, number, functionList_); });
    return 0;
}

int BildEntwicklungInterface1::GetFunktionsPrmNummernFromListe(int id, int max, int& count, int* numbers)
{
    if (!IsFunctionId(id))
        return -1;
    if (!functionList_)
        return 0;
    ForEachInstance(id, false, [&](auto& i, int block) {
        // The pipeline's own numbers come sorted, the interfaces' in list order.
        if constexpr (std::is_same_v<std::decay_t<decltype(i)>, BildEntwicklungInterface1>)
            i.GetParameterNummern(block, max, count, numbers, functionList_);
        else
            i.GetParameterNummernFromProzessPrm(block, max, count, numbers, functionList_);
    });
    return 0;
}

int BildEntwicklungInterface1::SetFunktionsParameter(int id, int number, int* ints, double* doubles)
{
    if (!IsFunctionId(id))
        return -1;
    CurrentParameterNumber[static_cast<std::size_t>(id)] = number;
    ReloadFlag[static_cast<std::size_t>(id)] = 0;
    ForEachInstance(id, true, [&](auto& i, int block) { i.SetParameter(block, ints, doubles); });
    return WriteFunktionsPrmToListe(id, number);
}

int BildEntwicklungInterface1::GetFunktionsParameter(int id, int number, int* ints, double* doubles)
{
    if (!IsFunctionId(id))
        return -1;
    LoadFunctionSet(id, number);
    ForEachInstance(id, false, [&](auto& i, int block) { i.GetParameter(block, ints, doubles); });
    return 0;
}

int BildEntwicklungInterface1::GetFunktionsParameterLen(int id, int& ints, int& doubles)
{
    if (!IsFunctionId(id))
        return -1;
    ForEachInstance(id, false, [&](auto& i, int block) { i.GetParameterLen(block, ints, doubles); });
    return 0;
}

int BildEntwicklungInterface1::SetFunktionsPrmUpdate(int id)
{
    if (!IsFunctionId(id))
        return -1;
    CurrentParameterNumber[static_cast<std::size_t>(id)] = -1;
    return 0;
}

int BildEntwicklungInterface1::WriteFunktionsStaerkePrmToListe(int id, int number)
{
    ISOundEntwStaerkeToFktPrm* table = StrengthTableOf(id);
    return table && functionList_ ? table->WriteParameterToProzessPrm(functionList_, number) : 0;
}

int BildEntwicklungInterface1::ReadFunktionsStaerkePrmFromListe(int id, int number)
{
    ISOundEntwStaerkeToFktPrm* table = StrengthTableOf(id);
    return table && functionList_ ? table->ReadParameterFromProzessPrm(functionList_, number) : 0;
}

int BildEntwicklungInterface1::DeleteFunktionsStaerkePrmFromListe(int id, int number)
{
    ISOundEntwStaerkeToFktPrm* table = StrengthTableOf(id);
    return table && functionList_ ? table->DeleteParameterFromProzessPrm(functionList_, number) : 0;
}

int BildEntwicklungInterface1::GetFunktionsStaerkePrmNummernFromListe(int id, int max, int& count, int* numbers)
{
    ISOundEntwStaerkeToFktPrm* table = StrengthTableOf(id);
    return table && functionList_ ? table->GetParameterNummernFromProzessPrm(max, count, numbers, functionList_) : 0;
}

int BildEntwicklungInterface1::GetFunktionsStaerkeAnz(int id, int& levels)
{
    levels = 0;
    if (ISOundEntwStaerkeToFktPrm* table = StrengthTableOf(id))
        levels = table->LevelCount;
    return 0;
}

int BildEntwicklungInterface1::SetFunktionsStaerkeParameter(int id, int* ints, double* doubles)
{
    ISOundEntwStaerkeToFktPrm* table = StrengthTableOf(id);
    return table ? table->SetParameter(ints, doubles) : 0;
}

int BildEntwicklungInterface1::GetFunktionsStaerkeParameter(int id, int* ints, double* doubles)
{
    ISOundEntwStaerkeToFktPrm* table = StrengthTableOf(id);
    return table ? table->GetParameter(ints, doubles) : 0;
}

int BildEntwicklungInterface1::GetFunktionsStaerkeParameterLen(int id, int& ints, int& doubles)
{
    ISOundEntwStaerkeToFktPrm* table = StrengthTableOf(id);
    return table ? table->GetParameterLen(ints, doubles) : 0;
}

int BildEntwicklungInterface1::GetFunktionsParameterNummer2(int id, int level, int iso, int& number)
{
    number = -1;
    ISOundEntwStaerkeToFktPrm* table = StrengthTableOf(id);
    if (!table)
        return 0;
    int row = 0;
    table->GetISOInd(iso, row);
    if (level < 0)
        level += table->LevelCount;
    table->GetPrmNr(row, level, number);
    return 0;
}

int BildEntwicklungInterface1::SetFunktionsParameter2(int id, int level, int iso, int* ints, double* doubles)
{
    int number = -1;
    GetFunktionsParameterNummer2(id, level, iso, number);
    return number < 0 ? 0 : SetFunktionsParameter(id, number, ints, doubles);
}

int BildEntwicklungInterface1::GetFunktionsParameter2(int id, int level, int iso, int* ints, double* doubles)
{
    int number = -1;
    GetFunktionsParameterNummer2(id, level, iso, number);
    return number < 0 ? 0 : GetFunktionsParameter(id, number, ints, doubles);
}

int BildEntwicklungInterface1::SetFunktionsStaerkeUndSkip(int id, int level, int skip)
{
    if (ISOundEntwStaerkeToFktPrm* table = StrengthTableOf(id))
        table->SetStaerkeAktundSkip(level, skip);
    return 0;
}

int BildEntwicklungInterface1::UpdateStaerkePrmNr(int id, int iso, int& number)
{
    // The colour functions with white share the colour table.
    const int tableId = id == 18 || id == 38 || id == 40 ? 10 : id;
    if (ISOundEntwStaerkeToFktPrm* table = StrengthTableOf(tableId))
        table->GetPrmNrMitSkip(iso, number);
    return 0;
}
