// Operations of the defect lists that need the cluster search's rebuild of a
// list from a mark image, or the text file, which the library does not have
// yet.
#include "CBlemishPixel.h"
#include "DarkroomPending.h"

int CBlemishPixel::Save(std::string, std::string)
{
    ThrowOperationNotBuilt();
}

int CBlemishPixel::Load(std::string, std::string)
{
    ThrowOperationNotBuilt();
}

int CBlemishPixel1::Save(std::string, std::string)
{
    ThrowOperationNotBuilt();
}

int CBlemishPixel1::Load(std::string, std::string)
{
    ThrowOperationNotBuilt();
}

int CBlemishPixel2::Save(std::string, std::string)
{
    ThrowOperationNotBuilt();
}

int CBlemishPixel2::Load(std::string, std::string)
{
    ThrowOperationNotBuilt();
}

// Lists of different sensor sizes are refused before any work.
int CBlemishPixel2::AddCBlemishPixel2(CBlemishPixel2* p)
{
    if (!p || p->Zeilenanzahl != Zeilenanzahl || p->Spaltenanzahl != Spaltenanzahl)
        return -1;
    ThrowOperationNotBuilt();
}

int CBlemishPixel2::AddCBlemishPixel2mitSpaKrl(CBlemishPixel2* p)
{
    if (!p || p->Zeilenanzahl != Zeilenanzahl || p->Spaltenanzahl != Spaltenanzahl)
        return -1;
    ThrowOperationNotBuilt();
}

int CBlemishPixel2::GetMaxSendCount_Add(int, int)
{
    ThrowOperationNotBuilt();
}
