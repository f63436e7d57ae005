// Defect lists: every known defect of one sensor with the sensor size that
// gives the coordinates meaning. CBlemishPixel holds points, columns and
// rows, CBlemishPixel1 adds clusters, CBlemishPixel2 double columns and the
// correlation length. Searches fill a list, corrections read it, and the
// camera backs store it as a buffer of 16-bit words.
//
// The count members are what every reader iterates; after each operation of
// the list they equal the akt_anz of their vectors, and code that appends to
// a vector directly sets the count before handing the list on.
#pragma once

#include "AblaufUeberwachung.h"
#include "ClusterDefekt.h"
#include "DarkroomExport.h"
#include "DefektVektor.h"

#include <memory>
#include <string>

class DARKROOM_EXPORT CBlemishPixel
{
public:
    explicit CBlemishPixel(int nominalSize = 10000);
    virtual ~CBlemishPixel();
    CBlemishPixel(const CBlemishPixel&) = delete;
    CBlemishPixel& operator=(const CBlemishPixel&) = delete;

    // Unions kind by kind (sorted by sensor position); each returns the new
    // count. The argument vector is not changed.
    virtual int AddPunktDefektVektor(PunktDefektVektor* v);
    virtual int AddSpaltenDefektVektor(SpaltenDefektVektor* v);
    virtual int AddZeilenDefektVektor(ZeilenDefektVektor* v);
    // The three unions with p's vectors. Returns 1.
    virtual int AddCBlemishPixel(CBlemishPixel* p);
    // Every kind sorted by sensor position. Returns 1.
    virtual int Sort();
    // The list as a text file.
    virtual int Save(std::string fileName, std::string folder);
    virtual int Load(std::string fileName, std::string folder);
    // The list as the camera's word buffer: 0, -1 for a version this class
    // does not read, -2 for a buffer that is truncated or inconsistent (the
    // list is then unchanged).
    virtual int ReadFromBuffer(int length, unsigned short* words);
    // Words written, or minus the words needed when `length` is too small
    // (nothing written), or 0 when the list does not fit the format (a count
    // or coordinate outside 0..65535, or a count above its vector's records).
    virtual int WriteToBuffer(int length, unsigned short* words);
    // Empties every kind; the sensor size and the monitor stay. Returns 1.
    virtual int Reset();
    virtual int SetAblaufUeberwachung(AblaufUeberwachung* m);
    virtual int ResetAblaufUeberwachung();
    // Progress units of a merge of lists of this sensor size.
    virtual int GetMaxSendCount_Add(int rows, int columns);

    int Zeilenanzahl = 0;
    int Spaltenanzahl = 0;
    int Punktdefekte = 0;
    int Spaltendefekte = 0;
    int Zeilendefekte = 0;
    int nominalSize;
    std::unique_ptr<PunktDefektVektor> PDV;
    std::unique_ptr<SpaltenDefektVektor> SDV;
    std::unique_ptr<ZeilenDefektVektor> ZDV;
    std::string fileName;
    std::string folder;
    AblaufUeberwachung ownMonitor{0};
    AblaufUeberwachung* monitor;
    int pixelsPerSendUnit = 10000;
};

class DARKROOM_EXPORT CBlemishPixel1 : public CBlemishPixel
{
public:
    explicit CBlemishPixel1(int nominalSize = 10000);

    // Merging add of each of v's clusters. Returns the new count.
    virtual int AddClusterDefektVektor(ClusterDefektVektor* v);
    // The clusters of p, then its points, columns and rows. Returns 1.
    virtual int AddCBlemishPixel1(CBlemishPixel1* p);

    int Sort() override;
    int Save(std::string fileName, std::string folder) override;
    int Load(std::string fileName, std::string folder) override;
    int ReadFromBuffer(int length, unsigned short* words) override;
    int WriteToBuffer(int length, unsigned short* words) override;
    int Reset() override;

    int Clusterdefekte = 0;
    std::unique_ptr<ClusterDefektVektor> CDV;
};

class DARKROOM_EXPORT CBlemishPixel2 : public CBlemishPixel1
{
public:
    explicit CBlemishPixel2(int nominalSize = 10000);

    virtual int AddDoppelSpaltenDefektVektor(DoppelSpaltenDefektVektor* v);
    // Merges p through a mark image; -1 when the sensor sizes differ.
    virtual int AddCBlemishPixel2(CBlemishPixel2* p);
    // The same, closing short gaps along each column first.
    virtual int AddCBlemishPixel2mitSpaKrl(CBlemishPixel2* p);

    int Sort() override;
    int Save(std::string fileName, std::string folder) override;
    int Load(std::string fileName, std::string folder) override;
    // Reads formats 1.0 to 1.3 in either byte order; the caller's block is
    // never changed.
    int ReadFromBuffer(int length, unsigned short* words) override;
    int WriteToBuffer(int length, unsigned short* words) override;
    int Reset() override;
    int GetMaxSendCount_Add(int rows, int columns) override;

    int Korrelationslaenge = 8;
    int DoppelSpaltendefekte = 0;
    std::unique_ptr<DoppelSpaltenDefektVektor> DSDV;
};

// Unpacks the low n bits of `word` into n bytes (1 for a set bit), or packs
// n bytes into `word` (bit i set for every nonzero byte i). n must be 1 to
// 16: returns n, or -1 and touches nothing.
DARKROOM_EXPORT int Convert1shortToNchar(unsigned short word, unsigned char* pixels, int n);
DARKROOM_EXPORT int ConvertNcharTo1short(unsigned short& word, const unsigned char* pixels, int n);
