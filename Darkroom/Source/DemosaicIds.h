// Algorithm ids of the demosaic variants (not exported). Ids of the 0xx, D
// and G series name variant number id - first id of the series.
#pragma once

namespace darkroom {

constexpr int kFirst000 = 2001;
constexpr int kFirstD000 = 2101;
constexpr int kFirstG000 = 2201;

// The 0xx ids with a held variant of their own.
inline bool IsHeld000(int id)
{
    return id == 2015 || id == 2018 || id == 2027 || id == 2032 || (id >= 2034 && id <= 2038) ||
           (id >= 2041 && id <= 2044);
}

// The ids whose variant is built for each call and not held.
inline bool IsPerCall000(int id)
{
    return id >= 2019 && id <= 2021;
}

inline bool IsD000(int id)
{
    return id == 2105 || id == 2109 || id == 2113 || id == 2114 || (id >= 2116 && id <= 2120) ||
           (id >= 2131 && id <= 2133);
}

inline bool IsG000(int id)
{
    return id >= 2202 && id <= 2204;
}

}  // namespace darkroom
