// The event thread with its periodic timer and wake-up pipe, and the
// primitive operations on a camera's platform objects: register reads and
// writes, host address ranges, opening and closing a camera's interface.
#include "IsoCamInternal.h"

#include <cerrno>
#include <unistd.h>

namespace {

void TimerCallback(fci_state* state)
{
    state->heartbeat = (state->heartbeat + 1) % 100;
    if (state->heartbeat == 0 && fci_stderr_enabled())
        fci_log(".\n");
    if (state->exitFlag) {
        std::lock_guard<std::mutex> lock(state->runLoopRefMutex);
        if (state->runLoopRef)
            state->runLoopRef->Stop();
    }

    std::vector<fci_camera*> cameras;
    fci_access_camera_list(state, "fci_run_loop_timer_callback");
    for (lnode_t* n = list_first(state->cameras); n; n = list_next(state->cameras, n)) {
        auto* camera = static_cast<fci_camera*>(lnode_get(n));
        fci_camera_ref(camera);
        cameras.push_back(camera);
    }
    fci_unaccess_camera_list(state, "fci_run_loop_timer_callback");
    for (fci_camera* camera : cameras) {
        fci_frame_watchdog(state, camera);
        fci_camera_unref(camera);
    }

    fci_check_pending_actions_for_timeout(state);

    if (state->invalidNodes && state->activationMutex.try_lock()) {
        const bool idle = state->activations == 0;
        state->activationMutex.unlock();
        if (idle)
            fci_delete_invalid_nodes(state);
        state->invalidNodes = 0;
    }
}

void PipeCallback(fci_state* state)
{
    char byte;
    const ssize_t n = read(state->pipe[0], &byte, 1);
    if (n != 1) {
        fci_log("Reading from pipe failed with %d!!!!!!!!!!!!\n", n < 0 ? errno : 0);
        return;
    }
    // Let the waiting API thread have the run-loop mutex until it is done.
    // The run-loop mutex is taken back before the application mutex is let
    // go, so the loop runs again before the next API thread gets in and the
    // event thread is never starved by a queue of API calls.
    state->runLoopMutex.unlock();
    state->appMutex.lock();
    state->runLoopMutex.lock();
    state->appMutex.unlock();
}

const char* ModeName(std::uint32_t mode)
{
    switch (mode) {
    case FCI_ARM_WRITE:
        return "write";
    case FCI_ARM_READ:
        return "read";
    default:
        return "read/write";
    }
}

} // namespace

int fci_init_os_data(fci_state* state)
{
    state->platform = FwPlatform::Get();
    if (!state->platform)
        return FireC_RES_NO_SYSTEM_SUPPORTED;
    try {
        state->loop = std::make_unique<RunLoop>();
    } catch (const std::exception&) {
        return FireC_RES_INIT_FAILED;
    }
    return 0;
}

void fci_cleanup_os_data(fci_state* state)
{
    state->cardPublish.reset();
    state->nodePublish.reset();
    std::lock_guard<std::mutex> lock(state->runLoopRefMutex);
    state->runLoopRef = nullptr;
}

void fci_event_thread_main(fci_state* state)
{
    fci_log("iso-recv-per-cb %u\n", FCI_ISO_RECV_PER_CB);
    fci_log("iso-cb-per-frame %u\n", FCI_ISO_CB_PER_FRAME);
    fci_log("dma-packet-capacity %u\n", FCI_ISO_PACKETS);
    fci_log("iso-sec-per-packet %f\n", FCI_ISO_SEC_PER_PACKET);
    RunLoop& loop = *state->loop;
    {
        std::lock_guard<std::mutex> lock(state->runLoopRefMutex);
        state->runLoopRef = &loop;
        state->periodicTimer = loop.AddTimer(RunLoop::Clock::now(), std::chrono::milliseconds(10),
                                             [state] { TimerCallback(state); });
        state->pipeSource = loop.AddReadSource(state->pipe[0], [state] { PipeCallback(state); });
    }
    state->runLoopMutex.lock();
    loop.Run();
    state->runLoopMutex.unlock();
    loop.RemoveTimer(state->periodicTimer);
    loop.RemoveSource(state->pipeSource);
    std::lock_guard<std::mutex> lock(state->runLoopRefMutex);
    state->runLoopRef = nullptr;
}

