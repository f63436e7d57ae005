// The printed layout of objects and records on the "Info" channel: a header
// line "name@address={" at the object's level, one "member=value," line per
// member one level deeper, and a closing "}" at the object's level.
#pragma once

#include "HCExport.h"
#include "TKString.h"

class HC_EXPORT HCPrintLayout {
public:
    // Writes the header line; the destructor writes the closing line.
    HCPrintLayout(const char* name, const void* address, int level, const char* closing = "}");
    ~HCPrintLayout();
    HCPrintLayout(const HCPrintLayout&) = delete;
    HCPrintLayout& operator=(const HCPrintLayout&) = delete;

    int Level() const { return mLevel; }

    void Member(const char* name, const char* value);
    void Member(const char* name, unsigned long long value);
    void Member(const char* name, long long value);
    void Member(const char* name, double value);

private:
    int mLevel;
    const char* mClosing;
};
