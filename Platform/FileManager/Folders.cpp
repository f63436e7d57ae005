// Standard folders on the freedesktop layout, and moving items to the Trash
// as the freedesktop Trash specification describes.
#include "FileManager.h"
#include "LockFlag.h"
#include "MountTop.h"

#include "../../Toolkit/Common/TKFourCC.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeFolder()
{
    std::string home = environment("HOME");
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()))
            home = pw->pw_dir;
    }
    return home;
}

// An XDG base folder: the variable when it holds an absolute path, otherwise
// the default below the home folder.
std::string xdgFolder(const char* variable, const char* fallback)
{
    const std::string value = environment(variable);
    if (!value.empty() && value.front() == '/')
        return value;
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/" + fallback;
}

std::string temporaryFolder()
{
    const std::string tmp = environment("TMPDIR");
    return (!tmp.empty() && tmp.front() == '/') ? tmp : "/tmp";
}

// The folder a type names in a domain, or empty when this platform has none.
std::string folderFor(short domain, std::uint32_t type)
{
    const bool user = domain == kUserDomain;
    const bool local = domain == kLocalDomain;
    const bool system = domain == kSystemDomain || domain == kOnSystemDisk;
    if (type == tk_fourcc("temp"))
        return (user || local || system) ? temporaryFolder() : std::string();
    if (type == tk_fourcc("asup"))
        return user ? xdgFolder("XDG_DATA_HOME", ".local/share") : local ? "/usr/local/share" : system ? "/usr/share" : "";
    if (type == tk_fourcc("prof"))
        return user ? xdgFolder("XDG_DATA_HOME", ".local/share") + "/icc"
                    : local ? "/usr/local/share/color/icc" : system ? "/usr/share/color/icc" : "";
    if (type == tk_fourcc("fram"))
        return user ? xdgFolder("XDG_DATA_HOME", ".local/share") + "/lib" : local ? "/usr/local/lib" : system ? "/usr/lib" : "";
    if (type == tk_fourcc("logs"))
        return user ? xdgFolder("XDG_STATE_HOME", ".local/state") : (local || system) ? "/var/log" : "";
    return {};
}

std::string percentEncoded(const std::string& path)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

bool makeFolders(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The Trash folder for an item: the home Trash when the item is on the same
// device, otherwise the volume's own ($top/.Trash/$uid when an admin made
// .Trash sticky and real, else $top/.Trash-$uid).
std::string trashFor(const std::string& itemPath, dev_t device)
{
    const std::string dataHome = xdgFolder("XDG_DATA_HOME", ".local/share");
    if (!dataHome.empty() && makeFolders(dataHome)) {
        struct stat st{};
        if (::stat(dataHome.c_str(), &st) == 0 && st.st_dev == device)
            return dataHome + "/Trash";
    }
    const std::string top = fsMountTop(itemPath, device);
    const std::string uid = std::to_string(::getuid());
    const std::string shared = (top == "/" ? "" : top) + "/.Trash";
    struct stat st{};
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX))
        return shared + "/" + uid;
    return (top == "/" ? "" : top) + "/.Trash-" + uid;
}

std::string deletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

} // namespace

OSErr FSFindFolder(short domain, std::uint32_t folderType, bool createFolder, FSRef* folder)
{
    if (!folder)
        return paramErr;
    const std::string path = folderFor(domain, folderType);
    if (path.empty())
        return fnfErr;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        if (!createFolder)
            return fnfErr;
        std::error_code ec;
        fs::create_directories(path, ec);
        if (ec)
            return FSErrorFromErrno(ec.value());
        if (::stat(path.c_str(), &st) != 0)
            return fnfErr;
    }
    if (!S_ISDIR(st.st_mode))
        return dirNFErr;
    folder->path = path;
    return noErr;
}

OSErr FSMoveObjectToTrashSync(const FSRef* source, FSRef* target)
{
    if (!source || source->path.empty())
        return paramErr;
    struct stat st{};
    if (::lstat(source->path.c_str(), &st) != 0)
        return fnfErr;
    if (fsIsLocked(source->path))
        return fLckdErr;
    const std::string trash = trashFor(source->path, st.st_dev);
    if (trash.empty() || !makeFolders(trash + "/files") || !makeFolders(trash + "/info"))
        return permErr;
    ::chmod(trash.c_str(), 0700);

    const std::string leaf = source->path.substr(source->path.rfind('/') + 1);
    const auto dot = leaf.rfind('.');
    const std::string stem = (dot == std::string::npos || dot == 0) ? leaf : leaf.substr(0, dot);
    const std::string extension = (dot == std::string::npos || dot == 0) ? "" : leaf.substr(dot);
    // Reserve a name by creating its info file exclusively, then move the item.
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const std::string name = attempt == 1 ? leaf : stem + "." + std::to_string(attempt) + extension;
        const std::string info = trash + "/info/" + name + ".trashinfo";
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return FSErrorFromErrno(errno);
        }
        const std::string text =
            "[Trash Info]\nPath=" + percentEncoded(source->path) + "\nDeletionDate=" + deletionDate() + "\n";
        const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        ::close(fd);
        const std::string destination = trash + "/files/" + name;
        if (!written || ::renameat2(AT_FDCWD, source->path.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) != 0) {
            const int e = written ? errno : EIO;
            ::unlink(info.c_str());
            if (e == EEXIST)
                continue;
            return FSErrorFromErrno(e);
        }
        if (target)
            target->path = destination;
        return noErr;
    }
    return dupFNErr;
}

std::string fsMountTop(const std::string& path, dev_t device)
{
    std::string top = path;
    for (;;) {
        const auto slash = top.rfind('/');
        if (top == "/" || slash == std::string::npos)
            return top;
        const std::string parent = slash == 0 ? "/" : top.substr(0, slash);
        struct stat st{};
        if (::stat(parent.c_str(), &st) != 0 || st.st_dev != device)
            return top;
        top = parent;
    }
}
