// Isochronous frame receive: the ring of packet slots and its receive
// program, the consumption of filled slots, frame assembly into the client's
// buffers, the flush timer, the frame watchdog, the abort on a bus reset, and
// the stop and teardown of the receive program.
#include "IsoCamInternal.h"

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr auto kFinalizePoll = std::chrono::milliseconds(16);
constexpr auto kFinalizeTimeout = std::chrono::seconds(30);

bool HeaderFits(std::uint32_t header, std::uint32_t payload, std::int32_t channel)
{
    return (header >> 16) == payload && std::int32_t((header >> 8) & 0x3F) == channel && ((header >> 4) & 0xF) == 0xA;
}

// The header's sync field, read in the byte order in which its data length
// fits.
std::uint32_t SyncOf(std::uint32_t header, std::uint32_t payload)
{
    const std::uint32_t swapped = fci_bswap32(header);
    return ((header >> 16) != payload && (swapped >> 16) == payload ? swapped : header) & 0xF;
}

// The platform's receive DMA fills slots while the host reads others: a
// slot's header quadlet passes it between them. It is read with acquire
// order before the packet, and zeroed with release order last, once the
// slot is empty again.
std::uint32_t SlotHeader(const std::uint8_t* slot)
{
    const std::uint32_t word = __atomic_load_n(reinterpret_cast<const std::uint32_t*>(slot), __ATOMIC_ACQUIRE);
    std::uint8_t bytes[4];
    std::memcpy(bytes, &word, 4);
    return fci_get_be32(bytes);
}

void EmptySlot(std::uint8_t* slot, std::uint32_t payload)
{
    std::memset(slot + 4 + payload, 0, 4);
    std::memcpy(slot + 4, &FCI_ISO_EMPTY_MARKER, 4);
    std::memcpy(slot + 4 + payload - 4, &FCI_ISO_EMPTY_MARKER, 4);
    __atomic_store_n(reinterpret_cast<std::uint32_t*>(slot), std::uint32_t(0), __ATOMIC_RELEASE);
}

void EmptyAllSlots(fci_camera* camera)
{
    const auto payload = std::uint32_t(camera->payload.load());
    for (std::uint8_t* slot : camera->slots)
        EmptySlot(slot, payload);
}

std::uint32_t Slots(const fci_camera* camera)
{
    return std::uint32_t(camera->slots.size());
}

// Whether the frame of the current entry, once complete, is the last one
// the acquisition asked for.
bool PlanIsDone(const fci_camera* camera, const fci_frame_info* entry)
{
    if (camera->continuous || entry->repetitions <= 0 || entry->repCounter + 1 < entry->repetitions)
        return false;
    const std::int32_t index = camera->currentActive + 1;
    if (index < FCI_FRAME_INFOS && camera->active[index])
        return false;
    return camera->cyclesDone + 1 >= camera->planCycles;
}

// Moves the packets on to the plan's next frame, in the next buffer of the
// ring; 3 when the plan has no next entry.
int NextFrame(fci_camera* camera, fci_frame_info*& entry)
{
    fci_frame_buffer* next = fci_next_frame_buffer(camera, camera->packetBuffer);
    camera->packetBuffer = next ? next : fci_first_frame_buffer(camera);
    if (fci_frame_buffer* fresh = camera->packetBuffer) {
        fresh->status = 0;
        fresh->done = 0;
        fresh->handedOver = 0;
    }
    if (++entry->repCounter == entry->repetitions && entry->repetitions > 0) {
        std::int32_t index = camera->currentActive + 1;
        if (index >= FCI_FRAME_INFOS || !camera->active[index]) {
            index = 0;
            ++camera->cyclesDone;
        }
        if (!camera->active[index]) {
            fci_log("fci_handle_iso_buffer() doesn't found next frame-info\n");
            return 3;
        }
        camera->currentActive = index;
        entry = camera->active[index];
        entry->repCounter = 0;
    }
    entry->packetCounter = 0;
    return 0;
}

