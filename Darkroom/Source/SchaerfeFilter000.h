// Sharpening of a developed RGB image with colour-fringe suppression. Green
// gets an amplified high-pass added (the detail: green minus a smoothed
// green); the same detail, as a magnitude, pulls both colour differences
// (R - G + M + 1, B - G + M + 1) toward M, so colour is desaturated where
// green has strong detail and left alone in flat areas.
//
// 000 smooths green with a box, 001 with the Gauss cascade; 002 adds an
// optional pre-smoothing of green and picks box (type 0) or Gauss for the
// main smoothing; 003 adds an optional pre-smoothing of the two differences;
// 004 damps small detail through the shared damping table (coring); 005
// measures that damping against the brightness-dependent noise level
// through the shared square-root tables.
//
// Schaerfung returns 0; 8 with nothing written when the six planes are
// missing, empty, differ in size or share pixels; 7 with nothing written
// when a table 004 or 005 needs is absent or does not match its settings;
// otherwise the int that ended a step (the monitor's abort code, 7 or 8 for
// a smoothing length that does not fit, 2 for memory). The input planes
// serve as scratch: red and blue come back as colour differences.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class AblaufUeberwachung;
class CTimeTable;
class DaempfungsLut000;
class WurzelLuts000;

class DARKROOM_EXPORT SchaerfeFilter000
{
public:
    static constexpr int kNoTable = 7;
    static constexpr int kSizeMismatch = 8;

    SchaerfeFilter000();
    virtual ~SchaerfeFilter000();

    virtual int Schaerfung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR, CI2Matrix* outG,
                           CI2Matrix* outB);
    // The per-pixel sharpening and desaturation over the planes of the run.
    virtual int SchaerfungPlusEntsaettigung();
    // The area becomes the whole red input. Returns 0.
    virtual int ParameterInitUndCheck();
    virtual int ParameterExit();
    // Recorded steps of one run; the arguments are not read.
    virtual int GetMaxSendCount(CBereich_Offset*, CI2Matrix*);
    // Starts a run: the timing table emptied and the label as its first
    // entry, the monitor's unit set so one step is one unit. Returns 0.
    virtual int InitZeitTabelleUndUeberwachung(const char* label);
    // Records a step in the table and reports one unit. Returns 1.
    virtual int UpdateZeitTabelleUndUeberwachung(const char* label);
    // Records a step in the table only. Returns 0.
    virtual int UpdateZeitTabelle(const char* label);
    virtual int SetAblaufUeberwachung(AblaufUeberwachung* monitor);
    virtual int SetZeitTabelle(CTimeTable* table);
    virtual int SetAblaufUeberwachungUndZeitTabelle(AblaufUeberwachung* monitor, CTimeTable* table);
    // Block 11001: length (int 0, at least 1), type (7), gain S (1) and
    // shift (2, at least 0), desaturation E (3) and shift (4, at least 0).
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);
    // Block 1999: int 0 is the max grey M.
    virtual int SetParameterHKIA(int* ints, double* doubles);
    virtual int GetParameterHKIA(int* ints, double* doubles);

protected:
    // Whether the tables the per-pixel step needs are in place.
    virtual bool TablesReady() const;
    // The steps of the class between the colour differences and the
    // combined step (smoothings and copies), each recorded.
    virtual void Smoothing();
    // Smooths source into target with the box (type 0) or the Gauss cascade
    // (other types); a refusal leaves the run as its code.
    void Smooth(bool box, int length, CI2Matrix* source, CI2Matrix* target);
    void Record(const char* format, int value);
    // The combined step with a per-pixel detail conversion.
    template <typename Convert>
    void SharpenRows(Convert&& convert);

    CI2Matrix* in_[3];
    CI2Matrix* out_[3];
    CBereich area_;
    AblaufUeberwachung* monitor_;
    int entry_;
    CTimeTable* table_;
    int maxGrey_;
    int length_;
    int type_;
    int gain_;
    int gainShift_;
    int desaturation_;
    int desaturationShift_;
};

class DARKROOM_EXPORT SchaerfeFilter001 : public SchaerfeFilter000
{
protected:
    void Smoothing() override;
};

class DARKROOM_EXPORT SchaerfeFilter002 : public SchaerfeFilter000
{
public:
    SchaerfeFilter002();
    int GetMaxSendCount(CBereich_Offset*, CI2Matrix*) override;
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;

protected:
    void Smoothing() override;
    // Pre-smoothing by a type: 0 box, 1 Gauss; false for other types,
    // which smooth nothing.
    bool PreSmooth(int type, int length, CI2Matrix* source, CI2Matrix* target);
    void MainSmoothing();

    int greenLength_;
    int greenType_;
};

class DARKROOM_EXPORT SchaerfeFilter003 : public SchaerfeFilter002
{
public:
    SchaerfeFilter003();
    int GetMaxSendCount(CBereich_Offset*, CI2Matrix*) override;
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;

protected:
    void Smoothing() override;

    int colourLength_;
    int colourType_;
};

class DARKROOM_EXPORT SchaerfeFilter004 : public SchaerfeFilter003
{
public:
    SchaerfeFilter004();
    int SchaerfungPlusEntsaettigung() override;
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;
    // Attaches the shared damping table and brings it to length N. Returns 0.
    virtual int SetLutDaempfung(DaempfungsLut000* table);
    // 1 without a table object; else rebuilds it when its length is not N
    // and takes its entries. Returns 0.
    virtual int UpdateLutDaempfung();

protected:
    bool TablesReady() const override;

    int dampingLength_;
    const unsigned short* damping_;
    DaempfungsLut000* dampingTable_;
};

class DARKROOM_EXPORT SchaerfeFilter005 : public SchaerfeFilter004
{
public:
    SchaerfeFilter005();
    int SchaerfungPlusEntsaettigung() override;
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;
    virtual int SetLutWurzel(WurzelLuts000* tables);
    // 1 without a table object; else rebuilds it when its knee, scales or
    // max grey differ and takes both tables. Returns 0.
    virtual int UpdateLutWurzel();
    // The detail d at smoothed green m, normalised to the knee, damped and
    // scaled back to m's level; d unchanged where the normalised detail
    // reaches N. m is limited to M.
    virtual int LutUmwandlung(int d, int m);

protected:
    bool TablesReady() const override;

    int knee_;
    int tableScale_;
    int weightShift_;
    const unsigned short* root_;
    const unsigned short* inverseRoot_;
    WurzelLuts000* rootTables_;
};
