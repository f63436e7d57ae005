// A defect list as one line of text, every kind, record and mask in order,
// so that two lists compare equal exactly when their texts do.
#pragma once

#include "CBlemishPixel.h"

#include <sstream>
#include <string>

inline std::string Describe(const CBlemishPixel& list)
{
    std::ostringstream s;
    s << list.Zeilenanzahl << "x" << list.Spaltenanzahl << " P";
    for (int i = 0; i < list.Punktdefekte; ++i)
        s << " " << list.PDV->V[static_cast<std::size_t>(i)].znr << "," << list.PDV->V[static_cast<std::size_t>(i)].snr;
    s << " S";
    for (int i = 0; i < list.Spaltendefekte; ++i)
    {
        const auto& r = list.SDV->V[static_cast<std::size_t>(i)];
        s << " " << r.snr << ":" << r.znr_first << "-" << r.znr_last;
    }
    s << " Z";
    for (int i = 0; i < list.Zeilendefekte; ++i)
    {
        const auto& r = list.ZDV->V[static_cast<std::size_t>(i)];
        s << " " << r.znr << ":" << r.snr_first << "-" << r.snr_last;
    }
    if (const auto* withClusters = dynamic_cast<const CBlemishPixel1*>(&list))
    {
        s << " C";
        for (int i = 0; i < withClusters->Clusterdefekte; ++i)
        {
            const auto& c = withClusters->CDV->V[static_cast<std::size_t>(i)];
            s << " " << c.znr_first << "," << c.snr_first << " " << c.height << "x" << c.width << " ";
            for (long long k = 0; k < c.Area(); ++k)
                s << int(c.mask[static_cast<std::size_t>(k)]);
        }
    }
    if (const auto* full = dynamic_cast<const CBlemishPixel2*>(&list))
    {
        s << " D";
        for (int i = 0; i < full->DoppelSpaltendefekte; ++i)
        {
            const auto& r = full->DSDV->V[static_cast<std::size_t>(i)];
            s << " " << r.snr << ":" << r.znr_first << "-" << r.znr_last;
        }
        s << " L" << full->Korrelationslaenge;
    }
    return s.str();
}
