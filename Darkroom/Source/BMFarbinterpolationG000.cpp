#include "BMFarbinterpolationG000.h"

#include "CTimeTable.h"

#include <cstdio>

namespace {

constexpr int kMaxGrey = 0x3fff;
constexpr int kSendCount = 6;

}  // namespace

BMFarbinterpolationG000::BMFarbinterpolationG000() : MemberAlgorithm({}, {}, true)
{
    MaxGrau = kMaxGrey;
}

int BMFarbinterpolationG000::UpdateZeitTabelle(const char* label)
{
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d ", label ? label : "", Zeilen, Spalten, 0, 0);
    GetZeitTabelle()->AddEintrag(NaechsterSchritt++, text);
    return 1;
}

int BMFarbinterpolationG000::GetMaxRand()
{
    return 0;
}

int BMFarbinterpolationG000::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return kSendCount;
}
