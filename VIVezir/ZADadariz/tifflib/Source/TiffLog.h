#pragma once

#include <QString>

// Failures of the container go to Qt's debug output, each line beginning
// "-=<(ERROR)>=- TIFFLIB: ".
namespace TiffLog {

void Error(const QString& text);

} // namespace TiffLog
