// A camera-body plug-in for the camera core's tests: it answers from the
// scripted state of ScriptedPlugIn and completes the back's image metadata
// with its lens values. Built in variants that leave out exports
// (TEST_OMIT_BODYCREATE, TEST_OMIT_OPTIONAL).
#include "ScriptedPlugIn.h"

#include <atomic>

namespace {

TKStatus Entry(const char* name, QVPHandle handle)
{
    Plugin().Log(name, handle);
    return static_cast<TKStatus>(Plugin().EntryAnswer(name, eQVP_NoError));
}

// The body adds its aperture and focal length to the metadata it is given,
// and leaves every other field as the back wrote it.
TKStatus CompleteMetaData(QVPData* data)
{
    if (data->tagID != eImageMetaDataTag || data->length != sizeof(PIMetaData) || data->pData == nullptr)
        return -1;
    auto* meta = static_cast<PIMetaData*>(data->pData);
    TKURat32_t value{};
    const bool hasAperture = Plugin().ReadAnswer(eApertureTag, eValueSubTag, 0, &value, sizeof value);
    if (hasAperture)
        meta->aperture = value;
    const bool hasFocalLength = Plugin().ReadAnswer(eFocalLengthTag, eCurrentValueSubTag, 0, &value, sizeof value);
    if (hasFocalLength)
        meta->focalLength = value;
    return hasAperture || hasFocalLength ? eQVP_NoError : -1;
}

#ifndef TEST_OMIT_BODYCREATE
char gHandles[64];
std::atomic<int> gNextHandle{0};
#endif

} // namespace

ScriptedPlugIn& Plugin()
{
    static ScriptedPlugIn plugin({{tk_fourcc("TBDY"), "Test Body"}});
    return plugin;
}

TEST_EXPORT TKStatus Capture(QVPHandle handle, UInt32) { return Entry("Capture", handle); }

TEST_EXPORT void BodyInit()
{
    Plugin().ReadConfiguration();
    Plugin().answerHook = CompleteMetaData;
    Plugin().Log("BodyInit");
}
TEST_EXPORT TKType BodyProbe(PluginCallbackIF* callbacks)
{
    Plugin().Log("BodyProbe");
    Plugin().SetCallbacks(callbacks);
    return static_cast<TKType>(Plugin().EntryAnswer("BodyProbe", 0));
}
#ifndef TEST_OMIT_BODYCREATE
TEST_EXPORT QVPHandle BodyCreate(PluginCallbackIF* callbacks, TKType)
{
    Plugin().Log("BodyCreate");
    Plugin().SetCallbacks(callbacks);
    if (Plugin().EntryAnswer("BodyCreate", 0) != 0)
        return nullptr;
    return &gHandles[gNextHandle++ % 64];
}
#endif
TEST_EXPORT TKStatus BodyDestroy(QVPHandle handle) { return Entry("BodyDestroy", handle); }
TEST_EXPORT TKStatus BodyConnect(QVPHandle handle) { return Entry("BodyConnect", handle); }
TEST_EXPORT TKStatus BodyDisconnect(QVPHandle handle) { return Entry("BodyDisconnect", handle); }

#ifndef TEST_OMIT_OPTIONAL
TEST_EXPORT TKStatus BodyPrepareAcquisition(QVPHandle handle) { return Entry("BodyPrepareAcquisition", handle); }
TEST_EXPORT TKStatus BodyEnableAcquisition(QVPHandle handle) { return Entry("BodyEnableAcquisition", handle); }
TEST_EXPORT TKStatus BodyDisableAcquisition(QVPHandle handle) { return Entry("BodyDisableAcquisition", handle); }
TEST_EXPORT TKStatus BodyStartAcquisition(QVPHandle handle) { return Entry("BodyStartAcquisition", handle); }
TEST_EXPORT TKStatus BodyAbortAcquisition(QVPHandle handle) { return Entry("BodyAbortAcquisition", handle); }
#endif
