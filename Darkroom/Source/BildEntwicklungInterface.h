// The configurable development pipeline: a client hands it a 16-bit Bayer
// image (or the shots of a scan) and gets back a developed RGB image, after
// the pipeline has run the functions its configuration lists for the Bayer
// stage, the Bayer-to-RGB step, the RGB stage and the scan stage. The work
// is done by the library's other interfaces, which the pipeline owns.
// CreateBildEntwicklungInterface makes the one implementation.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"
#include "ProzessPrmListe.h"

class CBlemishPixel2;
class CTimeTable;

class DARKROOM_EXPORT BildEntwicklungInterface
{
public:
    BildEntwicklungInterface() = default;
    virtual ~BildEntwicklungInterface() = default;
    BildEntwicklungInterface(const BildEntwicklungInterface&) = delete;
    BildEntwicklungInterface& operator=(const BildEntwicklungInterface&) = delete;

    virtual int GetVersion(int& major, int& minor, int& revision) = 0;
    virtual int GetLastError() = 0;
    virtual int SetParameter(int id, int* ints, double* doubles) = 0;
    virtual int GetParameter(int id, int* ints, double* doubles) = 0;
    virtual int GetParameterLen(int id, int& ints, int& doubles) = 0;
    virtual int GetParameterName(int id, char* name) = 0;
    virtual int WriteParameterToProzessPrm(ProzessPrmListe* list, int number) = 0;
    virtual int ReadParameterFromProzessPrm(ProzessPrmListe* list, int number) = 0;
    virtual int WriteParameterToProzessPrm(int id, int number, ProzessPrmListe* list) = 0;
    virtual int ReadParameterFromProzessPrm(int id, int number, ProzessPrmListe* list) = 0;
    virtual int WriteParameterToFunktionsPrmListe(int number) = 0;
    virtual int ReadParameterFromFunktionsPrmListe(int number) = 0;
    virtual int WriteParameterToFunktionsPrmListe(int id, int number) = 0;
    virtual int ReadParameterFromFunktionsPrmListe(int id, int number) = 0;
    virtual int GetParameterNummern(int id, int max, int& count, int* numbers) = 0;
    virtual int GetParameterNummern(int id, int max, int& count, int* numbers, ProzessPrmListe* list) = 0;
    virtual int DeleteParameterFromProzessPrm(int id, int number) = 0;
    virtual int DeleteParameterFromProzessPrm(int id, int number, ProzessPrmListe* list) = 0;
    virtual int SetFunktionsPrmListe(ProzessPrmListe* list) = 0;
    virtual int GetFunktionsPrmListe(ProzessPrmListe** list) = 0;
    virtual int WriteFunktionsPrmToListe(int id, int number) = 0;
    virtual int ReadFunktionsPrmFromListe(int id, int number) = 0;
    virtual int DeleteFunktionsPrmFromListe(int id, int number) = 0;
    virtual int GetFunktionsPrmNummernFromListe(int id, int max, int& count, int* numbers) = 0;
    virtual int GetFunktionsAlgNummern(int id, int max, int& count, int* numbers) = 0;
    virtual int GetFunktionsAlgNummern2(int id, int max, int& count, int* numbers) = 0;
    virtual int GetFunktionsName(int id, char* name) = 0;
    virtual int GetFunktionsNummer(int& id, char* name) = 0;
    virtual int GetFunktionsTyp(int id, int& type) = 0;
    virtual int GetFunktionsStaerkeTyp(int id, int& type) = 0;
    virtual int GetFunktionsEigenschaften(int id, int max, int& count, char* lines) = 0;
    virtual int GetFunktionsAlgEigenschaften(int id, int algorithm, int max, int& count, int* values) = 0;
    virtual int SetFunktionsPrmUpdate(int id) = 0;
    virtual int SetFunktionsParameter(int id, int number, int* ints, double* doubles) = 0;
    virtual int GetFunktionsParameter(int id, int number, int* ints, double* doubles) = 0;
    virtual int GetFunktionsParameterLen(int id, int& ints, int& doubles) = 0;
    virtual int WriteFunktionsStaerkePrmToListe(int id, int number) = 0;
    virtual int ReadFunktionsStaerkePrmFromListe(int id, int number) = 0;
    virtual int DeleteFunktionsStaerkePrmFromListe(int id, int number) = 0;
    virtual int GetFunktionsStaerkePrmNummernFromListe(int id, int max, int& count, int* numbers) = 0;
    virtual int GetFunktionsStaerkeAnz(int id, int& levels) = 0;
    virtual int SetFunktionsStaerkeParameter(int id, int* ints, double* doubles) = 0;
    virtual int GetFunktionsStaerkeParameter(int id, int* ints, double* doubles) = 0;
    virtual int GetFunktionsStaerkeParameterLen(int id, int& ints, int& doubles) = 0;
    virtual int SetFunktionsParameter2(int id, int level, int iso, int* ints, double* doubles) = 0;
    virtual int GetFunktionsParameter2(int id, int level, int iso, int* ints, double* doubles) = 0;
    virtual int GetFunktionsParameterNummer2(int id, int level, int iso, int& number) = 0;
    virtual int GetParallelisierungsName(int id, char* name) = 0;
    virtual int GetParallelisierungsNummer(int& id, char* name) = 0;
    virtual int GetParallelisierungsTyp(int id, int& type) = 0;
    virtual int SetBlemishPixel(CBlemishPixel2* defects) = 0;
    virtual int GetBlemishPixel(CBlemishPixel2** defects) = 0;
    virtual int SetSchwarzRefShort(CI2Matrix* image) = 0;
    virtual int SetSchwarzRefLong(CI2Matrix* image) = 0;
    virtual int SetWeissRef(CI2Matrix* image) = 0;
    virtual int GetSchwarzRefShort(CI2Matrix* image) = 0;
    virtual int GetSchwarzRefLong(CI2Matrix* image) = 0;
    virtual int GetSchwarzRefAkt(CI2Matrix* image) = 0;
    virtual int GetWeissRef(CI2Matrix* image) = 0;
    virtual int GetWeissRefAkt(CI2Matrix* image) = 0;
    virtual int GetOutputBilddimension(CBildDimension* input, CBildDimension* output, int mode) = 0;
    virtual int GetOutputBilddimensionScan(CBildDimension* input, CBildDimension* output) = 0;
    virtual int CreateProcessingInput(CI2Matrix* image, CI2Matrix* input) = 0;
    virtual int Processing(CI2Matrix* image, C3I2Matrizen* output) = 0;
    virtual int ProcessingFast(CI2Matrix* image, C3I2Matrizen* output) = 0;
    virtual int ProcessingFast(CI2Matrix* image, C3I1Matrix* output) = 0;
    virtual int Processing(CI2Matrix* image) = 0;
    virtual int Processing(C3I2Matrizen* image) = 0;
    virtual int ProcessingScan(int shots, CI2Matrix** images, C3I2Matrizen* output) = 0;
    virtual int ProcessingReset() = 0;
    virtual CTimeTable* GetZeittabelle() = 0;
};

// A new pipeline; the argument is not used. The caller deletes it through
// the virtual destructor.
DARKROOM_EXPORT BildEntwicklungInterface* CreateBildEntwicklungInterface(int unused);
// The version of a pipeline object: major, minor, revision, 1, 1, minor,
// revision. Returns 0.
DARKROOM_EXPORT int GetBildEntwicklungVersion(int& major, int& minor, int& revision, int& a, int& b, int& c, int& d);
