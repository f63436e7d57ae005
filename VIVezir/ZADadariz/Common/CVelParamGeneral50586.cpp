#include "CVelParamGeneral50586.h"

bool CVelParamGeneral50586::GetSelection(unsigned short shot, QList<unsigned int>& value) const
{
    return GetList(QStringLiteral("Selection"), shot, value);
}
