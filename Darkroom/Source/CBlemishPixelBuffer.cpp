// The defect list as the camera backs store it: 16-bit words in the byte
// order of the writer, a header of 16 words, then the records kind by kind
// (points, columns, double columns from format 1.2 on, rows, clusters from
// format 1.1 on, each cluster followed by its mask packed 16 pixels a word).
//
// The buffer comes from a device, so the reader trusts nothing in it: every
// count and every cluster's mask is checked against the block's length
// before anything is allocated, the records are parsed into a list of their
// own, and the caller's list changes only when the whole buffer was read.
#include "CBlemishPixel.h"
#include "DMatrizen001.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <ctime>
#include <utility>

namespace {

constexpr int kHeaderWords = 16;
constexpr int kLargestWord = 65535;
constexpr int kDefaultCorrelationLength = 8;
// A version word below this is in the reader's byte order.
constexpr unsigned kSwappedVersion = 256;
constexpr int kPixelsPerWord = 16;

enum Result
{
    kRead = 0,
    kUnknownVersion = -1,
    kBrokenBuffer = -2,
};

// Header layout of one format revision: the word of each count and of the
// sensor size; -1 where the revision has no such word.
struct Layout
{
    int points, columns, doubleColumns, rows, clusters, clusterWords, sensorRows, sensorColumns, correlation;
};

constexpr Layout kLayout10{4, 5, -1, 6, -1, -1, 7, 8, -1};
constexpr Layout kLayout11{4, 5, -1, 6, 7, 8, 9, 10, -1};
constexpr Layout kLayout12{4, 5, 6, 7, 8, 9, 10, 11, 12};

const Layout& LayoutOf(int subVersion)
{
    return subVersion == 0 ? kLayout10 : subVersion == 1 ? kLayout11 : kLayout12;
}

long long MaskWords(long long pixels)
{
    return (pixels + kPixelsPerWord - 1) / kPixelsPerWord;
}

// Reads the caller's words, byte-swapped when the block came in the other
// byte order, without changing the block.
class Words
{
public:
    Words(const unsigned short* words, int length, bool swap) : words_(words), length_(length), swap_(swap) {}

