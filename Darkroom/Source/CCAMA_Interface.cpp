#include "CCAMA_Interface.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoAntiMoireInterface.h"

namespace {

constexpr int kMaxGreyDefault = 16383;
constexpr int kGeneralBlock = 1999;

}  // namespace

CCAMA_Interface::CCAMA_Interface(HalmoAntiMoireInterface* interface)
    : MaxGrey(kMaxGreyDefault), Interface(interface), OwnsInterface(interface == nullptr)
{
    if (!Interface)
        Interface = CreateHalmoAntiMoireInterface(kMaxGreyDefault);
}

CCAMA_Interface::~CCAMA_Interface()
{
    if (OwnsInterface)
        delete Interface;
}

int CCAMA_Interface::GetVersion(int& major, int& minor, int& build)
{
    major = 1;
    minor = 1;
    build = 5;
    return 1;
}

int CCAMA_Interface::GetLastError()
{
    return 1;
}

int CCAMA_Interface::SetProgressFunction(void* callback, int interval)
{
    if (!Interface)
        return -1;
    darkroom::RegisterProgress(Interface, 1002, callback, interval);
    return 0;
}

int CCAMA_Interface::SetProgressFunction_mC(void* callback, int interval, unsigned long context)
{
    if (!Interface)
        return -1;
    darkroom::RegisterProgress(Interface, 1004, callback, interval);
    darkroom::RegisterProgressContext(Interface, context);
    return 0;
}

int CCAMA_Interface::UpdateParameterFromInterface()
{
    if (!Interface)
        return -1;
    darkroom::ReadBlock(Interface, kGeneralBlock, [this](const darkroom::FacadeBlock& b) { MaxGrey = b.ints[0]; });
    return 1;
}

int CCAMA_Interface::UpdateParameterToInterface()
{
    if (!Interface)
        return -1;
    darkroom::EditBlock(Interface, kGeneralBlock, [this](darkroom::FacadeBlock& b) { b.ints[0] = MaxGrey; });
    return 1;
}
