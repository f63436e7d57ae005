// Implementation of the colour-transformation interface.
#pragma once

#include "HalmoFarbtransformationsInterface.h"
#include "RGBErweiterung.h"

#include <memory>

class DARKROOM_EXPORT HalmoFarbtransformationsInterface1 : public HalmoFarbtransformationsInterface
{
public:
    HalmoFarbtransformationsInterface1();
    ~HalmoFarbtransformationsInterface1() override;
    HalmoFarbtransformationsInterface1(const HalmoFarbtransformationsInterface1&) = delete;
    HalmoFarbtransformationsInterface1& operator=(const HalmoFarbtransformationsInterface1&) = delete;

    virtual int GetVersion(int& major, int& minor, int& revision) override;
    virtual int GetLastError() override;
    virtual int SetParameter(int id, int* ints, double* doubles) override;
    virtual int GetParameter(int id, int* ints, double* doubles) override;
    virtual int GetParameterLen(int id, int& intCount, int& doubleCount) override;
    virtual int GetParameterName(int id, char* name) override;
    virtual int SetParameterName(int id, char* name) override;
    virtual int WriteParameterToProzessPrm(ProzessPrmListe* list, int number) override;
    virtual int ReadParameterFromProzessPrm(ProzessPrmListe* list, int number) override;
    virtual int WriteParameterToProzessPrm(int id, int number, ProzessPrmListe* list) override;
    virtual int ReadParameterFromProzessPrm(int id, int number, ProzessPrmListe* list) override;
    virtual int DeleteParameterFromProzessPrm(int id, int number, ProzessPrmListe* list) override;
    virtual int GetParameterNummernFromProzessPrm(int id, int maxCount, int& count, int* numbers,
                                                  ProzessPrmListe* list) override;
    virtual int Init(int model, DMatrix* m) override;
    virtual int InitRG(int model, DMatrix* a, DMatrix* b, int flag) override;
    virtual int InitBG(int model, DMatrix* a, DMatrix* b, int flag) override;
    virtual int InitRB(int model, DMatrix* a, DMatrix* b, int flag) override;
    virtual int GetMatrix(DMatrix* m) override;
    virtual int GetMatrixRG(DMatrix* a, DMatrix* b) override;
    virtual int GetMatrixBG(DMatrix* a, DMatrix* b) override;
    virtual int GetMatrixRB(DMatrix* a, DMatrix* b) override;
    virtual int InitMonitor(int model, DMatrix* m) override;
    virtual int Init_PCS(int model, DMatrix* p) override;
    virtual int InitRG_PCS(int model, DMatrix* a, DMatrix* b, int flag) override;
    virtual int InitBG_PCS(int model, DMatrix* a, DMatrix* b, int flag) override;
    virtual int InitRB_PCS(int model, DMatrix* a, DMatrix* b, int flag) override;
    virtual int GetMatrixMonitor(int& model, DMatrix* m) override;
    virtual int GetMatrix_PCS(int& model, DMatrix* m) override;
    virtual int GetMatrixRG_PCS(int& model, DMatrix* a, DMatrix* b) override;
    virtual int GetMatrixBG_PCS(int& model, DMatrix* a, DMatrix* b) override;
    virtual int GetMatrixRB_PCS(int& model, DMatrix* a, DMatrix* b) override;
    virtual int Init_XYZ(int model, DMatrix* m) override;
    virtual int Init_XYZI(int model, DMatrix* m) override;
    virtual int GetMatrix_XYZ(int& model, DMatrix* m) override;
    virtual int GetMatrix_XYZI(int& model, DMatrix* m) override;
    virtual int Transformation(double r, double g, double b, double& x, double& y, double& z, int unused) override;
    virtual int TransformationRG(double r, double g, double b, double& x, double& y, double& z, int unused) override;
    virtual int TransformationBG(double r, double g, double b, double& x, double& y, double& z, int unused) override;
    virtual int TransformationRB(double r, double g, double b, double& x, double& y, double& z, int unused) override;
    virtual int Transformation(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, int type) override;
    virtual int TransformationRG(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, int unused) override;
    virtual int TransformationBG(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, int unused) override;
    virtual int TransformationRB(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, int unused) override;
    virtual int TransformationInvers(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, int type) override;
    virtual int Transformation(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, double* white,
                               int type) override;
    virtual int TransformationO(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, double* white, int offset,
                                int mode) override;
    virtual int TransformationO(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, double* white, int offset,
                                unsigned short* lut, int mode) override;
    virtual int TransformationRGBFarbtemperatur(double r, double g, double b, double& T, double& tint,
                                                int unused) override;
    virtual int TransformationRGBFarbtemperaturInvers(double& r, double& g, double& b, double T, double tint,
                                                      int unused) override;
    virtual CTimeTable* GetZeittabelle() override;

