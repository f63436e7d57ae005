// The text file of the defect lists, which the library does not have yet.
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
