// Colour matrices, white balance, transformations and the model object of the
// colour-management interface.
#include "CCNormierung.h"
#include "DMatrizen001.h"
#include "FarbVektorFunktionen.h"
#include "HalmoFarbmanagementInterface1.h"

#include <algorithm>

namespace {

constexpr int kLastModel = 78;
constexpr double kInverseTolerance = 0.0001;
constexpr int kInverseIterations = 1000;

bool IsModel(int model)
{
    return model >= 0 && model <= kLastModel;
}

int TermCount(int model)
{
    return CreateTermSet(CalibrationModelFor(model).termSet)->length;
}

// The colour through a transformation bound to (model, matrix) for this one
// conversion.
CIE_XYZ Through(int model, DMatrix* matrix, double r, double g, double b)
{
    HalmoFarbtransformationsInterface1 once;
    once.Init(model, matrix);
    double x = 0.0, y = 0.0, z = 0.0;
    once.Transformation(r, g, b, x, y, z, 0);
    return CIE_XYZ(x, y, z);
}

bool CopyOut(DMatrix& source, DMatrix* target)
{
    if (!target)
        return false;
    target->Init(&source);
    return true;
}

CIE_XYZ Ratio(const CIE_XYZ& c, const CIE_XYZ& s)
{
    return CIE_XYZ(c.X / s.X, c.Y / s.Y, c.Z / s.Z);
}

}  // namespace

int HalmoFarbmanagementInterface1::BindCheck(int number, DMatrix* matrix) const
{
    if (!IsModel(number))
        return -1;
    if (!matrix || !matrix->Elements || matrix->Rows != 3 || matrix->Columns != TermCount(number))
        return -2;
    return 0;
}

int HalmoFarbmanagementInterface1::UpdateWeissabgleichMatrix(CIE_XYZ* from, CIE_XYZ* to, double a, double b,
                                                              DMatrix* matrix)
{
    if (!matrix || !matrix->Elements || matrix->Rows != 3 || matrix->Columns != 3)
        return -1;
    if (!from || !to || !(a > 0.0) || !(from->X > 0.0) || !(from->Y > 0.0) || !(from->Z > 0.0))
        return -1;
    const double f = b / a;
    std::fill_n(matrix->Elements, 9, 0.0);
    matrix->Elements[0] = to->X / from->X * f;
    matrix->Elements[4] = to->Y / from->Y * f;
    matrix->Elements[8] = to->Z / from->Z * f;
    return 0;
}

int HalmoFarbmanagementInterface1::UpdateTransformationsMatrizen()
{
    const double m = std::max({rgbWhite.R, rgbWhite.G, rgbWhite.B});
    UpdateWeissabgleichMatrix(&sensorWhite, &workingColour, 1.0, m, &whiteBalance);
    xyzk.Create(balanced.Rows, balanced.Columns);
    MatrixMultiplikation(&whiteBalance, &balanced, &xyzk);
    UpdateWeissabgleichMatrix(&workingColour, &monitorWhite, 1.0, 1.0, &monitorBalance);
    TM_EBU_von_XYZ_nach_RGB(&monitorRed, &monitorGreen, &monitorBlue, &monitorWhite, &monitorMatrix);
    MatrixMultiplikation(&monitorMatrix, &monitorBalance, &xyzkMonitor);
    sensorMonitor.Create(balanced.Rows, balanced.Columns);
    MatrixMultiplikation(&xyzkMonitor, &xyzk, &sensorMonitor);
    DMatrix dw(3, 3);
    MatrixMultiplikation(&monitorBalance, &whiteBalance, &dw);
    MatrixMultiplikation(&monitorMatrix, &dw, &sensorWhiteMonitor);
    toXyz.Init(matrixModel, &xyzk);
    toMonitor.Init(matrixModel, &sensorMonitor);
    unbalancedTransform.Init(unbalancedModel, &unbalanced);
    inverseTransform.Init(inverseModel, &inverse);
    return 0;
}

int HalmoFarbmanagementInterface1::UpdateTransformationsMatrizen_WeissabgleichNachKalibrierung()
{
    DMatrix v(3, 3);
    if (UpdateWeissabgleichMatrix(&sensorWhite, &balancedWhite, 1.0, 1.0, &v) != 0)
        return -1;
    DMatrix copy(1, 1);
    copy.Init(&balanced);
    MatrixMultiplikation(&v, &copy, &balanced);
    std::swap(sensorWhite, balancedWhite);
    return 0;
}

