// The catalogue of pipeline functions: the id of every function, its name,
// its stage, whether it has strength levels and needs an extra image copy;
// the algorithm numbers and properties a client may ask for each function;
// and the names of the parallelisation kinds. Pure look-ups on constant
// tables. Answers that the caller sizes by max are cut at max.
#include "BildEntwicklungInterface1.h"
#include "PipelineFunctionBlocks.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <string_view>

namespace {

struct Function
{
    const char* name;
    int stage;
};

constexpr Function kCatalogue[] = {
    {"IDBE_BM_RGB_INTERPOLATION_I2", 1},       {"IDBE_BM_BLACK_SHADING", 0},
    {"IDBE_BM_WHITE_SHADING", 0},              {"IDBE_BM_BLACK_WHITE_SHADING", 0},
    {"IDBE_BM_BLEMISH_KORREKTUR", 0},          {"IDBE_BM_BLINKER_KORREKTUR", 0},
    {"IDBE_RGB_NOISE_FILTER", 2},              {"IDBE_RGB_SHARP_FILTER", 2},
    {"IDBE_RGB_OFFSET_KORREKTUR", 2},          {"IDBE_RGB_FARBTRANSFORMATION_M", 2},
    {"IDBE_RGB_FARBTRANSFORMATION", 2},        {"IDBE_RGB_FARBTRANSFORMATION_RG", 2},
    {"IDBE_RGB_FARBTRANSFORMATION_BG", 2},     {"IDBE_RGB_FARBTRANSFORMATION_RB", 2},
    {"IDBE_RGB_LUTTRANSFORMATION", 2},         {"IDBE_BM_WHITE_CORRECTION", 0},
    {"IDBE_BM_RGB_ABTASTUNG_I2", 1},           {"IDBE_RGB_OFFSET_KORREKTUR2", 2},
    {"IDBE_RGB_FARBTRANSFORMATION_MIT_WEISS", 2}, {"IDBE_BM_RGB_BINNING", 1},
    {"IDBE_BM_RGB_HIGHFRAME_C14", 1},          {"IDBE_BM_RGB_HIGHFRAME_C14_2x", 1},
    {"IDBE_BM_LLIDA_PROCESSING", 0},           {"IDBE_BM_RGB_HIGHFRAME_C5z2", 1},
    {"IDBE_BM_RGB_HIGHFRAME_C5z2_2x", 1},      {"IDBE_BM_RGB_HIGHFRAME_C5z8", 1},
    {"IDBE_BM_RGB_HIGHFRAME_C5z8_2x", 1},      {"IDBE_BM_RGB_ABTASTUNG2_I2", 1},
    {"IDBE_BM_SHADING_NACH_TYP", 0},           {"IDBE_BM_WHITE_CORRECTION_TINT", 0},
    {"IDBE_BM_WHITE_CORRECTION_RGB", 0},       {"IDBE_BM_WHITE_CORRECTION2", 0},
    {"IDBE_BMV_RGGB_SCANASSEMBLE", 3},         {"IDBE_RGGB_SCANCOMPLETE", 4},
    {"IDBE_RGGB_SCANBALANCE", 4},              {"IDBE_RGGB_RGB_SCANOUT", 5},
    {"IDBE_BM_RGB_INTERPOLATION_FAST", 6},     {"IDBE_BM_RGB_INTERPOLATION_FAST2", 7},
    {"IDBE_RGB_FT_MIT_WEISS_UND_OFFSET", 2},   {"IDBE_RGB_LUTTRANSFORMATION_VIRTUELL", 2},
    {"IDBE_RGB_FT_MIT_WEISS_OFFSET_LUT", 2},
};
constexpr int kCatalogueSize = static_cast<int>(std::size(kCatalogue));

constexpr std::string_view kEntryCheckName = "IDBE_PROCESSING_FUNCTION";
constexpr std::string_view kNoFunctionName = "IDBE_NO_FUNKTION";
constexpr std::string_view kParallelName = "IDBE_PARALLEL_FKT_OPEN_MP";
constexpr std::string_view kNoParallelName = "IDBE_NO_PARALLEL_FUNKTION";

bool InCatalogue(int id)
{
    return id >= 0 && id < kCatalogueSize;
}

// Appends values after the count entries written, never beyond max.
int Append(const std::vector<int>& values, int max, int& count, int* numbers)
{
    for (int v : values)
        if (count < max)
            numbers[count++] = v;
    return 0;
}

std::vector<int> AlgorithmNumbers(int id)
{
    switch (id) {
    case 0: return {2015, 2018, 2133, 2202, 2203, 2204};
    case 4: return {503, 504, 505, 506, 507, 508, 509};
    case 6: return {6005, 6009, 6020, 6021};
    case 7: return {11011, 11012, 11013};
    case 10: case 18: case 38: case 40: return {0, 1, 2, 3, 4};
    case 11: case 12: case 13: case 14: case 15: case 29: case 30: case 31: case 39: return {0};
    case 16: return {17002, 17003, 17004, 17005, 17006, 17007};
    case 17: return {0, 1};
    case 19: return {5004};
    case 20: case 23: case 25: return {3014};
    case 21: case 24: case 26: return {3015};
    case 22: return {0, 1, 2, 3, 4, 5};
    case 27: return {17101};
    case 32: case 33: case 34: return {15002};
    case 35: return {15002, 15005, 15006};
    case 36: return {0, 1, 2, 3, 4, 5, 6};
    case 37: return {0, 1, 2, 3, 4, 5, 6, 101, 102, 103, 104, 105, 106, 107, 108, 109,
                     201, 202, 203, 204, 205, 206, 207};
    default: return {};
    }
}

// The three suggested algorithm numbers of a function.
std::vector<int> SuggestedNumbers(int id)
{
    switch (id) {
    case 0: return {2133, 2133, 2202};
    case 4: return {509, 509, 504};
    case 6: return {6021, 6021, 6005};
    case 7: return {11013, 11013, 11012};
    case 9: case 14: case 15: case 29: case 30: case 31: case 39: return {0};
    case 10: return {0, 2, 0};
    case 18: case 38: case 40: return {0, 4, 0};
    case 11: case 12: case 13: return {0, 0, 0};
    case 16: return {17006, 17006, 17004};
    case 19: return {5004, 5004, 5004};
    case 20: case 23: case 25: return {3014, 3014, 3014};
    case 21: case 24: case 26: return {3015, 3015, 3015};
    case 22: return {2, 5, 5};
    case 27: return {17101, 17101, 17101};
    case 32: case 33: case 34: return {15002};
    case 35: return {15002, 15006, 15002};
    case 36: return {0, 0, 2};
    case 37: return {101, 101, 101};
    default: return {};
    }
}

constexpr const char* kFastLines[] = {"Weissabgleich auf Bayermaske", "Schachbrettfilter", "Bayermaskenabtastung",
                                      "Farbtransformation", "Lookup Transformation", "Farbe + Lookup",
                                      "Weissgrenzen auf Bayermaske", "Bildverdopplung"};
constexpr const char* kFast2Lines[] = {"Bayermaskenabtastung",
                                       "einfache Positionsinterpolation",
                                       "Farbinterpolation (R,G,B)",
                                       "Gruenmittelung",
                                       "Weissgrenzen auf Bayermaske",
                                       "Weissabgleich auf Bayermaske",
                                       "Entsaettigung mit Gruen-Gruen-Differenzen",
                                       "Mittelung der Gruendifferenzen",
                                       "Rechnen mit R(B)-G-Differenzen",
                                       "Mittellung der R(B)-G-Differenzen",
                                       "3x3 Farbtransformation",
                                       "Kontrast-LUT"};
constexpr int kLineSize = 256;

// The step levels of an algorithm of the one-pass developments (ids 36 and
// 37), one per property line; all 0 for a number not in the table.
std::vector<int> StepLevels(int id, int algorithm)
{
    if (id == 36) {
        switch (algorithm) {
        case 0: return {0, 1, 1, 1, 1, 0, 0, 1};
        case 1: return {0, 0, 1, 1, 1, 0, 0, 1};
        case 2: return {0, 0, 1, 0, 0, 1, 0, 1};
        case 3: return {0, 0, 1, 0, 0, 1, 1, 1};
        case 4: return {0, 1, 1, 1, 1, 0, 0, 1};
        case 5: return {0, 1, 1, 0, 0, 1, 1, 1};
        case 6: return {1, 1, 1, 0, 0, 1, 0, 1};
        default: return {0, 0, 0, 0, 0, 0, 0, 0};
        }
    }
    switch (algorithm) {
    case 101: return {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    case 102: return {1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1};
    case 103: return {0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1};
    case 104: return {0, 1, 0, 2, 1, 0, 0, 0, 0, 0, 1, 1};
    case 105: return {0, 1, 0, 2, 0, 1, 1, 1, 0, 0, 1, 1};
    case 106: return {0, 1, 0, 2, 0, 1, 1, 2, 0, 1, 1, 1};
    case 107: return {0, 1, 0, 2, 0, 1, 1, 3, 0, 1, 1, 1};
    case 108: return {0, 1, 0, 2, 0, 1, 1, 3, 1, 0, 1, 1};
    case 109: return {0, 1, 0, 3, 0, 1, 1, 3, 1, 0, 1, 1};
    case 201: case 202: case 203: case 204: case 205: case 206: return {0, 1, 0, 3, 0, 1, 1, 3, 1, 1, 1, 1};
    case 207: return {0, 1, 0, 2, 0, 1, 1, 3, 1, 1, 1, 1};
    default: return {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
}

}  // namespace

using pipeline_blocks::CopyName;

int BildEntwicklungInterface1::GetFunktionsName(int id, char* name)
{
    return GetFunktionsName(id, name, kFunctionNameCapacity);
}

int BildEntwicklungInterface1::GetFunktionsName(int id, char* name, int size)
{
    if (InCatalogue(id))
        return CopyName(kCatalogue[id].name, name, size);
    return CopyName(id == -1 ? kEntryCheckName : kNoFunctionName, name, size);
}

int BildEntwicklungInterface1::GetFunktionsNummer(int& id, char* name)
{
    id = -1;
    if (!name)
        return -1;
    for (int k = 0; k < kCatalogueSize; ++k)
        if (std::strcmp(kCatalogue[k].name, name) == 0)
            id = k;
    return 0;
}

int BildEntwicklungInterface1::GetFunktionsTyp(int id, int& type)
{
    type = InCatalogue(id) ? kCatalogue[id].stage : -1;
    return 0;
}

int BildEntwicklungInterface1::GetFunktionsStaerkeTyp(int id, int& type)
{
    type = id == 6 || id == 7 ? 1 : -1;
    return 0;
}

int BildEntwicklungInterface1::GetBildCopyAnz(int& count, int id)
{
    count = id == 6 || id == 7 ? 1 : 0;
    return 0;
}

int BildEntwicklungInterface1::GetParallelisierungsName(int kind, char* name)
{
    return GetParallelisierungsName(kind, name, kNameCapacity);
}

int BildEntwicklungInterface1::GetParallelisierungsName(int kind, char* name, int size)
{
    return CopyName(kind == 0 ? kParallelName : kNoParallelName, name, size);
}

int BildEntwicklungInterface1::GetParallelisierungsNummer(int& kind, char* name)
{
    if (!name)
        return -1;
    kind = kParallelName == name ? 0 : -1;
    return 0;
}

int BildEntwicklungInterface1::GetParallelisierungsTyp(int kind, int& type)
{
    type = kind == 0 ? 0 : -1;
    return 0;
}

int BildEntwicklungInterface1::GetFunktionsAlgNummern(int id, int max, int& count, int* numbers)
{
    count = 0;
    if (max > 0 && !numbers)
        return -1;
    Append({-1}, max, count, numbers);
    return Append(AlgorithmNumbers(id), max, count, numbers);
}

int BildEntwicklungInterface1::GetFunktionsAlgNummern2(int id, int max, int& count, int* numbers)
{
    count = 0;
    if (max > 0 && !numbers)
        return -1;
    return Append(SuggestedNumbers(id), max, count, numbers);
}

int BildEntwicklungInterface1::GetFunktionsEigenschaften(int id, int max, int& count, char* lines)
{
    count = 0;
    if (max > 0 && !lines)
        return -1;
    const auto write = [&](const char* text) { CopyName(text, lines + kLineSize * count++, kLineSize); };
    if (max > 0)
        write("noch nicht implementiert");
    if ((id == 36 || id == 37) && count < max) {
        count = 0;
        if (id == 36)
            for (const char* line : kFastLines)
                if (count < max)
                    write(line);
        if (id == 37)
            for (const char* line : kFast2Lines)
                if (count < max)
                    write(line);
    }
    return 0;
}

int BildEntwicklungInterface1::GetFunktionsAlgEigenschaften(int id, int algorithm, int max, int& count, int* values)
{
    count = 0;
    if (max > 0 && !values)
        return -1;
    Append({1}, max, count, values);
    if ((id == 36 || id == 37) && count < max) {
        count = 0;
        Append(StepLevels(id, algorithm), max, count, values);
    }
    return 0;
}