    int At(int i) const
    {
        unsigned short w = words_[i];
        if (swap_)
            EndianConvertierungShort(&w);
        return w;
    }
    int Next() { return At(next_++); }
    bool Holds(long long count) const { return next_ + count <= length_; }

private:
    const unsigned short* words_;
    int length_;
    bool swap_;
    int next_ = kHeaderWords;
};

struct ParsedList
{
    int sensorRows = 0;
    int sensorColumns = 0;
    int correlation = kDefaultCorrelationLength;
    PunktDefektVektor points;
    SpaltenDefektVektor columns;
    DoppelSpaltenDefektVektor doubleColumns;
    ZeilenDefektVektor rows;
    ClusterDefektVektor clusters;
};

// Parses a buffer of sub-version up to maxSubVersion; detectOrder lets it
// read a block of the other byte order.
int Parse(int length, const unsigned short* block, int maxSubVersion, bool detectOrder, ParsedList& out)
{
    if (!block || length < 2)
        return kBrokenBuffer;
    const bool swap = detectOrder && block[0] >= kSwappedVersion;
    Words words(block, length, swap);
    const int version = words.At(0);
    const int subVersion = words.At(1);
    if (version > 1 || subVersion > maxSubVersion)
        return kUnknownVersion;
    if (length < kHeaderWords)
        return kBrokenBuffer;

    const Layout& layout = LayoutOf(subVersion);
    auto field = [&words](int word) { return word < 0 ? 0 : words.At(word); };
    const int points = field(layout.points);
    const int columns = field(layout.columns);
    const int doubleColumns = field(layout.doubleColumns);
    const int rows = field(layout.rows);
    const int clusters = field(layout.clusters);
    out.sensorRows = field(layout.sensorRows);
    out.sensorColumns = field(layout.sensorColumns);
    if (layout.correlation >= 0)
    {
        const int word = words.At(layout.correlation);
        const int low = word & 0xff;
        const int high = word >> 8;
        if (subVersion == 3 || low == 255 - high)
            out.correlation = low;
    }

    // The records without masks must fit before any vector is made.
    const long long recordWords = 2LL * points + 3LL * columns + 3LL * doubleColumns + 3LL * rows + 4LL * clusters;
    if (!words.Holds(recordWords))
        return kBrokenBuffer;

    out.points.Create(points);
    for (int i = 0; i < points; ++i)
    {
        const int snr = words.Next();
        out.points.AddPunktDefekt(words.Next(), snr);
    }
    auto readStretches = [&words](auto& vector, int count, auto add) {
        vector.Create(count);
        for (int i = 0; i < count; ++i)
        {
            const int line = words.Next();
            const int first = words.Next();
            add(vector, line, first, words.Next());
        }
    };
    readStretches(out.columns, columns, [](auto& v, int a, int b, int c) { v.AddSpaltenDefekt(a, b, c); });
    readStretches(out.doubleColumns, doubleColumns, [](auto& v, int a, int b, int c) { v.AddSpaltenDefekt(a, b, c); });
    readStretches(out.rows, rows, [](auto& v, int a, int b, int c) { v.AddZeilenDefekt(a, b, c); });

    out.clusters.Create(clusters);
    for (int i = 0; i < clusters; ++i)
    {
        if (!words.Holds(4))
            return kBrokenBuffer;
        const int snrFirst = words.Next();
        const int znrFirst = words.Next();
        const int width = words.Next();
        const int height = words.Next();
        const long long pixels = static_cast<long long>(width) * height;
        if (!words.Holds(MaskWords(pixels)))
            return kBrokenBuffer;
        out.clusters.AddClusterDefekt(znrFirst, snrFirst, height, width);
        unsigned char* mask = out.clusters.V[static_cast<std::size_t>(i)].mask.get();
        for (long long done = 0; done < pixels; done += kPixelsPerWord)
            Convert1shortToNchar(static_cast<unsigned short>(words.Next()), mask + done,
                                 static_cast<int>(std::min<long long>(kPixelsPerWord, pixels - done)));
    }
    return kRead;
}

// The words of a record, in the order the buffer holds them.
std::array<int, 2> WordsOf(const PunktDefekt& r) { return {r.snr, r.znr}; }
std::array<int, 3> WordsOf(const SpaltenDefekt& r) { return {r.snr, r.znr_first, r.znr_last}; }
std::array<int, 3> WordsOf(const DoppelSpaltenDefekt& r) { return {r.snr, r.znr_first, r.znr_last}; }
std::array<int, 3> WordsOf(const ZeilenDefekt& r) { return {r.znr, r.snr_first, r.snr_last}; }
std::array<int, 4> WordsOf(const ClusterDefekt& r) { return {r.snr_first, r.znr_first, r.width, r.height}; }

bool FitsWord(long long v)
{
    return v >= 0 && v <= kLargestWord;
}

// What a writer stores of a list: the counts it iterates and the vectors
// they refer to (null for a kind that the format lacks).
struct ListToWrite
{
    int subVersion;
    int sensorRows, sensorColumns, correlation;
    int points, columns, doubleColumns, rows, clusters;
    PunktDefektVektor* pointVector;
    SpaltenDefektVektor* columnVector;
    DoppelSpaltenDefektVektor* doubleColumnVector;
    ZeilenDefektVektor* rowVector;
    ClusterDefektVektor* clusterVector;
};

// The first `count` records of a kind fit the format: a count that a word
// holds and that the vector has records for, every word of every record
// within 0..65535, and for clusters a mask for a non-empty box.
template <typename Vector>
bool KindFits(int count, const Vector* vector)
{
    if (!vector)
        return count == 0;
    if (!FitsWord(count) || count > vector->akt_anz)
        return false;
    for (int i = 0; i < count; ++i)
        for (int w : WordsOf(vector->V[static_cast<std::size_t>(i)]))
            if (!FitsWord(w))
                return false;
    return true;
}

bool MasksPresent(int count, const ClusterDefektVektor* vector)
{
    for (int i = 0; vector && i < count; ++i)
    {
        const ClusterDefekt& c = vector->V[static_cast<std::size_t>(i)];
        if (c.Area() > 0 && !c.mask)
            return false;
    }
    return true;
}

long long MaskWordsOf(int count, const ClusterDefektVektor* vector)
{
    long long total = 0;
    for (int i = 0; vector && i < count; ++i)
        total += MaskWords(vector->V[static_cast<std::size_t>(i)].Area());
    return total;
}

int CorrelationWord(int length)
{
    const int l = std::clamp(length, 0, 255);
    return length > 255 ? 0x00ff : (255 - l) << 8 | l;
}

template <typename Vector>
void PutRecords(unsigned short*& out, int count, const Vector* vector)
{
    for (int i = 0; vector && i < count; ++i)
        for (int w : WordsOf(vector->V[static_cast<std::size_t>(i)]))
            *out++ = static_cast<unsigned short>(w);
}

int Write(const ListToWrite& list, int length, unsigned short* block)
{
    const bool fits = FitsWord(list.sensorRows) && FitsWord(list.sensorColumns) &&
                      KindFits(list.points, list.pointVector) && KindFits(list.columns, list.columnVector) &&
                      KindFits(list.doubleColumns, list.doubleColumnVector) && KindFits(list.rows, list.rowVector) &&
                      KindFits(list.clusters, list.clusterVector) && MasksPresent(list.clusters, list.clusterVector);
    if (!fits)
        return 0;
    const long long maskWords = MaskWordsOf(list.clusters, list.clusterVector);
    const long long needed = kHeaderWords + 2LL * list.points + 3LL * list.columns + 3LL * list.doubleColumns +
                             3LL * list.rows + 4LL * list.clusters + maskWords;
    if (needed > INT_MAX || (list.clusterVector && !FitsWord(maskWords)))
        return 0;
    if (!block || length < needed)
        return -static_cast<int>(needed);

    const Layout& layout = LayoutOf(list.subVersion);
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    block[0] = 1;
    block[1] = static_cast<unsigned short>(list.subVersion);
    block[2] = static_cast<unsigned short>(now & 0xffff);
    block[3] = static_cast<unsigned short>(now >> 16);
    auto put = [block](int word, long long value) {
        if (word >= 0)
            block[word] = static_cast<unsigned short>(value);
    };
    put(layout.points, list.points);
    put(layout.columns, list.columns);
    put(layout.doubleColumns, list.doubleColumns);
    put(layout.rows, list.rows);
    put(layout.clusters, list.clusters);
    put(layout.clusterWords, maskWords);
    put(layout.sensorRows, list.sensorRows);
    put(layout.sensorColumns, list.sensorColumns);
    put(layout.correlation, CorrelationWord(list.correlation));

    unsigned short* out = block + kHeaderWords;
    PutRecords(out, list.points, list.pointVector);
    PutRecords(out, list.columns, list.columnVector);
    PutRecords(out, list.doubleColumns, list.doubleColumnVector);
    PutRecords(out, list.rows, list.rowVector);
    for (int i = 0; list.clusterVector && i < list.clusters; ++i)
    {
        const ClusterDefekt& c = list.clusterVector->V[static_cast<std::size_t>(i)];
        for (int w : WordsOf(c))
            *out++ = static_cast<unsigned short>(w);
        const long long pixels = c.Area();
        for (long long done = 0; done < pixels; done += kPixelsPerWord)
            ConvertNcharTo1short(*out++, c.mask.get() + done,
                                 static_cast<int>(std::min<long long>(kPixelsPerWord, pixels - done)));
    }
    return static_cast<int>(needed);
}

// Moves the parsed kinds that a list class holds into it.
void Adopt(CBlemishPixel& list, ParsedList& parsed)
{
    list.Zeilenanzahl = parsed.sensorRows;
    list.Spaltenanzahl = parsed.sensorColumns;
    std::swap(*list.PDV, parsed.points);
    std::swap(*list.SDV, parsed.columns);
    std::swap(*list.ZDV, parsed.rows);
    list.Punktdefekte = list.PDV->akt_anz;
    list.Spaltendefekte = list.SDV->akt_anz;
    list.Zeilendefekte = list.ZDV->akt_anz;
}

void Adopt(CBlemishPixel1& list, ParsedList& parsed)
{
    Adopt(static_cast<CBlemishPixel&>(list), parsed);
    std::swap(*list.CDV, parsed.clusters);
    list.Clusterdefekte = list.CDV->akt_anz;
}

void Adopt(CBlemishPixel2& list, ParsedList& parsed)
{
    Adopt(static_cast<CBlemishPixel1&>(list), parsed);
    list.Korrelationslaenge = parsed.correlation;
    std::swap(*list.DSDV, parsed.doubleColumns);
    list.DoppelSpaltendefekte = list.DSDV->akt_anz;
}

// The list changes only when the whole buffer parsed.
template <typename List>
int ReadInto(List& list, int maxSubVersion, bool detectOrder, int length, const unsigned short* words)
{
    ParsedList parsed;
    const int result = Parse(length, words, maxSubVersion, detectOrder, parsed);
    if (result == kRead)
        Adopt(list, parsed);
    return result;
}

} // namespace

