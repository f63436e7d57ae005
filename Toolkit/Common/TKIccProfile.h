// ICC profile helpers over the colour-management service: opening profiles,
// the header facts callers need, colorant and tone-curve tags, quality and
// intent in the header, and colour worlds from two profiles. Every function
// answers the service's or the file system's status (0 for success) unless
// said otherwise; on failure outputs stay unwritten.
#pragma once

#include "TKExport.h"

#include <ColorSync.h>

class TKPath;

using TKIccProfileRef = OpaqueCMProfileRef*;

// -43 when the file does not exist.
TK_EXPORT int TKOpenIccProfile(const TKPath& path, OpaqueCMProfileRef** profile);
TK_EXPORT int TKOpenIccProfile(const void* data, unsigned long size, OpaqueCMProfileRef** profile);
TK_EXPORT int TKCloseIccProfile(OpaqueCMProfileRef* const& profile);
// The system's default profile for the Lab colour space.
TK_EXPORT int TKGetLabProfileRef(OpaqueCMProfileRef** profile);
// Sets the header's quality (flag bits 16 and 17: 0 normal, 1 draft, 2 best)
// and rendering intent.
TK_EXPORT int TKSetIccProfileProperties(OpaqueCMProfileRef* profile, unsigned int quality, unsigned int intent);
TK_EXPORT int TKGetIccProfileDescriptions(OpaqueCMProfileRef* const& profile, char* asciiName,
                                          unsigned int* asciiCount, unsigned char* macName, short* macScript,
                                          unsigned short* unicodeName, unsigned long* unicodeCount);
// The header's data colour space, '????' when the header cannot be read.
TK_EXPORT unsigned int TKGetIccProfileDeviceColorSpace(OpaqueCMProfileRef* const& profile);
// 1 for 'GRAY', 4 for 'CMYK', 3 otherwise (also when the header cannot be read).
TK_EXPORT unsigned int TKGetIccProfileNumDeviceColorChannels(OpaqueCMProfileRef* const& profile);
// The header's rendering intent, 0 when the header cannot be read.
TK_EXPORT unsigned int TKGetIccProfileRenderingIntent(OpaqueCMProfileRef* const& profile);
// X, Y and Z of an XYZ tag.
TK_EXPORT int TKGetIccProfileColorant(OpaqueCMProfileRef* const& profile, unsigned int tag, double* xyz);
// Columns red, green, blue ('rXYZ', 'gXYZ', 'bXYZ'); rows X, Y, Z.
TK_EXPORT int TKGetIccProfileColorantsMatrix(OpaqueCMProfileRef* const& profile, double (*matrix)[3]);
// The gamma of the green tone curve: a one-entry 'curv' gives its 8.8 value,
// a longer one the least-squares slope of ln(output) over ln(input) over its
// non-zero entries. -108 for a curve that is not of type 'curv', -50 for an
// empty curve, one without a usable fit or one whose count exceeds its data.
TK_EXPORT int TKGetIccProfileGammaFromTRC(OpaqueCMProfileRef* const& profile, double* gamma);
// A world from the source to the destination profile at the intent, best
// quality, with the colour-management module given (0: any).
TK_EXPORT int TKConcatIccColorWorld(OpaqueCMWorldRef** world, OpaqueCMProfileRef* const& source,
                                    OpaqueCMProfileRef* const& destination, unsigned int intent, unsigned int cmm);
