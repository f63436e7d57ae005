// The parameter blocks of an interface as records of a process-parameter
// list, one record per block under the key (owner kind, block id, set
// number). The owner kind keeps the interfaces of the library apart in one
// list. Every interface that files its blocks goes through these functions,
// so all of them read a record the same way:
// - a record shorter than its block is completed with the block's current
//   values, a longer one is read up to the block's length;
// - a block id without a length entry is written from zeroed buffers, so the
//   values the interface does not fill are 0.
#pragma once

#include "ProzessPrm.h"
#include "ProzessPrmListe.h"

#include <algorithm>
#include <array>

namespace ParameterRecords {

// Values of one record that a block can hold at most.
constexpr int kBufferEntries = 100;
constexpr int kKeyLength = 3;

struct Buffers
{
    std::array<int, kBufferEntries> Ints{};
    std::array<double, kBufferEntries> Doubles{};
};

// The block's lengths as the owner reports them, inside the buffers.
template <typename Owner>
void BlockLengths(Owner& owner, int id, int& ints, int& doubles)
{
    ints = 0;
    doubles = 0;
    owner.GetParameterLen(id, ints, doubles);
    ints = std::clamp(ints, 0, kBufferEntries);
    doubles = std::clamp(doubles, 0, kBufferEntries);
}

// Replaces the record of (kind, id, set) by the block's current values.
template <typename Owner>
int Write(Owner& owner, int kind, int id, int set, ProzessPrmListe* list)
{
    if (!list)
        return -1;
    const int key[kKeyLength] = {kind, id, set};
    int ints = 0;
    int doubles = 0;
    BlockLengths(owner, id, ints, doubles);
    Buffers values;
    char name[ProzessPrm::kNameSize] = {};
    owner.GetParameter(id, values.Ints.data(), values.Doubles.data());
    owner.GetParameterName(id, name);
    ProzessPrm record;
    record.Init(kKeyLength, key, ints, values.Ints.data(), doubles, values.Doubles.data(), name);
    list->Del(kKeyLength, key);
    list->Add(record);
    return 0;
}

// Applies the record of (kind, id, set) through the owner's SetParameter;
// without such a record nothing changes.
template <typename Owner>
int Read(Owner& owner, int kind, int id, int set, ProzessPrmListe* list)
{
    if (!list)
        return -1;
    const int key[kKeyLength] = {kind, id, set};
    ProzessPrm record;
    if (list->Get(kKeyLength, key, record) != 0)
        return 0;
    int ints = 0;
    int doubles = 0;
    BlockLengths(owner, id, ints, doubles);
    Buffers values;
    owner.GetParameter(id, values.Ints.data(), values.Doubles.data());
    if (record.IPrm)
        std::copy_n(record.IPrm, std::clamp(record.IPrmLen, 0, ints), values.Ints.data());
    if (record.DPrm)
        std::copy_n(record.DPrm, std::clamp(record.DPrmLen, 0, doubles), values.Doubles.data());
    owner.SetParameter(id, values.Ints.data(), values.Doubles.data());
    return 0;
}

inline int Delete(int kind, int id, int set, ProzessPrmListe* list)
{
    if (!list)
        return -1;
    const int key[kKeyLength] = {kind, id, set};
    list->Del(kKeyLength, key);
    return 0;
}

// The set numbers stored for block id, in the list's order, at most capacity.
inline int SetNumbers(int kind, int id, int capacity, int& count, int* sets, ProzessPrmListe* list)
{
    count = 0;
    if (!list || (capacity > 0 && !sets))
        return -1;
    for (ProzessPrmKnoten* node = list->Kopf; node && count < capacity; node = node->Next) {
        const ProzessPrm& record = node->Prm;
        if (record.OPrmLen >= kKeyLength && record.OPrm[0] == kind && record.OPrm[1] == id)
            sets[count++] = record.OPrm[2];
    }
    return 0;
}

}  // namespace ParameterRecords
