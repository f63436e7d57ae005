#include "CCPlugInFolder.h"

#include "CCDebug.h"
#include "CCLayer.h"
#include "CCLayerCallbackIF.h"
#include "TKFSIterateFolder.h"
#include "TKLogFile.h"
#include "TKPlugin.h"
#include "XErr.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr const char* kSourceFile = "Source/CCPlugInFolder";

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Why one path is unsafe, or empty.
std::string OwnerOrModeProblem(const std::string& path, const char* what)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return std::string(what) + " cannot be examined";
    if ((st.st_mode & S_IWOTH) != 0)
        return std::string(what) + " is world-writable";
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        return std::string(what) + " is owned by another user (uid " + std::to_string(st.st_uid) + ")";
    return {};
}

void LogItem(unsigned int channel, const CCPlugInFolderTexts& texts, const TKString& path, const char* suffix,
             const std::string& reason = {})
{
    if (!CCDebugOn(channel))
        return;
    DebugStream() << texts.function << texts.kind << "\"" << path << "\"" << suffix;
    if (!reason.empty())
        DebugStream() << reason.c_str() << ")!";
    DebugStream() << "\n";
}

} // namespace

std::string CCPlugInPermissionProblem(const std::string& item, const std::string& folder)
{
    std::string problem = OwnerOrModeProblem(folder, "the plug-in folder");
    if (problem.empty())
        problem = OwnerOrModeProblem(item, "the bundle");
    if (problem.empty() && EndsWith(item, ".bundle"))
        problem = OwnerOrModeProblem(TKPlugin::CodePath(item), "the bundle's code");
    return problem;
}

void CCLoadPlugInFolder(bool (CCLayerCallbackIF::*folderOf)(TKString&) const, const CCPlugInFolderTexts& texts,
                        const CCPlugInAdmit& admit)
{
    TKString folder;
    if (!(CCLayer::GetCallback()->*folderOf)(folder)) {
        if (CCDebugOn(0))
            DebugStream() << texts.function << texts.noFolder << "\n";
        return;
    }
    if (CCDebugOn(texts.channel))
        DebugStream() << texts.function << texts.folder << folder << "\n";
    const std::string folderText = folder.GetCString(kTKEncodingUTF8);
    TKFSIterateFolder items(TKPath(folder), 1);
    std::vector<TKPath> paths;
    items.GetFileList(paths);
    for (const TKPath& path : paths) {
        const TKString pathText = path.GetFilePath();
        const std::string problem = CCPlugInPermissionProblem(pathText.GetCString(kTKEncodingUTF8), folderText);
        if (!problem.empty()) {
            LogItem(0, texts, pathText, " not inserted (unsafe: ", problem);
            continue;
        }
        auto bundle = std::make_unique<TKPlugin>(path);
        if (!bundle->Load()) {
            LogItem(0, texts, pathText, " could not load!");
            continue;
        }
        try {
            if (admit(std::move(bundle)))
                LogItem(texts.channel, texts, pathText, texts.inserted);
            else
                LogItem(0, texts, pathText, texts.checkFailed);
        } catch (...) {
            LogItem(0, texts, pathText, texts.caughtException);
            if (CCDebugOn(0))
                LogCaughtException(kSourceFile, __LINE__);
        }
    }
}
