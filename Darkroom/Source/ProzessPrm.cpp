#include "ProzessPrm.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Array copy of n elements (n = 0 gives no array); a negative n is an
// allocation failure.
template <typename T>
T* CopyOf(int n, const T* source)
{
    if (n < 0)
        throw std::bad_alloc();
    if (n == 0)
        return nullptr;
    T* copy = new T[static_cast<std::size_t>(n)];
    std::copy_n(source, n, copy);
    return copy;
}

void CopyName(char (&target)[ProzessPrm::kNameSize], const char* name)
{
    std::size_t n = 0;
    if (name)
        while (n < ProzessPrm::kNameSize - 1 && name[n] != '\0')
            ++n;
    if (n > 0)
        std::memmove(target, name, n);
    target[n] = '\0';
}

}  // namespace

ProzessPrm::ProzessPrm()
    : Name{}, OPrmLen(0), IPrmLen(0), DPrmLen(0), OPrm(nullptr), IPrm(nullptr), DPrm(nullptr)
{
}

ProzessPrm::~ProzessPrm()
{
    Clear();
}

int ProzessPrm::Clear()
{
    delete[] OPrm;
    delete[] IPrm;
    delete[] DPrm;
    OPrm = nullptr;
    IPrm = nullptr;
    DPrm = nullptr;
    OPrmLen = 0;
    IPrmLen = 0;
    DPrmLen = 0;
    Name[0] = '\0';
    return 0;
}

int ProzessPrm::Init(int nO, const int* o, int nI, const int* i, int nD, const double* d, const char* name)
{
    if ((nO > 0 && !o) || (nI > 0 && !i) || (nD > 0 && !d))
        return -1;
    char newName[kNameSize];
    CopyName(newName, name);
    Clear();
    try {
        OPrm = CopyOf(nO, o);
        OPrmLen = nO;
        IPrm = CopyOf(nI, i);
        IPrmLen = nI;
        DPrm = CopyOf(nD, d);
        DPrmLen = nD;
    } catch (...) {
        Clear();
        throw;
    }
    std::memcpy(Name, newName, kNameSize);
    return 0;
}

int ProzessPrm::Init(const ProzessPrm& other)
{
    if (&other == this)
        return 0;
    return Init(other.OPrmLen, other.OPrm, other.IPrmLen, other.IPrm, other.DPrmLen, other.DPrm, other.Name);
}

int ProzessPrm::CreateOPrm(int n)
{
    delete[] OPrm;
    OPrm = nullptr;
    OPrmLen = 0;
    if (n < 0)
        throw std::bad_alloc();
    if (n > 0)
        OPrm = new int[static_cast<std::size_t>(n)]();
    OPrmLen = n;
    return 0;
}

int ProzessPrm::GetLen(int& nO, int& nI, int& nD)
{
    nO = OPrmLen;
    nI = IPrmLen;
    nD = DPrmLen;
    return 0;
}

int ProzessPrm::GetPrm(int* o, int* i, double* d, char* name)
{
    if ((OPrmLen > 0 && !o) || (IPrmLen > 0 && !i) || (DPrmLen > 0 && !d) || !name)
        return -1;
    std::copy_n(OPrm, OPrmLen, o);
    std::copy_n(IPrm, IPrmLen, i);
    std::copy_n(DPrm, DPrmLen, d);
    std::memcpy(name, Name, std::strlen(Name) + 1);
    return 0;
}

bool ProzessPrm::GreaterThanO(ProzessPrm& other)
{
    const int n = std::min(OPrmLen, other.OPrmLen);
    for (int k = 0; k < n; ++k)
        if (OPrm[k] != other.OPrm[k])
            return OPrm[k] > other.OPrm[k];
    return false;
}
