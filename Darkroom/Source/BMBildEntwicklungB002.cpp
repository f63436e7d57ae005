#include "BMBildEntwicklungB002.h"

#include "CTimeTable.h"
#include "ImageChecks.h"

#include <algorithm>

int BMBildEntwicklungB002::SetParameter(int* ints, double* doubles)
{
    const int result = BMBildEntwicklungB001::SetParameter(ints, doubles);
    if (result != 0)
        return result;
    const std::array<int, 3> levels = Einstellungen.ClipLevels();
    std::copy(levels.begin(), levels.end(), WeissPunkt);
    return 0;
}

int BMBildEntwicklungB002::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    if (!development::UsableSettings(Einstellungen)) {
        development::StartTable(*Zeittabelle);
        return kRefused;
    }
    return DevelopCells(mosaic, output, Einstellungen.RedOffset, WeissPunkt, true, "BMBildEntwicklungB002");
}
