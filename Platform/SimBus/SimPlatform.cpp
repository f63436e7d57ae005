#include "SimPlatform.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

class SimNotificationImpl : public FwNotification {
public:
    SimNotificationImpl(SimBus::Impl& bus, std::uint64_t id, bool interest, RunLoop* loop)
        : mBus(bus), mId(id), mInterest(interest), mLoop(loop)
    {
    }
    ~SimNotificationImpl() override
    {
        Guard lock(mBus.mutex);
        if (mInterest)
            mBus.interests.erase(mId);
        else
            mBus.matchings.erase(mId);
        mBus.ReleaseLoop(mLoop);
    }

private:
    SimBus::Impl& mBus;
    const std::uint64_t mId;
    const bool mInterest;
    RunLoop* const mLoop;
};

std::shared_ptr<SimObjectImpl> AsSimObject(const FwObjectRef& object)
{
    return std::dynamic_pointer_cast<SimObjectImpl>(object);
}

} // namespace

// ---- SimPlatformImpl ----

std::unique_ptr<FwNotification> SimPlatformImpl::AddMatchingNotification(FwObjectClass objectClass, RunLoop& loop,
                                                                         std::function<void(const FwObjectRef&)> published,
                                                                         std::vector<FwObjectRef>& present)
{
    Guard lock(mBus.mutex);
    const std::uint64_t id = mBus.nextRegistration++;
    mBus.matchings.emplace(id, SimMatching{objectClass, &loop, std::move(published)});
    mBus.AcquireLoop(&loop);
    present.clear();
    if (objectClass == FwObjectClass::LocalNode) {
        present.push_back(mBus.adapterObject);
    } else {
        for (const auto& entry : mBus.nodes)
            present.push_back(entry.object);
    }
    return std::make_unique<SimNotificationImpl>(mBus, id, false, &loop);
}

std::unique_ptr<FwNotification> SimPlatformImpl::AddInterestNotification(const FwObjectRef& object, RunLoop& loop,
                                                                         std::function<void(std::uint32_t)> handler)
{
    const auto sim = AsSimObject(object);
    if (!sim)
        return nullptr;
    Guard lock(mBus.mutex);
    // A pulled object has sent its last message: refusing it here, under the
    // lock that the pull holds while it sends the termination, means every
    // registration that succeeds hears of the object's end.
    if (!sim->present)
        return nullptr;
    const std::uint64_t id = mBus.nextRegistration++;
    mBus.interests.emplace(id, SimInterest{sim, &loop, std::move(handler)});
    mBus.AcquireLoop(&loop);
    return std::make_unique<SimNotificationImpl>(mBus, id, true, &loop);
}

FwResult SimPlatformImpl::GetObjectInfo(const FwObjectRef& object, FwObjectInfo& info)
{
    const auto sim = AsSimObject(object);
    if (!sim)
        return kFwBadArgument;
    Guard lock(mBus.mutex);
    info = FwObjectInfo();
    info.guid = sim->guid;
    if (sim->adapter) {
        info.nodeID = 0xFFC0;
        info.generation = mBus.generation;
        info.generationKnown = true;
        return kFwSuccess;
    }
    const SimNodeEntry* entry = mBus.Entry(sim.get());
    if (!entry)
        return kFwNotFound;
    info.nodeID = entry->placed ? entry->nodeID : kFwNoNodeID;
    info.generation = mBus.generation;
    info.generationKnown = entry->placed;
    return kFwSuccess;
}

FwObjectRef SimPlatformImpl::GetLocalNode(const FwObjectRef& node)
{
    const auto sim = AsSimObject(node);
    if (!sim)
        return nullptr;
    Guard lock(mBus.mutex);
    if (!sim->adapter && !mBus.Entry(sim.get()))
        return nullptr;
    return mBus.adapterObject;
}

std::shared_ptr<FwDeviceInterface> SimPlatformImpl::CreateDeviceInterface(const FwObjectRef& object)
{
    auto sim = AsSimObject(object);
    if (!sim)
        return nullptr;
    {
        Guard lock(mBus.mutex);
        if (!sim->present)
            return nullptr;
    }
    return std::make_shared<SimDeviceInterfaceImpl>(mBus, std::move(sim));
}

// ---- SimDeviceInterfaceImpl ----

SimDeviceInterfaceImpl::SimDeviceInterfaceImpl(SimBus::Impl& bus, std::shared_ptr<SimObjectImpl> object)
    : mBus(bus), mObject(std::move(object)), mDispatch(std::make_shared<SimDispatch>())
{
    Guard lock(mBus.mutex);
    mId = mBus.nextRegistration++;
    mBus.interfaces.emplace(mId, this);
}

