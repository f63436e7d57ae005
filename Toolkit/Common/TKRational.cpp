// The Toolkit's instances of every fraction type. The header's extern
// declarations carry TK_EXPORT, which these definitions take over.
#include "TKRational.h"

template class TKRational<TKSRat8_t, signed char>;
template class TKRational<TKURat8_t, unsigned char>;
template class TKRational<TKSRat16_t, short>;
template class TKRational<TKURat16_t, unsigned short>;
template class TKRational<TKSRat32_t, int>;
template class TKRational<TKURat32_t, unsigned int>;
template class TKRational<TKSRat64_t, long long>;
template class TKRational<TKURat64_t, unsigned long long>;
