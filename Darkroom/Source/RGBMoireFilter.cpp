#include "RGBMoireFilter.h"

RGBMoireFilter002::RGBMoireFilter002(int maxGrey) : RGBMoireFilter002(maxGrey, 0) {}

RGBMoireFilter002::RGBMoireFilter002(int maxGrey, int firstInt)
    : MemberAlgorithm({FreeInt(firstInt, 200), FreeInt(firstInt + 1, 400), FreeInt(firstInt + 2, 4000),
                       FreeInt(firstInt + 3, 5000)},
                      {}, true),
      Zaehler(kAbortCode)
{
    MaxGrau = maxGrey;
}

int RGBMoireFilter002::SetCountMsg(void* callback)
{
    return Zaehler.SetCountMsg(callback);
}

int RGBMoireFilter002::SetCountMsgmC(void* callback)
{
    return Zaehler.SetCountMsgmC(callback);
}

RGBMoireFilter007::RGBMoireFilter007(int maxGrey) : RGBMoireFilter006(maxGrey, 4) {}
