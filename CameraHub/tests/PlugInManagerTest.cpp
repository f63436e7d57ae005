// Finding, loading, admitting and refusing plug-ins in the folders the layer
// callback names; each test starts the camera core in a process of its own.
#include "CCBackPlugInMgr.h"
#include "CCBodyPlugInMgr.h"
#include "CameraHubTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The camera core started on the given folders, stopped at the end.
class StartedLayer {
public:
    StartedLayer(const std::string& backs, const std::string& bodies) : mCallback(backs, bodies)
    {
        LogCapture::AllChannelsOn();
        CCLayer::Init(mCallback);
    }
    ~StartedLayer() { CCLayer::Exit(); }

private:
    TestLayerCallback mCallback;
};

std::string Line(const std::string& function, const std::string& kind, const std::string& bundle,
                 const std::string& suffix)
{
    return function + kind + "\"" + bundle + "\"" + suffix;
}

const std::string kBackMgr = "CCBackPlugInMgr::CCBackPlugInMgr()";
const std::string kBodyMgr = "CCBodyPlugInMgr::CCBodyPlugInMgr()";

} // namespace

TEST(CameraHubPlugInManagers, AdmitCompletePlugInsAndListTheirTypes)
{
    const LogCapture log;
    PlugInFolders folders;
    const std::string back = folders.AddBack("CCTestBack", "Back");
    const std::string body = folders.AddBody("CCTestBody", "Body", "type QUIL Quill body\ntype RASK Rask shutter\n");
    const StartedLayer layer(folders.Backs(), folders.Bodies());

    EXPECT_EQ(CCBackPlugInMgr::GetInstance().GetNumPlugIns(), 1u);
    EXPECT_EQ(CCBodyPlugInMgr::GetInstance().GetNumPlugIns(), 2u);
    CCCameraMgrIF& cameras = CCLayer::GetCameraMgr();
    TKString name;
    EXPECT_EQ(cameras.GetNumBackTypes(), 1u);
    EXPECT_EQ(cameras.GetBackTypeByIndex(0, name), tk_fourcc("TBCK"));
    EXPECT_EQ(Text(name), "Test Back");
    EXPECT_EQ(cameras.GetBackTypeByIndex(1, name), 0u);
    EXPECT_EQ(cameras.GetNumBodyTypes(), 2u);
    EXPECT_EQ(cameras.GetBodyTypeByIndex(0, name), tk_fourcc("QUIL"));
    EXPECT_EQ(Text(name), "Quill body");
    EXPECT_EQ(cameras.GetBodyTypeByIndex(1, name), tk_fourcc("RASK"));
    EXPECT_EQ(cameras.GetBodyTypeByIndex(2, name), 0u);

    EXPECT_TRUE(log.Contains(kBackMgr + " Camera back plugin path: " + folders.Backs() + "\n"));
    EXPECT_TRUE(log.Contains(Line(kBackMgr, " Camera back plugin ", back, " inserted.\n")));
    EXPECT_TRUE(log.Contains(Line(kBodyMgr, " Camera body plugin ", body, " inserted!\n")));
    EXPECT_TRUE(log.Contains(kBodyMgr + " Camera body plugin loaded! Type: 'NOBO', name NoBodyPlugin\n"));
    EXPECT_TRUE(log.Contains(" Camera back plugin check ok! Type: 'TBCK'\n"));
    EXPECT_TRUE(log.Contains(" Camera body plugin check ok! Name: Rask shutter\n"));
}

