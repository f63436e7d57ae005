// The private parameter blocks are text from the camera back's files. Every
// getter of every block class, for the plain key and per-shot keys, must
// answer within the text.
#include "CVelParamBack50453.h"
#include "CVelParamCamera50452.h"
#include "CVelParamCapture50590.h"
#include "CVelParamGeneral50586.h"
#include "CVelParamProcess50455.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const CVelParamCamera50452 camera(text);
    const CVelParamBack50453 back(text);
    const CVelParamProcess50455 process(text);
    const CVelParamGeneral50586 general(text);
    const CVelParamCapture50590 capture(text);
    for (unsigned short shot = 0; shot < 4; ++shot) {
        QString s;
        double d = 0;
        int i = 0;
        bool b = false;
        QList<double> doubles;
        QList<unsigned int> numbers;
        camera.GetCameraIdentifier(shot, s);
        camera.GetMaxExpTime(shot, d);
        camera.GetMaster(shot, i);
        back.GetBaseISO(shot, i);
        back.GetBackIdentifier(shot, s);
        process.GetColorConversion(shot, doubles);
        process.GetCurveAuto(shot, b);
        process.GetHue(shot, d, b);
        process.GetContrast(shot, d, b);
        process.GetTint(shot, numbers);
        process.GetUnsharpMask(shot, doubles);
        general.GetSelection(shot, numbers);
        capture.GetNumberOfShots(shot, i);
        for (unsigned short value = 0; value < 10; ++value)
            process.GetStringValueByIndex(QStringLiteral("Curve"), shot, value, s);
    }
    return 0;
}