SimDeviceInterfaceImpl::~SimDeviceInterfaceImpl()
{
    Guard lock(mBus.mutex);
    if (mDispatch->loop)
        mBus.ReleaseLoop(mDispatch->loop);
    if (mDispatch->isochLoop)
        mBus.ReleaseLoop(mDispatch->isochLoop);
    mDispatch->loop = mDispatch->isochLoop = nullptr;
    mBus.interfaces.erase(mId);
}

FwResult SimDeviceInterfaceImpl::Open()
{
    Guard lock(mBus.mutex);
    if (!mObject->present)
        return kFwNotFound;
    mOpen = true;
    return kFwSuccess;
}

void SimDeviceInterfaceImpl::Close()
{
    Guard lock(mBus.mutex);
    mOpen = false;
}

SimNodeEntry* SimDeviceInterfaceImpl::Target(const void* buffer, bool failOnReset, std::uint32_t generation,
                                             FwResult& result)
{
    result = kFwSuccess;
    SimNodeEntry* entry = mObject->adapter ? nullptr : mBus.Entry(mObject.get());
    if (!buffer)
        result = kFwBadArgument;
    else if (!mOpen)
        result = kFwNotOpen;
    else if (mObject->adapter)
        result = kFwAddressError;
    else if (!entry)
        result = kFwNotFound;
    else if (!entry->placed || (failOnReset && generation != mBus.generation))
        result = kFwBusReset;
    return result == kFwSuccess ? entry : nullptr;
}

FwResult SimDeviceInterfaceImpl::Read(const FwAddress& address, void* buffer, std::uint32_t& size, bool failOnReset,
                                      std::uint32_t generation)
{
    Guard lock(mBus.mutex);
    FwResult result;
    SimNodeEntry* entry = Target(buffer, failOnReset, generation, result);
    return entry ? entry->node->HostRead((std::uint64_t(address.addressHi) << 32) | address.addressLo, buffer, size)
                 : result;
}

FwResult SimDeviceInterfaceImpl::Write(const FwAddress& address, const void* buffer, std::uint32_t size, bool failOnReset,
                                       std::uint32_t generation)
{
    Guard lock(mBus.mutex);
    FwResult result;
    SimNodeEntry* entry = Target(buffer, failOnReset, generation, result);
    return entry ? entry->node->HostWrite((std::uint64_t(address.addressHi) << 32) | address.addressLo, buffer, size)
                 : result;
}

FwResult SimDeviceInterfaceImpl::AddCallbackDispatcherToRunLoop(RunLoop& loop)
{
    Guard lock(mBus.mutex);
    if (mDispatch->loop)
        mBus.ReleaseLoop(mDispatch->loop);
    mDispatch->loop = &loop;
    mBus.AcquireLoop(&loop);
    return kFwSuccess;
}

void SimDeviceInterfaceImpl::RemoveCallbackDispatcherFromRunLoop()
{
    Guard lock(mBus.mutex);
    if (mDispatch->loop)
        mBus.ReleaseLoop(mDispatch->loop);
    mDispatch->loop = nullptr;
}

FwResult SimDeviceInterfaceImpl::AddIsochCallbackDispatcherToRunLoop(RunLoop& loop)
{
    Guard lock(mBus.mutex);
    if (mDispatch->isochLoop)
        mBus.ReleaseLoop(mDispatch->isochLoop);
    mDispatch->isochLoop = &loop;
    mBus.AcquireLoop(&loop);
    return kFwSuccess;
}

void SimDeviceInterfaceImpl::RemoveIsochCallbackDispatcherFromRunLoop()
{
    Guard lock(mBus.mutex);
    if (mDispatch->isochLoop)
        mBus.ReleaseLoop(mDispatch->isochLoop);
    mDispatch->isochLoop = nullptr;
}

FwResult SimDeviceInterfaceImpl::TurnOnNotification()
{
    Guard lock(mBus.mutex);
    mNotification = true;
    return kFwSuccess;
}

void SimDeviceInterfaceImpl::TurnOffNotification()
{
    Guard lock(mBus.mutex);
    mNotification = false;
}

void SimDeviceInterfaceImpl::SetBusResetDoneHandler(std::function<void()> handler)
{
    Guard lock(mBus.mutex);
    mResetDone = std::move(handler);
}

