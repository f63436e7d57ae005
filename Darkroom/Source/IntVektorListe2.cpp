#include "IntVektorListe2.h"

#include <algorithm>
#include <vector>

IntVektorListe::IntVektorListe() : Kapazitaet(0), Anzahl(0), Werte(nullptr) {}

IntVektorListe::~IntVektorListe() = default;

int IntVektorListe::Init(int capacity, int count, std::int32_t* values)
{
    Clear();
    if (capacity < 0 || count < 0 || count > capacity || (capacity > 0 && !values))
        return -1;
    Kapazitaet = capacity;
    Anzahl = count;
    Werte = values;
    return 0;
}

int IntVektorListe::Clear()
{
    Kapazitaet = 0;
    Anzahl = 0;
    Werte = nullptr;
    return 0;
}

int IntVektorListe2::Append(int value)
{
    if (Anzahl < Kapazitaet)
        Werte[Anzahl++] = value;
    return 0;
}

int IntVektorListe2::Insert(int index, int value)
{
    if (index < 0)
        return 1;
    if (Anzahl >= Kapazitaet)
        return 0;
    if (index < Anzahl) {
        std::copy_backward(Werte + index, Werte + Anzahl, Werte + Anzahl + 1);
        Werte[index] = value;
    } else {
        Werte[Anzahl] = value;
    }
    ++Anzahl;
    return 0;
}

int IntVektorListe2::Delete(int index)
{
    if (index < 0)
        return 1;
    if (index < Anzahl) {
        std::copy(Werte + index + 1, Werte + Anzahl, Werte + index);
        --Anzahl;
    }
    return 0;
}

int IntVektorListe2::FindFirstUnusedIndex(int& result)
{
    long long largest = 0;
    for (int i = 0; i < Anzahl; ++i)
        largest = std::max<long long>(largest, Werte[i]);
    // Only numbers up to the count can all be taken, so the table needs no
    // more than count + 1 flags whatever the largest value is.
    const long long n = std::min<long long>(std::max<long long>(largest + 1, Anzahl), static_cast<long long>(Anzahl) + 1);
    std::vector<bool> used(static_cast<std::size_t>(n), false);
    for (int i = 0; i < Anzahl; ++i)
        if (Werte[i] >= 0 && Werte[i] < n)
            used[static_cast<std::size_t>(Werte[i])] = true;
    const auto free = std::find(used.begin(), used.end(), false);
    result = static_cast<int>(free - used.begin());
    return 0;
}

int IntVektorListe2::GetIndexFromValue(int& result, int value)
{
    result = -1;
    for (int i = Anzahl - 1; i >= 0; --i)
        if (Werte[i] == value) {
            result = i;
            break;
        }
    return 0;
}

int IntVektorListe2::SortAufsteigend()
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 1; i < Anzahl; ++i)
            if (Werte[i - 1] > Werte[i]) {
                std::swap(Werte[i - 1], Werte[i]);
                swapped = true;
            }
    }
    return 0;
}

IntVektorListe* CreateIntVektorListe()
{
    return new IntVektorListe2;
}
