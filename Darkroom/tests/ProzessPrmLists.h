// Lists of process-parameter records built and described in tests.
#pragma once

#include "ProzessPrmListe.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace prozessprm_test {

inline std::unique_ptr<ProzessPrmListe> NewList()
{
    return std::unique_ptr<ProzessPrmListe>(CreateProzessPrmListe());
}

inline void Add(ProzessPrmListe& list, const char* name, std::vector<int> o, std::vector<int> i, std::vector<double> d)
{
    ProzessPrm r;
    r.Init(static_cast<int>(o.size()), o.data(), static_cast<int>(i.size()), i.data(), static_cast<int>(d.size()),
           d.data(), name);
    list.Add(r);
}

// One record as "name|o o|i i|d d", doubles at full precision.
inline std::string Describe(const ProzessPrm& r)
{
    std::ostringstream s;
    s.precision(17);
    s << r.Name << '|';
    for (int k = 0; k < r.OPrmLen; ++k)
        s << r.OPrm[k] << ' ';
    s << '|';
    for (int k = 0; k < r.IPrmLen; ++k)
        s << r.IPrm[k] << ' ';
    s << '|';
    for (int k = 0; k < r.DPrmLen; ++k)
        s << r.DPrm[k] << ' ';
    return s.str();
}

// The records in list order.
inline std::vector<std::string> Describe(const ProzessPrmListe& list)
{
    std::vector<std::string> records;
    for (const ProzessPrmKnoten* n = list.Kopf; n; n = n->Next)
        records.push_back(Describe(n->Prm));
    return records;
}

}  // namespace prozessprm_test
