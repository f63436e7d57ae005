// Camera discovery and connection: the supported-camera table, the camera
// search, claiming a camera for this host and releasing it.
#include "IsoCamInternal.h"

#include <algorithm>

namespace {

struct CameraRow {
    std::uint64_t vendor;
    std::uint64_t model;
};

// The vendor and model ids of the supported cameras; the only fields of the
// camera catalogue that the library reads.
const CameraRow CameraTable[] = {
    {0x00044C, 1},        {0x00044C, 2},        {0x00044C, 4},        {0x00044C, 5},        {0x00044C, 6},
    {0x00044C, 7},        {0x00044C, 8},        {0x00044C, 9},        {0x00044C, 10},       {0x00044C, 11},
    {0x00044C, 12},       {0x00044C, 13},       {0x00044C, 14},       {0x00044C, 15},       {0x00044C, 16},
    {0x00044C, 17},       {0x00044C, 20},       {0x00044C, 21},       {0x00044C, 22},       {0x00044C, 23},
    {0x00044C, 24},       {0x00044C, 25},       {0x00044C, 26},       {0x00044C, 27},       {0x00044C, 28},
    {0x00044C, 29},       {0x00044C, 30},       {0x00044C, 32},       {0x00044C, 34},       {0x00044C, 35},
    {0x00044C, 36},       {0x00044C, 37},       {0x00044C, 39},       {0x00044C, 41},       {0x00044C, 42},
    {0x00044C, 43},       {0x00044C, 44},       {0x00044C, 45},       {0x00044C, 46},       {0x00044C, 0xF00001},
    {0x00044C, 0xF00003}, {0x00044C, 0xF00004}, {0x00044C, 0xFFFFFF}, {0x000DBA, 10},       {0x000F46, 1},
    {0x000F46, 2},        {0x000F46, 3},        {0x000F46, 4},        {0x000F46, 5},        {0x000F46, 6},
    {0x000F46, 7},        {0x0011D1, 1},        {0x0011D1, 2},
};

const std::uint64_t VendorTable[] = {0x44Cull << 40, 0xDBAull << 40, 0xF46ull << 40, 0x11D1ull << 40};

const char* RangeName(std::uint32_t type)
{
    switch (type) {
    case ARM_TAG_CODE_RESPONSE_A:
        return "response a";
    case ARM_TAG_CODE_RESPONSE_B:
        return "response b";
    case ARM_TAG_CODE_MESSAGE:
        return "message";
    case ARM_TAG_CODE_FRAME_STATUS:
        return "frame status";
    case ARM_TAG_CODE_FRAME_PARAM:
        return "frame parameter";
    default:
        return "unknown";
    }
}

std::uint32_t RangeSize(std::uint32_t type)
{
    switch (type) {
    case ARM_TAG_CODE_RESPONSE_A:
    case ARM_TAG_CODE_RESPONSE_B:
        return 132;
    case ARM_TAG_CODE_MESSAGE:
        return FCI_MESSAGE_BYTES;
    case ARM_TAG_CODE_FRAME_STATUS:
        return 8;
    default:
        return FCI_FRAME_ANSWER_BYTES;
    }
}

// Closes a camera record that never made it into the connected list.
void Discard(fci_state* state, fci_camera* camera)
{
    fci_arm_unregister_all(state, camera);
    fci_close_camera(state, camera, nullptr);
    fci_camera_unref(camera);
}

} // namespace

bool fci_is_supported_camera(std::uint64_t guid)
{
    const std::uint64_t vendor = guid >> 40;
    const std::uint64_t model = (guid >> 16) & 0xFFFFFF;
    return std::any_of(std::begin(CameraTable), std::end(CameraTable),
                       [&](const CameraRow& row) { return row.vendor == vendor && row.model == model; });
}

void fci_search_cameras(fci_state* state)
{
    fci_trace(FCI_AREA_GENERAL, 3, "fci_search_cameras()");
    std::fill(std::begin(state->found), std::end(state->found), 0);
    state->foundCount = 0;
    {
        std::lock_guard<std::mutex> lock(state->nodeListMutex);
        for (lnode_t* n = list_first(state->nodes); n; n = list_next(state->nodes, n)) {
            const auto* node = static_cast<fci_node*>(lnode_get(n));
            if (!node || node->valid != 1 || state->foundCount >= FCI_MAX_FOUND_CAMERAS)
                continue;
            const std::uint64_t vendor = node->guid & (0xFFFFFFull << 40);
            if (std::find(std::begin(VendorTable), std::end(VendorTable), vendor) == std::end(VendorTable))
                continue;
            if (fci_is_supported_camera(node->guid))
                state->found[state->foundCount++] = node->guid;
        }
    }
    fci_log("fci_search_cameras() found %lu supported cameras\n", static_cast<unsigned long>(state->foundCount));
}