int Convert1shortToNchar(unsigned short word, unsigned char* pixels, int n)
{
    if (n < 1 || n > kPixelsPerWord || !pixels)
        return -1;
    for (int i = 0; i < n; ++i)
        pixels[i] = static_cast<unsigned char>((word >> i) & 1);
    return n;
}

int ConvertNcharTo1short(unsigned short& word, const unsigned char* pixels, int n)
{
    if (n < 1 || n > kPixelsPerWord || !pixels)
        return -1;
    unsigned bits = 0;
    for (int i = 0; i < n; ++i)
        if (pixels[i] != 0)
            bits |= 1u << i;
    word = static_cast<unsigned short>(bits);
    return n;
}

int CBlemishPixel::ReadFromBuffer(int length, unsigned short* words)
{
    return ReadInto(*this, 0, false, length, words);
}

int CBlemishPixel1::ReadFromBuffer(int length, unsigned short* words)
{
    return ReadInto(*this, 1, false, length, words);
}

int CBlemishPixel2::ReadFromBuffer(int length, unsigned short* words)
{
    return ReadInto(*this, 3, true, length, words);
}

int CBlemishPixel::WriteToBuffer(int length, unsigned short* words)
{
    return Write({0, Zeilenanzahl, Spaltenanzahl, 0, Punktdefekte, Spaltendefekte, 0, Zeilendefekte, 0, PDV.get(),
                  SDV.get(), nullptr, ZDV.get(), nullptr},
                 length, words);
}

int CBlemishPixel1::WriteToBuffer(int length, unsigned short* words)
{
    return Write({1, Zeilenanzahl, Spaltenanzahl, 0, Punktdefekte, Spaltendefekte, 0, Zeilendefekte, Clusterdefekte,
                  PDV.get(), SDV.get(), nullptr, ZDV.get(), CDV.get()},
                 length, words);
}

int CBlemishPixel2::WriteToBuffer(int length, unsigned short* words)
{
    return Write({2, Zeilenanzahl, Spaltenanzahl, Korrelationslaenge, Punktdefekte, Spaltendefekte,
                  DoppelSpaltendefekte, Zeilendefekte, Clusterdefekte, PDV.get(), SDV.get(), DSDV.get(), ZDV.get(),
                  CDV.get()},
                 length, words);
}
