// The seven outputs of the library's interface version queries (not exported).
#pragma once

namespace darkroom {

// The interface's three version numbers, then 1, 1, then the second and third
// numbers again.
inline void SpreadVersion(int a, int b, int c, int& v1, int& v2, int& v3, int& v4, int& v5, int& v6, int& v7)
{
    v1 = a;
    v2 = b;
    v3 = c;
    v4 = 1;
    v5 = 1;
    v6 = b;
    v7 = c;
}

}  // namespace darkroom