int HalmoFarbmanagementInterface1::UpdateKKM(int number)
{
    if (!IsModel(number))
        return -1;
    modelNumber = number;
    model = CreateCoefficientModel(CalibrationModelFor(number).termSet);
    return number;
}

int HalmoFarbmanagementInterface1::SetTransformationsMatrix(int number, DMatrix* matrix, CIE_XYZ*, Sensor_RGB* rgb)
{
    if (const int code = BindCheck(number, matrix))
        return code;
    if (!rgb)
        return -2;
    const CIE_XYZ s = Through(number, matrix, rgb->R, rgb->G, rgb->B);
    matrixModel = number;
    balanced.Init(matrix);
    rgbWhite = *rgb;
    sensorWhite = s;
    UpdateTransformationsMatrizen();
    return 0;
}

int HalmoFarbmanagementInterface1::GetTransformationsMatrix(int& number, DMatrix* matrix, CIE_XYZ* xyz,
                                                            Sensor_RGB* rgb)
{
    if (!xyz || !rgb || !CopyOut(balanced, matrix))
        return -1;
    number = matrixModel;
    *xyz = workingColour;
    *rgb = rgbWhite;
    return 0;
}

int HalmoFarbmanagementInterface1::GetTransformationsMatrix1(int& number, DMatrix* matrix, CIE_XYZ* xyz,
                                                             Sensor_RGB* rgb, CIE_XYZ* ratio)
{
    if (!ratio || GetTransformationsMatrix(number, matrix, xyz, rgb) != 0)
        return -1;
    *ratio = Ratio(workingColour, sensorWhite);
    return 0;
}

int HalmoFarbmanagementInterface1::SetTransformationsMatrixXYZk(int number, DMatrix* matrix)
{
    if (const int code = BindCheck(number, matrix))
        return code;
    const CIE_XYZ c = Through(number, matrix, 1.0, 1.0, 1.0);
    matrixModel = number;
    xyzk.Init(matrix);
    workingColour = c;
    sensorWhite = c;
    balancedWhite = c;
    rgbWhite = Sensor_RGB(1.0, 1.0, 1.0);
    balanced.Init(matrix);
    UpdateTransformationsMatrizen();
    return 1;
}

int HalmoFarbmanagementInterface1::GetTransformationsMatrixXYZk(int& number, DMatrix* matrix)
{
    if (!CopyOut(xyzk, matrix))
        return -1;
    number = matrixModel;
    return 0;
}

int HalmoFarbmanagementInterface1::SetTransformationsMatrixXYZk1(int number, DMatrix* matrix, CIE_XYZ* xyz,
                                                                  Sensor_RGB* rgb, CIE_XYZ*)
{
    if (const int code = BindCheck(number, matrix))
        return code;
    if (!xyz || !rgb)
        return -2;
    CIE_XYZ c = Through(number, matrix, rgb->R, rgb->G, rgb->B);
    CIE_XYZ s = *xyz;
    const double m = std::max({rgb->R, rgb->G, rgb->B});
    // A sensor white that cannot balance keeps the previous balance.
    DMatrix w(3, 3);
    w.Init(&whiteBalance);
    UpdateWeissabgleichMatrix(&s, &c, 1.0, m, &w);
    DMatrix wInverse(3, 3);
    if (MInvers(&w, &wInverse, kInverseTolerance, kInverseIterations) == -4)
        return -2;
    DMatrix m1(3, matrix->Columns);
    MatrixMultiplikation(&wInverse, matrix, &m1);
    matrixModel = number;
    xyzk.Init(matrix);
    rgbWhite = *rgb;
    sensorWhite = s;
    workingColour = c;
    whiteBalance.Init(&w);
    balanced.Init(&m1);
    UpdateTransformationsMatrizen();
    return 0;
}

int HalmoFarbmanagementInterface1::GetTransformationsMatrixXYZk1(int& number, DMatrix* matrix, CIE_XYZ* xyz,
                                                                  Sensor_RGB* rgb, CIE_XYZ* ratio)
{
    if (!xyz || !rgb || !ratio || !CopyOut(xyzk, matrix))
        return -1;
    number = matrixModel;
    *xyz = sensorWhite;
    *rgb = rgbWhite;
    *ratio = Ratio(workingColour, sensorWhite);
    return 0;
}

