// How a test drives the test back and body plug-ins after the camera core has
// loaded them: the test finds the loaded module (dlopen with RTLD_NOLOAD) and
// calls its exported TestPlugIn_Control. Both sides are built by the tree
// with the same compiler, so the interface is a C++ class.
#pragma once

#include "CameraPlugInEntries.h"

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

// One call the plug-in received.
struct TestCall {
    std::string entry;
    TKType id = 0;
    TKType subId = 0;
    UInt64 index = 0;
    UInt64 length = 0;
    bool hasData = false; // a data pointer came with the record
    UInt32 version = 0;
    QVPHandle handle = nullptr;
    std::thread::id thread;
};

class TestPlugInControl {
public:
    // What GetData answers for (id, sub-id, index), whatever the handle; a
    // SetData of a known (id, sub-id) replaces it. Data ids the plug-in holds
    // no answer for are unknown (1000), and so are their sub-ids (1002).
    virtual void SetAnswer(TKType id, TKType subId, UInt64 index, const void* data, std::size_t size) = 0;
    virtual void RemoveAnswers(TKType id, TKType subId) = 0;
    // Copies the answer held for (id, sub-id, index); false when there is none.
    virtual bool ReadAnswer(TKType id, TKType subId, UInt64 index, void* data, std::size_t size) = 0;
    // A status GetData and SetData of (id, sub-id) answer instead; 0 clears it.
    virtual void SetStatus(TKType id, TKType subId, TKStatus status) = 0;
    // A status an entry point answers ("BackConnect": a null handle;
    // "AutoDetectBody": its answer; "BodyProbe": the type it finds).
    virtual void SetEntryAnswer(const std::string& entry, long long answer) = 0;

    virtual std::vector<TestCall> Calls() = 0;
    virtual void ClearCalls() = 0;

    // The table the plug-in was handed last (BackConnect, BodyCreate or
    // BodyProbe).
    virtual PluginCallbackIF Callbacks() = 0;
    // Runs a function on a thread of the plug-in's own and waits for it.
    virtual void RunOnPlugInThread(void (*function)(void* argument), void* argument) = 0;

    // Back only: reports a back attached or removed from a thread of the
    // plug-in's own.
    virtual void ReportBack(UInt64 guid, bool attached) = 0;
    // The statuses the next acquisition or black reference reports, from a
    // thread of the plug-in's own; with `gated`, each waits for ReleaseStatus.
    virtual void SetAcquisitionScript(const std::vector<UInt32>& statuses, bool gated) = 0;
    virtual void ReleaseStatus() = 0;
    // With `on`, the entry point that starts the reports returns only once
    // the plug-in's thread has reported everything, the end included (not
    // for gated scripts, whose releases come from the caller).
    virtual void SetReportsBeforeReturn(bool on) = 0;
    // Waits until the running acquisition's thread has reported everything.
    virtual void WaitForAcquisition() = 0;

    // Card only: the bytes a download of this id (an image or a black
    // reference) delivers, and so the buffer size the card answers for it.
    // The test sets the id's information and metadata answers itself. The
    // bytes of id 0 are the back's white reference.
    virtual void SetCardPixels(UInt64 imageID, const void* pixels, std::size_t size) = 0;
    // The statuses a download of this id reports instead of the acquisition
    // script (a failing part, for example).
    virtual void SetCardScript(UInt64 imageID, const std::vector<UInt32>& statuses) = 0;

protected:
    virtual ~TestPlugInControl() = default;
};

extern "C" typedef TestPlugInControl* (*TestPlugInControlFn)();