TEST(CameraHubPlugInManagers, RefuseIncompleteAndUnfitPlugInsWithTheReason)
{
    const LogCapture log;
    PlugInFolders folders;
    const std::string noProbe = folders.AddBack("CCTestBackNoProbe", "NoProbe");
    const std::string noType = folders.AddBack("CCTestBack", "NoType", "type 0 Nameless\n");
    const std::string noName = folders.AddBack("CCTestBack", "NoName", "type ABCD\n");
    const std::string noCreate = folders.AddBody("CCTestBodyNoCreate", "NoCreate");
    const std::string noTypes = folders.AddBody("CCTestBody", "NoTypes", "no-ntyp\n");
    writeFile(folders.Backs() + "/Broken.so", "not a module");
    const StartedLayer layer(folders.Backs(), folders.Bodies());

    EXPECT_EQ(CCBackPlugInMgr::GetInstance().GetNumPlugIns(), 0u);
    // The body without 'NTYP' still has one type through 'PTYP' and is kept.
    EXPECT_EQ(CCBodyPlugInMgr::GetInstance().GetNumPlugIns(), 2u);
    EXPECT_TRUE(log.Contains(Line(kBackMgr, " Camera back plugin ", noProbe, " not inserted (caught exception)!\n")));
    EXPECT_TRUE(log.Contains(Line(kBodyMgr, " Camera body plugin ", noCreate, " not inserted (caught exception)! \n")));
    EXPECT_TRUE(log.Contains("Incomplete PlugIn, missing required calls!"));
    EXPECT_TRUE(log.Contains(" Camera back plugin check failed, reason: plugin type is empty!\n"));
    EXPECT_TRUE(log.Contains(" Camera back plugin check failed, reason: plugin name is empty!\n"));
    EXPECT_TRUE(log.Contains(Line(kBackMgr, " Camera back plugin ", noName, " not inserted (check failed)!\n")));
    EXPECT_TRUE(log.Contains(Line(kBackMgr, " Camera back plugin ", folders.Backs() + "/Broken.so", " could not load!\n")));
}

TEST(CameraHubPlugInManagers, KeepTheFirstBackOfATypeAndLoadButShadowADuplicateBody)
{
    const LogCapture log;
    PlugInFolders folders;
    folders.AddBack("CCTestBack", "First", "type ABCD First back\n");
    folders.AddBack("CCTestBack", "Second", "type ABCD Second back\n");
    folders.AddBody("CCTestBody", "Shadow", "type NOBO Shadow body\n");
    const StartedLayer layer(folders.Backs(), folders.Bodies());

    ASSERT_EQ(CCBackPlugInMgr::GetInstance().GetNumPlugIns(), 1u);
    TKString name;
    CCBackPlugInMgr::GetInstance().GetPlugIn(0)->GetPlugInName(name, 0);
    // The folder lists its items in name order.
    EXPECT_EQ(Text(name), "First back");
    EXPECT_TRUE(log.Contains(" Camera back plugin check failed, reason: plugin type already in list!\n"));
    EXPECT_EQ(CCBodyPlugInMgr::GetInstance().GetNumPlugIns(), 2u);
    EXPECT_TRUE(log.Contains(" Camera body plugin check with problem, reason: plugin type already in list: 'NOBO'\n"));
    EXPECT_TRUE(log.Contains(" Camera body plugin will be loded but not used!\n"));
    // The built-in body answers 'NOBO'; the later plug-in never does.
    EXPECT_EQ(CCCameraMgr::GetInstance().GetBodyForType(tk_fourcc("NOBO")), CCBodyPlugInMgr::GetInstance().GetPlugIn(0));
}

TEST(CameraHubPlugInManagers, RefuseBundlesThatOthersCanWriteOrOwn)
{
    const LogCapture log;
    PlugInFolders folders;
    const std::string writable = folders.AddBack("CCTestBack", "Writable", "type WRIT Writable\n");
    ::chmod(CodeOf(writable).c_str(), 0777);
    const std::string foreign = folders.AddBack("CCTestBack", "Foreign", "type FORN Foreign\n");
    const bool canChown = ::geteuid() == 0 && ::chown(foreign.c_str(), 65534, 65534) == 0;
    const std::string open = folders.AddBody("CCTestBody", "Open");
    ::chmod(folders.Bodies().c_str(), 0777);
    const StartedLayer layer(folders.Backs(), folders.Bodies());

    EXPECT_TRUE(log.Contains(Line(kBackMgr, " Camera back plugin ", writable,
                                  " not inserted (unsafe: the bundle's code is world-writable)!\n")));
    EXPECT_TRUE(log.Contains(Line(kBodyMgr, " Camera body plugin ", open,
                                  " not inserted (unsafe: the plug-in folder is world-writable)!\n")));
    EXPECT_EQ(CCBodyPlugInMgr::GetInstance().GetNumPlugIns(), 1u);
    if (canChown) {
        EXPECT_TRUE(log.Contains(Line(kBackMgr, " Camera back plugin ", foreign,
                                      " not inserted (unsafe: the bundle is owned by another user (uid 65534))!\n")));
        EXPECT_EQ(CCBackPlugInMgr::GetInstance().GetNumPlugIns(), 0u);
    }
}

