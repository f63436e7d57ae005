// The FwPlatform objects of the simulated bus.
#pragma once

#include "SimBusImpl.h"

class SimPlatformImpl : public FwPlatform {
public:
    explicit SimPlatformImpl(SimBus::Impl& bus) : mBus(bus) {}
    std::unique_ptr<FwNotification> AddMatchingNotification(FwObjectClass objectClass, RunLoop& loop,
                                                            std::function<void(const FwObjectRef&)> published,
                                                            std::vector<FwObjectRef>& present) override;
    std::unique_ptr<FwNotification> AddInterestNotification(const FwObjectRef& object, RunLoop& loop,
                                                            std::function<void(std::uint32_t)> handler) override;
    FwResult GetObjectInfo(const FwObjectRef& object, FwObjectInfo& info) override;
    FwObjectRef GetLocalNode(const FwObjectRef& node) override;
    std::shared_ptr<FwDeviceInterface> CreateDeviceInterface(const FwObjectRef& object) override;

private:
    SimBus::Impl& mBus;
};

class SimDeviceInterfaceImpl : public FwDeviceInterface {
public:
    SimDeviceInterfaceImpl(SimBus::Impl& bus, std::shared_ptr<SimObjectImpl> object);
    ~SimDeviceInterfaceImpl() override;

    FwResult Open() override;
    void Close() override;
    FwResult Read(const FwAddress& address, void* buffer, std::uint32_t& size, bool failOnReset,
                  std::uint32_t generation) override;
    FwResult Write(const FwAddress& address, const void* buffer, std::uint32_t size, bool failOnReset,
                   std::uint32_t generation) override;
    FwResult AddCallbackDispatcherToRunLoop(RunLoop& loop) override;
    void RemoveCallbackDispatcherFromRunLoop() override;
    FwResult AddIsochCallbackDispatcherToRunLoop(RunLoop& loop) override;
    void RemoveIsochCallbackDispatcherFromRunLoop() override;
    FwResult TurnOnNotification() override;
    void TurnOffNotification() override;
    void SetBusResetDoneHandler(std::function<void()> handler) override;
    std::unique_ptr<FwPseudoAddressSpace> CreatePseudoAddressSpace(std::uint32_t size, void* refCon,
                                                                   std::uint32_t queueBytes, void* backing,
                                                                   std::uint32_t flags) override;
    std::unique_ptr<FwRemoteIsochPort> CreateRemoteIsochPort(bool talking) override;
    std::unique_ptr<FwLocalIsochPort> CreateLocalIsochPort(bool talking, FwReceiveProgram program) override;
    std::unique_ptr<FwIsochChannel> CreateIsochChannel(bool doIRM, std::uint32_t packetSize, int speed) override;

    // Bus lock held.
    bool IsOpen() const { return mOpen; }
    RunLoop* ResetDoneLoop() const { return mNotification && mResetDone ? mDispatch->loop : nullptr; }
    std::function<void()> ResetDone() const { return mResetDone; }
    const std::shared_ptr<SimObjectImpl>& Object() const { return mObject; }

private:
    // The node a transfer goes to, or null with the reason in result.
    SimNodeEntry* Target(const void* buffer, bool failOnReset, std::uint32_t generation, FwResult& result);

    SimBus::Impl& mBus;
    const std::shared_ptr<SimObjectImpl> mObject;
    const std::shared_ptr<SimDispatch> mDispatch;
    std::uint64_t mId;
    bool mOpen = false;
    bool mNotification = false;
    std::function<void()> mResetDone;
};

class SimAddressSpaceImpl : public FwPseudoAddressSpace {
public:
    SimAddressSpaceImpl(SimBus::Impl& bus, std::shared_ptr<SimDispatch> dispatch, std::uint64_t address,
                        std::uint32_t size, void* refCon, void* backing, std::uint32_t flags);
    ~SimAddressSpaceImpl() override;
    void SetWriteHandler(WriteHandler handler) override;
    void SetReadHandler(ReadHandler handler) override;
    void SetSkippedPacketHandler(SkippedHandler handler) override;
    FwResult TurnOnNotification() override;
    void TurnOffNotification() override;
    FwAddress GetFWAddress() const override;
    void* GetBuffer() const override { return mBacking; }
    void* GetRefCon() const override { return mRefCon; }
    void ClientCommandIsComplete(FwCommandID command, FwResult status) override;

