// The library state, start-up and shut-down, diagnostics and the small
// functions that need no camera protocol.
#include "IsoCamInternal.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

std::atomic<fci_state*> isocam_g_data{nullptr};

namespace {

// Diagnostic lines on the standard error stream; ISOCAM_DIAGNOSTICS=0 in the
// environment at FireC_Init switches them off.
std::atomic<bool> g_stderr{true};
// Serialises FireC_Init and FireC_Exit against each other.
std::mutex g_lifecycle;

void ReadDiagnosticsSwitch()
{
    const char* value = std::getenv("ISOCAM_DIAGNOSTICS");
    g_stderr = !(value && std::strcmp(value, "0") == 0);
}

template <typename Record>
Record* AllocRecord(std::size_t header, std::size_t entry, fuint count)
{
    const std::size_t n = count ? count : 1;
    void* record = std::malloc(header + n * entry);
    if (!record)
        fci_trace_memory_error();
    return static_cast<Record*>(record);
}

int MonthFromName(const char* name)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m)
        if (std::strncmp(name, months[m], 3) == 0)
            return m + 1;
    return 0;
}

int Digits(const char* text, std::size_t count)
{
    char buffer[8] = {};
    std::memcpy(buffer, text, std::min<std::size_t>(count, sizeof buffer - 1));
    return std::atoi(buffer);
}

} // namespace

fci_state* fci_state_get()
{
    return isocam_g_data.load(std::memory_order_acquire);
}

bool fci_stderr_enabled()
{
    return g_stderr.load(std::memory_order_relaxed);
}

void fci_set_stderr_enabled(bool on)
{
    g_stderr = on;
}

void fci_log(const char* format, ...)
{
    if (!fci_stderr_enabled())
        return;
    char line[1024];
    const int prefix = std::snprintf(line, sizeof line, "IsoCam(%16p): ", reinterpret_cast<void*>(pthread_self()));
    va_list args;
    va_start(args, format);
    std::vsnprintf(line + prefix, sizeof line - std::size_t(prefix), format, args);
    va_end(args);
    std::fputs(line, stderr);
}

namespace {

// Calls the trace callback when one is set and takes the line; the memory
// error line goes out at any verbosity.
void Trace(std::uint32_t area, std::uint32_t level, const char* text, bool anyVerbosity)
{
    fci_state* state = fci_state_get();
    if (!state)
        return;
    FireC_TRACE_CALLBACK callback;
    void* user;
    {
        std::lock_guard<std::mutex> lock(state->traceMutex);
        if (!state->trace || !(state->traceMask & area) || (!anyVerbosity && state->traceVerbosity < level))
            return;
        callback = state->trace;
        user = state->traceUser;
    }
    callback(area, level, reinterpret_cast<const signed char*>(text), user);
}

} // namespace

void fci_trace(std::uint32_t area, std::uint32_t level, const char* text)
{
    Trace(area, level, text, false);
}

void fci_trace_memory_error()
{
    Trace(FCI_AREA_GENERAL, 0, "IsoCam: memory allocation error", true);
}

