// The interface's parameter blocks saved into and loaded from process-
// parameter lists, under the owner kind of the interpolation interface.
#include "HalmoInterpolationsInterface1.h"
#include "ParameterRecords.h"

namespace {

constexpr int kOwnerKind = 0;

// The blocks of a saved set, in the order they are written and read: the
// general block comes first, so the max grey is in place before the other
// blocks reach their members.
constexpr int kSavedBlocks[] = {1999, 1, 251, 501, 2000, 4001, 7001, 5001, 6001, 11001, 18001, 19001, 20001};

}  // namespace

int HalmoInterpolationsInterface1::WriteParameterToProzessPrm(ProzessPrmListe* list, int set)
{
    for (int id : kSavedBlocks)
        WriteParameterToProzessPrm(id, set, list);
    return 0;
}

int HalmoInterpolationsInterface1::ReadParameterFromProzessPrm(ProzessPrmListe* list, int set)
{
    for (int id : kSavedBlocks)
        ReadParameterFromProzessPrm(id, set, list);
    return 0;
}

int HalmoInterpolationsInterface1::WriteParameterToProzessPrm(int id, int set, ProzessPrmListe* list)
{
    return ParameterRecords::Write(*this, kOwnerKind, id, set, list);
}

int HalmoInterpolationsInterface1::ReadParameterFromProzessPrm(int id, int set, ProzessPrmListe* list)
{
    return ParameterRecords::Read(*this, kOwnerKind, id, set, list);
}

int HalmoInterpolationsInterface1::DeleteParameterFromProzessPrm(int id, int set, ProzessPrmListe* list)
{
    return ParameterRecords::Delete(kOwnerKind, id, set, list);
}

int HalmoInterpolationsInterface1::GetParameterNummernFromProzessPrm(int id, int capacity, int& count, int* sets,
                                                                     ProzessPrmListe* list)
{
    return ParameterRecords::SetNumbers(kOwnerKind, id, capacity, count, sets, list);
}