    // Bus lock held.
    std::uint64_t Address() const { return mAddress; }
    std::uint32_t Size() const { return mSize; }
    bool Notifying() const { return mNotification; }
    RunLoop* Loop() const { return mDispatch->loop; }
    const WriteHandler& Writer() const { return mWrite; }
    const ReadHandler& Reader() const { return mRead; }
    const SkippedHandler& Skipper() const { return mSkipped; }
    bool AutoReadReply() const { return mBacking && (mFlags & kFwAddressSpaceAutoReadReply); }

private:
    SimBus::Impl& mBus;
    const std::shared_ptr<SimDispatch> mDispatch;
    const std::uint64_t mAddress;
    const std::uint32_t mSize;
    void* const mRefCon;
    void* const mBacking;
    const std::uint32_t mFlags;
    bool mNotification = false;
    WriteHandler mWrite;
    ReadHandler mRead;
    SkippedHandler mSkipped;
};

class SimRemotePortImpl : public FwRemoteIsochPort {
public:
    explicit SimRemotePortImpl(SimBus::Impl& bus) : mBus(bus) {}
    ~SimRemotePortImpl() override;
    void SetCallbacks(FwRemotePortCallbacks callbacks) override { mCallbacks = std::move(callbacks); }
    const FwRemotePortCallbacks& Callbacks() const { return mCallbacks; }

private:
    SimBus::Impl& mBus;
    FwRemotePortCallbacks mCallbacks;
};

class SimLocalPortImpl : public FwLocalIsochPort {
public:
    SimLocalPortImpl(SimBus::Impl& bus, std::shared_ptr<SimDispatch> dispatch, FwReceiveProgram program);
    ~SimLocalPortImpl() override;
    bool SupportsFinalize() const override { return true; }
    FwResult SetFinalizeCallback(std::function<void()> finalize) override;

    // Bus lock held.
    std::uint64_t Id() const { return mId; }
    const FwReceiveProgram& Program() const { return mProgram; }
    RunLoop* Loop() const { return mDispatch->isochLoop; }
    const std::function<void()>& Finalize() const { return mFinalize; }
    // Counts the starts and stops of its channel: a call-procedure posted in
    // one run is not called in another.
    std::uint64_t Run() const { return mRun; }
    void NextRun() { ++mRun; }

private:
    SimBus::Impl& mBus;
    const std::shared_ptr<SimDispatch> mDispatch;
    const FwReceiveProgram mProgram;
    std::uint64_t mId;
    std::function<void()> mFinalize;
    std::uint64_t mRun = 0;
};

class SimIsochChannelImpl : public FwIsochChannel {
public:
    SimIsochChannelImpl(SimBus::Impl& bus, std::uint32_t packetSize, int speed);
    ~SimIsochChannelImpl() override;
    FwResult AddListener(FwLocalIsochPort& listener) override;
    FwResult SetTalker(FwRemoteIsochPort& talker) override;
    FwResult AllocateChannel() override;
    FwResult ReleaseChannel() override;
    FwResult Start() override;
    FwResult Stop() override;
    FwResult TurnOnNotification() override;
    void TurnOffNotification() override;

    // Bus lock held.
    SimLocalPortImpl* Listener() const { return mListener; }
    void Forget(const void* port);
    bool Running() const { return mRunning; }
    std::uint32_t& RingPosition() { return mRing; }

private:
    SimBus::Impl& mBus;
    const std::uint32_t mPacketSize;
    SimLocalPortImpl* mListener = nullptr;
    SimRemotePortImpl* mTalker = nullptr;
    int mChannel = -1;
    bool mRunning = false;
    std::uint32_t mRing = 0;
};
