#pragma once

// Reverses the byte order of 16-, 32- and 64-bit values in place. The TIFF
// container uses it whenever a file's byte order differs from the processor's.
class CSwapBytesAddon
{
public:
    CSwapBytesAddon() = default;
    virtual ~CSwapBytesAddon() = default;

    short Swap(short& value, bool swap) const;
    unsigned short Swap(unsigned short& value, bool swap) const;
    int Swap(int& value, bool swap) const;
    unsigned int Swap(unsigned int& value, bool swap) const;
    long long Swap(long long& value, bool swap) const;
    unsigned long long Swap(unsigned long long& value, bool swap) const;

    void Swap(unsigned short* values, unsigned int count, bool swap) const;
    void Swap(unsigned int* values, unsigned int count, bool swap) const;
    void Swap(int* values, unsigned int count, bool swap) const;
    void Swap(unsigned long long* values, unsigned int count, bool swap) const;
    void Swap(long long* values, unsigned int count, bool swap) const;

    // The processors the system runs on store the least significant byte first.
    static bool isBigEndian() { return false; }
};
