#include "HCPrintLayout.h"

#include "HCDebug.h"

#include <cstdio>

HCPrintLayout::HCPrintLayout(const char* name, const void* address, int level, const char* closing)
    : mLevel(level)
    , mClosing(closing)
{
    char text[64];
    std::snprintf(text, sizeof text, "@%p={", address);
    TKString line(name);
    line += text;
    HCDebug::PrintLine(level, line);
}

HCPrintLayout::~HCPrintLayout()
{
    try {
        HCDebug::PrintLine(mLevel, mClosing);
    } catch (...) {
        // A failed log write must not end the program.
    }
}

void HCPrintLayout::Member(const char* name, const char* value)
{
    TKString line(name);
    line += '=';
    line += value;
    line += ',';
    HCDebug::PrintLine(mLevel + 1, line);
}

void HCPrintLayout::Member(const char* name, unsigned long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llu", value);
    Member(name, text);
}

void HCPrintLayout::Member(const char* name, long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    Member(name, text);
}

void HCPrintLayout::Member(const char* name, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    Member(name, text);
}