// Ends the frame being received as a transfer error: it counts as done, the
// client hears of it once, and its receive-status entry is retired.
// Hands a buffer to the client as ended with the status (aborted or failed):
// it is written no more, and the client hears of it once.
void HandOverEnded(fci_state* state, fci_camera* camera, fci_frame_buffer* buffer, std::uint8_t status)
{
    buffer->status = status;
    buffer->done = 1;
    buffer->handedOver = 1;
    if (camera->frameCallback)
        fci_enqueue_frame_callback(state, camera->frameCallback, status, camera->frameUser, buffer, camera->guid);
}

void FailFrame(fci_state* state, fci_camera* camera, fci_frame_info* entry)
{
    fci_log("fci_handle_iso_buffer() frame lost packets: TRANSFER_ERROR\n");
    entry->packetCounter = entry->packets;
    fci_receivestatuslist_packetstatus_fail(camera);
    fci_frame_buffer* buffer = camera->packetBuffer;
    if (buffer && !buffer->handedOver)
        HandOverEnded(state, camera, buffer, FireC_FRAME_STATUS_TRANSFER_ERROR);
    camera->packetsPending = fci_receivestatuslist_isframepending(camera);
}

void FinishResetCleanup(fci_camera* camera, bool aborted)
{
    std::lock_guard<std::mutex> lock(camera->resetMutex);
    camera->abortedByReset = camera->abortedByReset || aborted;
    --camera->resetCleanups;
    camera->resetCond.notify_all();
}

} // namespace

fci_slot_layout fci_iso_layout(std::uint32_t payload, std::uint32_t page, std::uint32_t slots)
{
    fci_slot_layout layout;
    layout.slotSize = ((payload + 3) & ~3u) + 8;
    std::uint32_t remainder = layout.slotSize % page;
    if (remainder == 0)
        remainder = 1;
    layout.perGroup = page / remainder;
    layout.groupPages = std::uint32_t((std::uint64_t(layout.slotSize) * layout.perGroup + page - 1) / page);
    layout.pages = (slots / layout.perGroup) * layout.groupPages +
                   std::uint32_t((std::uint64_t(slots % layout.perGroup) * layout.slotSize + page - 1) / page);
    return layout;
}

int fci_iso_block_create(std::uint32_t payload, std::uint32_t slots, fci_iso_block& block)
{
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) {
        fci_log("fci_iso_recv_init() getpagesize failed!\n");
        return 2;
    }
    const fci_slot_layout layout = fci_iso_layout(payload, std::uint32_t(page), slots);
    const std::size_t bytes = std::size_t(layout.pages) * std::size_t(page);
    void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) {
        fci_log("fci_iso_recv_init() vm_allocate failed with %d!\n", errno);
        return 3;
    }
    block.base = static_cast<std::uint8_t*>(base);
    block.bytes = bytes;
    block.slotSize = layout.slotSize;
    block.slots.resize(slots);
    for (std::uint32_t k = 0; k < slots; ++k) {
        block.slots[k] = block.base + std::size_t(k / layout.perGroup) * layout.groupPages * std::size_t(page) +
                         std::size_t(k % layout.perGroup) * layout.slotSize;
        EmptySlot(block.slots[k], payload);
    }
    return 0;
}

void fci_iso_block_release(fci_iso_block& block)
{
    if (block.base)
        munmap(block.base, block.bytes);
    block = fci_iso_block();
}

