// The lens-distortion corrector that the interpolation interface holds.
#pragma once

#include "DarkroomExport.h"

class DARKROOM_EXPORT CKameraVerzeichnungskorrektur000
{
public:
    CKameraVerzeichnungskorrektur000();
    virtual ~CKameraVerzeichnungskorrektur000();

    // Image width and height given with the last model; 0 before the first.
    int Breite;
    int Hoehe;
};
