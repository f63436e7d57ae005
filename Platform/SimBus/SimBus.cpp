#include "SimBusImpl.h"
#include "SimPlatform.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

using Lock = std::unique_lock<std::recursive_mutex>;
using Guard = std::lock_guard<std::recursive_mutex>;
constexpr int kPacketsPerPass = 2048;
// The transmitter wakes at most this often: packets whose cycle has come
// since go together, so a fast pace does not wake the bus thread per cycle.
// A packet may go late by this much, never early.
constexpr auto kTransmitGranularity = std::chrono::microseconds(500);

// The header quadlet of a receive slot is the hand-over between the
// receive DMA and the host: zero while the host owns the slot, written last
// (release) when a packet is in it, zeroed by the host (release) once taken.
std::uint32_t LoadSlotHeader(const std::uint8_t* slot)
{
    return __atomic_load_n(reinterpret_cast<const std::uint32_t*>(slot), __ATOMIC_ACQUIRE);
}

void StoreSlotHeader(std::uint8_t* slot, const std::uint8_t (&bytes)[4])
{
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    __atomic_store_n(reinterpret_cast<std::uint32_t*>(slot), word, __ATOMIC_RELEASE);
}

// Nodes that were pulled stay alive until the next Reset: a pull can come from
// inside one of the node's own actions.
std::vector<std::shared_ptr<SimNode>>& Retired()
{
    static std::vector<std::shared_ptr<SimNode>> retired;
    return retired;
}

} // namespace

// ---- Impl ----

SimBus::Impl::Impl() : adapterObject(std::make_shared<SimObjectImpl>(adapterGUID, true))
{
    platform = std::make_unique<SimPlatformImpl>(*this);
    thread = std::thread([this] { ThreadMain(); });
    offBusThread = std::thread([this] { OffBusMain(); });
}

SimBus::Impl::~Impl()
{
    {
        const std::lock_guard<std::mutex> lock(offBusMutex);
        offBusStopping = true;
    }
    offBusWake.notify_all();
    offBusThread.join();
    {
        Guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void SimBus::Impl::OffBusMain()
{
    std::unique_lock<std::mutex> lock(offBusMutex);
    while (true) {
        offBusWake.wait(lock, [this] { return offBusStopping || !offBus.empty(); });
        if (offBusStopping)
            return;
        // The piece leaves the queue once it has run: an empty queue is idle.
        std::function<void()> work = std::move(offBus.front());
        lock.unlock();
        work();
        lock.lock();
        offBus.pop_front();
        offBusWake.notify_all();
    }
}

void SimBus::Impl::PutOffBus(std::function<void()> work)
{
    {
        const std::lock_guard<std::mutex> lock(offBusMutex);
        offBus.push_back(std::move(work));
    }
    offBusWake.notify_all();
}

void SimBus::Impl::WaitOffBusIdle()
{
    std::unique_lock<std::mutex> lock(offBusMutex);
    offBusWake.wait(lock, [this] { return offBus.empty(); });
}

void SimBus::Impl::ThreadMain()
{
    Lock lock(mutex);
    while (!stopping) {
        if (scheduled.empty()) {
            wake.wait(lock);
            continue;
        }
        const auto it = scheduled.begin();
        const auto due = it->first.first;
        if (due > Clock::now()) {
            wake.wait_until(lock, due);
            continue;
        }
        SimScheduled item = std::move(it->second);
        scheduled.erase(it);
        item.action();
    }
}

SimBus::Impl::Clock::time_point SimBus::Impl::Due(double simulatedSeconds) const
{
    const double real = std::max(0.0, simulatedSeconds * timeScale);
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(real));
}

double SimBus::Impl::SimulatedNow() const
{
    return simulatedBase + std::chrono::duration<double>(Clock::now() - realBase).count() / timeScale;
}

SimBus::Impl::Clock::time_point SimBus::Impl::RealTimeOf(double simulated) const
{
    const double real = (simulated - simulatedBase) * timeScale;
    return realBase + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(real));
}