int fci_iso_recv_init(fci_state* state, fci_camera* camera, std::uint32_t packetsPerCallback, std::uint32_t groups,
                      fci_iso_block* prepared)
{
    fci_trace(FCI_AREA_FRAME, 3, "fci_iso_recv_init()");
    FwDeviceInterface* iface =
        camera && camera->card && camera->card->node ? camera->card->node->iface.get() : nullptr;
    if (!iface || camera->payload <= 0 || packetsPerCallback == 0 || groups == 0) {
        fci_log("fci_iso_recv_init() Invalid parameter!\n");
        return 1;
    }
    if (camera->localPort || camera->isoBuffer)
        fci_iso_shutdown(state, camera);
    const auto payload = std::uint32_t(camera->payload.load());
    const std::uint32_t count = packetsPerCallback * groups;
    fci_iso_block block;
    if (prepared && prepared->base && prepared->slots.size() == count &&
        prepared->slotSize == ((payload + 3) & ~3u) + 8) {
        block = std::move(*prepared);
        *prepared = fci_iso_block();
    } else if (const int made = fci_iso_block_create(payload, count, block); made != 0) {
        return made;
    }
    camera->isoBuffer = block.base;
    camera->isoBufferBytes = block.bytes;
    camera->slotSize = block.slotSize;
    camera->slots = std::move(block.slots);
    camera->lastConsumed = -1;

    const auto fail = [&](int code, const char* what) {
        fci_log("fci_iso_recv_init() %s failed!\n", what);
        fci_iso_shutdown(state, camera);
        return code;
    };
    camera->remotePort = iface->CreateRemoteIsochPort(true);
    if (!camera->remotePort)
        return fail(6, "IOFireWireLibDeviceRef::CreateRemoteIsochPort");
    FwRemotePortCallbacks callbacks;
    callbacks.getSupported = [camera](int& speed, std::uint64_t& channels) {
        const std::int32_t channel = camera->channel;
        if (channel < 0 || channel > 63)
            return kFwBadArgument;
        speed = camera->speed;
        channels = 1ull << (63 - channel);
        return kFwSuccess;
    };
    callbacks.allocatePort = [](int, std::uint32_t) {
        fci_log("fci_iso_callback_allocate()\n");
        return kFwSuccess;
    };
    callbacks.releasePort = [] {
        fci_log("fci_iso_callback_release_port()\n");
        return kFwSuccess;
    };
    callbacks.start = [] {
        fci_log("fci_iso_callback_start()\n");
        return kFwSuccess;
    };
    callbacks.stop = [] {
        fci_log("fci_iso_callback_stop()\n");
        return kFwSuccess;
    };
    camera->remotePort->SetCallbacks(std::move(callbacks));

    FwReceiveProgram program;
    program.slots = camera->slots;
    program.slotSize = camera->slotSize;
    program.packetsPerCallback = packetsPerCallback;
    program.callProc = [state, camera](std::uint32_t group) { fci_iso_read_handler(state, camera, group); };
    camera->localPort = iface->CreateLocalIsochPort(false, std::move(program));
    if (!camera->localPort)
        return fail(14, "IOFireWireLibDeviceRef::CreateLocalIsochPort");
    if (camera->localPort->SupportsFinalize() &&
        camera->localPort->SetFinalizeCallback([state, camera] { fci_iso_callback_finalize(state, camera); }) !=
            kFwSuccess)
        return fail(15, "IOFireWireLocalIsochPortInterface::SetFinalizeCallback");
    camera->isoChannel = iface->CreateIsochChannel(false, payload, FCI_ISO_SPEED);
    if (!camera->isoChannel)
        return fail(16, "IOFireWireLibDeviceRef::CreateIsochChannel");
    if (camera->isoChannel->AddListener(*camera->localPort) != kFwSuccess)
        return fail(17, "IOFireWireIsochChannelInterface::AddListener");
    if (camera->isoChannel->SetTalker(*camera->remotePort) != kFwSuccess)
        return fail(20, "IOFireWireIsochChannelInterface::SetTalker");
    camera->flushTimer = state->loop->AddTimer(RunLoop::kFarFuture, RunLoop::Clock::duration::zero(),
                                               [state, camera] { fci_isoch_flush_timer_callback(state, camera); });
    camera->flushTimerValid = true;
    return 0;
}

