// The walk over a plug-in folder that both plug-in managers share: every
// direct item of the folder is checked for safe ownership and permissions,
// loaded as a bundle and handed to the manager to bind, start and admit.
// Every refusal is logged with the item's path and the reason, and the walk
// goes on with the next item.
#pragma once

#include <functional>
#include <memory>
#include <string>

class CCLayerCallbackIF;
class TKPlugin;
class TKString;

struct CCPlugInFolderTexts {
    const char* function;        // "CCBackPlugInMgr::CCBackPlugInMgr()"
    const char* noFolder;        // " Could not load any back plug ins, ..."
    const char* folder;          // " Camera back plugin path: "
    const char* kind;            // " Camera back plugin "
    const char* inserted;        // " inserted."
    const char* checkFailed;     // " not inserted (check failed)!"
    const char* caughtException; // " not inserted (caught exception)!"
    unsigned int channel;        // of the lines that are no failures
};

// Binds, starts and checks one loaded bundle; true when the plug-in was
// admitted. May throw; the bundle is then released.
using CCPlugInAdmit = std::function<bool(std::unique_ptr<TKPlugin> bundle)>;

// Asks the layer callback for the folder (through `folderOf`); without one
// nothing is loaded.
void CCLoadPlugInFolder(bool (CCLayerCallbackIF::*folderOf)(TKString&) const, const CCPlugInFolderTexts& texts,
                        const CCPlugInAdmit& admit);

// Empty when an item of the folder may be loaded; otherwise why not: a
// bundle (or its folder) that anyone may write, or that belongs to another
// user than the process's and root, could run anyone's code in this process.
std::string CCPlugInPermissionProblem(const std::string& item, const std::string& folder);
