// Operations of the image-algorithms interface whose algorithms are not in
// the library yet. Each throws kOperationNotBuilt.
#include "BildAlgorithmenInterface1.h"
#include "DarkroomPending.h"

int BildAlgorithmenInterface1::FourierTransformationLeistungsspektrum(CI2Matrix*, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::CreateVozodMLut(int, double*, unsigned short*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::Testbild(int, CI2Matrix*, int)
{
    ThrowOperationNotBuilt();
}

int BildAlgorithmenInterface1::Testbild(int, C3I2Matrizen*, int)
{
    ThrowOperationNotBuilt();
}