int fci_iso_recv_start(fci_camera* camera)
{
    if (!camera || !camera->isoChannel) {
        fci_log("fci_iso_recv_start() Invalid parameter!\n");
        return 1;
    }
    camera->lastConsumed = -1;
    camera->gapSlot = -1;
    camera->finalized = false;
    // Slots left filled by an earlier run would hold the new stream up.
    EmptyAllSlots(camera);
    if (const FwResult result = camera->isoChannel->AllocateChannel(); result != kFwSuccess) {
        fci_log("IOFireWireIsochChannelInterface_t::AllocateChannel failed with %d(0x%x) , fcinode=%p!\n", result,
                unsigned(result), static_cast<void*>(camera));
        return 2;
    }
    camera->isoChannel->TurnOnNotification();
    camera->isoNotification = true;
    if (camera->isoChannel->Start() != kFwSuccess) {
        camera->isoChannel->TurnOffNotification();
        camera->isoNotification = false;
        camera->isoChannel->ReleaseChannel();
        return 4;
    }
    return 0;
}

int fci_iso_stop(fci_state* state, fci_camera* camera)
{
    fci_trace(FCI_AREA_FRAME, 3, "fci_iso_stop()");
    if (!camera)
        return 1;
    int result = 0;
    if (camera->isoChannel && camera->isoChannel->Stop() != kFwSuccess)
        result = 2;
    const bool finalizeComes =
        camera->localPort && camera->localPort->SupportsFinalize() &&
        camera->localPort->SetFinalizeCallback([state, camera] { fci_iso_callback_finalize(state, camera); }) ==
            kFwSuccess;
    if (!finalizeComes)
        fci_iso_callback_finalize(state, camera);
    if (fci_is_in_run_loop_thread(state))
        return result;

    // Wait for the finalize call-back, letting the event thread run meanwhile.
    // A finalize that finishes a close also tears the receive program down.
    // Once the library is shutting down the event thread may be gone.
    const auto start = std::chrono::steady_clock::now();
    long reported = 4;
    while (!camera->finalized && camera->localPort && !state->exitFlag) {
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= kFinalizeTimeout)
            break;
        const long seconds = long(std::chrono::duration_cast<std::chrono::seconds>(waited).count());
        if (seconds > reported) {
            reported = seconds;
            fci_log("fci_iso_stop() waiting since %lus for finalization - there is a possible deadlock!\n",
                    static_cast<unsigned long>(seconds));
        }
        fci_release_event_thread(state);
        std::this_thread::sleep_for(kFinalizePoll);
        fci_hold_event_thread(state);
    }
    if (!camera->finalized && camera->localPort && !state->exitFlag) {
        fci_log("fci_iso_stop() timeout waiting for pendig callbacks\n");
        if (result == 0)
            result = 3;
    }
    if (const int finished = fci_finalize_stop(state, camera); finished != 0 && result == 0)
        result = finished;
    return result;
}

void fci_iso_callback_finalize(fci_state* state, fci_camera* camera)
{
    fci_finalize_stop(state, camera);
}

int fci_finalize_stop(fci_state* state, fci_camera* camera)
{
    int result = 0;
    camera->finalized = true;
    if (camera->isoChannel) {
        if (camera->isoNotification)
            camera->isoChannel->TurnOffNotification();
        if (camera->isoChannel->ReleaseChannel() != kFwSuccess) {
            fci_log("IOFireWireIsochChannelInterface_t::ReleaseChannel failed with %d!\n", 1);
            result = 4;
        }
    }
    camera->isoNotification = false;
    camera->lastConsumed = -1;
    if (camera->closePending)
        fci_finalize_close_camera(state, camera);
    return result;
}

