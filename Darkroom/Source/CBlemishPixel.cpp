#include "CBlemishPixel.h"

CBlemishPixel::CBlemishPixel(int capacity) : Capacity(capacity), SensorRows(0), SensorColumns(0), PointCount(0) {}

CBlemishPixel::~CBlemishPixel() = default;

CBlemishPixel1::CBlemishPixel1(int capacity) : CBlemishPixel(capacity), ClusterCount(0) {}

CBlemishPixel2::CBlemishPixel2(int capacity) : CBlemishPixel1(capacity), ColumnCount(0) {}
