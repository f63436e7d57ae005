#include "TiffLog.h"

#include <QDebug>

namespace TiffLog {

void Error(const QString& text)
{
    qDebug().noquote() << QStringLiteral("-=<(ERROR)>=- TIFFLIB: ") + text;
}

} // namespace TiffLog