int fci_iso_shutdown(fci_state* state, fci_camera* camera)
{
    fci_trace(FCI_AREA_FRAME, 3, "fci_iso_shutdown()");
    if (!camera)
        return 1;
    fci_stop_isoch_flush_timer(state, camera);
    if (camera->flushTimerValid)
        state->loop->RemoveTimer(camera->flushTimer);
    camera->flushTimerValid = false;
    if (camera->isoChannel)
        camera->isoChannel->ReleaseChannel();
    camera->isoChannel.reset();
    camera->localPort.reset();
    camera->remotePort.reset();
    if (camera->isoBuffer)
        munmap(camera->isoBuffer, camera->isoBufferBytes);
    camera->isoBuffer = nullptr;
    camera->isoBufferBytes = 0;
    camera->slots.clear();
    camera->lastConsumed = -1;
    camera->gapSlot = -1;
    camera->finalized = false;
    camera->isoNotification = false;
    return 0;
}

void fci_iso_read_handler(fci_state* state, fci_camera* camera, std::uint32_t)
{
    if (camera->slots.empty()) {
        fci_log("fci_iso_read_handler() seek of next DCL-receive-command failed!\n");
        return;
    }
    const std::uint32_t first = std::uint32_t(camera->lastConsumed + 1) % Slots(camera);
    const std::uint32_t count = FCI_ISO_RECV_PER_CB - camera->packetsTaken % FCI_ISO_RECV_PER_CB;
    fci_iso_read_handler_ex(state, camera, first, false, count);
    if (const std::uint32_t packets = fci_get_isoch_flush_timer(camera))
        fci_start_isoch_flush_timer(state, camera, packets);
}

std::uint32_t fci_iso_read_handler_ex(fci_state* state, fci_camera* camera, std::uint32_t first, bool checkMarker,
                                      std::uint32_t count)
{
    const std::uint32_t slots = Slots(camera);
    const auto payload = std::uint32_t(camera->payload.load());
    const std::int32_t channel = camera->channel;
    if (slots == 0 || payload < 4 || camera->slotSize < payload + 8) {
        fci_log("fci_iso_read_handler_ex: found invalid packet! :((\n");
        return 0;
    }
    std::uint32_t taken = 0;
    for (; taken < count; ++taken) {
        const std::uint32_t k = (first + taken) % slots;
        std::uint8_t* slot = camera->slots[k];
        const std::uint8_t* body = slot + 4;
        const std::uint32_t header = SlotHeader(slot);
        const bool fits = HeaderFits(header, payload, channel) || HeaderFits(fci_bswap32(header), payload, channel);
        if (checkMarker && !fits) {
            // A slot without a header has not been handed over: its payload
            // may still be on its way in.
            std::uint32_t last = FCI_ISO_EMPTY_MARKER;
            if (header != 0)
                std::memcpy(&last, body + payload - 4, 4);
            // Only a slot that also lacks a valid header is still unfilled.
            if (last == FCI_ISO_EMPTY_MARKER) {
                fci_log("fci_iso_read_handler_ex: found invalid magic in packet!\n");
                break;
            }
        }
        if (!fits)
            fci_log("fci_iso_get_pck_elems() invalid iso prefix and suffix data!\n");
        const bool afterGap = camera->gapSlot == std::int32_t(k);
        if (afterGap)
            camera->gapSlot = -1;
        // The slot before this one was filled again after it was freed: the
        // ring is full, and what the bus has until this slot is free is lost.
        const bool ringFull = slots > 1 && SlotHeader(camera->slots[(k + slots - 1) % slots]) != 0;
        if (const int r = fci_handle_iso_buffer(state, camera, body, payload, SyncOf(header, payload), afterGap); r != 0)
            fci_log("fci_iso_read_handler_ex() fci_handle_iso_buffer() failed: %d\n", r);
        EmptySlot(slot, payload);
        if (ringFull)
            camera->gapSlot = std::int32_t(k);
        camera->lastConsumed = std::int32_t(k);
        ++camera->packetsTaken;
    }
    return taken;
}