void SimBus::Impl::Schedule(SimNode* owner, Clock::time_point due, std::function<void()> action)
{
    scheduled.emplace(std::make_pair(due, sequence++), SimScheduled{owner, std::move(action)});
    wake.notify_all();
}

SimNodeEntry* SimBus::Impl::Entry(std::uint64_t guid)
{
    for (auto& entry : nodes)
        if (entry.node->GUID() == guid)
            return &entry;
    return nullptr;
}

SimNodeEntry* SimBus::Impl::Entry(const SimObjectImpl* object)
{
    for (auto& entry : nodes)
        if (entry.object.get() == object)
            return &entry;
    return nullptr;
}

SimAddressSpaceImpl* SimBus::Impl::SpaceAt(std::uint64_t address, std::uint32_t length)
{
    auto it = spaces.upper_bound(address);
    if (it == spaces.begin())
        return nullptr;
    --it;
    SimAddressSpaceImpl* space = it->second;
    const std::uint64_t end = address + std::max<std::uint32_t>(length, 1);
    return end <= space->Address() + space->Size() ? space : nullptr;
}

std::uint16_t SimBus::Impl::AssignNodeID() const
{
    for (std::uint16_t local = 1; local < 63; ++local) {
        const std::uint16_t id = std::uint16_t(0xFFC0 | local);
        const bool used = std::any_of(nodes.begin(), nodes.end(), [id](const SimNodeEntry& e) { return e.nodeID == id; });
        if (!used)
            return id;
    }
    return kFwNoNodeID;
}

void SimBus::Impl::AcquireLoop(RunLoop* loop)
{
    ++queues[loop].users;
}

void SimBus::Impl::ReleaseLoop(RunLoop* loop)
{
    const auto it = queues.find(loop);
    if (it != queues.end() && --it->second.users <= 0)
        queues.erase(it);
}

void SimBus::Impl::Push(RunLoop* loop, SimOutbound item)
{
    const auto it = queues.find(loop);
    if (it == queues.end()) {
        if (item.kind == SimOutbound::Kind::Write)
            ++droppedWrites;
        return;
    }
    it->second.items.push_back(std::move(item));
    EnsurePosted(loop);
}

void SimBus::Impl::EnsurePosted(RunLoop* loop)
{
    const auto it = queues.find(loop);
    if (it == queues.end() || it->second.posted)
        return;
    it->second.posted = true;
    loop->Post([this, loop] { Deliver(loop); });
}

bool SimBus::Impl::StillCurrent(const SimOutbound& item)
{
    if (item.owner == 0)
        return true;
    const SimNodeEntry* entry = Entry(item.owner);
    return entry && entry->epoch == item.epoch;
}

