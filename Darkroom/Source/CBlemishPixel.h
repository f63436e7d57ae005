// Defect lists that the defect searches fill and the corrections read. The
// interface holds one list for the defects of binned images.
#pragma once

#include "DarkroomExport.h"

class DARKROOM_EXPORT CBlemishPixel
{
public:
    explicit CBlemishPixel(int capacity = 10000);
    virtual ~CBlemishPixel();

    int Capacity;
    int SensorRows;
    int SensorColumns;
    int PointCount;
};

class DARKROOM_EXPORT CBlemishPixel1 : public CBlemishPixel
{
public:
    explicit CBlemishPixel1(int capacity = 10000);

    int ClusterCount;
};

class DARKROOM_EXPORT CBlemishPixel2 : public CBlemishPixel1
{
public:
    explicit CBlemishPixel2(int capacity = 10000);

    int ColumnCount;
};
