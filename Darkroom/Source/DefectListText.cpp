// The defect lists' text file. Every line the list writes is a text followed
// by a space and a newline, except the creation-time line, which ends as the
// classic 24-character time text does. Marker lines contain "Log"; the
// reader skips them wherever sections may be separated.
//
// The file is outside data: the reader bounds each line, saturates every
// number, refuses cluster boxes larger than a camera could store or than
// the sensor leaves room for, and ignores run lines that fall outside their
// box.
#include "DefectListText.h"
#include "UtcTimeText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

// fgets-style lines: a longer line is read as several pieces.
constexpr std::size_t kLongestLine = 8191;
// The camera's buffer carries a cluster's mask in at most 65535 words of 16
// pixels; a larger box in a text file is not a cluster any list could hold.
constexpr long long kLargestClusterPixels = 65535LL * 16;
constexpr int kDefaultCorrelationLength = 8;

// Marker lines are detected by this text anywhere in a line and written
// as the text with its trailing space.
constexpr std::string_view kMarker = "Log";
constexpr std::string_view kMarkerLine = "Log ";

// One list seen at the revision its class writes: `clusters` is set for
// the classes with clusters, `full` for the one with double columns.
struct TextList
{
    CBlemishPixel& base;
    CBlemishPixel1* clusters;
    CBlemishPixel2* full;
};

bool Contains(std::string_view line, std::string_view tag)
{
    return line.find(tag) != std::string_view::npos;
}

