// Operations of the colour-management interface that wait for the chart
// painter. They answer kOperationNotBuilt and change nothing.
#include "DarkroomPending.h"
#include "HalmoFarbmanagementInterface1.h"

int HalmoFarbmanagementInterface1::KalibrierungsGuete(int, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoFarbmanagementInterface1::KalibrierungsGuete(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoFarbmanagementInterface1::KalibrierungsGuete(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CIE_LabVektor*)
{
    return kOperationNotBuilt;
}

int HalmoFarbmanagementInterface1::KalibrierungsGueteXYZ(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                         CIE_LabVektor*)
{
    return kOperationNotBuilt;
}

int HalmoFarbmanagementInterface1::KalibrierungsGueteB(Sensor_RGBVektor*, int, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                       CIE_LabVektor*)
{
    return kOperationNotBuilt;
}

int HalmoFarbmanagementInterface1::KalibrierungsGueteS1(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CIE_LabVektor*)
{
    return kOperationNotBuilt;
}

int HalmoFarbmanagementInterface1::KalibrierungsGueteS2(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CIE_LabVektor*)
{
    return kOperationNotBuilt;
}

int HalmoFarbmanagementInterface1::KalibrierungsGueteSpektren(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int)
{
    return kOperationNotBuilt;
}

int HalmoFarbmanagementInterface1::ShowXYZFarbtafel(int, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoFarbmanagementInterface1::ShowRGBFarbtafel(int, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoFarbmanagementInterface1::FarbGuete(CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                             CIE_LabVektor*)
{
    return kOperationNotBuilt;
}

int HalmoFarbmanagementInterface1::Testbild(CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int, int, int)
{
    return kOperationNotBuilt;
}