int HalmoFarbmanagementInterface1::SetTransformationsMatrixXYZPur(int number, DMatrix* matrix)
{
    if (const int code = BindCheck(number, matrix))
        return code;
    unbalancedModel = number;
    unbalanced.Init(matrix);
    unbalancedTransform.Init(unbalancedModel, &unbalanced);
    return 0;
}

int HalmoFarbmanagementInterface1::GetTransformationsMatrixXYZPur(int& number, DMatrix* matrix)
{
    if (!CopyOut(unbalanced, matrix))
        return -1;
    number = unbalancedModel;
    return 0;
}

int HalmoFarbmanagementInterface1::SetTransformationsMatrixXYZPur1(int number, DMatrix* matrix, CIE_XYZ* xyz,
                                                                    Sensor_RGB* rgb)
{
    if (const int code = BindCheck(number, matrix))
        return code;
    if (!xyz || !rgb)
        return -2;
    SetTransformationsMatrixXYZPur(number, matrix);
    chartWhite = *xyz;
    rawRgbWhite = *rgb;
    return 0;
}

int HalmoFarbmanagementInterface1::GetTransformationsMatrixXYZPur1(int& number, DMatrix* matrix, CIE_XYZ* xyz,
                                                                    Sensor_RGB* rgb)
{
    if (!xyz || !rgb || GetTransformationsMatrixXYZPur(number, matrix) != 0)
        return -1;
    *xyz = chartWhite;
    *rgb = rawRgbWhite;
    return 0;
}

int HalmoFarbmanagementInterface1::SetTransformationsMatrixXYZPurInvers(int number, DMatrix* matrix)
{
    if (const int code = BindCheck(number, matrix))
        return code;
    inverseModel = number;
    inverse.Init(matrix);
    inverseTransform.Init(inverseModel, &inverse);
    return 0;
}

int HalmoFarbmanagementInterface1::GetTransformationsMatrixXYZPurInvers(int& number, DMatrix* matrix)
{
    if (!CopyOut(inverse, matrix))
        return -1;
    number = inverseModel;
    return 0;
}

int HalmoFarbmanagementInterface1::GetTransformationsMatrizen(DMatrix* matrix1, DMatrix* matrix2, CIE_XYZ* xyz,
                                                              Sensor_RGB* rgb)
{
    if (!xyz || !rgb || !CopyOut(whiteBalance, matrix1) || !CopyOut(xyzkMonitor, matrix2))
        return -1;
    *xyz = sensorWhite;
    *rgb = rgbWhite;
    return 0;
}

int HalmoFarbmanagementInterface1::GetTransformationsMatrixSensorMonitor(int& number, DMatrix* matrix)
{
    if (!CopyOut(sensorMonitor, matrix))
        return -1;
    number = matrixModel;
    return 0;
}

int HalmoFarbmanagementInterface1::GetTransformationsMatrixSensorMonitor(DMatrix* matrix)
{
    return CopyOut(sensorMonitor, matrix) ? 0 : -1;
}

int HalmoFarbmanagementInterface1::GetTransformationsMatrixXYZkMonitor(DMatrix* matrix)
{
    return CopyOut(xyzkMonitor, matrix) ? 0 : -1;
}

int HalmoFarbmanagementInterface1::Transformation(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    try {
        return toMonitor.Transformation(red, green, blue, maxGrey, 0);
    } catch (int code) {
        return code;
    }
}

int HalmoFarbmanagementInterface1::TransformationXYZ(double R, double G, double B, double& X, double& Y, double& Z)
{
    return toXyz.Transformation(R, G, B, X, Y, Z, 0);
}

int HalmoFarbmanagementInterface1::TransformationXYZPur(double R, double G, double B, double& X, double& Y,
                                                         double& Z)
{
    return unbalancedTransform.Transformation(R, G, B, X, Y, Z, 0);
}

int HalmoFarbmanagementInterface1::TransformationXYZPurInvers(double X, double Y, double Z, double& R, double& G,
                                                               double& B)
{
    return inverseTransform.Transformation(X, Y, Z, R, G, B, 0);
}

int HalmoFarbmanagementInterface1::ShowShadingMatrix(CI2Matrix* image, CI2Matrix* red, CI2Matrix* green,
                                                     CI2Matrix* blue)
{
    patchStatistics.Create(chartType == 2 ? 140 : 240);
    CC240FarbtafelSuche(image, &patches, &patchStatistics);
    if (chartType == 2)
        CC140ShadingMatrix(&chartReference, &patches, red, green, blue);
    else
        CC240ShadingMatrix(&chartReference, &patches, red, green, blue);
    return 0;
}
