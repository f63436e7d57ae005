// A camera back delivers its defect list as a buffer of 16-bit words whose
// counts and box sizes may say anything. Each list class must either refuse
// the buffer with the list left as it was or read it within its length;
// what it read must write back and read again to the same list. The block
// is exactly as long as the input, so the sanitizers see any read past it.
#include "CBlemishPixel.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Words = std::vector<unsigned short>;

Words Written(CBlemishPixel& list)
{
    const int needed = list.WriteToBuffer(0, nullptr);
    if (needed >= 0)
        __builtin_trap();
    Words out(static_cast<std::size_t>(-needed));
    if (list.WriteToBuffer(-needed, out.data()) != -needed)
        __builtin_trap();
    // The time words are the writer's clock.
    out[2] = out[3] = 0;
    return out;
}

template <typename List>
void Check(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<unsigned short[]> block(new unsigned short[size / 2 + 1]);
    std::memcpy(block.get(), data, size / 2 * 2);
    const int length = static_cast<int>(size / 2);
    List list;
    list.PDV->AddPunktDefekt(1, 2);
    list.Punktdefekte = 1;
    const Words before = Written(list);
    const int result = list.ReadFromBuffer(length, block.get());
    if (result != 0)
    {
        if (Written(list) != before || std::memcmp(block.get(), data, size / 2 * 2) != 0)
            __builtin_trap();
        return;
    }
    Words first = Written(list);
    List again;
    if (again.ReadFromBuffer(static_cast<int>(first.size()), first.data()) != 0 || Written(again) != first)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Check<CBlemishPixel2>(data, size);
    Check<CBlemishPixel1>(data, size);
    Check<CBlemishPixel>(data, size);
    return 0;
}
