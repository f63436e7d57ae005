// Process-parameter list: a doubly linked list of deep copies of records,
// with lookup by name, by index and by key (the first n option ints),
// deletion, replacement and sorting by key. Callers see it through the
// abstract base ProzessPrmListe; CreateProzessPrmListe makes one.
//
// Int results: 0 success, 1 not found, index out of range, empty list or too
// few records to sort.
#pragma once

#include "DarkroomExport.h"
#include "ProzessPrm.h"

#include <string>

class DARKROOM_EXPORT ProzessPrmKnoten
{
public:
    // A deep copy of record, linked between prev and next.
    ProzessPrmKnoten(ProzessPrm& record, ProzessPrmKnoten* next, ProzessPrmKnoten* prev);
    virtual ~ProzessPrmKnoten();
    ProzessPrmKnoten(const ProzessPrmKnoten&) = delete;
    ProzessPrmKnoten& operator=(const ProzessPrmKnoten&) = delete;

    ProzessPrm Prm;
    ProzessPrmKnoten* Next;
    ProzessPrmKnoten* Prev;
};

class DARKROOM_EXPORT ProzessPrmListe
{
public:
    ProzessPrmListe();
    virtual ~ProzessPrmListe();
    ProzessPrmListe(const ProzessPrmListe&) = delete;
    ProzessPrmListe& operator=(const ProzessPrmListe&) = delete;

    virtual int Clear() = 0;
    virtual int DeleteKopf() = 0;
    virtual int Add(ProzessPrm& record) = 0;
    virtual int Insert(int index, ProzessPrm& record) = 0;
    virtual int Get(const char* name, ProzessPrm& out) = 0;
    virtual int Get(int index, ProzessPrm& out) = 0;
    virtual int Set(int index, ProzessPrm& record) = 0;
    virtual int Get(int n, const int* key, ProzessPrm& out) = 0;
    virtual int Del(const char* name) = 0;
    virtual int Del(int index) = 0;
    virtual int Del(int n, const int* key) = 0;
    virtual int SortO() = 0;
    virtual int GetNextProzessPrm(int a, int b, ProzessPrm& out) = 0;
    virtual int InterpolateProzessPrm(int a, int b, ProzessPrm& out) = 0;
    virtual int Save(const std::string& directory, const std::string& fileName) = 0;
    virtual int Load(const std::string& directory, const std::string& fileName) = 0;
    virtual int ReadFromBuffer(int size, long* buffer) = 0;
    virtual int WriteToBuffer(int size, long* buffer) = 0;
    virtual int GetBufSizeLong() = 0;
    virtual int ReadFromTxtBuffer(int size, char* text) = 0;

    int Anzahl;                // number of records
    ProzessPrmKnoten* Kopf;    // first node, null when empty
    ProzessPrmKnoten* Ende;    // end marker, always null
    std::string DateiName;     // file name of the last Save or Load
    std::string Verzeichnis;   // directory of the last Save or Load
};

class DARKROOM_EXPORT ProzessPrmListe2 : public ProzessPrmListe
{
public:
    ProzessPrmListe2();
    ~ProzessPrmListe2() override;

    int Clear() override;
    int DeleteKopf() override;
    int Add(ProzessPrm& record) override;
    int Insert(int index, ProzessPrm& record) override;
    int Get(const char* name, ProzessPrm& out) override;
    int Get(int index, ProzessPrm& out) override;
    int Set(int index, ProzessPrm& record) override;
    int Get(int n, const int* key, ProzessPrm& out) override;
    int Del(const char* name) override;
    int Del(int index) override;
    int Del(int n, const int* key) override;
    int SortO() override;
    int GetNextProzessPrm(int a, int b, ProzessPrm& out) override;
    int InterpolateProzessPrm(int a, int b, ProzessPrm& out) override;
    // The text file, written through a temporary file that is flushed and
    // renamed over the target; 0, or -1 on any failure. Both store the two
    // names. Load adds the records read (in reverse file order) to the list;
    // 0, or -1 when the file is missing, damaged or ends early.
    int Save(const std::string& directory, const std::string& fileName) override;
    int Load(const std::string& directory, const std::string& fileName) override;
    // The 64-bit word buffer. Reading empties the list and returns the words
    // consumed, 1 for a refused version, -1 for a buffer without a whole
    // header; a damaged record ends reading at its first word. Writing needs
    // GetBufSizeLong words and returns that figure, or minus it (nothing
    // written) when size is smaller.
    int ReadFromBuffer(int size, long* buffer) override;
    int WriteToBuffer(int size, long* buffer) override;
    int GetBufSizeLong() override;
    // The text file's contents from memory, ending at the NUL or after size
    // characters when size is positive; results as Load.
    int ReadFromTxtBuffer(int size, char* text) override;

    // Exchanges k and its successor by relinking; -1 when there is none.
    virtual int KnotenTausch(ProzessPrmKnoten* k);
    // The records around the key (a, b) on a list in SortO order: LE takes
    // the largest option int at most, GE the smallest at least, the first
    // letters for option int 0, the last for option int 1. 0 found, 1 empty
    // list, -1 no group on that side of a, -2 no record of the group on that
    // side of b; out is untouched unless 0.
    virtual int GetProzessPrm_LE_LE(int a, int b, ProzessPrm& out);
    virtual int GetProzessPrm_LE_GE(int a, int b, ProzessPrm& out);
    virtual int GetProzessPrm_GE_LE(int a, int b, ProzessPrm& out);
    virtual int GetProzessPrm_GE_GE(int a, int b, ProzessPrm& out);
    // The index of the next LF or CR at or after from, line ends at from
    // itself passed over; -1 when there is none.
    virtual int GetNextZeilenPos(const std::string& text, unsigned long from, unsigned long& pos);

private:
    ProzessPrmKnoten* NodeAt(int index) const;
    ProzessPrmKnoten* NodeNamed(const char* name) const;
    ProzessPrmKnoten* NodeWithKey(int n, const int* key) const;
    int Remove(ProzessPrmKnoten* node);
    enum class Side { AtMost, AtLeast };
    int Neighbour(Side first, Side second, int a, int b, ProzessPrm& out) const;
};

// A new, empty list; the caller deletes it through the virtual destructor.
DARKROOM_EXPORT ProzessPrmListe* CreateProzessPrmListe();

// r becomes the interpolation between p and q at value x of option int k:
// int parameters truncated toward zero, doubles linear, option int k = x.
// Outside the span of p and q the nearer record is copied. -1 when p and q
// differ in a length or have no option ints, -2 when k is not one of their
// option ints; r is unchanged then. r may be p or q.
DARKROOM_EXPORT int InterpolateProzessPrmOx(int x, int k, ProzessPrm& p, ProzessPrm& q, ProzessPrm& r);