void SimBus::Impl::Deliver(RunLoop* loop)
{
    Lock lock(mutex);
    {
        const auto it = queues.find(loop);
        if (it == queues.end())
            return;
        it->second.posted = false;
    }
    int budget = kPacketsPerPass;
    for (;;) {
        const auto it = queues.find(loop);
        if (it == queues.end() || it->second.items.empty())
            return;
        if (budget <= 0) {
            EnsurePosted(loop);
            return;
        }
        SimOutbound item = std::move(it->second.items.front());
        it->second.items.pop_front();
        switch (item.kind) {
        case SimOutbound::Kind::Write: {
            const auto length = std::uint32_t(item.data.size());
            SimAddressSpaceImpl* space = SpaceAt(item.address, length);
            if (!space || !space->Notifying() || !space->Writer()) {
                ++droppedWrites;
                break;
            }
            if (space->GetBuffer())
                std::memcpy(static_cast<std::uint8_t*>(space->GetBuffer()) + (item.address - space->Address()),
                            item.data.data(), length);
            const auto handler = space->Writer();
            const FwCommandID command = nextCommand++;
            lock.unlock();
            handler(*space, command, length, item.data.data(), item.srcNodeID, std::uint32_t(item.address >> 32),
                    std::uint32_t(item.address), space->GetRefCon());
            lock.lock();
            --budget;
            break;
        }
        case SimOutbound::Kind::ReadNote: {
            SimAddressSpaceImpl* space = SpaceAt(item.address, item.count);
            if (!space || !space->Notifying() || !space->Reader())
                break;
            const auto handler = space->Reader();
            const FwCommandID command = nextCommand++;
            lock.unlock();
            handler(*space, command, item.count, std::uint32_t(item.address - space->Address()), item.srcNodeID,
                    std::uint32_t(item.address >> 32), std::uint32_t(item.address), space->GetRefCon());
            lock.lock();
            break;
        }
        case SimOutbound::Kind::Skipped: {
            SimAddressSpaceImpl* space = SpaceAt(item.address, 1);
            if (!space || !space->Notifying() || !space->Skipper())
                break;
            const auto handler = space->Skipper();
            const FwCommandID command = nextCommand++;
            lock.unlock();
            handler(*space, command, item.count);
            lock.lock();
            break;
        }
        case SimOutbound::Kind::Notify:
            lock.unlock();
            item.task();
            lock.lock();
            break;
        case SimOutbound::Kind::Packets:
        case SimOutbound::Kind::Continue:
            break; // these go through the transmit queues
        }
    }
}

void SimBus::Impl::ScheduleTransmit(SimNodeEntry& entry, Clock::time_point at)
{
    if (entry.transmitDue)
        return;
    entry.transmitDue = true;
    Schedule(nullptr, at, [this, guid = entry.node->GUID()] { Transmit(guid); });
}

SimBus::Impl::Clock::time_point SimBus::Impl::PacketDue(const SimNodeEntry& entry, const SimOutbound& item) const
{
    const SimPacketRun& run = item.run;
    const SimReadoutPace& pace = run.readout;
    Clock::time_point due = std::max(entry.nextCycle, item.start);
    if (pace.rowSeconds > 0 && pace.rowBytes > 0) {
        const std::uint64_t end = std::uint64_t(run.first + item.sent + 1) * run.payload;
        const std::uint64_t rows =
            end <= pace.leadBytes ? 0
                                  : std::min<std::uint64_t>(pace.rows, (end - pace.leadBytes + pace.rowBytes - 1) / pace.rowBytes);
        const double real = double(rows) * pace.rowSeconds * timeScale;
        due = std::max(due, item.start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(real)));
    }
    return due;
}

void SimBus::Impl::Transmit(std::uint64_t guid)
{
    SimNodeEntry* entry = Entry(guid);
    if (!entry)
        return;
    entry->transmitDue = false;
    const auto cycle = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(SimBus::kCycleSeconds * timeScale));
    const auto now = Clock::now();
    while (!entry->transmit.empty()) {
        SimOutbound& item = entry->transmit.front();
        if (!StillCurrent(item)) {
            entry->transmit.pop_front();
            continue;
        }
        if (item.kind == SimOutbound::Kind::Continue) {
            const std::function<void()> task = std::move(item.task);
            entry->transmit.pop_front();
            task();
            // The task may have pulled the node or streamed more.
            entry = Entry(guid);
            if (!entry)
                return;
            continue;
        }
        const SimPacketRun& run = item.run;
        if (item.sent >= run.count) {
            entry->transmit.pop_front();
            continue;
        }
        const std::uint32_t index = run.first + item.sent;
        if (std::find(run.skipped.begin(), run.skipped.end(), index) != run.skipped.end()) {
            ++item.sent; // never sent: it takes no cycle
            continue;
        }
        const Clock::time_point due = PacketDue(*entry, item);
        if (due > now) {
            ScheduleTransmit(*entry, std::max(due, now + kTransmitGranularity));
            return;
        }
        ReceivePacket(run, index);
        ++item.sent;
        entry->nextCycle = due + cycle;
    }
}

