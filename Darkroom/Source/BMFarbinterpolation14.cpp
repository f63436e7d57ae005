#include "BMFarbinterpolation14.h"

BMFarbinterpolation14::BMFarbinterpolation14() : MemberAlgorithm({}, {}, false) {}

BMFarbinterpolation17::BMFarbinterpolation17() : MemberAlgorithm({}, {}, false) {}
