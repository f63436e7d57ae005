// A chain of ICC profiles and, once prepared, its transform (lcms2), taking
// and giving three values in the fraction encoding of the ICC-profile
// transformation interface. Its interface shows nothing of lcms2, which the
// library keeps to itself.
#pragma once

#include "DarkroomExport.h"

#include <cstddef>
#include <memory>

class DARKROOM_EXPORT IccProfileChain
{
public:
    IccProfileChain();
    ~IccProfileChain();
    IccProfileChain(const IccProfileChain&) = delete;
    IccProfileChain& operator=(const IccProfileChain&) = delete;

    // Appends an opened profile (an lcms2 profile handle, taken over whatever
    // the result); a status of IccProfileStatus.
    int Append(void* profile, int intent);
    // 0, or -1 when the chain is empty or cannot be built.
    int Prepare();
    bool Ready() const;
    // Converts count colours of three floats each, in place.
    void Apply(float* values, int count) const;
    std::size_t ProfileCount() const;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};