bool fci_is_in_run_loop_thread(fci_state* state)
{
    return state->loop && state->loop->IsLoopThread();
}

int fci_read_node(FwDeviceInterface* iface, bool opened, std::uint64_t address, std::uint32_t size, void* buffer)
{
    if (!buffer)
        return -3;
    if (!iface)
        return -4;
    if (!opened && iface->Open() != kFwSuccess)
        return -5;
    std::uint32_t got = size;
    const FwResult result =
        iface->Read(FwAddress(std::uint16_t(address >> 32), std::uint32_t(address)), buffer, got, false, 0);
    if (!opened)
        iface->Close();
    if (result != kFwSuccess) {
        fci_log("IOFireWireDeviceInterface_t::Read failed with %d!\n", result);
        return -7;
    }
    return 0;
}

int fci_write_node(fci_camera* camera, std::uint64_t address, std::uint32_t size, const void* data)
{
    if (!camera)
        return -2;
    if (!data)
        return -3;
    if (!camera->iface)
        return -4;
    if (!camera->opened)
        return -5;
    const FwResult result =
        camera->iface->Write(FwAddress(std::uint16_t(address >> 32), std::uint32_t(address)), data, size, false, 0);
    if (result != kFwSuccess) {
        const auto code = std::uint32_t(result);
        fci_log("fci_write_node() Write() failed: system: 0x%d sub: 0x%x code: 0x%x\n", int(code >> 26),
                (code >> 14) & 0xFFF, code & 0x3FFF);
        return -7;
    }
    if (fci_stderr_enabled())
        fci_log("fci_write_node() guid=0x%llx addr=0x%llx size=%u result=%d\n",
                static_cast<unsigned long long>(camera->guid), static_cast<unsigned long long>(address), size, result);
    return 0;
}

fci_range* fci_arm_register(fci_state* state, fci_camera* camera, std::uint32_t size, std::uint32_t tag,
                            std::uint32_t mode, void* backing)
{
    FwDeviceInterface* iface = camera && camera->card && camera->card->node ? camera->card->node->iface.get() : nullptr;
    if (!iface) {
        fci_log("fci_arm_reg(): invalid FW-lib-ref!\n");
        return nullptr;
    }
    ++state->liveRanges;
    ++state->totalRanges;
    std::unique_ptr<FwPseudoAddressSpace> space = iface->CreatePseudoAddressSpace(
        size, reinterpret_cast<void*>(std::uintptr_t(tag)), 32768, backing,
        backing ? kFwAddressSpaceAutoReadReply : 0);
    if (!space) {
        fci_log("fci_arm_reg(): CreatePseudo...() failed\n");
        --state->liveRanges;
        return nullptr;
    }
    if (mode & FCI_ARM_WRITE)
        space->SetWriteHandler([tag](FwPseudoAddressSpace& s, FwCommandID command, std::uint32_t length,
                                     const void* data, std::uint16_t src, std::uint32_t hi, std::uint32_t lo, void*) {
            fci_arm_write_handler(s, command, length, data, src, hi, lo, tag);
        });
    if (mode & FCI_ARM_READ)
        space->SetReadHandler([tag](FwPseudoAddressSpace& s, FwCommandID command, std::uint32_t length,
                                    std::uint32_t offset, std::uint16_t src, std::uint32_t hi, std::uint32_t lo, void*) {
            fci_arm_read_handler(s, command, length, offset, src, hi, lo, tag);
        });
    space->SetSkippedPacketHandler(
        [](FwPseudoAddressSpace& s, FwCommandID command, std::uint32_t skipped) { fci_arm_skipped_handler(s, command, skipped); });
    space->TurnOnNotification();
    const FwAddress address = space->GetFWAddress();
    auto* range = new fci_range;
    range->tag = tag;
    range->size = size;
    range->address = (std::uint64_t(address.addressHi) << 32) | address.addressLo;
    range->space = std::move(space);
    fci_log("fci_arm_register() size=%u, buffer=%p, nodeID=0x%x, HAddr=0x%x, LAddr=0x%x, FWAddr=0x%llx, mode=%s\n",
            size, backing, address.nodeID, address.addressHi, address.addressLo,
            static_cast<unsigned long long>(range->address), ModeName(mode));
    return range;
}