std::uint64_t fci_now_ms()
{
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

void fci_increase_activations(fci_state* state)
{
    fci_trace(FCI_AREA_GENERAL, 4, "fci_increase_activations()");
    std::lock_guard<std::mutex> lock(state->activationMutex);
    ++state->activations;
}

void fci_decrease_activations(fci_state* state)
{
    fci_trace(FCI_AREA_GENERAL, 4, "fci_decrease_activations()");
    std::lock_guard<std::mutex> lock(state->activationMutex);
    --state->activations;
}

void fci_access_camera_list(fci_state* state, const char* name)
{
    state->cameraListMutex.lock();
    if (++state->cameraAccessCount != 1)
        fci_log("fci_access_camera_list: %s - camera_access_count=%d\n", name, state->cameraAccessCount);
}

void fci_unaccess_camera_list(fci_state* state, const char* name)
{
    if (--state->cameraAccessCount != 0)
        fci_log("fci_unaccess_camera_list: %s - camera_access_count=%d\n", name, state->cameraAccessCount);
    state->cameraListMutex.unlock();
}

void fci_hold_event_thread(fci_state* state)
{
    state->appMutex.lock();
    if (!state->runLoopMutex.try_lock()) {
        const char wake = '~';
        while (write(state->pipe[1], &wake, 1) < 0 && errno == EINTR) {
        }
        state->runLoopMutex.lock();
    }
}

void fci_release_event_thread(fci_state* state)
{
    state->runLoopMutex.unlock();
    state->appMutex.unlock();
}

std::uint32_t fci_bswap32(std::uint32_t v)
{
    return __builtin_bswap32(v);
}

void fci_quadlets_to_host(const void* source, std::uint32_t* dest, std::size_t bytes)
{
    const auto* p = static_cast<const std::uint8_t*>(source);
    for (std::size_t q = 0; q < bytes / 4; ++q, p += 4)
        dest[q] = fci_get_be32(p);
}

void fci_camera_ref(fci_camera* camera)
{
    camera->refs.fetch_add(1, std::memory_order_relaxed);
}

void fci_camera_unref(fci_camera* camera)
{
    if (camera->refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    fci_receivestatuslist_destroy(camera);
    fci_frame_buffers_destroy(camera);
    for (fci_range*& range : camera->ranges) {
        delete range;
        range = nullptr;
    }
    if (camera->isoBuffer)
        munmap(camera->isoBuffer, camera->isoBufferBytes);
    delete camera;
}

// ---- state ----

fci_state* fci_state_create()
{
    auto* state = new (std::nothrow) fci_state;
    if (!state)
        return nullptr;
    state->cards = list_create(LISTCOUNT_T_MAX);
    state->nodes = list_create(LISTCOUNT_T_MAX);
    state->cameras = list_create(LISTCOUNT_T_MAX);
    state->operates = list_create(LISTCOUNT_T_MAX);
    state->batches = list_create(LISTCOUNT_T_MAX);
    state->frames = list_create(LISTCOUNT_T_MAX);
    state->transfers = list_create(LISTCOUNT_T_MAX);
    state->queue = list_create(LISTCOUNT_T_MAX);
    if (!state->cards || !state->nodes || !state->cameras || !state->operates || !state->batches ||
        !state->frames || !state->transfers || !state->queue) {
        fci_state_destroy(state);
        return nullptr;
    }
    return state;
}

void fci_state_destroy(fci_state* state)
{
    if (!state)
        return;
    fci_delete_pending(state);
    for (list_t* list : {state->cards, state->nodes, state->cameras, state->operates, state->batches, state->frames,
                         state->transfers, state->queue})
        if (list) {
            list_destroy_nodes(list);
            list_destroy(list);
        }
    for (int& fd : state->pipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    state->loop.reset();
    delete state;
}

// ---- exported functions ----

FireC_RES FireC_SetErrorCallback(FireC_TRACE_CALLBACK callback, fuint mask, fuint verbosity, void* user)
{
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    std::lock_guard<std::mutex> lock(state->traceMutex);
    state->trace = callback;
    state->traceMask = mask;
    state->traceVerbosity = verbosity;
    state->traceUser = user;
    return FireC_RES_OK;
}

FireC_RES FireC_GetVersion(FireC_COMP component, FireC_VERSION* version)
{
    fci_trace(FCI_AREA_GENERAL, 2, "FireC_GetVersion()");
    if (!fci_state_get())
        return FireC_RES_INIT_FAILED;
    if (component != 0 || !version)
        return FireC_RES_ILLEGAL_PARAMETER;
    const char* date = __DATE__;
    version->major = 1;
    version->minor = 8;
    if (std::strlen(date) == 8 && date[2] == '/' && date[5] == '/') {
        version->month = fuint(Digits(date, 2));
        version->day = fuint(Digits(date + 3, 2));
        version->year = fuint(Digits(date + 6, 2));
    } else {
        version->month = fuint(MonthFromName(date));
        version->day = fuint(Digits(date + 3, 3));
        version->year = fuint(Digits(date + 6, 5));
    }
    std::snprintf(version->text, sizeof version->text, "IsoCam built with GCC %s on %s %s", __VERSION__, __DATE__,
                  __TIME__);
    return FireC_RES_OK;
}

FireC_RES FireC_Init(FireC_GENERAL_CALLBACK callback, fusrval user)
{
    if (fci_state_get())
        return FireC_RES_OK;
    std::lock_guard<std::mutex> lifecycle(g_lifecycle);
    if (fci_state_get())
        return FireC_RES_OK;
    ReadDiagnosticsSwitch();
    fci_log("FireC_Init() pid: %d\n", int(getpid()));
    fci_log("FireC_Init() compile from %s %s\n", __DATE__, __TIME__);

    fci_state* state = fci_state_create();
    if (!state)
        return FireC_RES_INIT_FAILED;
    if (const int result = fci_init_os_data(state); result != 0) {
        fci_state_destroy(state);
        return FireC_RES(result);
    }
    if (pipe2(state->pipe, O_CLOEXEC) != 0) {
        fci_state_destroy(state);
        return FireC_RES_INIT_FAILED;
    }
    state->general = callback;
    state->generalUser = user;

    state->appMutex.lock();
    state->runLoopMutex.lock();
    try {
        state->eventThread = std::thread([state] { fci_event_thread_main(state); });
    } catch (const std::system_error&) {
        fci_log("Init() ***** create(): %d\n", -1);
        state->runLoopMutex.unlock();
        state->appMutex.unlock();
        fci_state_destroy(state);
        return FireC_RES_INIT_FAILED;
    }
    fci_log("Init() ***** create(): %d\n", 0);
    // The fixed scheduling priority 59 needs privileges a user process does
    // not have here: the event thread runs at normal priority.
    fci_log("Init() event thread runs at normal priority\n");
    try {
        state->callbackThread = std::thread([state] { fci_callback_thread_main(state); });
    } catch (const std::system_error&) {
        state->exitFlag = 1;
        state->runLoopMutex.unlock();
        state->appMutex.unlock();
        state->eventThread.join();
        fci_cleanup_os_data(state);
        fci_state_destroy(state);
        return FireC_RES_INIT_FAILED;
    }
    isocam_g_data.store(state, std::memory_order_release);
    fci_install_reset_handlers(state);
    state->runLoopMutex.unlock();
    state->appMutex.unlock();
    fci_log("FireC_Init() done\n");
    return FireC_RES_OK;
}

FireC_RES FireC_Exit()
{
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_OK;
    std::lock_guard<std::mutex> lifecycle(g_lifecycle);
    state = fci_state_get();
    if (!state)
        return FireC_RES_OK;
    fci_trace(FCI_AREA_GENERAL, 2, "FireC_Exit()");
    fci_increase_activations(state);
    for (;;) {
        std::uint64_t guid = 0;
        bool closing = false;
        fci_access_camera_list(state, "FireC_Exit");
        if (lnode_t* first = list_first(state->cameras)) {
            auto* camera = static_cast<fci_camera*>(lnode_get(first));
            guid = camera->guid;
            closing = camera->closing;
        }
        const bool empty = list_isempty(state->cameras);
        fci_unaccess_camera_list(state, "FireC_Exit");
        if (empty)
            break;
        if (closing) // another thread is disconnecting it
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else
            FireC_DisconnectCamera(guid);
    }
    fci_decrease_activations(state);

    state->exitFlag = 1;
    {
        std::lock_guard<std::mutex> lock(state->queueMutex);
        state->queueCond.notify_all();
    }
    state->eventThread.join();
    state->callbackThread.join();
    fci_log("joined ");
    {
        std::unique_lock<std::mutex> lock(state->isoThreadMutex);
        state->isoThreadCond.wait(lock, [state] { return state->isoThreads == 0; });
    }

    fci_cleanup_os_data(state);
    {
        std::lock_guard<std::mutex> lock(state->nodeListMutex);
        while (lnode_t* n = list_del_first(state->nodes)) {
            auto* node = static_cast<fci_node*>(lnode_get(n));
            lnode_destroy(n);
            if (!node)
                fci_log("%s invalid firewire-node in list %p!\n", "FireC_Exit()", static_cast<void*>(state->nodes));
            else
                fci_delete_node(state, node);
        }
    }
    {
        std::lock_guard<std::mutex> lock(state->cardListMutex);
        while (lnode_t* n = list_del_first(state->cards)) {
            auto* card = static_cast<fci_card*>(lnode_get(n));
            lnode_destroy(n);
            if (!card)
                fci_log("%s invalid interface-card in list %p!\n", "FireC_Exit()", static_cast<void*>(state->cards));
            else
                fci_delete_card(card);
        }
    }
    fci_log("FireC_Exit() 4\n");
    fci_log("FireC_Exit() 5\n");
    fci_delete_pending(state);
    fci_log("FireC_Exit() 6\n");
    isocam_g_data.store(nullptr, std::memory_order_release);
    fci_state_destroy(state);
    fci_log("FireC_Exit() 7\n");
    return FireC_RES_OK;
}

FireC_INTERNAL_INFO* FireC_GetInternalInfo()
{
    // One record per calling thread, so that concurrent callers never write
    // each other's figures.
    static thread_local FireC_INTERNAL_INFO info;
    fci_state* state = fci_state_get();
    if (!state) {
        fint* fields = &info.nodes;
        for (int i = 0; i < 12; ++i)
            fields[i] = -1;
        return &info;
    }
    info = FireC_INTERNAL_INFO();
    {
        std::lock_guard<std::mutex> lock(state->nodeListMutex);
        for (lnode_t* n = list_first(state->nodes); n; n = list_next(state->nodes, n)) {
            const auto* node = static_cast<fci_node*>(lnode_get(n));
            ++info.nodes;
            if (node && node->valid == 1)
                ++info.nodesPresent;
            else
                ++info.nodesAbsent;
        }
    }
    {
        std::lock_guard<std::mutex> lock(state->cardListMutex);
        info.cards = fint(list_count(state->cards));
    }
    fci_access_camera_list(state, "FireC_GetInternalInfo");
    for (lnode_t* n = list_first(state->cameras); n; n = list_next(state->cameras, n)) {
        const auto* camera = static_cast<fci_camera*>(lnode_get(n));
        ++info.cameras;
        if (camera->valid == 1)
            ++info.camerasPresent;
        else
            ++info.camerasAbsent;
    }
    fci_unaccess_camera_list(state, "FireC_GetInternalInfo");
    const auto count = [](std::mutex& m, list_t* list) {
        std::lock_guard<std::mutex> lock(m);
        return fint(list_count(list));
    };
    info.callbacksQueued = count(state->queueMutex, state->queue);
    info.batchPending = count(state->batchMutex, state->batches);
    info.operatePending = count(state->operateMutex, state->operates);
    info.transfersPending = count(state->transferMutex, state->transfers);
    {
        std::lock_guard<std::mutex> lock(state->activationMutex);
        info.activations = state->activations;
    }
    return &info;
}

FireC_FRAME_FEATURES* FireC_Alloc_FRAME_FEATURES(fuint count)
{
    return AllocRecord<FireC_FRAME_FEATURES>(offsetof(FireC_FRAME_FEATURES, features), sizeof(FireC_FRAME_FEATURE),
                                             count);
}

FireC_FRAME_SEQUENCE* FireC_Alloc_FRAME_SEQUENCE(fuint count)
{
    return AllocRecord<FireC_FRAME_SEQUENCE>(offsetof(FireC_FRAME_SEQUENCE, frames),
                                             sizeof(FireC_FRAME_SEQUENCE_ENTRY), count);
}

FireC_ACQPARA* FireC_Alloc_ACQPARA(fuint count)
{
    return AllocRecord<FireC_ACQPARA>(offsetof(FireC_ACQPARA, frames), sizeof(fuint), count);
}

void FireC_Free(void* record)
{
    std::free(record);
}

fuint FireC_LockBuffer(FireC_BUFFER* buffer)
{
    if (!buffer || !buffer->data)
        return 1;
    return mlock(buffer->data, buffer->size) == 0 ? 0 : 1;
}

fuint FireC_UnlockBuffer(FireC_BUFFER* buffer)
{
    if (!buffer || !buffer->data)
        return 1;
    munlock(buffer->data, buffer->size);
    return 0;
}

FireC_RES FireC_CanHandle(fuint64 guid)
{
    return fci_is_supported_camera(guid) ? FireC_RES_OK : FireC_RES_FAILED;
}

FireC_RES FireC_InternConfig(fuint64 guid, void* value, fuint id)
{
    fci_state* state = fci_state_get();
    if (!state)
        return FireC_RES_INIT_FAILED;
    fci_camera_handle camera(fci_find_camera(state, guid, true));
    if (!camera)
        return FireC_RES_CAMERA_DISCONNECTED;
    if (id > 9)
        return FireC_RES_ILLEGAL_PARAMETER;
    if (!value)
        return FireC_RES_OK;
    auto* number = static_cast<fint*>(value);
    switch (id) {
    case 2:
        *number = camera->payload;
        break;
    case 8:
        camera->frameTimeoutMs = std::max<fint>(0, *number);
        break;
    case 9:
        *number = camera->speed;
        break;
    default:
        break;
    }
    return FireC_RES_OK;
}

fint FireC_GetFrameTransferMode(fuint64 guid)
{
    fci_state* state = fci_state_get();
    if (!state)
        return -2;
    const fci_activation active(state);
    const fci_camera_handle camera(fci_find_camera(state, guid, true));
    if (!camera)
        return -2;
    return camera->acquisitionRunning ? 1 : -1;
}