void SimBus::Impl::ReceivePacket(const SimPacketRun& run, std::uint32_t index)
{
    const auto channel = channels.find(run.channel);
    SimIsochChannelImpl* ch = channel == channels.end() ? nullptr : channel->second;
    SimLocalPortImpl* port = ch ? ch->Listener() : nullptr;
    if (!ch || !ch->Running() || !port || !port->Loop() || port->Program().slots.empty())
        return; // nobody listens: the packet goes by unheard
    const FwReceiveProgram& program = port->Program();
    std::uint32_t& ring = ch->RingPosition();
    const std::uint32_t slotIndex = ring % std::uint32_t(program.slots.size());
    std::uint8_t* slot = program.slots[slotIndex];
    if (LoadSlotHeader(slot) != 0) {
        ++packetsLost;
        return;
    }
    const std::uint32_t room = program.slotSize >= 8 ? program.slotSize - 8 : 0;
    const std::uint32_t payload = std::min(run.payload, room);
    std::uint8_t* body = slot + 4;
    const std::size_t offset = std::size_t(index) * run.payload;
    const std::size_t available = run.frame && offset < run.frame->size() ? run.frame->size() - offset : 0;
    const std::size_t copied = std::min<std::size_t>(available, payload);
    if (copied)
        std::memcpy(body, run.frame->data() + offset, copied);
    if (copied < payload)
        std::memset(body + copied, 0, payload - copied);
    // The trailer carries the cycle count of the packet's arrival.
    const std::uint32_t stamp = std::uint32_t(packetsDelivered & 0x1FFF);
    std::memcpy(body + payload, &stamp, sizeof stamp);
    const std::uint32_t sync = run.marksFrameStart && index == 0 ? 1 : 0;
    const std::uint32_t header =
        (run.payload << 16) | (1u << 14) | ((run.headerChannel & 0x3F) << 8) | (0xAu << 4) | sync;
    std::uint8_t bytes[4];
    for (int b = 0; b < 4; ++b) {
        const int shift = run.reversedHeaders ? 8 * b : 24 - 8 * b;
        bytes[b] = std::uint8_t(header >> shift);
    }
    StoreSlotHeader(slot, bytes);
    ++packetsDelivered;
    ring = (slotIndex + 1) % std::uint32_t(program.slots.size());
    if (program.packetsPerCallback == 0 || (slotIndex + 1) % program.packetsPerCallback != 0)
        return;
    // The group is full: its call-procedure runs on the listener's loop, in
    // order with the asynchronous traffic, unless the run of the channel has
    // ended by then.
    SimOutbound note;
    note.kind = SimOutbound::Kind::Notify;
    note.task = [this, id = port->Id(), run = port->Run(), group = slotIndex / program.packetsPerCallback] {
        std::function<void(std::uint32_t)> proc;
        {
            Guard lock(mutex);
            const auto it = localPorts.find(id);
            if (it == localPorts.end() || it->second->Run() != run)
                return;
            proc = it->second->Program().callProc;
        }
        if (proc)
            proc(group);
    };
    Push(port->Loop(), std::move(note));
}

void SimBus::Impl::NotifyInterest(const std::shared_ptr<SimObjectImpl>& object, std::uint32_t message)
{
    for (const auto& [id, interest] : interests) {
        if (interest.object.lock() != object)
            continue;
        SimOutbound item;
        item.kind = SimOutbound::Kind::Notify;
        item.task = [this, id = id, message] {
            std::function<void(std::uint32_t)> handler;
            {
                Guard lock(mutex);
                const auto it = interests.find(id);
                if (it == interests.end())
                    return;
                handler = it->second.handler;
            }
            handler(message);
        };
        Push(interest.loop, std::move(item));
    }
}