TEST(CameraHubPlugInManagers, WithoutFoldersOnlyTheBuiltInBodyIsThere)
{
    const LogCapture log;
    const StartedLayer layer("", "");
    EXPECT_EQ(CCBackPlugInMgr::GetInstance().GetNumPlugIns(), 0u);
    EXPECT_EQ(CCBodyPlugInMgr::GetInstance().GetNumPlugIns(), 1u);
    EXPECT_EQ(CCLayer::GetCameraMgr().GetNumBodyTypes(), 0u);
    EXPECT_TRUE(log.Contains(" Could not load any back plug ins, camera back plugin path is not available!\n"));
    EXPECT_TRUE(log.Contains(" Could not load any body plug ins, camera body plugin path is not available!\n"));
}

TEST(CameraHubPlugInManagers, BacksReportedBeforeAdmissionWaitForIt)
{
    const LogCapture log;
    PlugInFolders folders;
    folders.AddBack("CCTestBack", "A", "type ABCD Kept\nattach 0x42\n");
    folders.AddBack("CCTestBack", "B", "type ABCD Refused\nattach 0x43\n");
    const StartedLayer layer(folders.Backs(), folders.Bodies());

    CCCameraMgr& cameras = CCCameraMgr::GetInstance();
    ASSERT_EQ(cameras.GetNumCameras(), 1u);
    EXPECT_NE(cameras.GetCamera(0x42), nullptr);
    // The refused plug-in's report never became a camera that points into it.
    EXPECT_EQ(cameras.GetCamera(0x43), nullptr);
    EXPECT_TRUE(log.Contains(" Back plugin reports an attached back! Back name: Kept, Back type: 'ABCD'\n"));
}

TEST(CameraHubPlugInManagers, ReportsOfRemovedBacksDestroyTheirCamera)
{
    PlugInFolders folders;
    const std::string back = folders.AddBack("CCTestBack", "Back");
    const StartedLayer layer(folders.Backs(), folders.Bodies());
    RecordingManager manager;
    CCLayer::GetCameraMgr().SetCallback(&manager);

    ControlOf(back).ReportBack(7, true);
    ControlOf(back).ReportBack(7, true);
    ASSERT_EQ(manager.New().size(), 1u);
    CCCameraIF* const camera = manager.New()[0];
    EXPECT_EQ(camera->GetGUID(), 7u);
    ControlOf(back).ReportBack(7, false);
    ASSERT_EQ(manager.Removed().size(), 1u);
    EXPECT_EQ(manager.Removed()[0], camera);
    EXPECT_EQ(CCCameraMgr::GetInstance().GetCamera(7), nullptr);
    CCLayer::GetCameraMgr().SetCallback(nullptr);
}

TEST(CameraHubPlugInManagers, LoadOncePerProcess)
{
    PlugInFolders folders;
    folders.AddBack("CCTestBack", "Back");
    {
        const StartedLayer layer(folders.Backs(), folders.Bodies());
        EXPECT_EQ(CCBackPlugInMgr::GetInstance().GetNumPlugIns(), 1u);
    }
    const StartedLayer again(folders.Backs(), folders.Bodies());
    EXPECT_EQ(CCBackPlugInMgr::GetInstance().GetNumPlugIns(), 0u);
    EXPECT_EQ(CCBodyPlugInMgr::GetInstance().GetNumPlugIns(), 0u);
}