void fci_found_append(fci_state* state, std::uint64_t guid)
{
    if (state->foundCount < FCI_MAX_FOUND_CAMERAS)
        state->found[state->foundCount++] = guid;
}

void fci_found_remove(fci_state* state, std::uint64_t guid)
{
    for (std::uint64_t i = 0; i < state->foundCount; ++i) {
        if (state->found[i] != guid)
            continue;
        std::copy(state->found + i + 1, state->found + state->foundCount, state->found + i);
        state->found[--state->foundCount] = 0;
        return;
    }
}

fci_node* fci_get_node(fci_state* state, std::uint64_t guid)
{
    // A vanished device's record stays in the list until the timer sweeps it,
    // and a device plugged in again under the same GUID is appended after it;
    // the vanished record's platform object is gone and cannot be opened.
    for (lnode_t* n = list_first(state->nodes); n; n = list_next(state->nodes, n)) {
        auto* node = static_cast<fci_node*>(lnode_get(n));
        if (node && node->guid == guid && node->valid != 0)
            return node;
    }
    return nullptr;
}

fci_camera* fci_get_connected_camera(fci_state* state, std::uint64_t guid, bool requirePresent)
{
    for (lnode_t* n = list_first(state->cameras); n; n = list_next(state->cameras, n)) {
        auto* camera = static_cast<fci_camera*>(lnode_get(n));
        if (camera->guid != guid || camera->closing)
            continue;
        return !requirePresent || camera->valid == 1 ? camera : nullptr;
    }
    return nullptr;
}

fci_camera* fci_find_camera(fci_state* state, std::uint64_t guid, bool requirePresent)
{
    fci_access_camera_list(state, "fci_find_camera");
    fci_camera* camera = fci_get_connected_camera(state, guid, requirePresent);
    if (camera)
        fci_camera_ref(camera);
    fci_unaccess_camera_list(state, "fci_find_camera");
    return camera;
}

bool fci_is_a_camera(fci_state* state, std::uint64_t guid)
{
    return std::find(state->found, state->found + state->foundCount, guid) != state->found + state->foundCount;
}

bool fci_is_valid_flag_set(fci_camera* camera)
{
    std::uint8_t mark[4];
    if (fci_read_node(camera->iface.get(), camera->opened, C1394_ADDR_START_HGUID_VALID, 4, mark) != 0)
        return false;
    return fci_get_be32(mark) == FCI_VALID_MARK;
}

int fci_set_valid_flag(fci_camera* camera, bool valid)
{
    std::uint8_t mark[4];
    fci_put_be32(mark, valid ? FCI_VALID_MARK : FCI_INVALID_MARK);
    return fci_write_node(camera, C1394_ADDR_START_HGUID_VALID, 4, mark);
}

std::uint64_t fci_read_connected_guid(fci_camera* camera)
{
    std::uint8_t bytes[8];
    const int result = fci_read_node(camera->iface.get(), camera->opened, C1394_ADDR_START_HOSTGUID, 8, bytes);
    if (result != 0)
        return std::uint64_t(std::int64_t(result));
    std::uint64_t guid = 0;
    for (const std::uint8_t b : bytes)
        guid = (guid << 8) | b;
    return guid;
}

bool fci_is_local_guid(fci_state* state, std::uint64_t guid)
{
    std::lock_guard<std::mutex> lock(state->cardListMutex);
    for (lnode_t* n = list_first(state->cards); n; n = list_next(state->cards, n)) {
        const auto* card = static_cast<fci_card*>(lnode_get(n));
        if (card && card->guid == guid)
            return true;
    }
    return false;
}

int fci_set_own_guid(fci_camera* camera)
{
    if (!camera->card)
        return 1;
    const std::uint64_t guid = camera->card->node ? camera->card->guid : 0;
    std::uint8_t bytes[8];
    fci_put_be32(bytes, std::uint32_t(guid >> 32));
    fci_put_be32(bytes + 4, std::uint32_t(guid));
    return fci_write_node(camera, C1394_ADDR_START_HOSTGUID, 8, bytes);
}

int fci_map_address_range(fci_state* state, fci_camera* camera, std::uint32_t type)
{
    if (!camera)
        return -1;
    if (type < 1 || type > 5)
        return -2;
    fci_arm_unregister(state, camera, camera->ranges[type]);
    camera->ranges[type] = fci_arm_register_write(state, camera, RangeSize(type), type);
    if (!camera->ranges[type])
        return FireC_RES_CAMERA_DISCONNECTED;
    const std::uint64_t value = (std::uint64_t(type) << 48) | camera->ranges[type]->address;
    std::uint8_t bytes[8];
    fci_put_be32(bytes, std::uint32_t(value));
    fci_put_be32(bytes + 4, std::uint32_t(value >> 32));
    if (const int result = fci_write_node(camera, C1394_ADDR_START_HOST_ADDR, 8, bytes); result != 0) {
        fci_log("fci_write_node() failed: %d\n", result);
        return FireC_RES_CAMERA_DISCONNECTED;
    }
    return 0;
}

