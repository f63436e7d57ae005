// The list as a tab-separated text file: "Log" marker lines, a count line,
// then eight lines per record (number, name, and each length followed by a
// line of its values). Readers find the record lines by position and skip
// marker lines before the first record.
//
// Numbers are written and read without the process locale, so the file is
// the same whatever locale the application runs in. The text is outside
// data: lines are bounded, every length must be non-negative and matched by
// as many values on its line, and every number must parse and fit its type;
// anything else ends reading with -1, keeping the records read before.
#include "ProzessPrmListe.h"
#include "UtcTimeText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <functional>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// A values line holds a few bytes per value; a record of a million doubles
// still fits, and a damaged file cannot make one line take all memory.
constexpr std::size_t kLongestLine = 32u << 20;

constexpr std::string_view kMarker = "Log";
constexpr std::string_view kRecord = "ProzessPrm";
constexpr std::string_view kLineEnds = "\n\r";

bool Contains(std::string_view line, std::string_view word)
{
    return line.find(word) != std::string_view::npos;
}

// ---- Writing

template <typename T>
void Append(std::string& text, T value)
{
    char digits[512];
    std::to_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    else
        r = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, r.ptr);
}

template <typename T>
void AppendValues(std::string& text, std::string_view keyword, int n, const T* values)
{
    text.append(keyword).append(" \t ");
    for (int k = 0; k < n; ++k) {
        Append(text, values[k]);
        text.append(" \t ");
    }
    text.append(" \n");
}

void AppendLength(std::string& text, std::string_view keyword, int n)
{
    text.append(keyword).append(" \t ");
    Append(text, n);
    text.append("  \n");
}

std::string Compose(const ProzessPrmListe& list)
{
    std::string text = "Log  \nLog \t Erzeugungszeit (GM) : " + darkroom::UtcTimeText() + "Log  \nAnzahl \t ProzessPrm : ";
    Append(text, list.Anzahl);
    text.append(" \nLog  \n");
    int number = 0;
    for (const ProzessPrmKnoten* n = list.Kopf; n; n = n->Next) {
        const ProzessPrm& r = n->Prm;
        AppendLength(text, "ProzessPrm", number++);
        text.append("Name \t ").append(r.Name).append("  \n");
        AppendLength(text, "OPrmLen", r.OPrmLen);
        AppendValues(text, "OPrm", r.OPrmLen, r.OPrm);
        AppendLength(text, "IPrmLen", r.IPrmLen);
        AppendValues(text, "IPrm", r.IPrmLen, r.IPrm);
        AppendLength(text, "DPrmLen", r.DPrmLen);
        AppendValues(text, "DPrm", r.DPrmLen, r.DPrm);
    }
    text.append("Log  \n");
    return text;
}

// Writes the whole text to a temporary file beside path, flushes it to the
// disk and renames it over path, so that a failed save leaves any earlier
// file whole.
bool WriteFileAtomically(const std::string& path, const std::string& text)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, 0644) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            ok = false;
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

// ---- Reading

// The number at the start of text after white space, as a printf-style
// "%d " or "%lf " conversion would take it but refusing values that do not
// fit their type; false when there is none.
template <typename T>
bool ParseNumber(std::string_view text, T& value)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return r.ec == std::errc();
}

// Text after the first TAB; false when there is none.
bool AfterTab(std::string_view line, std::string_view& rest)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        return false;
    rest = line.substr(tab + 1);
    return true;
}

bool ReadLength(std::string_view line, int& n)
{
    std::string_view rest;
    return AfterTab(line, rest) && ParseNumber(rest, n) && n >= 0;
}

// n values of a values line: from the keyword on, past the first TAB, then a
// value and the TAB after it, n times.
template <typename T, typename Parse>
bool ReadValues(std::string_view line, std::string_view keyword, int n, std::vector<T>& values, Parse parse)
{
    const std::size_t at = line.find(keyword);
    std::string_view rest;
    if (at == std::string_view::npos || !AfterTab(line.substr(at), rest))
        return false;
    // Each value takes at least a digit and its TAB, which bounds the
    // allocation by the line that is really there.
    if (static_cast<std::size_t>(n) > rest.size())
        return false;
    values.resize(static_cast<std::size_t>(n));
    for (T& v : values) {
        if (!parse(rest, v))
            return false;
        const std::size_t tab = rest.find('\t');
        rest = tab == std::string_view::npos ? std::string_view() : rest.substr(tab + 1);
    }
    return true;
}