void SimBus::Impl::NotifyPublished(const std::shared_ptr<SimObjectImpl>& object, FwObjectClass objectClass)
{
    for (const auto& [id, matching] : matchings) {
        if (matching.objectClass != objectClass)
            continue;
        SimOutbound item;
        item.kind = SimOutbound::Kind::Notify;
        item.task = [this, id = id, object] {
            std::function<void(const FwObjectRef&)> handler;
            {
                Guard lock(mutex);
                const auto it = matchings.find(id);
                if (it == matchings.end())
                    return;
                handler = it->second.handler;
            }
            handler(object);
        };
        Push(matching.loop, std::move(item));
    }
}

void SimBus::Impl::NotifyResetDone()
{
    for (const auto& [id, iface] : interfaces) {
        RunLoop* loop = iface->ResetDoneLoop();
        if (!loop)
            continue;
        SimOutbound item;
        item.kind = SimOutbound::Kind::Notify;
        item.task = [this, id = id] {
            std::function<void()> handler;
            {
                Guard lock(mutex);
                const auto it = interfaces.find(id);
                if (it == interfaces.end() || !it->second->ResetDoneLoop())
                    return;
                handler = it->second->ResetDone();
            }
            handler();
        };
        Push(loop, std::move(item));
    }
}

void SimBus::Impl::Unplug(std::uint64_t guid)
{
    const auto it = std::find_if(nodes.begin(), nodes.end(), [guid](const SimNodeEntry& e) { return e.node->GUID() == guid; });
    if (it == nodes.end())
        return;
    SimNodeEntry entry = std::move(*it);
    nodes.erase(it);
    entry.node->PoweredOff();
    for (auto c = reservedChannels.begin(); c != reservedChannels.end();)
        c = c->second == guid ? reservedChannels.erase(c) : std::next(c);
    for (auto s = scheduled.begin(); s != scheduled.end();)
        s = s->second.owner == entry.node.get() ? scheduled.erase(s) : std::next(s);
    for (auto& [loop, queue] : queues)
        queue.items.erase(std::remove_if(queue.items.begin(), queue.items.end(),
                                         [guid](const SimOutbound& item) { return item.owner == guid; }),
                          queue.items.end());
    entry.object->present = false;
    NotifyInterest(entry.object, kFwMessageServiceIsTerminated);
    Retired().push_back(std::move(entry.node));
}

void SimBus::Impl::ResetBegin()
{
    resetting = true;
    for (auto& entry : nodes)
        entry.node->BusResetBegins();
    NotifyInterest(adapterObject, kFwMessageServiceIsSuspended);
    for (auto& entry : nodes)
        NotifyInterest(entry.object, kFwMessageServiceIsSuspended);
}

void SimBus::Impl::ResetEnd()
{
    resetting = false;
    ++generation;
    NotifyInterest(adapterObject, kFwMessageServiceIsResumed);
    for (auto& entry : nodes)
        NotifyInterest(entry.object, kFwMessageServiceIsResumed);
    NotifyResetDone();
}

// ---- SimBus ----

SimBus::SimBus() : d(std::make_unique<Impl>()) {}
SimBus::~SimBus() = default;

SimBus& SimBus::Instance()
{
    static SimBus bus;
    return bus;
}

FwPlatform* FwPlatform::Get()
{
    return SimBus::Instance().PlatformObject();
}

FwPlatform* SimBus::PlatformObject()
{
    return d->platform.get();
}

void SimBus::Reset()
{
    {
        Guard lock(d->mutex);
        while (!d->nodes.empty())
            d->Unplug(d->nodes.back().node->GUID());
    }
    // The pulled devices stay until the work they handed off has ended.
    d->WaitOffBusIdle();
    Guard lock(d->mutex);
    d->simulatedBase = d->SimulatedNow();
    d->realBase = Impl::Clock::now();
    d->timeScale = 1.0;
    d->droppedWrites = 0;
    d->packetsDelivered = 0;
    d->packetsLost = 0;
    d->completedCommands = 0;
    d->resetting = false;
    Retired().clear();
}

std::uint64_t SimBus::AdapterGUID() const
{
    return d->adapterGUID;
}

