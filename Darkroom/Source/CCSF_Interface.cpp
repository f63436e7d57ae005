#include "CCSF_Interface.h"

#include "BlemishFunktionen3.h"

CCSF_Interface::CCSF_Interface() = default;

CCSF_Interface::~CCSF_Interface() = default;

int CCSF_Interface::GetVersion(int& major, int& minor, int& patch)
{
    major = 1;
    minor = 1;
    patch = 1;
    return 1;
}

int CCSF_Interface::GetLastError()
{
    return 1;
}

int CCSF_Interface::GetColumnBlemishCount(int firstColumn, int firstRow, int width, int height,
                                          CBlemishPixel2* list)
{
    return GetSpaBlemishAnz(firstColumn, firstRow, width, height, list);
}

int CCSF_Interface::GetColumnBlemish(int firstColumn, int firstRow, int width, int height, CBlemishPixel2* list,
                                     int capacity, unsigned short* columns, unsigned short* firstRows,
                                     unsigned short* lengths)
{
    return GetSpaBlemish(firstColumn, firstRow, width, height, list, capacity, columns, firstRows, lengths);
}

int CCSF_Interface::SetColumnBlemish(int count, unsigned short* columns, unsigned short* firstRows,
                                     unsigned short* lengths, CBlemishPixel2* list)
{
    return SetSpaBlemish(count, columns, firstRows, lengths, list);
}
