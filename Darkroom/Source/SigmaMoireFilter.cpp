#include "SigmaMoireFilter.h"

SigmaMoireFilter000::SigmaMoireFilter000()
    : MemberAlgorithm({{0, 10, 1, kNoLimit}, {1, 20, 1, kNoLimit}}, {}, true)
{
}