void fci_reclaim_camera(fci_state* state, fci_camera* camera, bool remap)
{
    const bool markSet = fci_is_valid_flag_set(camera);
    if (!markSet) {
        fci_set_own_guid(camera);
        fci_set_valid_flag(camera, true);
    }
    if (markSet && !remap)
        return;
    const bool full = fci_is_camera_full_connected(camera);
    fci_arm_unregister_all(state, camera);
    fci_map_address_range(state, camera, ARM_TAG_CODE_RESPONSE_A);
    if (full)
        for (const std::uint32_t type : {ARM_TAG_CODE_RESPONSE_B, ARM_TAG_CODE_MESSAGE, ARM_TAG_CODE_FRAME_PARAM,
                                         ARM_TAG_CODE_FRAME_STATUS})
            fci_map_address_range(state, camera, type);
}

void fci_delete_invalid_nodes(fci_state* state)
{
    std::lock_guard<std::mutex> lock(state->nodeListMutex);
    lnode_t* n = list_first(state->nodes);
    while (n) {
        lnode_t* next = list_next(state->nodes, n);
        auto* node = static_cast<fci_node*>(lnode_get(n));
        if (node && node->valid == 0) {
            list_delete(state->nodes, n);
            lnode_destroy(n);
            fci_delete_node(state, node);
        }
        n = next;
    }
}

// ---- exported functions ----

