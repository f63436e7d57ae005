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
    int Save(const std::string& directory, const std::string& fileName) override;
    int Load(const std::string& directory, const std::string& fileName) override;
    int ReadFromBuffer(int size, long* buffer) override;
    int WriteToBuffer(int size, long* buffer) override;
    int GetBufSizeLong() override;
    int ReadFromTxtBuffer(int size, char* text) override;

    // Exchanges k and its successor by relinking; -1 when there is none.
    virtual int KnotenTausch(ProzessPrmKnoten* k);
    virtual int GetProzessPrm_LE_LE(int a, int b, ProzessPrm& out);
    virtual int GetProzessPrm_LE_GE(int a, int b, ProzessPrm& out);
    virtual int GetProzessPrm_GE_LE(int a, int b, ProzessPrm& out);
    virtual int GetProzessPrm_GE_GE(int a, int b, ProzessPrm& out);
    virtual int GetNextZeilenPos(const std::string& text, unsigned long from, unsigned long& pos);

private:
    ProzessPrmKnoten* NodeAt(int index) const;
    ProzessPrmKnoten* NodeNamed(const char* name) const;
    ProzessPrmKnoten* NodeWithKey(int n, const int* key) const;
    int Remove(ProzessPrmKnoten* node);
};

// A new, empty list; the caller deletes it through the virtual destructor.
DARKROOM_EXPORT ProzessPrmListe* CreateProzessPrmListe();
