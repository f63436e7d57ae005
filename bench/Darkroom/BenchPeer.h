// What the benchmarks that measure against LibRaw's dcraw_emu share: the
// mosaic written as a DNG through the DNG bridge, a scratch folder, and the
// program run without a shell.
#pragma once

#include "DngHelper.h"

#include <array>
#include <cstdio>
#include <cstdint>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace darkroom_bench {

// XYZ (D65) to linear sRGB, the camera's colour matrix of the written DNG.
constexpr std::array<double, 9> kXyzToCamera = {3.2406, -1.5372, -0.4986, -0.9689, 1.8758,
                                                0.0415, 0.0557,  -0.2040, 1.0570};

// Writes a mosaic with red at the top left as the CFA image of a DNG: 16-bit
// samples, white level 2^bits - 1, the given black level, unit as-shot
// white. True when the bridge wrote it.
inline bool WriteMosaicDng(const std::string& path, const unsigned short* pixels, long rows, long columns,
                           unsigned bits, unsigned black)
{
    DngHelper dng(TKPath(TKString(path.c_str(), 1)), kDNGTypeOwn);
    if (dng.CreateOstraneDNG() != 0)
        return false;
    PublicData* pub = dng.GetPublicData();
    if (!pub)
        return false;
    pub->rawWidth = static_cast<std::uint64_t>(columns);
    pub->rawHeight = static_cast<std::uint64_t>(rows);
    pub->rawSampleBits = 16;
    pub->rawBitsPerSample = bits;
    pub->rawLayout = DngBlockStore::FourCC('R', 'G', 'G', 'B');
    pub->blackLevel = black;
    pub->balance[0] = pub->balance[1] = pub->balance[2] = 1.0;
    pub->cameraMatrixValid = 1;
    for (std::size_t i = 0; i < kXyzToCamera.size(); ++i)
        pub->cameraMatrix[i] = kXyzToCamera[i];
    const std::uint64_t bytes = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns) * 2;
    return dng.WriteImageData(pixels, bytes) == 0 && dng.Flush() == 0;
}

// A folder under /tmp that is removed with what it holds.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        char name[] = "/tmp/tarvik-peer-XXXXXX";
        if (mkdtemp(name))
            path_ = name;
    }
    ~ScratchFolder()
    {
        for (const std::string& file : files_)
            std::remove(file.c_str());
        if (!path_.empty())
            rmdir(path_.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    // The path of a file in the folder, removed with it.
    std::string file(const std::string& name)
    {
        files_.push_back(path_ + "/" + name);
        return files_.back();
    }

private:
    std::string path_;
    std::vector<std::string> files_;
};

// Runs a program with arguments (no shell), its standard output into the
// file named (or /dev/null when empty) and its errors into /dev/null, and
// waits for it; true when it ran and exited with 0.
inline bool RunProgram(std::vector<std::string> arguments, const std::string& output = {})
{
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = output.empty() ? std::string("/dev/null") : output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace darkroom_bench
