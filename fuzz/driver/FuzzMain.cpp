// Stand-alone driver for fuzz targets when libFuzzer is not in use (GCC
// builds). It feeds the target every file named on the command line and then a
// fixed number of pseudo-random inputs from a fixed seed, so that a CTest run
// exercises each reader under the sanitizers in a few seconds and is repeatable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    const char* runsText = std::getenv("TARVIK_FUZZ_RUNS");
    const long runs = runsText ? std::strtol(runsText, nullptr, 10) : 2000;
    std::mt19937 gen(20261216u);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 4096);
    std::vector<std::uint8_t> buffer;
    for (long run = 0; run < runs; ++run) {
        buffer.resize(length(gen));
        for (auto& b : buffer)
            b = std::uint8_t(byte(gen));
        LLVMFuzzerTestOneInput(buffer.data(), buffer.size());
    }
    return 0;
}