int fci_handle_iso_buffer(fci_state* state, fci_camera* camera, const std::uint8_t* payload, std::uint32_t length,
                          std::uint32_t sync, bool afterGap)
{
    if (!camera || !payload)
        return 1;
    if (!camera->acquisitionRunning)
        return 0;
    fci_frame_info* entry = camera->currentActive < FCI_FRAME_INFOS ? camera->active[camera->currentActive] : nullptr;
    if (!entry) {
        fci_log("fci_handle_iso_buffer() invalid frame-info\n");
        return 2;
    }
    // A stream whose first packet marks its frame's start marks every
    // frame's; a stream without marks is assembled by counting alone.
    const bool frameStart = sync == 1;
    if (camera->streamMarked < 0)
        camera->streamMarked = frameStart ? 1 : 0;
    const bool marked = camera->streamMarked == 1;
    if (marked && entry->packetCounter > 0 && entry->packetCounter < entry->packets && (frameStart || afterGap)) {
        // The frame lost packets: the next frame has begun, or the ring was
        // full before this packet, which then may be the frame's own or a
        // later one's after its lost start. Either way the frame fails, and
        // packets without a mark are dropped up to the next start.
        FailFrame(state, camera, entry);
        camera->skippingFrame = !frameStart;
    }
    if (entry->packetCounter == entry->packets && PlanIsDone(camera, entry)) {
        // The acquisition's last frame is complete, so this packet belongs to
        // no frame: that frame got more packets than it has and cannot be
        // trusted. The packet is dropped (a delivered buffer stays as it
        // was), and a frame still waiting for its status fails.
        fci_log("fci_handle_iso_buffer() packet past the acquisition's last frame\n");
        camera->abortFlag = 1;
        return 0;
    }
    if (marked && entry->packetCounter == entry->packets && !frameStart) {
        if (camera->skippingFrame)
            return 0;
        // After a whole frame, the next one's start was lost. That frame
        // counts, so that the plan and the pairing with the back's statuses
        // stay in step, and it fails; its packets are dropped up to the next
        // frame's start.
        if (const int moved = NextFrame(camera, entry); moved != 0)
            return moved;
        fci_receivestatuslist_packetstatus_add(camera, camera->packetBuffer, std::uint64_t(entry->packets),
                                               std::uint64_t(entry - camera->frameInfo),
                                               std::uint64_t(entry->repCounter), nullptr);
        FailFrame(state, camera, entry);
        camera->skippingFrame = true;
        return 0;
    }
    camera->skippingFrame = false;
    if (entry->packetCounter == entry->packets) {
        // The previous frame of this entry is complete: move on.
        if (const int moved = NextFrame(camera, entry); moved != 0)
            return moved;
    }
    fci_frame_buffer* buffer = camera->packetBuffer;
    if (!buffer)
        return 2;
    // A buffer handed to the client (aborted or failed) is no longer written.
    const std::uint64_t offset = std::uint64_t(entry->packetCounter) * length;
    if (offset < buffer->size && !buffer->handedOver)
        std::memcpy(buffer->data + offset, payload, std::min<std::uint64_t>(length, buffer->size - offset));
    camera->watchdog = 0;
    camera->packetsPending = 1;
    ++entry->packetCounter;

    const std::uint64_t missing = std::uint64_t(std::max(0, entry->packets - entry->packetCounter));
    const std::uint64_t frameIndex = std::uint64_t(entry - camera->frameInfo);
    fci_receive_status_t copy;
    const int recorded =
        entry->packetCounter == 1
            ? fci_receivestatuslist_packetstatus_add(camera, buffer, missing, frameIndex, std::uint64_t(entry->repCounter), &copy)
            : fci_receivestatuslist_packetstatus_set(camera, missing, &copy);
    if (recorded != 0)
        return 0;
    if (entry->packetCounter != entry->packets)
        return 0;

    // The frame is complete.
    if (const std::uint32_t packets = fci_get_isoch_flush_timer(camera))
        fci_start_isoch_flush_timer(state, camera, packets);
    if (copy.statusPresent) {
        if (!copy.timedOut && copy.deliver && camera->frameCallback) {
            buffer->handedOver = 1;
            fci_enqueue_frame_callback(state, camera->frameCallback, std::uint32_t(copy.frameStatus), camera->frameUser,
                                       buffer, camera->guid);
        }
        fci_receivestatuslist_receivestatus_destroy(camera);
    }
    // Still pending while a frame lacks packets or its status, so that the
    // watchdog also catches a status that never comes.
    camera->packetsPending = fci_receivestatuslist_isframepending(camera);
    return 0;
}

