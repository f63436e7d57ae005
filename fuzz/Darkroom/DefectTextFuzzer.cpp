// A defect list's text file may hold anything: any line lengths, numbers
// beyond int, cluster boxes of any size and run lines anywhere. Each list
// class must read it without touching memory outside its records, and
// whatever it read (unless it refused the count line) must write a file
// that reads back to the same list.
#include "DefectListText.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

// The written file without its creation-time line, which is the clock's.
template <typename List>
std::string Written(List& list)
{
    std::ostringstream out;
    if (WriteDefectListText(out, list) != 0)
        __builtin_trap();
    std::string text = out.str();
    const std::size_t first = text.find('\n');
    const std::size_t second = text.find('\n', first + 1);
    if (first == std::string::npos || second == std::string::npos)
        __builtin_trap();
    return text.erase(first + 1, second - first);
}

template <typename List>
void Check(const std::string& text)
{
    List list;
    std::istringstream in(text);
    const int result = ReadDefectListText(in, list);
    if (result == -2)
        return;
    if (result != 0 && result != -3)
        __builtin_trap();
    std::ostringstream out;
    WriteDefectListText(out, list);
    List again;
    std::istringstream back(out.str());
    if (ReadDefectListText(back, again) != 0 || Written(again) != Written(list))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check<CBlemishPixel2>(text);
    Check<CBlemishPixel1>(text);
    Check<CBlemishPixel>(text);
    return 0;
}