    // Renews the term set in *set for the model number.
    virtual int UpdateRGBErweiterung0(int model, RGBErweiterung001** set);
    virtual int UpdateRGBErweiterung(int model);
    virtual int UpdateRGBErweiterungRG(int model);
    virtual int UpdateRGBErweiterungBG(int model);
    virtual int UpdateRGBErweiterungRB(int model);
    virtual int Init(DMatrix* m);
    virtual int InitRG(DMatrix* a, DMatrix* b);
    virtual int InitBG(DMatrix* a, DMatrix* b);
    virtual int InitRB(DMatrix* a, DMatrix* b);
    // Within every group of three columns, coefficient k of each row becomes
    // the mean of a's and b's; what each gave up goes in halves to the other
    // two coefficients of its row, so row sums stay. -1 for matrices of
    // different shapes or k outside 0 ... 2.
    virtual int Harmonisiere(int k, DMatrix* a, DMatrix* b);
    virtual int Transformation00(double r, double g, double b, double& x, double& y, double& z);
    virtual int Transformation00RG(double r, double g, double b, double& x, double& y, double& z);
    virtual int Transformation00BG(double r, double g, double b, double& x, double& y, double& z);
    virtual int Transformation00RB(double r, double g, double b, double& x, double& y, double& z);
    virtual int Transformation00(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey);
    virtual int Transformation00RG(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey);
    virtual int Transformation00BG(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey);
    virtual int Transformation00RB(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey);
    virtual int TransformationRGBFarbtemperatur00(double r, double g, double b, double& T, double& tint);
    virtual int TransformationRGBFarbtemperaturInvers00(double& r, double& g, double& b, double T, double tint);

    static constexpr int kNameSize = 256;

    // A path: its term set (null until first set) and a buffer of its terms.
    struct Path
    {
        std::unique_ptr<RGBErweiterung001> termSet;
        int termCount = 0;
        DVektor termBuffer{1};
    };
    struct Block
    {
        Block(const char* defaultName);
        int model = 1;
        DMatrix matrix{3, 3};
        char name[kNameSize];
    };
    struct PcsBlock
    {
        PcsBlock();
        int model = 1;
        DMatrix applied{3, 3};
        DMatrix supplied{3, 3};
        char name[kNameSize];
    };
    struct PairBlock
    {
        PairBlock(const char* defaultName);
        int model = 1;
        DMatrix appliedFirst{3, 3};
        DMatrix appliedSecond{3, 3};
        DMatrix unharmonisedFirst{3, 3};
        DMatrix unharmonisedSecond{3, 3};
        DMatrix suppliedFirst{3, 3};
        DMatrix suppliedSecond{3, 3};
        int harmonise = 0;
        char name[kNameSize];
        Path path;
    };

    std::unique_ptr<CTimeTable> timeTable;
    Block monitor;
    PcsBlock pcs;
    Block xyz;
    Block xyzi;
    PairBlock pairs[3];
    int lastHarmonise;
    Path pcsPath;
    Path xyzPath;
    Path xyziPath;
    DVektor results;

private:
    enum Pair
    {
        kRG = 0,
        kBG = 1,
        kRB = 2
    };
    int InitPair(int pair, int model, DMatrix* a, DMatrix* b, int flag);
    int InitPairApplied(int pair, DMatrix* a, DMatrix* b);
    int InitPairPcs(int pair, int model, DMatrix* a, DMatrix* b, int flag);
    int GetPair(int pair, DMatrix* a, DMatrix* b);
    int GetPairPcs(int pair, int& model, DMatrix* a, DMatrix* b);
    int TransformPair(int pair, double r, double g, double b, double& x, double& y, double& z);
    int PairPlanes(int pair, CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey);
    int PairPlaneOperation(int pair, CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey);
    int PlanesPerPixel(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, int pair);
    int WhiteForms(CI2Matrix* p0, CI2Matrix* p1, CI2Matrix* p2, int maxGrey, double* white, int kind, int type,
                   int offset, unsigned short* lut);
    void Begin();
    void End(const char* label);
};