void SimBus::SetTimeScale(double realSecondsPerSimulatedSecond)
{
    if (!(realSecondsPerSimulatedSecond > 0))
        return;
    Guard lock(d->mutex);
    d->simulatedBase = d->SimulatedNow();
    d->realBase = Impl::Clock::now();
    d->timeScale = realSecondsPerSimulatedSecond;
}

double SimBus::TimeScale() const
{
    Guard lock(d->mutex);
    return d->timeScale;
}

double SimBus::Now() const
{
    Guard lock(d->mutex);
    return d->SimulatedNow();
}

void SimBus::Plug(const std::shared_ptr<SimNode>& node, bool placed)
{
    Guard lock(d->mutex);
    if (!node || d->Entry(node->GUID()))
        return;
    SimNodeEntry entry;
    entry.node = node;
    entry.object = std::make_shared<SimObjectImpl>(node->GUID(), false);
    entry.placed = placed;
    entry.nodeID = placed ? d->AssignNodeID() : kFwNoNodeID;
    d->nodes.push_back(entry);
    node->PoweredOn();
    d->NotifyPublished(entry.object, FwObjectClass::Device);
}

void SimBus::Place(std::uint64_t guid)
{
    Guard lock(d->mutex);
    SimNodeEntry* entry = d->Entry(guid);
    if (!entry || entry->placed)
        return;
    entry->nodeID = d->AssignNodeID();
    entry->placed = true;
    ++d->generation;
    d->NotifyInterest(entry->object, kFwMessageTopologyChanged);
}

void SimBus::Unplug(std::uint64_t guid)
{
    Guard lock(d->mutex);
    d->Unplug(guid);
}

void SimBus::UnplugLocked(std::uint64_t guid)
{
    d->Unplug(guid);
}

void SimBus::BusReset()
{
    Guard lock(d->mutex);
    BusResetLocked();
}

void SimBus::BusResetLocked()
{
    d->ResetBegin();
    d->ResetEnd();
}

void SimBus::BusResetBegin()
{
    Guard lock(d->mutex);
    d->ResetBegin();
}

void SimBus::BusResetEnd()
{
    Guard lock(d->mutex);
    d->ResetEnd();
}

void SimBus::ChangeTopology()
{
    Guard lock(d->mutex);
    ++d->generation;
    for (auto& entry : d->nodes) {
        if (!entry.placed)
            continue;
        const std::uint16_t local = std::uint16_t(entry.nodeID & 0x3F);
        entry.nodeID = std::uint16_t(0xFFC0 | (local % 62 + 1));
    }
    d->NotifyInterest(d->adapterObject, kFwMessageTopologyChanged);
    for (auto& entry : d->nodes)
        d->NotifyInterest(entry.object, kFwMessageTopologyChanged);
}

void SimBus::RequestClose(std::uint64_t guid)
{
    Guard lock(d->mutex);
    if (guid == d->adapterGUID) {
        d->NotifyInterest(d->adapterObject, kFwMessageServiceIsRequestingClose);
        return;
    }
    if (SimNodeEntry* entry = d->Entry(guid))
        d->NotifyInterest(entry->object, kFwMessageServiceIsRequestingClose);
}

namespace {

// Holds loop threads in tasks of their own until it is destroyed.
class LoopStall : public SimBus::Stall {
public:
    explicit LoopStall(const std::vector<RunLoop*>& loops)
    {
        for (RunLoop* loop : loops)
            loop->Post([this] {
                std::unique_lock<std::mutex> lock(mMutex);
                ++mHeld;
                mChanged.notify_all();
                mChanged.wait(lock, [this] { return mReleased; });
                --mHeld;
                mChanged.notify_all();
            });
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [&] { return mHeld == loops.size(); });
    }
    ~LoopStall() override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mReleased = true;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return mHeld == 0; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::size_t mHeld = 0;
    bool mReleased = false;
};

} // namespace

