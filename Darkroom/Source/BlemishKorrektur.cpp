#include "BlemishKorrektur.h"

// Values the corrections leave unset start at 0.
BlemishKorrektur000::BlemishKorrektur000() : MemberAlgorithm({FreeInt(0, 0), FreeInt(1, 0)}, {}, false) {}

BlemishClusterKorrektur3::BlemishClusterKorrektur3()
    : MemberAlgorithm({FreeInt(0, 0), FreeInt(1, 0), FreeInt(2, 0)}, {{0, 0.0}}, false)
{
}

BlemishClusterGlaettung2::BlemishClusterGlaettung2()
    : MemberAlgorithm({FreeInt(0, 0), FreeInt(1, 0), FreeInt(3, 0)}, {}, false)
{
}