FireC_RES FireC_FindCameras(fuint64 mask, fuint* count, fuint64* guids)
{
    fci_trace(FCI_AREA_GENERAL, 2, "FireC_FindCameras()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    if (!count || *count == 0 || !guids)
        return FireC_RES_ILLEGAL_PARAMETER;
    const fci_activation active(state);
    fci_event_thread_hold held(state);
    const std::uint64_t pattern = mask & guids[0];
    fci_search_cameras(state);
    fuint returned = 0;
    for (std::uint64_t i = 0; returned < *count && i < state->foundCount && state->found[i] != 0; ++i)
        if ((state->found[i] & mask) == pattern)
            guids[returned++] = state->found[i];
    *count = returned;
    held.release();
    fci_log("FireC_FindCameras() %d supported cameras matching guid=%llx and mask=%llx\n", int(returned),
            static_cast<unsigned long long>(pattern), static_cast<unsigned long long>(mask));
    return FireC_RES_OK;
}

FireC_RES FireC_ConnectLoader(fuint64 guid)
{
    fci_trace(FCI_AREA_CONNECT, 2, "FireC_ConnectLoader()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    const fci_activation active(state);
    fci_event_thread_hold held(state);

    // What the claim needs of the node, taken under the node-list mutex.
    auto* camera = new (std::nothrow) fci_camera;
    if (!camera) {
        fci_log("ConnectLoader() failed to create camera-object!\n");
        return FireC_RES_NO_MEMORY;
    }
    {
        std::lock_guard<std::mutex> lock(state->nodeListMutex);
        const fci_node* node = fci_get_node(state, guid);
        if (!node) {
            fci_log("ConnectLoader() no firewire node with guid=0x%llx was found!\n", static_cast<unsigned long long>(guid));
            delete camera;
            return FireC_RES_ILLEGAL_PARAMETER;
        }
        if (!fci_is_a_camera(state, guid)) {
            fci_log("ConnectLoader() no valid camera with guid=0x%llx was found!\n", static_cast<unsigned long long>(guid));
            delete camera;
            return FireC_RES_ILLEGAL_PARAMETER;
        }
        camera->guid = node->guid;
        camera->valid = node->valid;
        camera->card = node->card;
        camera->nodeId = node->nodeId;
        camera->object = node->object;
    }

    fci_access_camera_list(state, "ConnectLoader");
    const fci_camera* existing = fci_get_connected_camera(state, guid, false);
    const bool present = existing && existing->valid == 1;
    fci_unaccess_camera_list(state, "ConnectLoader");
    if (present) {
        fci_log("ConnectLoader() camera still in connected-list!\n");
        delete camera;
        return FireC_RES_CAMERA_ALREADY_CONNECTED;
    }
    if (existing) {
        fci_log("ConnectLoader() disconnect camera !\n");
        held.release();
        FireC_DisconnectCamera(guid);
        held.hold();
    }

    if (const int result = fci_prepare_camera(state, camera); result != 0) {
        fci_log("ConnectLoader() fci_prepare_camera() failed: %d!\n", result);
        Discard(state, camera);
        return FireC_RES_CAMERA_DISCONNECTED;
    }
    if (fci_is_valid_flag_set(camera)) {
        const std::uint64_t holder = fci_read_connected_guid(camera);
        if (!fci_is_local_guid(state, holder)) {
            fci_log("ConnectLoader() camera is always connected to other host with guid=0x%llx!\n",
                    static_cast<unsigned long long>(holder));
            Discard(state, camera);
            return FireC_RES_CAMERA_DISCONNECTED;
        }
    }
    if (fci_set_own_guid(camera) != 0) {
        fci_log("ConnectLoader() set_own_guid failed!\n");
        Discard(state, camera);
        return FireC_RES_CAMERA_DISCONNECTED;
    }
    if (fci_set_valid_flag(camera, true) != 0) {
        fci_log("ConnectLoader() set valid flag failed!\n");
        Discard(state, camera);
        return FireC_RES_CAMERA_DISCONNECTED;
    }
    if (const int result = fci_map_address_range(state, camera, ARM_TAG_CODE_RESPONSE_A); result != 0) {
        fci_log("ConnectLoader() map_address_range failed: %d!\n", result);
        fci_set_valid_flag(camera, false);
        Discard(state, camera);
        return FireC_RES_CAMERA_DISCONNECTED;
    }
    lnode_t* entry = lnode_create(camera);
    if (!entry) {
        fci_set_valid_flag(camera, false);
        Discard(state, camera);
        return FireC_RES_NO_MEMORY;
    }
    fci_access_camera_list(state, "ConnectLoader");
    list_append(state->cameras, entry);
    fci_unaccess_camera_list(state, "ConnectLoader");
    return FireC_RES_OK;
}

FireC_RES FireC_ConnectCamera(fuint64 guid, FireC_DEVICE_CALLBACK callback, fusrval user)
{
    fci_trace(FCI_AREA_CONNECT, 2, "FireC_ConnectCamera()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    const fci_activation active(state);
    if (const FireC_RES result = FireC_ConnectLoader(guid); result != FireC_RES_OK)
        return result;
    fci_event_thread_hold held(state);
    fci_camera_handle camera(fci_find_camera(state, guid, true));
    if (!camera)
        return FireC_RES_ILLEGAL_PARAMETER;
    for (const std::uint32_t type :
         {ARM_TAG_CODE_RESPONSE_B, ARM_TAG_CODE_MESSAGE, ARM_TAG_CODE_FRAME_PARAM, ARM_TAG_CODE_FRAME_STATUS}) {
        fci_log("ConnectCamera() mapping %s\n", RangeName(type));
        if (const int result = fci_map_address_range(state, camera.get(), type); result != 0) {
            held.release();
            camera.reset();
            FireC_DisconnectCamera(guid);
            fci_log("ConnectCamera() map %s address failed with %d\n", RangeName(type), result);
            return FireC_RES_CAMERA_DISCONNECTED;
        }
    }
    camera->deviceCallback = callback;
    camera->deviceUser = user;
    return FireC_RES_OK;
}

FireC_RES FireC_DisconnectCamera(fuint64 guid)
{
    fci_trace(FCI_AREA_CONNECT, 2, "FireC_DisconnectCamera()");
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    const fci_activation active(state);
    fci_event_thread_hold held(state);
    // Found only once its mutexes are held, so no other thread can be half-way
    // through the same disconnection.
    fci_access_camera_list(state, "FireC_DisconnectCamera");
    fci_camera* camera = fci_get_connected_camera(state, guid, false);
    if (camera) {
        camera->closing = true;
        fci_camera_ref(camera);
    }
    fci_unaccess_camera_list(state, "FireC_DisconnectCamera");
    if (!camera)
        return FireC_RES_OK;

    if (camera->valid == 1) {
        fci_log("DisconnectCamera() set connected hosts guid invalid\n");
        if (fci_set_valid_flag(camera, false) != 0)
            fci_log("DisconnectCamera() failed to set hosts guid invalid\n");
    }
    fci_operate_commands_destroy(state, guid);
    fci_transfer_datas_destroy(state, guid);
    fci_send_commands_destroy(state, guid);
    fci_frame_param_requests_destroy(state, guid);
    fci_callbacks_destroy(state, guid);

    fci_arm_unregister_all(state, camera);
    fci_access_camera_list(state, "FireC_DisconnectCamera");
    for (lnode_t* n = list_first(state->cameras); n; n = list_next(state->cameras, n))
        if (lnode_get(n) == camera) {
            list_delete(state->cameras, n);
            lnode_destroy(n);
            fci_camera_unref(camera); // the list's reference
            break;
        }
    fci_unaccess_camera_list(state, "FireC_DisconnectCamera");
    fci_close_camera(state, camera, nullptr);
    held.release();
    fci_camera_unref(camera);
    return FireC_RES_OK;
}