std::uint32_t fci_get_isoch_flush_timer(fci_camera* camera)
{
    const fci_frame_info* entry =
        camera->currentActive < FCI_FRAME_INFOS ? camera->active[camera->currentActive] : nullptr;
    if (!entry)
        return 0;
    const bool complete = entry->packetCounter == entry->packets;
    if (complete && entry->repetitions > 0 && entry->repCounter + 1 >= entry->repetitions) {
        const std::int32_t index = camera->currentActive + 1;
        const fci_frame_info* next = index < FCI_FRAME_INFOS ? camera->active[index] : nullptr;
        // After the plan's last entry the first comes again while the
        // acquisition has cycles left.
        if (!next)
            next = camera->continuous || camera->cyclesDone + 1 < camera->planCycles ? camera->active[0] : nullptr;
        if (!next)
            return 0;
        entry = next;
    }
    const std::int32_t remaining = entry->packets - (complete ? 0 : entry->packetCounter);
    if (remaining <= 0)
        return 0;
    const std::uint32_t r = std::uint32_t(remaining);
    return r + camera->packetsTaken % FCI_ISO_RECV_PER_CB >= FCI_ISO_RECV_PER_CB ? 0 : r;
}

void fci_start_isoch_flush_timer(fci_state* state, fci_camera* camera, std::uint32_t packets)
{
    if (!camera->flushTimerValid)
        return;
    const auto delay = std::chrono::duration_cast<RunLoop::Clock::duration>(
        std::chrono::duration<double>(packets * FCI_ISO_SEC_PER_PACKET));
    state->loop->SetTimerNextFire(camera->flushTimer, RunLoop::Clock::now() + delay);
}

void fci_stop_isoch_flush_timer(fci_state* state, fci_camera* camera)
{
    if (camera->flushTimerValid)
        state->loop->SetTimerNextFire(camera->flushTimer, RunLoop::kFarFuture);
}

void fci_isoch_flush_timer_callback(fci_state* state, fci_camera* camera)
{
    if (!camera->acquisitionRunning) {
        fci_log("fci_isoch_flush_timer_callback() no acquisition\n");
        return;
    }
    fci_iso_recv_flush(state, camera);
    // Packets that were not there yet are looked for again.
    if (const std::uint32_t packets = fci_get_isoch_flush_timer(camera))
        fci_start_isoch_flush_timer(state, camera, packets);
}

int fci_iso_recv_flush(fci_state* state, fci_camera* camera)
{
    if (!camera || camera->slots.empty())
        return 1;
    const std::uint32_t packets = fci_get_isoch_flush_timer(camera);
    if (packets == 0)
        return 2;
    const std::uint32_t first = std::uint32_t(camera->lastConsumed + 1) % Slots(camera);
    if (fci_iso_read_handler_ex(state, camera, first, true, packets) == 0)
        return 4;
    return 0;
}

std::uint32_t fci_iso_recv_take_in_group(fci_state* state, fci_camera* camera)
{
    if (!camera || camera->slots.empty())
        return 0;
    // Never the group's last packet: its call-procedure takes in the rest.
    const std::uint32_t room = FCI_ISO_RECV_PER_CB - 1 - camera->packetsTaken % FCI_ISO_RECV_PER_CB;
    const std::uint32_t first = std::uint32_t(camera->lastConsumed + 1) % Slots(camera);
    return room ? fci_iso_read_handler_ex(state, camera, first, true, room) : 0;
}

