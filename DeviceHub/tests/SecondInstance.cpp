// A second program on the same temporary root: it starts a memory manager,
// which takes its swap folder there, and ends.
#include "HCLayer.h"
#include "HCMemoryMgr.h"

#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    HCLayer::GetSettings().mTemporaryFolder = TKString(argv[1]);
    try {
        HCMemoryMgr::GetInstance().GetTempFolder();
    } catch (const std::exception&) {
        return 3;
    }
    HCMemoryMgr::DestroyInstance();
    return 0;
}
