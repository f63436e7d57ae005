// Process-parameter record: a name and three owned vectors, the option ints
// (the record's key), the int parameters and the double parameters. Records
// are never shared: every transfer is a deep copy through Init.
#pragma once

#include "DarkroomExport.h"

class DARKROOM_EXPORT ProzessPrm
{
public:
    static constexpr int kNameSize = 256;  // 255 characters and the terminator

    ProzessPrm();
    virtual ~ProzessPrm();
    ProzessPrm(const ProzessPrm&) = delete;
    ProzessPrm& operator=(const ProzessPrm&) = delete;

    // Releases the arrays, empties the name, lengths to 0. Returns 0.
    int Clear();
    // Replaces the contents by copies of the three vectors and the name (cut
    // to 255 characters; null gives an empty name). A pointer may be null when
    // its length is 0; a null pointer with a positive length is refused with
    // -1 and nothing changes. A negative length throws the allocation failure
    // and leaves the record empty. Returns 0.
    int Init(int nO, const int* o, int nI, const int* i, int nD, const double* d, const char* name);
    // Deep copy of other; from itself nothing changes. Returns 0.
    int Init(const ProzessPrm& other);
    // The option ints become n zeros; the rest stays. Returns 0.
    int CreateOPrm(int n);
    int GetLen(int& nO, int& nI, int& nD);
    // Copies the vectors and the name out; the buffers hold at least the
    // three lengths and kNameSize characters. -1 and nothing written when a
    // buffer that would receive data is null. Returns 0.
    int GetPrm(int* o, int* i, double* d, char* name);
    // Lexicographic comparison of the option ints over the common length.
    bool GreaterThanO(ProzessPrm& other);

    char Name[kNameSize];
    int OPrmLen;
    int IPrmLen;
    int DPrmLen;
    int* OPrm;
    int* IPrm;
    double* DPrm;
};