std::uint32_t fci_iso_recv_take_arrived(fci_state* state, fci_camera* camera, bool keep)
{
    if (!camera || camera->slots.empty())
        return 0;
    const int running = camera->acquisitionRunning;
    if (!keep)
        camera->acquisitionRunning = 0;
    const std::uint32_t first = std::uint32_t(camera->lastConsumed + 1) % Slots(camera);
    const std::uint32_t taken = fci_iso_read_handler_ex(state, camera, first, true, Slots(camera));
    camera->acquisitionRunning = running;
    if (taken && !keep)
        fci_log("fci_iso_recv_take_arrived() dropped %u packets of an earlier acquisition\n", taken);
    return taken;
}

void fci_frame_watchdog(fci_state* state, fci_camera* camera)
{
    if (!camera->packetsPending)
        return;
    const std::int32_t limit = (camera->frameTimeoutMs + 9) / 10;
    if (camera->watchdog > limit)
        return;
    const std::int32_t before = camera->watchdog++;
    fci_frame_buffer* buffer = camera->packetBuffer;
    if (before != limit || !buffer || buffer->handedOver)
        return;
    fci_receivestatuslist_receivestatus_timeout(camera);
    camera->abortFlag = 1;
    buffer->status = FireC_FRAME_STATUS_TRANSFER_ERROR;
    buffer->done = 1;
    buffer->handedOver = 1;
    // Packets of the failed frame that no call-procedure took in (a group
    // that lost its end) would otherwise open the next frame.
    fci_iso_recv_take_arrived(state, camera, true);
    if (camera->frameCallback)
        fci_enqueue_frame_callback(state, camera->frameCallback, FireC_FRAME_STATUS_TRANSFER_ERROR, camera->frameUser,
                                   buffer, camera->guid);
    fci_log("fci_event_thread_main() enqueue_frame_callback(TRANSFER_ERROR)\n");
}

int isocam_iso_thread_create(fci_state* state, void (*procedure)(fci_state*, fci_camera*), fci_camera* camera)
{
    fci_camera_ref(camera);
    {
        std::lock_guard<std::mutex> lock(state->isoThreadMutex);
        ++state->isoThreads;
    }
    try {
        std::thread([state, procedure, camera] {
            procedure(state, camera);
            fci_camera_unref(camera);
            std::lock_guard<std::mutex> lock(state->isoThreadMutex);
            --state->isoThreads;
            state->isoThreadCond.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        fci_camera_unref(camera);
        std::lock_guard<std::mutex> lock(state->isoThreadMutex);
        --state->isoThreads;
        state->isoThreadCond.notify_all();
        return 3;
    }
    return 0;
}

void isocam_iso_sleep_thread_main(fci_state* state, fci_camera* camera)
{
    fci_hold_event_thread(state);
    const bool running = camera->acquisitionRunning != 0;
    if (running) {
        if (fci_frame_buffer* buffer = camera->packetBuffer) {
            camera->abortFlag = 1;
            HandOverEnded(state, camera, buffer, FireC_FRAME_STATUS_TRANSFER_ABORTED);
        }
        fci_camera_cleanup_acquisition(state, camera);
        fci_iso_shutdown(state, camera);
    }
    fci_release_event_thread(state);
    FinishResetCleanup(camera, running);
}

void isocam_iso_wakeup_thread_main(fci_state*, fci_camera* camera)
{
    std::unique_lock<std::mutex> lock(camera->resetMutex);
    camera->resetCond.wait(lock, [camera] { return camera->resetCleanups == 0; });
    camera->inReset = false;
    camera->abortedByReset = false;
}