// The decimal integer at the start of `text` after white space, saturated
// to int; false (and `value` unchanged) when there is none.
bool ReadLeadingInteger(std::string_view text, int& value)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digits = i;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    if (i == digits)
        return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    value = static_cast<int>(std::clamp(signedValue, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
    return true;
}

class LineReader
{
public:
    explicit LineReader(std::istream& in) : buffer_(in.rdbuf()) {}

    // The next line (with its newline) or piece of a long line; false at the
    // end of the file.
    bool Next()
    {
        line.clear();
        if (!buffer_)
            return false;
        while (line.size() < kLongestLine)
        {
            const auto c = buffer_->sbumpc();
            if (c == std::char_traits<char>::eof())
                break;
            line.push_back(static_cast<char>(c));
            if (c == '\n')
                break;
        }
        return !line.empty();
    }

    // Moves past marker lines; false when the file ended.
    bool SkipMarkers(bool have)
    {
        while (have && Contains(line, kMarker))
            have = Next();
        return have;
    }

    std::string line;

private:
    std::streambuf* buffer_;
};

// The record fields of a line: the numbers after its first, second, ...
// tab. A field without a readable number is 0.
template <std::size_t N>
std::array<int, N> Fields(const std::string& line)
{
    std::string rest = line;
    int length = static_cast<int>(rest.size());
    std::array<int, N> values{};
    for (int& v : values)
        GetNextInteger(rest, length, "\t", v);
    return values;
}

void WriteLine(std::ostream& out, std::string_view text)
{
    out << text << " \n";
}

std::string Piece(std::string_view label, int value)
{
    return "\t " + std::string(label) + " : " + std::to_string(value);
}

void WriteClusters(std::ostream& out, ClusterDefektVektor& clusters)
{
    for (int i = 0; i < clusters.akt_anz; ++i)
    {
        const ClusterDefekt& c = *clusters[i];
        WriteLine(out, "CDB \t " + std::to_string(c.snr_first) + " \t " + std::to_string(c.znr_first) + " \t " +
                           std::to_string(c.width) + " \t " + std::to_string(c.height) + " ");
        if (c.Area() > 0)
        {
            for (int r = 0; r < c.height; ++r)
            {
                const unsigned char* row = c.mask.get() + static_cast<long long>(r) * c.width;
                for (int col = 0; col < c.width;)
                {
                    if (!row[col])
                    {
                        ++col;
                        continue;
                    }
                    const int first = col;
                    while (col < c.width && row[col])
                        ++col;
                    WriteLine(out, "CDZ \t " + std::to_string(c.znr_first + r) + " \t " +
                                       std::to_string(c.snr_first + first) + " \t " +
                                       std::to_string(c.snr_first + col - 1) + "  ");
                }
            }
        }
        WriteLine(out, kMarkerLine);
    }
}

// Column, row and double-column lines: the record's line, then its first
// and last position along it.
template <typename Vector>
void WriteStretches(std::ostream& out, std::string_view tag, Vector& v)
{
    using namespace defect_position;
    for (int i = 0; i < v.akt_anz; ++i)
    {
        auto& d = *v[i];
        WriteLine(out, std::string(tag) + " \t " + std::to_string(Line(d)) + " \t " + std::to_string(First(d)) + " \t " +
                           std::to_string(Last(d)) + " ");
    }
}

int Write(std::ostream& out, const TextList& t)
{
    CBlemishPixel& b = t.base;
    WriteLine(out, kMarkerLine);
    out << kMarkerLine << "\t Erzeugungszeit (GM) : " << darkroom::UtcTimeText();
    WriteLine(out, kMarkerLine);
    std::string counts = "Anzahl " + Piece("Punktdefekte", b.Punktdefekte) + Piece("Spaltendefekte", b.Spaltendefekte) +
                         Piece("Zeilendefekte", b.Zeilendefekte);
    if (t.clusters)
        counts += Piece("Clusterdefekte", t.clusters->Clusterdefekte);
    if (t.full)
        counts += Piece("DoppelSpaltendefekte", t.full->DoppelSpaltendefekte);
    counts += Piece("Zeilenanzahl", b.Zeilenanzahl) + Piece("Spaltenanzahl", b.Spaltenanzahl);
    if (t.full)
        counts += Piece("Korrelationslaenge", t.full->Korrelationslaenge);
    WriteLine(out, counts);
    WriteLine(out, kMarkerLine);
    for (int i = 0; i < b.PDV->akt_anz; ++i)
    {
        const PunktDefekt& p = *(*b.PDV)[i];
        WriteLine(out, "PD \t " + std::to_string(p.snr) + " \t " + std::to_string(p.znr));
    }
    WriteLine(out, kMarkerLine);
    WriteStretches(out, "SD", *b.SDV);
    WriteLine(out, kMarkerLine);
    WriteStretches(out, "ZD", *b.ZDV);
    WriteLine(out, kMarkerLine);
    if (t.clusters)
    {
        WriteClusters(out, *t.clusters->CDV);
        WriteLine(out, kMarkerLine);
    }
    if (t.full)
    {
        WriteStretches(out, "DS", *t.full->DSDV);
        WriteLine(out, kMarkerLine);
    }
    out.flush();
    return out ? kDefectTextRead : kDefectTextNotOpened;
}

// The count line by labels (the full revision). False when a sensor-size
// label is missing.
bool ReadCountsByLabel(std::string_view rest, CBlemishPixel2& list)
{
    list.Korrelationslaenge = kDefaultCorrelationLength;
    const std::array<std::pair<std::string_view, int*>, 8> labels{{
        {"Punktdefekte :", &list.Punktdefekte},
        {"Spaltendefekte :", &list.Spaltendefekte},
        {"Zeilendefekte :", &list.Zeilendefekte},
        {"Clusterdefekte :", &list.Clusterdefekte},
        {"DoppelSpaltendefekte :", &list.DoppelSpaltendefekte},
        {"Zeilenanzahl :", &list.Zeilenanzahl},
        {"Spaltenanzahl :", &list.Spaltenanzahl},
        {"Korrelationslaenge :", &list.Korrelationslaenge},
    }};
    bool rows = false;
    bool columns = false;
    for (const auto& [label, field] : labels)
    {
        const std::size_t at = rest.find(label);
        if (at == std::string_view::npos)
            continue;
        rest.remove_prefix(at + label.size());
        ReadLeadingInteger(rest, *field);
        rows = rows || field == &list.Zeilenanzahl;
        columns = columns || field == &list.Spaltenanzahl;
    }
    return rows && columns;
}

// The count line by position (the older revisions): the number after each
// colon in turn.
void ReadCountsByPosition(std::string_view rest, const TextList& t)
{
    CBlemishPixel& b = t.base;
    std::array<int*, 6> fields{&b.Punktdefekte, &b.Spaltendefekte, &b.Zeilendefekte, nullptr, &b.Zeilenanzahl,
                               &b.Spaltenanzahl};
    if (t.clusters)
        fields[3] = &t.clusters->Clusterdefekte;
    for (int* field : fields)
    {
        if (!field)
            continue;
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos)
            return;
        rest.remove_prefix(colon + 1);
        ReadLeadingInteger(rest, *field);
    }
}

