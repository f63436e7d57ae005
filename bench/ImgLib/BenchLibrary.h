// Starts the image library once per benchmark program, whichever benchmark
// of it runs first.
#pragma once

#include "ImgLib.h"

inline void StartImgLib()
{
    static const bool started = ImgLib::Init();
    (void)started;
}