std::unique_ptr<FwPseudoAddressSpace> SimDeviceInterfaceImpl::CreatePseudoAddressSpace(std::uint32_t size, void* refCon,
                                                                                       std::uint32_t, void* backing,
                                                                                       std::uint32_t flags)
{
    if (size == 0)
        return nullptr;
    Guard lock(mBus.mutex);
    const std::uint64_t address = mBus.nextSpaceAddress;
    // Addresses are never reused, so a late write cannot reach a newer range.
    mBus.nextSpaceAddress += (std::uint64_t(size) + 0x1FF) & ~std::uint64_t(0xFF);
    return std::make_unique<SimAddressSpaceImpl>(mBus, mDispatch, address, size, refCon, backing, flags);
}

std::unique_ptr<FwRemoteIsochPort> SimDeviceInterfaceImpl::CreateRemoteIsochPort(bool)
{
    return std::make_unique<SimRemotePortImpl>(mBus);
}

std::unique_ptr<FwLocalIsochPort> SimDeviceInterfaceImpl::CreateLocalIsochPort(bool, FwReceiveProgram program)
{
    // The receive DMA hands slots over through their header quadlet, which
    // must be aligned.
    if (program.slots.empty() || program.slotSize < 8 || program.slotSize % 4 != 0)
        return nullptr;
    for (const std::uint8_t* slot : program.slots)
        if (!slot || reinterpret_cast<std::uintptr_t>(slot) % 4 != 0)
            return nullptr;
    return std::make_unique<SimLocalPortImpl>(mBus, mDispatch, std::move(program));
}

std::unique_ptr<FwIsochChannel> SimDeviceInterfaceImpl::CreateIsochChannel(bool, std::uint32_t packetSize, int speed)
{
    return std::make_unique<SimIsochChannelImpl>(mBus, packetSize, speed);
}

// ---- SimAddressSpaceImpl ----

SimAddressSpaceImpl::SimAddressSpaceImpl(SimBus::Impl& bus, std::shared_ptr<SimDispatch> dispatch,
                                         std::uint64_t address, std::uint32_t size, void* refCon, void* backing,
                                         std::uint32_t flags)
    : mBus(bus), mDispatch(std::move(dispatch)), mAddress(address), mSize(size), mRefCon(refCon), mBacking(backing),
      mFlags(flags)
{
    mBus.spaces.emplace(mAddress, this);
}

SimAddressSpaceImpl::~SimAddressSpaceImpl()
{
    Guard lock(mBus.mutex);
    mBus.spaces.erase(mAddress);
}

void SimAddressSpaceImpl::SetWriteHandler(WriteHandler handler)
{
    Guard lock(mBus.mutex);
    mWrite = std::move(handler);
}

void SimAddressSpaceImpl::SetReadHandler(ReadHandler handler)
{
    Guard lock(mBus.mutex);
    mRead = std::move(handler);
}

void SimAddressSpaceImpl::SetSkippedPacketHandler(SkippedHandler handler)
{
    Guard lock(mBus.mutex);
    mSkipped = std::move(handler);
}

FwResult SimAddressSpaceImpl::TurnOnNotification()
{
    Guard lock(mBus.mutex);
    mNotification = true;
    return kFwSuccess;
}

void SimAddressSpaceImpl::TurnOffNotification()
{
    Guard lock(mBus.mutex);
    mNotification = false;
}

FwAddress SimAddressSpaceImpl::GetFWAddress() const
{
    return FwAddress(std::uint16_t(mAddress >> 32), std::uint32_t(mAddress));
}

void SimAddressSpaceImpl::ClientCommandIsComplete(FwCommandID, FwResult)
{
    Guard lock(mBus.mutex);
    ++mBus.completedCommands;
}

// ---- isochronous ports and channel ----

SimRemotePortImpl::~SimRemotePortImpl()
{
    Guard lock(mBus.mutex);
    for (SimIsochChannelImpl* channel : mBus.allChannels)
        channel->Forget(this);
}

SimLocalPortImpl::SimLocalPortImpl(SimBus::Impl& bus, std::shared_ptr<SimDispatch> dispatch, FwReceiveProgram program)
    : mBus(bus), mDispatch(std::move(dispatch)), mProgram(std::move(program))
{
    Guard lock(mBus.mutex);
    mId = mBus.nextRegistration++;
    mBus.localPorts.emplace(mId, this);
}

SimLocalPortImpl::~SimLocalPortImpl()
{
    Guard lock(mBus.mutex);
    mBus.localPorts.erase(mId);
    for (SimIsochChannelImpl* channel : mBus.allChannels)
        channel->Forget(this);
}

