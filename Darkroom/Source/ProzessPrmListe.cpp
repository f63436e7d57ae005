#include "ProzessPrmListe.h"

#include <cstring>

ProzessPrmKnoten::ProzessPrmKnoten(ProzessPrm& record, ProzessPrmKnoten* next, ProzessPrmKnoten* prev)
    : Next(next), Prev(prev)
{
    Prm.Init(record);
}

ProzessPrmKnoten::~ProzessPrmKnoten() = default;

ProzessPrmListe::ProzessPrmListe() : Anzahl(0), Kopf(nullptr), Ende(nullptr) {}

ProzessPrmListe::~ProzessPrmListe() = default;

ProzessPrmListe2::ProzessPrmListe2() = default;

ProzessPrmListe2::~ProzessPrmListe2()
{
    Clear();
}

ProzessPrmKnoten* ProzessPrmListe2::NodeAt(int index) const
{
    if (index < 0 || index >= Anzahl)
        return nullptr;
    ProzessPrmKnoten* node = Kopf;
    for (int i = 0; node && i < index; ++i)
        node = node->Next;
    return node;
}

ProzessPrmKnoten* ProzessPrmListe2::NodeNamed(const char* name) const
{
    if (!name)
        return nullptr;
    for (ProzessPrmKnoten* node = Kopf; node; node = node->Next)
        if (std::strcmp(node->Prm.Name, name) == 0)
            return node;
    return nullptr;
}

ProzessPrmKnoten* ProzessPrmListe2::NodeWithKey(int n, const int* key) const
{
    if (n < 0 || (n > 0 && !key))
        return nullptr;
    for (ProzessPrmKnoten* node = Kopf; node; node = node->Next) {
        const ProzessPrm& p = node->Prm;
        if (p.OPrmLen >= n && (n == 0 || std::memcmp(p.OPrm, key, sizeof(int) * static_cast<std::size_t>(n)) == 0))
            return node;
    }
    return nullptr;
}

// Unlinks and destroys node; 1 when there is none.
int ProzessPrmListe2::Remove(ProzessPrmKnoten* node)
{
    if (!node)
        return 1;
    if (node->Prev)
        node->Prev->Next = node->Next;
    else
        Kopf = node->Next;
    if (node->Next)
        node->Next->Prev = node->Prev;
    delete node;
    --Anzahl;
    return 0;
}

int ProzessPrmListe2::Clear()
{
    while (DeleteKopf() == 0) {
    }
    return 0;
}

int ProzessPrmListe2::DeleteKopf()
{
    return Kopf ? Remove(Kopf) : 1;
}

int ProzessPrmListe2::Add(ProzessPrm& record)
{
    ProzessPrmKnoten* node = new ProzessPrmKnoten(record, Kopf, nullptr);
    if (Kopf)
        Kopf->Prev = node;
    Kopf = node;
    ++Anzahl;
    return 0;
}

int ProzessPrmListe2::Insert(int index, ProzessPrm& record)
{
    if (index < 0 || !Kopf)
        return Add(record);
    ProzessPrmKnoten* before = Kopf;
    if (index >= Anzahl - 1) {
        while (before->Next)
            before = before->Next;
    } else {
        before = NodeAt(index);
    }
    ProzessPrmKnoten* node = new ProzessPrmKnoten(record, before->Next, before);
    if (before->Next)
        before->Next->Prev = node;
    before->Next = node;
    ++Anzahl;
    return 0;
}

int ProzessPrmListe2::Get(const char* name, ProzessPrm& out)
{
    ProzessPrmKnoten* node = NodeNamed(name);
    if (!node)
        return 1;
    out.Init(node->Prm);
    return 0;
}

int ProzessPrmListe2::Get(int index, ProzessPrm& out)
{
    ProzessPrmKnoten* node = NodeAt(index);
    if (!node)
        return 1;
    out.Init(node->Prm);
    return 0;
}

int ProzessPrmListe2::Set(int index, ProzessPrm& record)
{
    ProzessPrmKnoten* node = NodeAt(index);
    if (!node)
        return 1;
    node->Prm.Init(record);
    return 0;
}

int ProzessPrmListe2::Get(int n, const int* key, ProzessPrm& out)
{
    ProzessPrmKnoten* node = NodeWithKey(n, key);
    if (!node)
        return 1;
    out.Init(node->Prm);
    return 0;
}

int ProzessPrmListe2::Del(const char* name)
{
    return Remove(NodeNamed(name));
}

int ProzessPrmListe2::Del(int index)
{
    return Remove(NodeAt(index));
}

int ProzessPrmListe2::Del(int n, const int* key)
{
    return Remove(NodeWithKey(n, key));
}

int ProzessPrmListe2::KnotenTausch(ProzessPrmKnoten* k)
{
    if (!k || !k->Next)
        return -1;
    ProzessPrmKnoten* successor = k->Next;
    ProzessPrmKnoten* before = k->Prev;
    ProzessPrmKnoten* after = successor->Next;
    if (before)
        before->Next = successor;
    else
        Kopf = successor;
    successor->Prev = before;
    successor->Next = k;
    k->Prev = successor;
    k->Next = after;
    if (after)
        after->Prev = k;
    return 0;
}

int ProzessPrmListe2::SortO()
{
    if (Anzahl < 2)
        return 1;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        ProzessPrmKnoten* k = Kopf;
        while (k && k->Next) {
            if (k->Prm.GreaterThanO(k->Next->Prm)) {
                KnotenTausch(k);
                swapped = true;
            } else {
                k = k->Next;
            }
        }
    }
    return 0;
}

ProzessPrmListe* CreateProzessPrmListe()
{
    return new ProzessPrmListe2();
}
