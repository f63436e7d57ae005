// Device discovery and bus events: host adapters, nodes and supported cameras
// as the platform publishes, updates and terminates them, the client
// notifications, and the re-claim of a connected camera after a bus reset or
// after it came back. Everything here runs on the event thread, except the
// first publication, which FireC_Init runs while it holds the event thread.
#include "IsoCamInternal.h"

namespace {

void PublishCards(fci_state* state, const std::vector<FwObjectRef>& objects);
void PublishNodes(fci_state* state, const std::vector<FwObjectRef>& objects);
void InterestCard(fci_state* state, fci_node* node, std::uint32_t message);
void InterestCamera(fci_state* state, fci_node* node, std::uint32_t message);

const char* MessageName(std::uint32_t message)
{
    switch (message) {
    case kFwMessageServiceIsTerminated:
        return "kIOMessageServiceIsTerminated";
    case kFwMessageServiceIsSuspended:
        return "kIOMessageServiceIsSuspended";
    case kFwMessageServiceIsResumed:
        return "kIOMessageServiceIsResumed";
    case kFwMessageServiceIsRequestingClose:
        return "kIOMessageServiceIsRequestingClose";
    case kFwMessageTopologyChanged:
        return "kIOFWMessageTopologyChanged";
    default:
        return nullptr;
    }
}

void fci_interest(std::uint32_t message)
{
    if (const char* name = MessageName(message))
        fci_log("fci_interest() %s\n", name);
    else
        fci_log("fci_interest() unknown interest message %d 0x%x\n", int(message), message);
}

int fci_ioobject_get_info(fci_state* state, const FwObjectRef& object, FwObjectInfo& info)
{
    return state->platform->GetObjectInfo(object, info) == kFwSuccess ? 0 : 1;
}

fci_card* FindValidCard(fci_state* state, std::uint64_t guid)
{
    std::lock_guard<std::mutex> lock(state->cardListMutex);
    for (lnode_t* n = list_first(state->cards); n; n = list_next(state->cards, n)) {
        auto* card = static_cast<fci_card*>(lnode_get(n));
        if (card && card->guid == guid && card->valid == 1 && card->node && card->node->valid == 1)
            return card;
    }
    return nullptr;
}

void AddNode(fci_state* state, lnode_t* entry)
{
    std::lock_guard<std::mutex> lock(state->nodeListMutex);
    list_append(state->nodes, entry);
}

fci_node* NewNode(const FwObjectRef& object, const FwObjectInfo& info, std::shared_ptr<FwDeviceInterface> iface)
{
    auto* node = new fci_node;
    node->guid = info.guid;
    node->nodeId = info.nodeID;
    node->object = object;
    node->iface = std::move(iface);
    return node;
}

// A new host adapter: its device interface with dispatchers on the event
// thread's run loop, its node record and its card record.
int fci_publish_card(fci_state* state, const FwObjectRef& object, const FwObjectInfo& info, bool lockHeld)
{
    std::shared_ptr<FwDeviceInterface> iface = state->platform->CreateDeviceInterface(object);
    if (!iface)
        return 2;
    fci_node* node = NewNode(object, info, iface);
    node->isCard = true;
    auto* card = new fci_card;
    card->guid = info.guid;
    card->node = node;
    node->card = card;
    // The list entries are made before anything is registered, so that a
    // failure leaves nothing behind.
    lnode_t* const nodeEntry = lnode_create(node);
    lnode_t* const cardEntry = nodeEntry ? lnode_create(card) : nullptr;
    if (!cardEntry) {
        fci_log("fci_publish_card() failed in step %d\n", nodeEntry ? 4 : 3);
        if (nodeEntry)
            lnode_destroy(nodeEntry);
        fci_delete_node(state, node);
        delete card;
        return nodeEntry ? 4 : 3;
    }

    std::unique_lock<std::mutex> lock(state->runLoopRefMutex, std::defer_lock);
    if (!lockHeld)
        lock.lock();
    int step = 0;
    node->interest = state->platform->AddInterestNotification(
        object, *state->loop, [state, node](std::uint32_t message) { InterestCard(state, node, message); });
    if (!node->interest) {
        step = 5;
    } else if (iface->Open() != kFwSuccess) {
        step = 6;
    } else {
        node->opened = true;
        if (iface->AddCallbackDispatcherToRunLoop(*state->loop) != kFwSuccess)
            step = 7;
        else if (iface->AddIsochCallbackDispatcherToRunLoop(*state->loop) != kFwSuccess)
            step = 8;
    }
    if (step == 0) {
        iface->SetBusResetDoneHandler([state] { fci_notify_general(state, FireC_GEN_STATUS_1394_BUS_RESET, 0); });
        if (iface->TurnOnNotification() != kFwSuccess) {
            fci_log("fci_publish_card() TurnOnNotification() failed\n");
            step = 9;
        }
    }
    if (step != 0) {
        fci_log("fci_publish_card() failed in step %d\n", step);
        if (lock.owns_lock())
            lock.unlock();
        lnode_destroy(cardEntry);
        lnode_destroy(nodeEntry);
        fci_delete_node(state, node);
        delete card;
        return step;
    }
    node->valid = 1;
    {
        std::lock_guard<std::mutex> cards(state->cardListMutex);
        list_append(state->cards, cardEntry);
        ++state->cardCount;
    }
    AddNode(state, nodeEntry);
    ++state->nodeFigure;
    if (lock.owns_lock())
        lock.unlock();
    fci_notify_general(state, FireC_GEN_STATUS_NEW_DEVICE, info.guid);
    return 0;
}

// Places a node on its host adapter, publishing the adapter when it is new.
int fci_node_find_card(fci_state* state, fci_node* node, bool lockHeld)
{
    const FwObjectRef local = state->platform->GetLocalNode(node->object);
    if (!local)
        return 2;
    FwObjectInfo info;
    if (fci_ioobject_get_info(state, local, info) != 0)
        return 3;
    fci_card* card = FindValidCard(state, info.guid);
    if (!card) {
        fci_log("fci_node_find_card() card not published but found on bus, publish now\n");
        fci_publish_card(state, local, info, lockHeld);
        card = FindValidCard(state, info.guid);
    }
    if (!card) {
        fci_log("fci_node_find_card() couldn't find card which is connected to\n");
        return 4;
    }
    node->card = card;
    return 0;
}

void fci_update_node_card(fci_state* state, fci_node* node, bool lockHeld)
{
    fci_node_find_card(state, node, lockHeld);
    std::lock_guard<std::mutex> lock(state->nodeListMutex);
    node->valid = 1;
}

// A connected camera is back on the bus: the connected record takes over the
// new node's identity, is opened again, claimed again and announces its
// answer ranges again; its frame transfer starts afresh.
void fci_republish_camera(fci_state* state, fci_node* node)
{
    fci_camera_handle camera(fci_find_camera(state, node->guid, false));
    if (!camera)
        return;
    fci_finalize_close_camera(state, camera.get());
    fci_camera_cleanup_acquisition(state, camera.get());
    fci_iso_shutdown(state, camera.get());
    fci_reset_frame_transfer(camera.get());
    camera->frameTimeoutMs = FCI_DEFAULT_FRAME_TIMEOUT_MS;
    camera->abortFlag = 0;
    const fci_card* oldCard = camera->card;
    camera->object = node->object;
    camera->nodeId = node->nodeId;
    camera->card = node->card;
    camera->valid = node->valid;
    if (fci_prepare_camera(state, camera.get()) != 0)
        return;
    if (node->valid != 1)
        return;
    fci_reclaim_camera(state, camera.get(), oldCard != camera->card);
    if (camera->deviceCallback)
        fci_enqueue_device_callback(state, camera->deviceCallback, FireC_DEV_STATUS_CONNECTION_RESUMED,
                                    camera->deviceUser, camera->guid, nullptr);
}

int fci_publish_node(fci_state* state, const FwObjectRef& object, const FwObjectInfo& info, bool isCamera)
{
    std::shared_ptr<FwDeviceInterface> iface = state->platform->CreateDeviceInterface(object);
    if (!iface)
        return 2;
    fci_node* node = NewNode(object, info, std::move(iface));
    node->isCamera = isCamera;
    lnode_t* const entry = lnode_create(node);
    if (!entry) {
        fci_log("fci_publish_node() failed in step %d\n", 3);
        delete node;
        return 3;
    }
    bool placed = false;
    {
        std::lock_guard<std::mutex> lock(state->runLoopRefMutex);
        node->interest = state->platform->AddInterestNotification(
            object, *state->loop, [state, node, isCamera](std::uint32_t message) {
                if (isCamera)
                    InterestCamera(state, node, message);
                else
                    InterestCard(state, node, message);
            });
        if (!node->interest) {
            fci_log("fci_publish_node() IOServiceAddInterestNotification() failed\n");
            lnode_destroy(entry);
            delete node;
            return 5;
        }
        if (info.nodeID != kFwNoNodeID && info.generationKnown) {
            fci_update_node_card(state, node, true);
            ++state->nodeFigure;
            if (isCamera)
                fci_found_append(state, info.guid);
            placed = true;
        }
        AddNode(state, entry);
    }
    if (placed) {
        fci_notify_general(state, FireC_GEN_STATUS_NEW_DEVICE, info.guid);
        if (isCamera)
            fci_notify_general(state, FireC_GEN_STATUS_NEW_CAMERA, info.guid);
    }
    if (isCamera)
        fci_republish_camera(state, node);
    return 0;
}

void PublishCards(fci_state* state, const std::vector<FwObjectRef>& objects)
{
    for (const auto& object : objects) {
        FwObjectInfo info;
        if (fci_ioobject_get_info(state, object, info) == 0 && !FindValidCard(state, info.guid))
            fci_publish_card(state, object, info, false);
    }
}

void PublishNodes(fci_state* state, const std::vector<FwObjectRef>& objects)
{
    for (const auto& object : objects) {
        FwObjectInfo info;
        if (fci_ioobject_get_info(state, object, info) != 0)
            continue;
        fci_publish_node(state, object, info, fci_is_supported_camera(info.guid));
    }
}

// ---- updates ----

void fci_update_card(fci_state* state, fci_node* node)
{
    FwObjectInfo info;
    if (fci_ioobject_get_info(state, node->object, info) != 0)
        return;
    std::lock_guard<std::mutex> lock(state->runLoopRefMutex);
    std::lock_guard<std::mutex> nodes(state->nodeListMutex);
    node->nodeId = info.nodeID;
}

// Returns whether the node became placed.
bool UpdateNodeRecord(fci_state* state, fci_node* node)
{
    FwObjectInfo info;
    if (fci_ioobject_get_info(state, node->object, info) != 0)
        return false;
    std::lock_guard<std::mutex> lock(state->runLoopRefMutex);
    bool wasPlaced;
    {
        std::lock_guard<std::mutex> nodes(state->nodeListMutex);
        wasPlaced = node->valid == 1;
        node->nodeId = info.nodeID;
    }
    if (info.nodeID == kFwNoNodeID || !info.generationKnown)
        return false;
    fci_update_node_card(state, node, true);
    if (!wasPlaced)
        ++state->nodeFigure;
    return !wasPlaced;
}

void fci_update_node(fci_state* state, fci_node* node)
{
    if (UpdateNodeRecord(state, node))
        fci_notify_general(state, FireC_GEN_STATUS_NEW_DEVICE, node->guid);
}

void fci_update_camera(fci_state* state, fci_node* node)
{
    if (UpdateNodeRecord(state, node)) {
        fci_found_append(state, node->guid);
        fci_notify_general(state, FireC_GEN_STATUS_NEW_DEVICE, node->guid);
        fci_notify_general(state, FireC_GEN_STATUS_NEW_CAMERA, node->guid);
    }
    fci_camera_handle camera(fci_find_camera(state, node->guid, false));
    if (!camera || !camera->opened)
        return;
    const bool wasPlaced = camera->valid == 1;
    camera->nodeId = node->nodeId;
    camera->card = node->card;
    camera->valid = node->valid;
    const bool placedNow = !wasPlaced && node->valid == 1;
    if (!placedNow)
        return;
    if (!fci_is_valid_flag_set(camera.get()))
        fci_reclaim_camera(state, camera.get(), true);
    if (camera->deviceCallback)
        fci_enqueue_device_callback(state, camera->deviceCallback, FireC_DEV_STATUS_CONNECTION_RESUMED,
                                    camera->deviceUser, camera->guid, nullptr);
}

// ---- removals ----

void fci_terminate_card(fci_state* state, fci_node* node)
{
    const std::uint64_t guid = node->guid;
    {
        std::lock_guard<std::mutex> lock(state->runLoopRefMutex);
        fci_card* card = node->card;
        node->interest.reset();
        {
            std::lock_guard<std::mutex> nodes(state->nodeListMutex);
            node->valid = 0;
            for (lnode_t* n = list_first(state->nodes); n; n = list_next(state->nodes, n)) {
                auto* other = static_cast<fci_node*>(lnode_get(n));
                if (other && other->card == card)
                    other->card = nullptr;
            }
        }
        fci_access_camera_list(state, "fci_terminate_card");
        for (lnode_t* n = list_first(state->cameras); n; n = list_next(state->cameras, n)) {
            auto* camera = static_cast<fci_camera*>(lnode_get(n));
            if (camera->card == card)
                camera->card = nullptr;
        }
        fci_unaccess_camera_list(state, "fci_terminate_card");
        {
            std::lock_guard<std::mutex> cards(state->cardListMutex);
            for (lnode_t* n = list_first(state->cards); n; n = list_next(state->cards, n))
                if (lnode_get(n) == card) {
                    list_delete(state->cards, n);
                    lnode_destroy(n);
                    --state->cardCount;
                    break;
                }
        }
        fci_delete_card(card);
        --state->nodeFigure;
        ++state->invalidNodes;
    }
    fci_notify_general(state, FireC_GEN_STATUS_DEVICE_REMOVED, guid);
}

void fci_terminate_node(fci_state* state, fci_node* node)
{
    {
        std::lock_guard<std::mutex> lock(state->runLoopRefMutex);
        node->interest.reset();
        std::lock_guard<std::mutex> nodes(state->nodeListMutex);
        if (node->valid == 1)
            --state->nodeFigure;
        node->valid = 0;
        ++state->invalidNodes;
    }
    fci_notify_general(state, FireC_GEN_STATUS_DEVICE_REMOVED, node->guid);
}

// The end of a camera's removal, once its connected record (if any) is closed.
void FinishTerminate(fci_state* state, std::uint64_t guid, bool wasPlaced, fci_camera* camera)
{
    fci_found_remove(state, guid);
    if (wasPlaced)
        --state->nodeFigure;
    ++state->invalidNodes;
    fci_notify_general(state, FireC_GEN_STATUS_DEVICE_REMOVED, guid);
    fci_notify_general(state, FireC_GEN_STATUS_CAMERA_REMOVED, guid);
    if (camera && camera->deviceCallback)
        fci_enqueue_device_callback(state, camera->deviceCallback, FireC_DEV_STATUS_CONNECTION_LOST,
                                    camera->deviceUser, guid, nullptr);
}

void finalize_terminate_camera(fci_camera* camera)
{
    if (fci_state* state = fci_state_get())
        FinishTerminate(state, camera->closeGuid, true, camera);
}

void fci_terminate_camera(fci_state* state, fci_node* node)
{
    bool wasPlaced;
    {
        std::lock_guard<std::mutex> lock(state->runLoopRefMutex);
        node->interest.reset();
        std::lock_guard<std::mutex> nodes(state->nodeListMutex);
        wasPlaced = node->valid == 1;
        node->valid = 0;
    }
    // The connected record is marked gone and closed; the close may finish
    // later, from the receive program's finalize, and then sends the events.
    fci_camera_handle camera(fci_find_camera(state, node->guid, false));
    if (camera) {
        camera->valid = 0;
        camera->card = nullptr;
        camera->closeGuid = node->guid;
        if (wasPlaced) {
            fci_close_camera(state, camera.get(), finalize_terminate_camera);
            return;
        }
        fci_close_camera(state, camera.get(), nullptr);
    }
    FinishTerminate(state, node->guid, wasPlaced, camera.get());
}

// ---- interest messages ----

void CloseInterface(fci_node* node)
{
    if (!node->iface || !node->opened)
        return;
    if (node->isCard) {
        node->iface->TurnOffNotification();
        node->iface->RemoveIsochCallbackDispatcherFromRunLoop();
    }
    node->iface->RemoveCallbackDispatcherFromRunLoop();
    node->iface->Close();
    node->opened = false;
}

// Messages about a host adapter or a node that is no supported camera.
void InterestCard(fci_state* state, fci_node* node, std::uint32_t message)
{
    fci_interest(message);
    switch (message) {
    case kFwMessageServiceIsTerminated:
        if (node->isCard)
            fci_terminate_card(state, node);
        else
            fci_terminate_node(state, node);
        break;
    case kFwMessageServiceIsResumed:
    case kFwMessageTopologyChanged:
        if (node->isCard)
            fci_update_card(state, node);
        else
            fci_update_node(state, node);
        break;
    case kFwMessageServiceIsRequestingClose:
        if (node->isCard)
            CloseInterface(node);
        break;
    default:
        break;
    }
}

void InterestCamera(fci_state* state, fci_node* node, std::uint32_t message)
{
    fci_interest(message);
    switch (message) {
    case kFwMessageServiceIsTerminated:
        fci_terminate_camera(state, node);
        break;
    case kFwMessageServiceIsSuspended:
        if (fci_camera_handle camera{fci_find_camera(state, node->guid, false)}) {
            std::lock_guard<std::mutex> lock(camera->resetMutex);
            if (!camera->inReset) {
                camera->inReset = true;
                ++camera->resetCleanups;
                if (isocam_iso_thread_create(state, isocam_iso_sleep_thread_main, camera.get()) != 0)
                    --camera->resetCleanups;
            }
        }
        break;
    case kFwMessageServiceIsResumed:
        if (fci_camera_handle camera{fci_find_camera(state, node->guid, false)})
            isocam_iso_thread_create(state, isocam_iso_wakeup_thread_main, camera.get());
        fci_update_camera(state, node);
        break;
    case kFwMessageTopologyChanged:
        fci_update_camera(state, node);
        break;
    case kFwMessageServiceIsRequestingClose:
        if (fci_camera_handle camera{fci_find_camera(state, node->guid, false)})
            fci_close_camera(state, camera.get(), nullptr);
        break;
    default:
        break;
    }
}

} // namespace

void fci_install_reset_handlers(fci_state* state)
{
    if (state->cardPublish || state->nodePublish)
        return;
    std::vector<FwObjectRef> present;
    state->cardPublish = state->platform->AddMatchingNotification(
        FwObjectClass::LocalNode, *state->loop,
        [state](const FwObjectRef& object) { PublishCards(state, {object}); }, present);
    if (!state->cardPublish) {
        fci_log("fci_install_reset_handlers() IOServiceAddMatchingNotification() failed!\n");
        return;
    }
    PublishCards(state, present);
    state->nodePublish = state->platform->AddMatchingNotification(
        FwObjectClass::Device, *state->loop, [state](const FwObjectRef& object) { PublishNodes(state, {object}); },
        present);
    if (!state->nodePublish) {
        fci_log("fci_install_reset_handlers() IOServiceAddMatchingNotification() failed!\n");
        state->cardPublish.reset();
        return;
    }
    PublishNodes(state, present);
}

void fci_delete_node(fci_state*, fci_node* node)
{
    node->interest.reset();
    CloseInterface(node);
    node->iface.reset();
    delete node;
}

void fci_delete_card(fci_card* card)
{
    delete card;
}