FwResult SimLocalPortImpl::SetFinalizeCallback(std::function<void()> finalize)
{
    Guard lock(mBus.mutex);
    mFinalize = std::move(finalize);
    return kFwSuccess;
}

SimIsochChannelImpl::SimIsochChannelImpl(SimBus::Impl& bus, std::uint32_t packetSize, int)
    : mBus(bus), mPacketSize(packetSize)
{
    Guard lock(mBus.mutex);
    mBus.allChannels.insert(this);
}

SimIsochChannelImpl::~SimIsochChannelImpl()
{
    Guard lock(mBus.mutex);
    if (mChannel >= 0)
        mBus.channels.erase(std::uint32_t(mChannel));
    mBus.allChannels.erase(this);
}

void SimIsochChannelImpl::Forget(const void* port)
{
    if (mListener == port)
        mListener = nullptr;
    if (mTalker == port)
        mTalker = nullptr;
}

FwResult SimIsochChannelImpl::AddListener(FwLocalIsochPort& listener)
{
    Guard lock(mBus.mutex);
    mListener = static_cast<SimLocalPortImpl*>(&listener);
    return kFwSuccess;
}

FwResult SimIsochChannelImpl::SetTalker(FwRemoteIsochPort& talker)
{
    Guard lock(mBus.mutex);
    mTalker = static_cast<SimRemotePortImpl*>(&talker);
    return kFwSuccess;
}

FwResult SimIsochChannelImpl::AllocateChannel()
{
    FwRemotePortCallbacks callbacks;
    {
        Guard lock(mBus.mutex);
        if (!mTalker || !mListener || mPacketSize == 0)
            return kFwBadArgument;
        if (mChannel >= 0)
            return kFwSuccess;
        callbacks = mTalker->Callbacks();
    }
    if (!callbacks.getSupported)
        return kFwError;
    int speed = 0;
    std::uint64_t channels = 0;
    if (const FwResult result = callbacks.getSupported(speed, channels); result != kFwSuccess)
        return result;
    std::uint32_t chosen = 64;
    {
        Guard lock(mBus.mutex);
        for (std::uint32_t c = 0; c < 64 && chosen == 64; ++c)
            if ((channels >> (63 - c)) & 1u && !mBus.channels.count(c))
                chosen = c;
        if (chosen == 64)
            return kFwNoResources;
        mChannel = int(chosen);
        mBus.channels.emplace(chosen, this);
    }
    if (callbacks.allocatePort)
        callbacks.allocatePort(speed, chosen);
    return kFwSuccess;
}

FwResult SimIsochChannelImpl::ReleaseChannel()
{
    std::function<FwResult()> release;
    {
        Guard lock(mBus.mutex);
        if (mChannel < 0)
            return kFwSuccess;
        mBus.channels.erase(std::uint32_t(mChannel));
        mChannel = -1;
        mRunning = false;
        if (mTalker)
            release = mTalker->Callbacks().releasePort;
    }
    if (release)
        release();
    return kFwSuccess;
}

FwResult SimIsochChannelImpl::Start()
{
    std::function<FwResult()> start;
    {
        Guard lock(mBus.mutex);
        if (mChannel < 0 || !mListener)
            return kFwNotOpen;
        mRunning = true;
        mRing = 0;
        mListener->NextRun();
        if (mTalker)
            start = mTalker->Callbacks().start;
    }
    if (start)
        start();
    return kFwSuccess;
}

FwResult SimIsochChannelImpl::Stop()
{
    std::function<FwResult()> stop;
    {
        Guard lock(mBus.mutex);
        mRunning = false;
        if (mListener)
            mListener->NextRun();
        if (mListener && mListener->Loop()) {
            // The receive program's finalize always follows a stop.
            SimOutbound item;
            item.kind = SimOutbound::Kind::Notify;
            item.task = [bus = &mBus, id = mListener->Id()] {
                std::function<void()> finalize;
                {
                    Guard inner(bus->mutex);
                    const auto it = bus->localPorts.find(id);
                    if (it == bus->localPorts.end())
                        return;
                    finalize = it->second->Finalize();
                }
                if (finalize)
                    finalize();
            };
            mBus.Push(mListener->Loop(), std::move(item));
        }
        if (mTalker)
            stop = mTalker->Callbacks().stop;
    }
    if (stop)
        stop();
    return kFwSuccess;
}

FwResult SimIsochChannelImpl::TurnOnNotification()
{
    return kFwSuccess;
}

void SimIsochChannelImpl::TurnOffNotification() {}