std::unique_ptr<SimBus::Stall> SimBus::StallReceivers()
{
    std::vector<RunLoop*> loops;
    {
        Guard lock(d->mutex);
        for (const SimIsochChannelImpl* channel : d->allChannels) {
            const SimLocalPortImpl* port = channel->Listener();
            if (port && port->Loop() && std::find(loops.begin(), loops.end(), port->Loop()) == loops.end())
                loops.push_back(port->Loop());
        }
    }
    return std::make_unique<LoopStall>(loops);
}

std::uint16_t SimBus::NodeIDOf(std::uint64_t guid) const
{
    Guard lock(d->mutex);
    if (guid == d->adapterGUID)
        return 0xFFC0;
    const SimNodeEntry* entry = d->Entry(guid);
    return entry ? entry->nodeID : kFwNoNodeID;
}

std::uint32_t SimBus::Generation() const
{
    Guard lock(d->mutex);
    return d->generation;
}

std::size_t SimBus::LiveAddressSpaces() const
{
    Guard lock(d->mutex);
    return d->spaces.size();
}

std::size_t SimBus::OpenInterfaces() const
{
    Guard lock(d->mutex);
    return std::size_t(std::count_if(d->interfaces.begin(), d->interfaces.end(),
                                     [](const auto& entry) { return entry.second->IsOpen(); }));
}

std::uint64_t SimBus::DroppedWrites() const
{
    Guard lock(d->mutex);
    return d->droppedWrites;
}

std::uint64_t SimBus::PacketsDelivered() const
{
    Guard lock(d->mutex);
    return d->packetsDelivered;
}

std::uint64_t SimBus::PacketsLost() const
{
    Guard lock(d->mutex);
    return d->packetsLost;
}

std::uint64_t SimBus::CompletedCommands() const
{
    Guard lock(d->mutex);
    return d->completedCommands;
}

std::recursive_mutex& SimBus::Mutex() const
{
    return d->mutex;
}

void SimBus::ScheduleLocked(SimNode* owner, double simulatedSeconds, std::function<void()> action)
{
    d->Schedule(owner, d->Due(simulatedSeconds), std::move(action));
}

void SimBus::ScheduleAtLocked(SimNode* owner, double at, std::function<void()> action)
{
    d->Schedule(owner, d->RealTimeOf(at), std::move(action));
}

void SimBus::OffBusLocked(SimNode& from, std::function<void()> work, std::function<void()> then)
{
    d->PutOffBus([this, node = &from, work = std::move(work), then = std::move(then)]() mutable {
        work();
        Guard lock(d->mutex);
        // A node pulled meanwhile is retired, and kept until this has run.
        const bool present = std::any_of(d->nodes.begin(), d->nodes.end(),
                                         [node](const SimNodeEntry& e) { return e.node.get() == node; });
        if (present)
            d->Schedule(node, Impl::Clock::now(), std::move(then));
    });
}

void SimBus::CancelScheduledLocked(SimNode* owner)
{
    for (auto it = d->scheduled.begin(); it != d->scheduled.end();)
        it = it->second.owner == owner ? d->scheduled.erase(it) : std::next(it);
}

bool SimBus::WriteToHostLocked(SimNode& from, std::uint64_t address, std::vector<std::uint8_t> data)
{
    const SimNodeEntry* entry = d->Entry(from.GUID());
    SimAddressSpaceImpl* space = d->SpaceAt(address, std::uint32_t(data.size()));
    if (!entry || !space || !space->Loop()) {
        ++d->droppedWrites;
        return false;
    }
    SimOutbound item;
    item.kind = SimOutbound::Kind::Write;
    item.owner = from.GUID();
    item.epoch = entry->epoch;
    item.address = address;
    item.data = std::move(data);
    item.srcNodeID = entry->nodeID;
    d->Push(space->Loop(), std::move(item));
    return true;
}

