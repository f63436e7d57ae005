#include "BlemishBlinkerSuche.h"

BlemishBlinkerSuche001::BlemishBlinkerSuche001(int maxGrey)
    : BlemishBlinkerSuche001(maxGrey, {FreeInt(0, 1), FreeInt(1, 300), FreeInt(2, -300)})
{
}

BlemishBlinkerSuche001::BlemishBlinkerSuche001(int maxGrey, std::initializer_list<IntSlot> ints)
    : MemberAlgorithm(ints, {}, true)
{
    MaxGrau = maxGrey;
}

BlemishBlinkerSuche002::BlemishBlinkerSuche002(int maxGrey)
    : BlemishBlinkerSuche001(maxGrey, {FreeInt(0, 1), FreeInt(3, 500), FreeInt(4, -300)})
{
}

BlemishBlinkerSuche003::BlemishBlinkerSuche003(int maxGrey)
    : BlemishBlinkerSuche002(maxGrey, {FreeInt(0, 1), FreeInt(3, 500), FreeInt(4, -300), FreeInt(5, 250)})
{
}

BlemishBlinkerSuche005::BlemishBlinkerSuche005(int maxGrey)
    : BlemishBlinkerSuche003(maxGrey, {FreeInt(0, 1), FreeInt(3, 500), FreeInt(4, -300), FreeInt(5, 250),
                                       FreeInt(6, 0), FreeInt(7, 0), FreeInt(8, 0)})
{
}

BlemishBlinkerSucheA001::BlemishBlinkerSucheA001(int maxGrey)
    : BlemishBlinkerSucheA001(maxGrey, {FreeInt(9, 100), FreeInt(10, 500)})
{
}

BlemishBlinkerSucheA001::BlemishBlinkerSucheA001(int maxGrey, std::initializer_list<IntSlot> ints)
    : MemberAlgorithm(ints, {}, true)
{
    MaxGrau = maxGrey;
}

BlemishBlinkerSucheA002::BlemishBlinkerSucheA002(int maxGrey)
    : BlemishBlinkerSucheA001(maxGrey, {FreeInt(9, 100), FreeInt(10, 500), FreeInt(11, 1), FreeInt(12, 1)})
{
}

BlemishBlinkerSucheB001::BlemishBlinkerSucheB001(int maxGrey)
    : MemberAlgorithm({FreeInt(9, 100), FreeInt(10, 500), FreeInt(11, 1), FreeInt(12, 1), FreeInt(13, 5),
                       FreeInt(14, 5)},
                      {}, true)
{
    MaxGrau = maxGrey;
}
