// A parameter list's text file and word buffer may hold anything: any line
// lengths, lengths beyond their values, numbers beyond their types, words of
// either byte order. Both readers must stay inside their input, and whatever
// they read must write to a buffer that reads back to the same list.
#include "ProzessPrmListe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool SameRecord(const ProzessPrm& a, const ProzessPrm& b)
{
    // Doubles compare by their bit patterns, so that NaN equals itself.
    const auto bits = [](double d) {
        std::uint64_t w;
        std::memcpy(&w, &d, sizeof w);
        return w;
    };
    const auto sameDouble = [&bits](double x, double y) { return bits(x) == bits(y); };
    return std::strcmp(a.Name, b.Name) == 0 && a.OPrmLen == b.OPrmLen && a.IPrmLen == b.IPrmLen
           && a.DPrmLen == b.DPrmLen && std::equal(a.OPrm, a.OPrm + a.OPrmLen, b.OPrm)
           && std::equal(a.IPrm, a.IPrm + a.IPrmLen, b.IPrm) && std::equal(a.DPrm, a.DPrm + a.DPrmLen, b.DPrm, sameDouble);
}

// Writes list to a buffer and reads it back; the records must agree (the
// reader reverses their order).
void CheckRoundTrip(ProzessPrmListe2& list)
{
    std::vector<long> words(static_cast<std::size_t>(list.GetBufSizeLong()));
    const int size = static_cast<int>(words.size());
    if (list.WriteToBuffer(size, words.data()) != size)
        __builtin_trap();
    ProzessPrmListe2 again;
    again.ReadFromBuffer(size, words.data());
    if (again.Anzahl != list.Anzahl)
        __builtin_trap();
    std::vector<const ProzessPrm*> forward;
    for (const ProzessPrmKnoten* n = list.Kopf; n; n = n->Next)
        forward.push_back(&n->Prm);
    const ProzessPrmKnoten* back = again.Kopf;
    for (auto it = forward.rbegin(); it != forward.rend(); ++it, back = back->Next)
        if (!SameRecord(**it, back->Prm))
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The text without a terminator: the reader must stop at its size.
    std::vector<char> text(data, data + size);
    ProzessPrmListe2 fromText;
    const int textResult = fromText.ReadFromTxtBuffer(static_cast<int>(size), text.data());
    if (textResult != 0 && textResult != -1)
        __builtin_trap();
    CheckRoundTrip(fromText);

    // The same bytes as words, in a block exactly as long as they are.
    std::vector<long> words(size / sizeof(long));
    if (!words.empty())
        std::memcpy(words.data(), data, words.size() * sizeof(long));
    ProzessPrmListe2 fromWords;
    const int wordResult = fromWords.ReadFromBuffer(static_cast<int>(words.size()), words.data());
    if (wordResult > static_cast<int>(words.size()))
        __builtin_trap();
    CheckRoundTrip(fromWords);
    return 0;
}