bool SimBus::ReadFromHostLocked(SimNode& from, std::uint64_t address, std::uint32_t size, std::vector<std::uint8_t>& out)
{
    const SimNodeEntry* entry = d->Entry(from.GUID());
    SimAddressSpaceImpl* space = d->SpaceAt(address, size);
    if (!entry || !space || !space->AutoReadReply())
        return false;
    const auto* begin = static_cast<const std::uint8_t*>(space->GetBuffer()) + (address - space->Address());
    out.assign(begin, begin + size);
    if (space->Loop()) {
        SimOutbound item;
        item.kind = SimOutbound::Kind::ReadNote;
        item.owner = from.GUID();
        item.epoch = entry->epoch;
        item.address = address;
        item.count = size;
        item.srcNodeID = entry->nodeID;
        d->Push(space->Loop(), std::move(item));
    }
    return true;
}

void SimBus::SkippedToHostLocked(SimNode& from, std::uint64_t address, std::uint32_t count)
{
    const SimNodeEntry* entry = d->Entry(from.GUID());
    SimAddressSpaceImpl* space = d->SpaceAt(address, 1);
    if (!entry || !space || !space->Loop())
        return;
    SimOutbound item;
    item.kind = SimOutbound::Kind::Skipped;
    item.owner = from.GUID();
    item.epoch = entry->epoch;
    item.address = address;
    item.count = count;
    d->Push(space->Loop(), std::move(item));
}

void SimBus::StreamLocked(SimNode& from, SimPacketRun run)
{
    SimNodeEntry* entry = d->Entry(from.GUID());
    if (!entry || run.count == 0)
        return;
    SimOutbound item;
    item.kind = SimOutbound::Kind::Packets;
    item.owner = from.GUID();
    item.epoch = entry->epoch;
    item.start = Impl::Clock::now();
    item.run = std::move(run);
    entry->transmit.push_back(std::move(item));
    d->ScheduleTransmit(*entry, Impl::Clock::now());
}

void SimBus::AfterDeliveryLocked(SimNode& from, std::function<void()> action)
{
    SimNodeEntry* entry = d->Entry(from.GUID());
    if (!entry)
        return;
    if (entry->transmit.empty()) {
        d->Schedule(&from, Impl::Clock::now(), std::move(action));
        return;
    }
    SimOutbound item;
    item.kind = SimOutbound::Kind::Continue;
    item.owner = from.GUID();
    item.epoch = entry->epoch;
    item.task = std::move(action);
    entry->transmit.push_back(std::move(item));
}

void SimBus::PurgeStreamsLocked(SimNode& from)
{
    SimNodeEntry* entry = d->Entry(from.GUID());
    if (!entry)
        return;
    ++entry->epoch;
    entry->transmit.clear();
}

int SimBus::ReserveChannelLocked(SimNode& node, std::uint32_t wanted)
{
    for (const auto& [channel, owner] : d->reservedChannels)
        if (owner == node.GUID())
            return int(channel);
    for (std::uint32_t c = 0; c < 64; ++c) {
        const std::uint32_t channel = (wanted + c) % 64;
        if (!d->reservedChannels.count(channel)) {
            d->reservedChannels.emplace(channel, node.GUID());
            return int(channel);
        }
    }
    return -1;
}

void SimBus::ReleaseChannelLocked(SimNode& node)
{
    for (auto it = d->reservedChannels.begin(); it != d->reservedChannels.end();)
        it = it->second == node.GUID() ? d->reservedChannels.erase(it) : std::next(it);
}

std::uint16_t SimBus::NodeIDLocked(const SimNode& node) const
{
    const SimNodeEntry* entry = d->Entry(node.GUID());
    return entry ? entry->nodeID : kFwNoNodeID;
}

// ---- SimNode ----

SimNode::SimNode(std::uint64_t guid) : mGUID(guid) {}
SimNode::~SimNode() = default;

FwResult SimNode::HostRead(std::uint64_t, void*, std::uint32_t)
{
    return kFwAddressError;
}

FwResult SimNode::HostWrite(std::uint64_t, const void*, std::uint32_t)
{
    return kFwAddressError;
}

SimBus& SimNode::Bus() const
{
    return SimBus::Instance();
}