bool ReadName(std::string_view line, char (&name)[ProzessPrm::kNameSize])
{
    std::string_view rest;
    if (!AfterTab(line, rest))
        return false;
    std::size_t begin = 0;
    while (begin < rest.size() && std::isspace(static_cast<unsigned char>(rest[begin])))
        ++begin;
    std::size_t end = begin;
    while (end < rest.size() && end - begin < ProzessPrm::kNameSize - 1
           && !std::isspace(static_cast<unsigned char>(rest[end])) && rest[end] != '\0')
        ++end;
    rest.copy(name, end - begin, begin);
    name[end - begin] = '\0';
    return true;
}

// Gives the next line into its argument; false at the end of the text.
using NextLine = std::function<bool(std::string_view&)>;

// One record from the seven lines after its number line.
bool ReadRecord(const NextLine& next, ProzessPrmListe& list)
{
    std::array<std::string, 7> lines;
    for (std::string& l : lines) {
        std::string_view v;
        if (!next(v))
            return false;
        l.assign(v);
    }
    char name[ProzessPrm::kNameSize];
    int nO = 0;
    int nI = 0;
    int nD = 0;
    std::vector<int> o;
    std::vector<int> i;
    std::vector<double> d;
    if (!ReadName(lines[0], name) || !ReadLength(lines[1], nO) || !ReadValues(lines[2], "OPrm", nO, o, ParseNumber<int>)
        || !ReadLength(lines[3], nI) || !ReadValues(lines[4], "IPrm", nI, i, ParseNumber<int>) || !ReadLength(lines[5], nD)
        || !ReadValues(lines[6], "DPrm", nD, d, ParseNumber<double>))
        return false;
    ProzessPrm record;
    record.Init(nO, o.data(), nI, i.data(), nD, d.data(), name);
    list.Add(record);
    return true;
}

int ReadText(const NextLine& next, ProzessPrmListe& list)
{
    std::string_view line;
    // Marker lines, then the count line, whose count is not needed.
    bool have = next(line);
    while (have && Contains(line, kMarker))
        have = next(line);
    if (!have || !next(line))
        return -1;
    while (Contains(line, kMarker))
        if (!next(line))
            return -1;
    while (Contains(line, kRecord)) {
        if (!ReadRecord(next, list) || !next(line))
            return -1;
    }
    return 0;
}

}  // namespace

int ProzessPrmListe2::Save(const std::string& directory, const std::string& fileName)
{
    DateiName = fileName;
    Verzeichnis = directory;
    const std::string path = directory.empty() ? fileName : directory + "/" + fileName;
    return WriteFileAtomically(path, Compose(*this)) ? 0 : -1;
}

int ProzessPrmListe2::Load(const std::string& directory, const std::string& fileName)
{
    DateiName = fileName;
    Verzeichnis = directory;
    const std::string path = directory.empty() ? fileName : directory + "/" + fileName;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return -1;
    std::string current;
    bool tooLong = false;
    // Lines end at LF; an empty line is a line. A line beyond the cap is
    // damage, not a value line to split.
    const NextLine next = [&](std::string_view& line) {
        current.clear();
        std::streambuf* in = file.rdbuf();
        for (;;) {
            const auto c = in->sbumpc();
            if (c == std::char_traits<char>::eof())
                break;
            if (current.size() == kLongestLine) {
                tooLong = true;
                return false;
            }
            current.push_back(static_cast<char>(c));
            if (c == '\n')
                break;
        }
        line = current;
        return !current.empty();
    };
    const int result = ReadText(next, *this);
    return tooLong ? -1 : result;
}

int ProzessPrmListe2::GetNextZeilenPos(const std::string& text, unsigned long from, unsigned long& pos)
{
    const std::size_t start = text.find_first_not_of(kLineEnds.data(), from, kLineEnds.size());
    if (start == std::string::npos)
        return -1;
    const std::size_t end = text.find_first_of(kLineEnds.data(), start, kLineEnds.size());
    if (end == std::string::npos)
        return -1;
    pos = end;
    return 0;
}

int ProzessPrmListe2::ReadFromTxtBuffer(int size, char* text)
{
    if (!text)
        return -1;
    // The text ends at its NUL, and never beyond size characters when the
    // caller gives a size.
    const std::string all(text, size > 0 ? strnlen(text, static_cast<std::size_t>(size)) : std::strlen(text));
    unsigned long start = 0;
    const NextLine next = [&](std::string_view& line) {
        unsigned long end = 0;
        if (start > all.size() || GetNextZeilenPos(all, start, end) != 0)
            return false;
        line = std::string_view(all).substr(start, end - start);
        start = end + 1;
        return true;
    };
    return ReadText(next, *this);
}