// Skips the markers before a section; false when the file ended there.
// Otherwise empties the section's vector and reads records while the lines
// carry its tag.
template <typename Empty, typename Append>
bool ReadSection(LineReader& reader, bool& have, std::string_view tag, Empty empty, Append append)
{
    have = reader.SkipMarkers(have);
    if (!have)
        return false;
    empty();
    while (have && Contains(reader.line, tag))
    {
        append(reader.line);
        have = reader.Next();
    }
    return true;
}

// A stretch line appends through the vector's own AddSpaltenDefekt or
// AddZeilenDefekt with its three fields in file order.
template <typename Vector>
bool ReadStretches(LineReader& reader, bool& have, std::string_view tag, Vector& v,
                   int (Vector::*add)(int, int, int))
{
    return ReadSection(
        reader, have, tag, [&] { v.akt_anz = 0; },
        [&](const std::string& line) {
            const auto [a, b, c] = Fields<3>(line);
            (v.*add)(a, b, c);
        });
}

// A box line costs a few bytes of the file but its whole box in memory, so
// the boxes of one file together may hold no more pixels than its sensor
// (or one camera mask, when that is larger); boxes past that are dropped.
void ReadClusters(LineReader& reader, bool& have, ClusterDefektVektor& clusters, long long sensorPixels)
{
    long long budget = std::max(sensorPixels, kLargestClusterPixels);
    while (have && Contains(reader.line, "CDB"))
    {
        const auto [column, row, width, height] = Fields<4>(reader.line);
        const long long pixels = static_cast<long long>(width) * height;
        const bool kept = width > 0 && height > 0 && pixels <= kLargestClusterPixels && pixels <= budget;
        ClusterDefekt* c = nullptr;
        if (kept)
        {
            budget -= pixels;
            clusters.AddClusterDefekt(row, column, height, width);
            c = clusters[clusters.akt_anz - 1];
            std::fill(c->mask.get(), c->mask.get() + c->Area(), 0);
        }
        have = reader.Next();
        while (have && Contains(reader.line, "CDZ"))
        {
            const auto [r, c0, c1] = Fields<3>(reader.line);
            if (c)
            {
                const long long boxRow = static_cast<long long>(r) - c->znr_first;
                const long long first = static_cast<long long>(c0) - c->snr_first;
                const long long last = static_cast<long long>(c1) - c->snr_first;
                if (boxRow >= 0 && boxRow < c->height && first >= 0 && first <= last && last < c->width)
                    std::fill(c->mask.get() + boxRow * c->width + first, c->mask.get() + boxRow * c->width + last + 1, 1);
            }
            have = reader.Next();
        }
        have = reader.SkipMarkers(have);
    }
}

bool Agree(int& count, int records)
{
    if (count == records)
        return true;
    count = records;
    return false;
}

int Read(std::istream& in, const TextList& t)
{
    CBlemishPixel& b = t.base;
    if (t.clusters)
        b.Reset();
    LineReader reader(in);
    const bool have = reader.SkipMarkers(reader.Next());
    if (!have)
        return kDefectTextNoCountLine;
    if (t.full)
    {
        if (!ReadCountsByLabel(reader.line, *t.full))
            return kDefectTextNoCountLine;
    }
    else
        ReadCountsByPosition(reader.line, t);

    // Sections in file order; the reading ends where the file does, and
    // what was read so far stays in the list.
    bool more = reader.Next();
    [&] {
        if (!ReadSection(
                reader, more, "PD", [&] { b.PDV->akt_anz = 0; },
                [&](const std::string& line) {
                    const auto [column, row] = Fields<2>(line);
                    b.PDV->AddPunktDefekt(row, column);
                }))
            return;
        if (!ReadStretches(reader, more, "SD", *b.SDV, &SpaltenDefektVektor::AddSpaltenDefekt) ||
            !ReadStretches(reader, more, "ZD", *b.ZDV, &ZeilenDefektVektor::AddZeilenDefekt) || !t.clusters)
            return;
        more = reader.SkipMarkers(more);
        if (!more)
            return;
        t.clusters->CDV->Reset();
        ReadClusters(reader, more, *t.clusters->CDV,
                     static_cast<long long>(std::max(b.Zeilenanzahl, 0)) * std::max(b.Spaltenanzahl, 0));
        if (t.full)
            ReadStretches(reader, more, "DS", *t.full->DSDV, &DoppelSpaltenDefektVektor::AddSpaltenDefekt);
    }();

    bool agree = Agree(b.Punktdefekte, b.PDV->akt_anz) & Agree(b.Spaltendefekte, b.SDV->akt_anz) &
                 Agree(b.Zeilendefekte, b.ZDV->akt_anz);
    if (t.clusters)
        agree = Agree(t.clusters->Clusterdefekte, t.clusters->CDV->akt_anz) & agree;
    if (t.full)
        agree = Agree(t.full->DoppelSpaltendefekte, t.full->DSDV->akt_anz) & agree;
    return agree ? kDefectTextRead : kDefectTextCountsDiffer;
}

} // namespace