fci_range* fci_arm_register_write(fci_state* state, fci_camera* camera, std::uint32_t size, std::uint32_t tag)
{
    return fci_arm_register(state, camera, size, tag, FCI_ARM_WRITE, nullptr);
}

fci_range* fci_arm_register_read(fci_state* state, fci_camera* camera, std::uint32_t size, std::uint32_t tag,
                                 void* buffer)
{
    return fci_arm_register(state, camera, size, tag, FCI_ARM_READ, buffer);
}

void fci_arm_unregister(fci_state* state, fci_camera* camera, fci_range* range)
{
    if (!range)
        return;
    if (!camera || !range->space)
        fci_log("fci_arm_unregister(): invalid params node=%p, ref=%p, addr=%p!\n", static_cast<void*>(camera),
                static_cast<void*>(range->space.get()), static_cast<void*>(range));
    if (range->space) {
        fci_log("fci_pseudoaddressspace_release() addr=0x%llx buffer=%p\n",
                static_cast<unsigned long long>(range->address), range->space->GetBuffer());
        range->space->TurnOffNotification();
        --state->liveRanges;
    }
    delete range;
}

bool fci_is_camera_full_connected(fci_camera* camera)
{
    return camera && camera->ranges[ARM_TAG_CODE_RESPONSE_B] != nullptr;
}

void fci_arm_unregister_all(fci_state* state, fci_camera* camera)
{
    const bool full = fci_is_camera_full_connected(camera);
    fci_arm_unregister(state, camera, camera->ranges[ARM_TAG_CODE_RESPONSE_A]);
    camera->ranges[ARM_TAG_CODE_RESPONSE_A] = nullptr;
    if (!full)
        return;
    for (const std::uint32_t tag : {ARM_TAG_CODE_RESPONSE_B, ARM_TAG_CODE_MESSAGE, ARM_TAG_CODE_FRAME_PARAM,
                                    ARM_TAG_CODE_FRAME_STATUS}) {
        fci_arm_unregister(state, camera, camera->ranges[tag]);
        camera->ranges[tag] = nullptr;
    }
}

int fci_prepare_camera(fci_state* state, fci_camera* camera)
{
    if (!camera)
        return -1;
    if (camera->opened)
        return -2;
    if (!camera->object)
        return -3;
    camera->iface = state->platform->CreateDeviceInterface(camera->object);
    if (!camera->iface)
        return -3;
    if (const FwResult result = camera->iface->Open(); result != kFwSuccess) {
        fci_log("fci_prepare_camera() open failed with %d (guid=0x%llx)!\n", result,
                static_cast<unsigned long long>(camera->guid));
        camera->iface.reset();
        return -4;
    }
    FwResult attached;
    {
        std::lock_guard<std::mutex> lock(state->runLoopRefMutex);
        attached = camera->iface->AddCallbackDispatcherToRunLoop(*state->loop);
    }
    if (attached != kFwSuccess) {
        fci_log("fci_prepare_camera() AddCallbackDispatcherToRunLoop() failed with %d\n", attached);
        camera->iface->Close();
        camera->iface.reset();
        return -10;
    }
    camera->opened = true;
    return 0;
}

void fci_close_camera(fci_state* state, fci_camera* camera, void (*completion)(fci_camera*))
{
    camera->closeCompletion = completion;
    if (camera->iface && camera->opened && camera->isoChannel && camera->isoNotification) {
        // The close finishes once the receive program has stopped.
        camera->closePending = true;
        fci_iso_stop(state, camera);
        return;
    }
    fci_finalize_close_camera(state, camera);
}

void fci_finalize_close_camera(fci_state* state, fci_camera* camera)
{
    camera->closePending = false;
    if (camera->iface && camera->opened) {
        if (camera->isoChannel || camera->localPort)
            fci_iso_shutdown(state, camera);
        camera->iface->RemoveCallbackDispatcherFromRunLoop();
        camera->iface->Close();
        camera->opened = false;
    }
    camera->iface.reset();
    void (*completion)(fci_camera*) = camera->closeCompletion;
    camera->closeCompletion = nullptr;
    if (completion)
        completion(camera);
}
