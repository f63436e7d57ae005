// The list as a buffer of 64-bit words: a 65-word header (version, a word
// that must not be positive, creation time, reserved words, record count),
// then per record its number, 32 words of name bytes and each length
// followed by its values, one per word.
//
// The buffer is outside data: every word index and every length is checked
// against the size before it is used, so a damaged buffer ends reading at
// the damaged record instead of reading past the caller's words.
#include "ProzessPrmListe.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr long long kHeaderWords = 65;
constexpr int kCountWord = 64;
constexpr long long kNameWords = ProzessPrm::kNameSize / 8;
static_assert(ProzessPrm::kNameSize % 8 == 0, "the name fills whole words");
static_assert(sizeof(long) == 8, "the buffer's words are 64 bits");

// A word of the buffer, byte-reversed when the buffer comes from a machine
// of the other byte order.
class WordReader
{
public:
    WordReader(const long* words, long long size, bool swapped) : words_(words), size_(size), swapped_(swapped) {}

    std::uint64_t Raw(long long index) const
    {
        std::uint64_t w;
        std::memcpy(&w, words_ + index, sizeof w);
        return swapped_ ? __builtin_bswap64(w) : w;
    }
    long long Signed(long long index) const { return static_cast<long long>(Raw(index)); }
    int Low(long long index) const { return static_cast<int>(static_cast<std::uint32_t>(Raw(index))); }
    double Double(long long index) const
    {
        const std::uint64_t w = Raw(index);
        double d;
        std::memcpy(&d, &w, sizeof d);
        return d;
    }
    long long Size() const { return size_; }
    // The name's bytes in the order they stand, whatever the words' order.
    void Bytes(long long index, char (&name)[ProzessPrm::kNameSize]) const
    {
        std::memcpy(name, words_ + index, sizeof name);
    }

private:
    const long* words_;
    long long size_;
    bool swapped_;
};

// Reads `count` values of one vector at `at` after checking its length word;
// false when the length is negative or the values run past the size.
template <typename T, typename Value>
bool ReadVector(const WordReader& in, long long& at, std::vector<T>& values, Value value)
{
    if (at >= in.Size())
        return false;
    const long long n = in.Signed(at++);
    if (n < 0 || n > INT_MAX || n > in.Size() - at)
        return false;
    values.resize(static_cast<std::size_t>(n));
    for (T& v : values)
        v = value(at++);
    return true;
}

// One record read at p into the list; false (list unchanged) when the record
// does not fit in the words left or one of its lengths is negative.
bool ReadRecord(const WordReader& in, long long& p, ProzessPrmListe& list)
{
    long long at = p + 1;  // the record number is not used
    if (at + kNameWords > in.Size())
        return false;
    char name[ProzessPrm::kNameSize];
    in.Bytes(at, name);
    name[ProzessPrm::kNameSize - 1] = '\0';
    at += kNameWords;
    std::vector<int> o;
    std::vector<int> i;
    std::vector<double> d;
    const auto low = [&in](long long k) { return in.Low(k); };
    if (!ReadVector(in, at, o, low) || !ReadVector(in, at, i, low)
        || !ReadVector(in, at, d, [&in](long long k) { return in.Double(k); }))
        return false;
    ProzessPrm record;
    record.Init(static_cast<int>(o.size()), o.data(), static_cast<int>(i.size()), i.data(), static_cast<int>(d.size()),
                d.data(), name);
    list.Add(record);
    p = at;
    return true;
}

void WriteVector(long*& out, int n, const int* values)
{
    *out++ = n;
    for (int k = 0; k < n; ++k)
        *out++ = values[k];
}

}  // namespace

int ProzessPrmListe2::GetBufSizeLong()
{
    long long words = kHeaderWords;
    for (const ProzessPrmKnoten* n = Kopf; n; n = n->Next)
        words += 68LL + n->Prm.OPrmLen + n->Prm.IPrmLen + 2LL * n->Prm.DPrmLen;
    // A list too large for the int result cannot be written; INT_MAX words
    // is more than any caller can provide.
    return words > INT_MAX ? INT_MAX : static_cast<int>(words);
}

int ProzessPrmListe2::WriteToBuffer(int size, long* buffer)
{
    const int required = GetBufSizeLong();
    if (size < required || required == INT_MAX || !buffer)
        return -required;
    buffer[0] = 1;
    buffer[1] = 0;
    buffer[2] = static_cast<long>(std::time(nullptr));
    buffer[kCountWord] = Anzahl;
    long* out = buffer + kHeaderWords;
    long number = 0;
    for (const ProzessPrmKnoten* n = Kopf; n; n = n->Next) {
        const ProzessPrm& r = n->Prm;
        *out++ = number++;
        // The bytes after the name are zeroed so that nothing of an earlier
        // name leaks into the buffer.
        char name[ProzessPrm::kNameSize] = {};
        std::memcpy(name, r.Name, std::strlen(r.Name));
        std::memcpy(out, name, sizeof name);
        out += kNameWords;
        WriteVector(out, r.OPrmLen, r.OPrm);
        WriteVector(out, r.IPrmLen, r.IPrm);
        *out++ = r.DPrmLen;
        for (int k = 0; k < r.DPrmLen; ++k)
            std::memcpy(out++, &r.DPrm[k], sizeof(double));
    }
    return required;
}

int ProzessPrmListe2::ReadFromBuffer(int size, long* buffer)
{
    // Without a whole header there is no version, count or first record.
    if (!buffer || size < kHeaderWords)
        return -1;
    const bool swapped = buffer[0] > 255;
    const WordReader in(buffer, size, swapped);
    const int version = in.Low(0);
    if (version > 1 || (version == 1 && in.Low(1) > 0))
        return 1;
    buffer[1] = 0;
    const long long count = in.Signed(kCountWord);
    Clear();
    long long p = kHeaderWords;
    // Every record takes at least 36 words, so the walk ends by the size
    // whatever the count says.
    while (Anzahl != count && p < size)
        if (!ReadRecord(in, p, *this))
            break;
    return static_cast<int>(p);
}