int GetNextInteger(std::string& line, int& length, std::string, int& value)
{
    length = std::clamp(length, 0, static_cast<int>(line.size()));
    const std::size_t tab = std::string_view(line).substr(0, static_cast<std::size_t>(length)).find('\t');
    if (tab != std::string::npos)
    {
        line.erase(0, tab + 1);
        length -= static_cast<int>(tab + 1);
    }
    ReadLeadingInteger(std::string_view(line).substr(0, static_cast<std::size_t>(length)), value);
    return 1;
}

namespace {

std::filesystem::path FilePath(CBlemishPixel& list, std::string name, std::string folder)
{
    list.fileName = std::move(name);
    list.folder = std::move(folder);
    return std::filesystem::path(list.folder) / list.fileName;
}

// Writes beside the target and renames, so a failed write never leaves a
// truncated list where a good one was.
int Save(const TextList& t, std::string name, std::string folder)
{
    const std::filesystem::path path = FilePath(t.base, std::move(name), std::move(folder));
    std::filesystem::path temporary = path;
    temporary += ".part";
    int result = kDefectTextNotOpened;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out.is_open())
        {
            result = Write(out, t);
            out.close();
            if (!out)
                result = kDefectTextNotOpened;
        }
    }
    std::error_code error;
    if (result == kDefectTextRead)
        std::filesystem::rename(temporary, path, error);
    if (result != kDefectTextRead || error)
    {
        std::filesystem::remove(temporary, error);
        return kDefectTextNotOpened;
    }
    return kDefectTextRead;
}

int Load(const TextList& t, std::string name, std::string folder)
{
    std::ifstream in(FilePath(t.base, std::move(name), std::move(folder)), std::ios::binary);
    if (!in.is_open())
        return kDefectTextNotOpened;
    return Read(in, t);
}

TextList View(CBlemishPixel& list) { return {list, nullptr, nullptr}; }
TextList View(CBlemishPixel1& list) { return {list, &list, nullptr}; }
TextList View(CBlemishPixel2& list) { return {list, &list, &list}; }

} // namespace

int WriteDefectListText(std::ostream& out, CBlemishPixel& list) { return Write(out, View(list)); }
int WriteDefectListText(std::ostream& out, CBlemishPixel1& list) { return Write(out, View(list)); }
int WriteDefectListText(std::ostream& out, CBlemishPixel2& list) { return Write(out, View(list)); }
int ReadDefectListText(std::istream& in, CBlemishPixel& list) { return Read(in, View(list)); }
int ReadDefectListText(std::istream& in, CBlemishPixel1& list) { return Read(in, View(list)); }
int ReadDefectListText(std::istream& in, CBlemishPixel2& list) { return Read(in, View(list)); }

int CBlemishPixel::Save(std::string name, std::string folder) { return ::Save(View(*this), std::move(name), std::move(folder)); }
int CBlemishPixel::Load(std::string name, std::string folder) { return ::Load(View(*this), std::move(name), std::move(folder)); }
int CBlemishPixel1::Save(std::string name, std::string folder) { return ::Save(View(*this), std::move(name), std::move(folder)); }
int CBlemishPixel1::Load(std::string name, std::string folder) { return ::Load(View(*this), std::move(name), std::move(folder)); }
int CBlemishPixel2::Save(std::string name, std::string folder) { return ::Save(View(*this), std::move(name), std::move(folder)); }
int CBlemishPixel2::Load(std::string name, std::string folder) { return ::Load(View(*this), std::move(name), std::move(folder)); }
