// Colour-transformation interface: calibrated matrices that turn camera
// colours, single ones or three 16-bit planes, into output colours, kept in
// seven named parameter blocks (monitor 1000, PCS 2000, the channel-compared
// pairs RG 3000, BG 4000, RB 5000, to XYZ 6000 and from XYZ 7000).
//
// Results: 0; -1 with nothing changed for a missing argument, a block that
// does not have 3 rows and 1 to 20 columns, a path used before it was set or
// whose matrix does not fit its term set, and planes of different sizes.
#pragma once

#include "BayerMatrix.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"

class CTimeTable;
class ProzessPrmListe;

class DARKROOM_EXPORT HalmoFarbtransformationsInterface
{
public:
    virtual ~HalmoFarbtransformationsInterface();

    virtual int GetVersion(int& major, int& minor, int& revision) = 0;
    virtual int GetLastError() = 0;
    virtual int SetParameter(int id, int* ints, double* doubles) = 0;
    virtual int GetParameter(int id, int* ints, double* doubles) = 0;
    virtual int GetParameterLen(int id, int& intCount, int& doubleCount) = 0;
    virtual int GetParameterName(int id, char* name) = 0;
    virtual int SetParameterName(int id, char* name) = 0;
    virtual int WriteParameterToProzessPrm(ProzessPrmListe* list, int number) = 0;
    virtual int ReadParameterFromProzessPrm(ProzessPrmListe* list, int number) = 0;
    virtual int WriteParameterToProzessPrm(int id, int number, ProzessPrmListe* list) = 0;
    virtual int ReadParameterFromProzessPrm(int id, int number, ProzessPrmListe* list) = 0;
    virtual int DeleteParameterFromProzessPrm(int id, int number, ProzessPrmListe* list) = 0;
    virtual int GetParameterNummernFromProzessPrm(int id, int maxCount, int& count, int* numbers,
                                                  ProzessPrmListe* list) = 0;
    virtual int Init(int model, DMatrix* m) = 0;
    virtual int InitRG(int model, DMatrix* a, DMatrix* b, int flag) = 0;
    virtual int InitBG(int model, DMatrix* a, DMatrix* b, int flag) = 0;
    virtual int InitRB(int model, DMatrix* a, DMatrix* b, int flag) = 0;
    virtual int GetMatrix(DMatrix* m) = 0;
    virtual int GetMatrixRG(DMatrix* a, DMatrix* b) = 0;
    virtual int GetMatrixBG(DMatrix* a, DMatrix* b) = 0;
    virtual int GetMatrixRB(DMatrix* a, DMatrix* b) = 0;
    virtual int InitMonitor(int model, DMatrix* m) = 0;
    virtual int Init_PCS(int model, DMatrix* p) = 0;
    virtual int InitRG_PCS(int model, DMatrix* a, DMatrix* b, int flag) = 0;
    virtual int InitBG_PCS(int model, DMatrix* a, DMatrix* b, int flag) = 0;
    virtual int InitRB_PCS(int model, DMatrix* a, DMatrix* b, int flag) = 0;
    virtual int GetMatrixMonitor(int& model, DMatrix* m) = 0;
    virtual int GetMatrix_PCS(int& model, DMatrix* m) = 0;
    virtual int GetMatrixRG_PCS(int& model, DMatrix* a, DMatrix* b) = 0;
    virtual int GetMatrixBG_PCS(int& model, DMatrix* a, DMatrix* b) = 0;
    virtual int GetMatrixRB_PCS(int& model, DMatrix* a, DMatrix* b) = 0;
    virtual int Init_XYZ(int model, DMatrix* m) = 0;
    virtual int Init_XYZI(int model, DMatrix* m) = 0;
    virtual int GetMatrix_XYZ(int& model, DMatrix* m) = 0;
    virtual int GetMatrix_XYZI(int& model, DMatrix* m) = 0;
    virtual int Transformation(double r, double g, double b, double& x, double& y, double& z, int unused) = 0;
    virtual int TransformationRG(double r, double g, double b, double& x, double& y, double& z, int unused) = 0;
    virtual int TransformationBG(double r, double g, double b, double& x, double& y, double& z, int unused) = 0;
    virtual int TransformationRB(double r, double g, double b, double& x, double& y, double& z, int unused) = 0;
    virtual int Transformation(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, int type) = 0;
    virtual int TransformationRG(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, int unused) = 0;
    virtual int TransformationBG(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, int unused) = 0;
    virtual int TransformationRB(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, int unused) = 0;
    virtual int TransformationInvers(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, int type) = 0;
    virtual int Transformation(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, double* white,
                               int type) = 0;
    virtual int TransformationO(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, double* white, int offset,
                                int mode) = 0;
    virtual int TransformationO(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, double* white, int offset,
                                unsigned short* lut, int mode) = 0;
    virtual int TransformationRGBFarbtemperatur(double r, double g, double b, double& T, double& tint,
                                                int unused) = 0;
    virtual int TransformationRGBFarbtemperaturInvers(double& r, double& g, double& b, double T, double tint,
                                                      int unused) = 0;
    virtual CTimeTable* GetZeittabelle() = 0;
};

// A new implementation; the argument (the largest grey value) is not used.
DARKROOM_EXPORT HalmoFarbtransformationsInterface* CreateHalmoFarbtransformationsInterface(int maxGrey);
