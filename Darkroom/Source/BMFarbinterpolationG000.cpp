#include "BMFarbinterpolationG000.h"

BMFarbinterpolationG000::BMFarbinterpolationG000() : MemberAlgorithm({}, {}, true) {}
