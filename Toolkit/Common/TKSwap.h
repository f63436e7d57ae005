// Byte order: reversing the bytes of 16-, 32- and 64-bit values, in place or
// while copying (counts are element counts; addresses need no alignment), and
// reversing the fields of a record after a layout text.
#pragma once

#include "TKExport.h"

TK_EXPORT void TKSwap(short* values, unsigned long n);
TK_EXPORT void TKSwap(int* values, unsigned long n);
TK_EXPORT void TKSwap(long long* values, unsigned long n);
TK_EXPORT void TKSwapCopy(const short* source, short* target, unsigned long n);
TK_EXPORT void TKSwapCopy(const int* source, int* target, unsigned long n);
TK_EXPORT void TKSwapCopy(const long long* source, long long* target, unsigned long n);

// The layout is a comma-separated list of items, each a decimal count
// directly followed by a size letter: 'a' 1 byte (left as it is), 'b' 2 bytes,
// 'c' 4 bytes, 'd' 8 bytes (either case); anything after the letter up to the
// next comma is skipped. The items must cover the record exactly ("4c,64a,4c"
// on 96 bytes). Throws std::invalid_argument "specifier string contains
// invalid size character" and std::range_error "specifier string too long" or
// "specifier string too short"; items before the failing one stay applied.
TK_EXPORT void TKSwapStruct(void* record, unsigned int length, const char* layout);
