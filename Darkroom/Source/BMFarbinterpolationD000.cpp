#include "BMFarbinterpolationD000.h"

BMFarbinterpolationD000::BMFarbinterpolationD000() : MemberAlgorithm({}, {}, true) {}

BMFarbinterpolationG000::BMFarbinterpolationG000() : MemberAlgorithm({}, {}, true) {}
