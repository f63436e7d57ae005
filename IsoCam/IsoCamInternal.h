// IsoCam inside: the library state, the records of nodes, cards, connected
// cameras and pending requests, and the internal functions shared by the
// sources.
//
// Locking. An API call that touches FireWire objects "holds the event
// thread": it takes the application mutex, then the run-loop mutex (with the
// wake-up pipe handshake). The event thread holds the run-loop mutex while it
// runs its loop, so every platform call-back, answer handler and timer runs
// with it held too. The mutable fields of node, card and camera records that
// are not atomics are therefore touched only by a thread that holds the
// run-loop mutex. Lock order, outer to inner: a camera's acquisition mutex,
// its frame-request mutex, the application mutex, the run-loop mutex, the
// node-list or card-list mutex, the camera-list mutex (membership and
// references of connected cameras only), one pending-list mutex, a request's
// own mutex, a camera's receive-status or reset mutex; the callback-queue,
// activation, unique-id and trace mutexes are leaves.
#pragma once

#include "IsoCam.h"
#include "IsoCamList.h"

#include "FwPlatform.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// ---- constants ----
constexpr std::uint64_t C1394_ADDR_START_HOSTGUID = 0xA000'0000'0000ull;
constexpr std::uint64_t C1394_ADDR_START_HGUID_VALID = 0xA000'0000'0008ull;
constexpr std::uint64_t C1394_ADDR_START_HOST_ADDR = 0xA000'0000'0010ull;
constexpr std::uint64_t C1394_ADDR_START_COMMAND = 0xA000'0000'0030ull;
constexpr std::uint64_t C1394_ADDR_START_FRM_REQUEST = 0xA000'0000'0060ull;
constexpr std::uint64_t C1394_ADDR_START_DATA_REQUEST = 0xA000'0000'0090ull;
constexpr std::uint32_t FCI_VALID_MARK = 0x11111111;
constexpr std::uint32_t FCI_INVALID_MARK = 0x44444444;

constexpr std::uint32_t ARM_TAG_CODE_RESPONSE_A = 1;
constexpr std::uint32_t ARM_TAG_CODE_RESPONSE_B = 2;
constexpr std::uint32_t ARM_TAG_CODE_MESSAGE = 3;
constexpr std::uint32_t ARM_TAG_CODE_FRAME_STATUS = 4;
constexpr std::uint32_t ARM_TAG_CODE_FRAME_PARAM = 5;
constexpr std::uint32_t ARM_TAG_WRITE_DATA = 256;
constexpr std::uint32_t ARM_TAG_WRITE_DATA_READY = 257;
constexpr std::uint32_t ARM_TAG_READ_DATA = 258;
constexpr std::uint32_t ARM_TAG_READ_DATA_2 = 259;

constexpr std::uint32_t FCI_ARM_WRITE = 1;
constexpr std::uint32_t FCI_ARM_READ = 2;

constexpr int FCI_MAX_FOUND_CAMERAS = 1024;
constexpr int FCI_FRAME_INFOS = 40;
constexpr int FCI_MAX_FRAMES_ORDERED = 44;
constexpr int FCI_MAX_FEATURES_SET = 11;
constexpr int FCI_MAX_FEATURES_LISTED = 44;
constexpr int FCI_FEATURES_PER_BLOCK = 47;
constexpr std::uint32_t FCI_FRAME_ANSWER_BYTES = 192;
constexpr std::uint32_t FCI_MESSAGE_BYTES = 128;
constexpr std::uint32_t FCI_MIN_PAYLOAD = 4;
constexpr std::uint32_t FCI_MAX_PAYLOAD = 4096;

constexpr std::uint32_t FCI_ISO_RECV_PER_CB = 50;
constexpr std::uint32_t FCI_ISO_CB_PER_FRAME = 80;
constexpr std::uint32_t FCI_ISO_PACKETS = FCI_ISO_RECV_PER_CB * FCI_ISO_CB_PER_FRAME;
constexpr double FCI_ISO_SEC_PER_PACKET = 0.000125;
constexpr std::uint32_t FCI_ISO_EMPTY_MARKER = 0xFF00FF00;
constexpr int FCI_ISO_SPEED = 2;
constexpr int FCI_DEFAULT_FRAME_TIMEOUT_MS = 2000;

constexpr std::uint32_t FCI_AREA_CONNECT = 1;
constexpr std::uint32_t FCI_AREA_COMMAND = 2;
constexpr std::uint32_t FCI_AREA_DATA = 4;
constexpr std::uint32_t FCI_AREA_FRAME = 8;
constexpr std::uint32_t FCI_AREA_GENERAL = 16;

constexpr std::int32_t FCI_PENDING = -3;
constexpr std::int32_t FCI_DISCONNECTED = -2;

// ---- records ----
struct fci_card;
struct fci_camera;

// A host address range (pseudo address space) and what it is for.
struct fci_range {
    std::unique_ptr<FwPseudoAddressSpace> space;
    std::uint32_t tag = 0;
    std::uint32_t size = 0;
    std::uint64_t address = 0; // 48 bits
};

// One FireWire node as the bus reports it, host adapters included.
struct fci_node {
    std::uint64_t guid = 0;
    int valid = 2; // 2 published, 1 placed, 0 gone
    fci_card* card = nullptr;
    std::uint16_t nodeId = kFwNoNodeID;
    FwObjectRef object;
    std::shared_ptr<FwDeviceInterface> iface;
    bool opened = false;
    std::unique_ptr<FwNotification> interest;
    bool isCamera = false;
    bool isCard = false;
};

struct fci_card {
    std::uint64_t guid = 0;
    int valid = 1;
    fci_node* node = nullptr;
};

struct fci_frame_info {
    std::int32_t repetitions = 0;
    std::int32_t packets = 0;
    std::int32_t repCounter = 0;
    std::int32_t packetCounter = 0;
};

struct fci_frame_buffer {
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    std::uint8_t status = 0;
    std::int32_t done = 0;
    std::int32_t handedOver = 0;
};

struct fci_receive_status_t {
    std::uint32_t packetsArrived = 0;
    fci_frame_buffer* buffer = nullptr;
    std::uint64_t missing = 0;
    std::uint32_t statusPresent = 0;
    std::uint64_t frameIndex = 0;
    std::uint64_t repetition = 0;
    std::uint64_t frameStatus = 0;
    std::uint32_t deliver = 0;
    std::uint32_t timedOut = 0;
};

// The position of the receive-status list: where the next frame status belongs.
struct fci_receive_position {
    fci_frame_buffer* buffer = nullptr;
    std::int32_t activeIndex = 0;
    std::int32_t frameIndex = 0;
    std::int32_t repCounter = 0;
};

// A connected camera: a copy of its node's identity and everything the
// connection, the frame transfer and the receive side keep. Reference
// counted: the connected list holds one reference, every user another.
struct fci_camera {
    std::atomic<int> refs{1};
    bool closing = false; // disconnecting: no longer found by the API

    // identity (taken over from the node record)
    std::uint64_t guid = 0;
    std::atomic<int> valid{2};
    fci_card* card = nullptr;
    std::uint16_t nodeId = kFwNoNodeID;
    FwObjectRef object;
    std::shared_ptr<FwDeviceInterface> iface;
    bool opened = false;

    // connection
    FireC_DEVICE_CALLBACK deviceCallback = nullptr;
    fusrval deviceUser = nullptr;
    fci_range* ranges[6] = {}; // by tag 1 to 5

    // frame transfer
    std::atomic<std::int32_t> channel{-1};
    std::atomic<std::int32_t> speed{std::int32_t(0x80000000)};
    std::atomic<std::int32_t> payload{-1};
    bool continuous = false;
    // Cycles through the frame plan that a finite acquisition runs, and those done.
    std::int32_t planCycles = 1;
    std::int32_t cyclesDone = 0;
    std::atomic<int> acquisitionRunning{0};
    fci_frame_info frameInfo[FCI_FRAME_INFOS];
    fci_frame_info* active[FCI_FRAME_INFOS + 1] = {};
    std::int32_t currentActive = 0; // the packets' current entry of the active list
    // Whether this acquisition's stream marks frame starts in the packets'
    // sync field: -1 until its first packet tells, then 0 or 1.
    std::int32_t streamMarked = -1;
    // A frame whose start was lost has been failed: its remaining packets
    // are dropped until the next start.
    bool skippingFrame = false;
    FireC_FRAME_CALLBACK frameCallback = nullptr;
    fusrval frameUser = nullptr;
    list_t* frameBuffers = nullptr; // ring of fci_frame_buffer, client order
    fci_frame_buffer* packetBuffer = nullptr;
    std::mutex rsMutex;
    list_t* receiveStatus = nullptr;
    fci_receive_position rsPosition;

    // receive side
    std::unique_ptr<FwRemoteIsochPort> remotePort;
    std::unique_ptr<FwLocalIsochPort> localPort;
    std::unique_ptr<FwIsochChannel> isoChannel;
    std::uint8_t* isoBuffer = nullptr;
    std::size_t isoBufferBytes = 0;
    std::vector<std::uint8_t*> slots;
    std::uint32_t slotSize = 0;
    std::int32_t lastConsumed = -1; // -1: the label, before the first slot
    // The slot whose next packet comes after the ring was full (packets the
    // bus had then were lost), or -1.
    std::int32_t gapSlot = -1;
    bool finalized = false;
    bool isoNotification = false;
    bool flushTimerValid = false;
    std::uint64_t flushTimer = 0;
    std::uint32_t packetsTaken = 0;
    std::int32_t watchdog = 0;
    std::int32_t packetsPending = 0;
    std::int32_t abortFlag = 0;
    std::atomic<std::int32_t> frameTimeoutMs{FCI_DEFAULT_FRAME_TIMEOUT_MS};

    // locks
    std::mutex acquisitionMutex;
    std::mutex frameRequestMutex;
    std::mutex resetMutex; // guards the reset state
    std::condition_variable resetCond;
    bool inReset = false;
    int resetCleanups = 0;
    bool abortedByReset = false;

    // a close of the platform side that waits for the isochronous finalize
    bool closePending = false;
    void (*closeCompletion)(fci_camera*) = nullptr;
    std::uint64_t closeGuid = 0;
};

// Head of every request that waits for an answer. The request has no
// deadline until fci_start_answer_time: the time a caller waits for its turn
// or for the bus to take the request is not the back's time to answer.
struct fci_wait_head {
    static constexpr std::uint64_t kNoDeadline = ~std::uint64_t(0);
    std::int32_t status = FCI_PENDING;
    std::mutex mutex;
    std::condition_variable cond;
    std::uint32_t timeoutMs = 0;
    std::atomic<std::uint64_t> deadline{kNoDeadline}; // monotonic milliseconds
    std::uint64_t owner = 0;                          // camera GUID
};

struct fci_operate_cmd {
    fci_wait_head head;
    FireC_REQUEST* request = nullptr;
    std::uint16_t uid = 0;
    std::uint32_t frame[9] = {};
};

struct fci_send_cmd {
    fci_wait_head head;
    FireC_REQUEST* request = nullptr;
    FireC_RESPONSE_CALLBACK callback = nullptr;
    std::uint16_t uid = 0;
    fusrval user = nullptr;
};

struct fci_transfer_data_t {
    fci_wait_head head;
    std::uint32_t rounded = 0;
    std::uint32_t length = 0;
    std::uint8_t dataId = 0;
    std::uint8_t set = 0;
    bool toCamera = false;
    fci_range* dataRange = nullptr;
    fci_range* readyRange = nullptr;
    std::uint8_t* data = nullptr;
    std::vector<std::uint8_t> copy; // the host-to-camera data as the camera reads it
};

struct fci_frame_param_request {
    fci_wait_head head;
    std::uint32_t answer[FCI_FRAME_ANSWER_BYTES / 4] = {};
};

// A queued client callback.
struct fci_callback {
    std::uint64_t owner = 0;
    std::uint32_t type = 0; // 0 general, 1 device, 2 response, 3 frame
    void* callback = nullptr;
    std::uint32_t status = 0;
    fusrval user = nullptr;
    std::uint32_t nodes = 0;
    std::uint8_t* message = nullptr;
    FireC_REQUEST* request = nullptr;
    FireC_BUFFER buffer = {nullptr, 0};
    std::uint32_t cameras = 0;
    std::uint64_t guid = 0;
};

// The one library state of the process.
struct fci_state {
    std::atomic<int> exitFlag{0};
    int pipe[2] = {-1, -1};
    std::thread eventThread;
    std::thread callbackThread;

    std::mutex appMutex;
    std::mutex runLoopMutex;
    std::mutex activationMutex;
    int activations = 0;

    std::mutex cardListMutex;
    list_t* cards = nullptr;
    int cardCount = 0;
    std::mutex nodeListMutex;
    list_t* nodes = nullptr;
    std::atomic<int> nodeFigure{0};

    std::mutex cameraListMutex;
    list_t* cameras = nullptr;
    int cameraAccessCount = 0;

    std::uint64_t found[FCI_MAX_FOUND_CAMERAS] = {};
    std::uint64_t foundCount = 0;

    FireC_GENERAL_CALLBACK general = nullptr;
    fusrval generalUser = nullptr;

    std::mutex traceMutex;
    FireC_TRACE_CALLBACK trace = nullptr;
    void* traceUser = nullptr;
    std::uint32_t traceMask = 0;
    std::uint32_t traceVerbosity = 0;

    std::mutex uidMutex;
    std::int32_t uid = 0;

    std::mutex operateMutex;
    list_t* operates = nullptr;
    std::mutex batchMutex;
    list_t* batches = nullptr;
    std::mutex frameMutex;
    list_t* frames = nullptr;
    std::mutex transferMutex;
    list_t* transfers = nullptr;

    std::mutex queueMutex;
    std::condition_variable queueCond;
    list_t* queue = nullptr;

    // platform side
    FwPlatform* platform = nullptr;
    std::mutex runLoopRefMutex;
    std::unique_ptr<RunLoop> loop;
    RunLoop* runLoopRef = nullptr;
    RunLoop::TimerId periodicTimer = 0;
    RunLoop::SourceId pipeSource = 0;
    std::unique_ptr<FwNotification> cardPublish;
    std::unique_ptr<FwNotification> nodePublish;
    std::atomic<int> invalidNodes{0};
    int heartbeat = 0;
    std::atomic<int> liveRanges{0};
    std::atomic<int> totalRanges{0};

    // detached bus-reset threads still running
    std::mutex isoThreadMutex;
    std::condition_variable isoThreadCond;
    int isoThreads = 0;
};

// ---- library state, diagnostics and small helpers (IsoCamLibrary.cpp) ----
extern std::atomic<fci_state*> isocam_g_data;
fci_state* fci_state_get();
// Creates the lists and mutexes of a state without threads or platform.
fci_state* fci_state_create();
void fci_state_destroy(fci_state* state);
bool fci_stderr_enabled();
void fci_set_stderr_enabled(bool on);
void fci_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void fci_trace(std::uint32_t area, std::uint32_t level, const char* text);
void fci_trace_memory_error();
std::uint64_t fci_now_ms();
void fci_increase_activations(fci_state* state);
void fci_decrease_activations(fci_state* state);
// Counts one API call in progress for the life of the object.
class fci_activation {
public:
    explicit fci_activation(fci_state* state) : mState(state) { fci_increase_activations(state); }
    ~fci_activation() { fci_decrease_activations(mState); }
    fci_activation(const fci_activation&) = delete;
    fci_activation& operator=(const fci_activation&) = delete;

private:
    fci_state* mState;
};
void fci_access_camera_list(fci_state* state, const char* name);
void fci_unaccess_camera_list(fci_state* state, const char* name);
// Holding the event thread (application mutex, then the run-loop mutex).
void fci_hold_event_thread(fci_state* state);
void fci_release_event_thread(fci_state* state);
// Holds the event thread from construction to destruction; release() and
// hold() let go of it and take it again in between.
class fci_event_thread_hold {
public:
    explicit fci_event_thread_hold(fci_state* state) : mState(state) { hold(); }
    ~fci_event_thread_hold()
    {
        if (mHeld)
            release();
    }
    fci_event_thread_hold(const fci_event_thread_hold&) = delete;
    fci_event_thread_hold& operator=(const fci_event_thread_hold&) = delete;
    void hold()
    {
        fci_hold_event_thread(mState);
        mHeld = true;
    }
    void release()
    {
        fci_release_event_thread(mState);
        mHeld = false;
    }

private:
    fci_state* mState;
    bool mHeld = false;
};
std::uint32_t fci_bswap32(std::uint32_t v);
// One big-endian quadlet as the bus carries it.
inline std::uint32_t fci_get_be32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
inline void fci_put_be32(std::uint8_t* out, std::uint32_t v)
{
    out[0] = std::uint8_t(v >> 24);
    out[1] = std::uint8_t(v >> 16);
    out[2] = std::uint8_t(v >> 8);
    out[3] = std::uint8_t(v);
}
// Converts n/4 big-endian quadlets into host words.
void fci_quadlets_to_host(const void* source, std::uint32_t* dest, std::size_t bytes);

// A reference to a connected camera.
void fci_camera_ref(fci_camera* camera);
void fci_camera_unref(fci_camera* camera);
class fci_camera_handle {
public:
    fci_camera_handle() = default;
    explicit fci_camera_handle(fci_camera* camera) : mCamera(camera) {}
    ~fci_camera_handle() { reset(); }
    fci_camera_handle(const fci_camera_handle&) = delete;
    fci_camera_handle& operator=(const fci_camera_handle&) = delete;
    fci_camera* get() const { return mCamera; }
    fci_camera* operator->() const { return mCamera; }
    explicit operator bool() const { return mCamera != nullptr; }
    void reset()
    {
        if (mCamera)
            fci_camera_unref(mCamera);
        mCamera = nullptr;
    }

private:
    fci_camera* mCamera = nullptr;
};

// ---- connection (IsoCamConnection.cpp) ----
bool fci_is_supported_camera(std::uint64_t guid);
void fci_search_cameras(fci_state* state);
// Under the node-list mutex: the first record with the GUID that has not vanished.
fci_node* fci_get_node(fci_state* state, std::uint64_t guid);
// Under the camera-list mutex: the first connected, not closing camera.
fci_camera* fci_get_connected_camera(fci_state* state, std::uint64_t guid, bool requirePresent);
// Takes the camera-list access itself and returns a reference.
fci_camera* fci_find_camera(fci_state* state, std::uint64_t guid, bool requirePresent);
bool fci_is_a_camera(fci_state* state, std::uint64_t guid);
bool fci_is_valid_flag_set(fci_camera* camera);
int fci_set_valid_flag(fci_camera* camera, bool valid);
std::uint64_t fci_read_connected_guid(fci_camera* camera);
bool fci_is_local_guid(fci_state* state, std::uint64_t guid);
int fci_set_own_guid(fci_camera* camera);
int fci_map_address_range(fci_state* state, fci_camera* camera, std::uint32_t type);
// Sets the valid mark and host GUID when needed, and maps all answer ranges again.
void fci_reclaim_camera(fci_state* state, fci_camera* camera, bool remap);
void fci_delete_invalid_nodes(fci_state* state);
void fci_found_append(fci_state* state, std::uint64_t guid);
void fci_found_remove(fci_state* state, std::uint64_t guid);

// ---- commands and transfers (IsoCamCommands.cpp) ----
std::uint16_t fci_get_next_unique_13(fci_state* state);
void fci_init_event_helper(fci_wait_head& head, std::uint32_t timeoutMs, std::uint64_t owner);
// The answer time of the request starts now.
void fci_start_answer_time(fci_wait_head& head);
// Writes the request to the back (fci_write_node's result); once it is
// written, its answer time starts.
int fci_write_request(fci_camera* camera, std::uint64_t address, std::uint32_t size, const void* data,
                      fci_wait_head& head);
std::int32_t fci_wait_with_helper(fci_wait_head& head);
void fci_cancel_helper(fci_wait_head& head, std::int32_t value);
FireC_RES fci_transfer_data(fci_state* state, std::uint64_t guid, std::uint32_t length, std::uint8_t* data,
                            std::uint32_t dataId, std::uint32_t set, const std::uint8_t* parameter,
                            std::uint32_t timeout, bool toCamera);
void fci_check_pending_actions_for_timeout(fci_state* state);
void fci_operate_commands_destroy(fci_state* state, std::uint64_t guid);
void fci_send_commands_destroy(fci_state* state, std::uint64_t guid);
void fci_transfer_datas_destroy(fci_state* state, std::uint64_t guid);
void fci_frame_param_requests_destroy(fci_state* state, std::uint64_t guid);
void fci_callbacks_destroy(fci_state* state, std::uint64_t guid);
// Drops the camera's frame callbacks still queued: those of an acquisition
// its client has been told is over (a refused start, an abort) would
// otherwise reach the client during its next acquisition.
void fci_frame_callbacks_withdraw(fci_state* state, std::uint64_t guid);
void fci_delete_pending(fci_state* state);

// ---- frames (IsoCamFrames.cpp) ----
// The client's first frame buffer, or null.
fci_frame_buffer* fci_first_frame_buffer(fci_camera* camera);
// The buffer after this one in the ring of frame buffers, the first after the
// last; null when the buffer is not in the ring.
fci_frame_buffer* fci_next_frame_buffer(fci_camera* camera, const fci_frame_buffer* buffer);
// Frees the ring of frame buffers and the ring itself.
void fci_frame_buffers_destroy(fci_camera* camera);
void fci_camera_cleanup_acquisition(fci_state* state, fci_camera* camera);
void fci_reset_frame_transfer(fci_camera* camera);
int fci_receivestatuslist_create(fci_camera* camera);
int fci_receivestatuslist_destroy(fci_camera* camera);
int fci_receivestatuslist_framestatus_add(fci_camera* camera, std::uint64_t frameIndex, std::uint64_t repetition,
                                          std::uint64_t frameStatus, std::uint32_t deliver,
                                          fci_receive_status_t* out);
int fci_receivestatuslist_packetstatus_add(fci_camera* camera, fci_frame_buffer* buffer, std::uint64_t missing,
                                           std::uint64_t frameIndex, std::uint64_t repetition,
                                           fci_receive_status_t* out);
int fci_receivestatuslist_packetstatus_set(fci_camera* camera, std::uint64_t missing, fci_receive_status_t* out);
int fci_receivestatuslist_ispacketspending(fci_camera* camera, int* out);
int fci_receivestatuslist_currentframestatus(fci_camera* camera, std::uint64_t frameIndex, std::uint64_t repetition,
                                             fci_receive_position* out);
int fci_receivestatuslist_receivestatus_timeout(fci_camera* camera);
int fci_receivestatuslist_receivestatus_destroy(fci_camera* camera);
// Retires the entry of the frame whose packets arrive (the newest with
// packets) as failed: removed when the back's status of it is in already,
// else marked timed out, so that its status, once it comes, is matched to
// it and dropped instead of passing for the next frame's.
int fci_receivestatuslist_packetstatus_fail(fci_camera* camera);
// Removes the entries of failed frames whose status has come: nothing more
// belongs to them.
void fci_receivestatuslist_drop_finished_failures(fci_camera* camera);
// Whether any entry still waits for packets or for its frame status.
int fci_receivestatuslist_isframepending(fci_camera* camera);

// ---- callback queue (IsoCamCallbackQueue.cpp) ----
void fci_enqueue_general_callback(fci_state* state, FireC_GENERAL_CALLBACK callback, FireC_GEN_STATUS status,
                                  fusrval user, std::uint32_t nodes, std::uint32_t cameras, std::uint64_t guid);
void fci_enqueue_device_callback(fci_state* state, FireC_DEVICE_CALLBACK callback, FireC_DEV_STATUS status,
                                 fusrval user, std::uint64_t guid, std::uint8_t* message);
void fci_enqueue_response_callback(fci_state* state, FireC_RESPONSE_CALLBACK callback, FireC_RESP_STATUS status,
                                   fusrval user, FireC_REQUEST* command, std::uint64_t owner);
void fci_enqueue_frame_callback(fci_state* state, FireC_FRAME_CALLBACK callback, std::uint32_t status, fusrval user,
                                const fci_frame_buffer* buffer, std::uint64_t guid);
void fci_enqueue_callback(fci_state* state, fci_callback* record, std::uint64_t owner);
void fci_callback_thread_main(fci_state* state);
// Sends a general notification when a general callback is installed.
void fci_notify_general(fci_state* state, FireC_GEN_STATUS status, std::uint64_t guid);

// ---- answers (IsoCamAnswers.cpp) ----
void fci_arm_write_handler(FwPseudoAddressSpace& space, FwCommandID command, std::uint32_t length, const void* data,
                           std::uint16_t srcNodeId, std::uint32_t destHi, std::uint32_t destLo, std::uint32_t tag);
void fci_arm_read_handler(FwPseudoAddressSpace& space, FwCommandID command, std::uint32_t length,
                          std::uint32_t offset, std::uint16_t srcNodeId, std::uint32_t destHi, std::uint32_t destLo,
                          std::uint32_t tag);
void fci_arm_skipped_handler(FwPseudoAddressSpace& space, FwCommandID command, std::uint32_t skipped);
void fci_handle_arm_frame_status(fci_state* state, fci_camera* camera, std::uint32_t length, const std::uint8_t* data);
void fci_handle_arm_frame_param(fci_state* state, fci_camera* camera, std::uint32_t length, const std::uint8_t* data);
void fci_handle_arm_response_type_a(fci_state* state, fci_camera* camera, std::uint32_t length,
                                    const std::uint8_t* data);
void fci_handle_arm_response_type_b(fci_state* state, fci_camera* camera, std::uint32_t length,
                                    const std::uint8_t* data);
void fci_handle_arm_read_data(fci_state* state, fci_camera* camera, std::uint64_t offset, std::uint32_t length,
                              const std::uint8_t* data);
void fci_handle_arm_transfer_data_ready(fci_state* state, fci_camera* camera, std::uint64_t offset,
                                        std::uint32_t length, const std::uint8_t* data);
void fci_handle_arm_message(fci_state* state, fci_camera* camera, std::uint32_t length, const std::uint8_t* data);
// Maps a ready record's success code to a result code.
FireC_RES fci_map_success_code(std::uint32_t code);

// ---- isochronous receive (IsoCamReceive.cpp) ----
// The page-aligned block of packet slots, all of them empty.
struct fci_iso_block {
    std::uint8_t* base = nullptr;
    std::size_t bytes = 0;
    std::uint32_t slotSize = 0;
    std::vector<std::uint8_t*> slots;
};
int fci_iso_block_create(std::uint32_t payload, std::uint32_t slots, fci_iso_block& block);
void fci_iso_block_release(fci_iso_block& block);
// Builds the receive program; a block made beforehand (outside the event
// thread's hold, since filling fresh pages takes a while) is taken over.
int fci_iso_recv_init(fci_state* state, fci_camera* camera, std::uint32_t packetsPerCallback, std::uint32_t groups,
                      fci_iso_block* prepared = nullptr);
int fci_iso_recv_start(fci_camera* camera);
int fci_iso_stop(fci_state* state, fci_camera* camera);
int fci_iso_shutdown(fci_state* state, fci_camera* camera);
void fci_iso_read_handler(fci_state* state, fci_camera* camera, std::uint32_t group);
std::uint32_t fci_iso_read_handler_ex(fci_state* state, fci_camera* camera, std::uint32_t first, bool checkMarker,
                                      std::uint32_t count);
// One packet of the stream: sync is its header's sync field (1 marks the
// first packet of a frame in a stream that marks them); afterGap tells that
// the ring was full before it came, so packets may have been lost there.
int fci_handle_iso_buffer(fci_state* state, fci_camera* camera, const std::uint8_t* payload, std::uint32_t length,
                          std::uint32_t sync = 0, bool afterGap = false);
int fci_iso_recv_flush(fci_state* state, fci_camera* camera);
// Takes in every packet that has arrived in the ring so far; with `keep`
// false they are dropped (packets of an acquisition that ended). Returns the
// number taken.
std::uint32_t fci_iso_recv_take_arrived(fci_state* state, fci_camera* camera, bool keep);
// The same within the current call-back group, short of its last packet, so
// that the group's call-procedure still finds the packets it counts on.
std::uint32_t fci_iso_recv_take_in_group(fci_state* state, fci_camera* camera);
std::uint32_t fci_get_isoch_flush_timer(fci_camera* camera);
void fci_start_isoch_flush_timer(fci_state* state, fci_camera* camera, std::uint32_t packets);
void fci_stop_isoch_flush_timer(fci_state* state, fci_camera* camera);
void fci_isoch_flush_timer_callback(fci_state* state, fci_camera* camera);
void fci_iso_callback_finalize(fci_state* state, fci_camera* camera);
int fci_finalize_stop(fci_state* state, fci_camera* camera);
void fci_frame_watchdog(fci_state* state, fci_camera* camera);
int isocam_iso_thread_create(fci_state* state, void (*procedure)(fci_state*, fci_camera*), fci_camera* camera);
void isocam_iso_sleep_thread_main(fci_state* state, fci_camera* camera);
void isocam_iso_wakeup_thread_main(fci_state* state, fci_camera* camera);
// Packet slot layout of the receive buffer.
struct fci_slot_layout {
    std::uint32_t slotSize = 0;
    std::uint32_t perGroup = 0;  // L
    std::uint32_t groupPages = 0; // M
    std::uint32_t pages = 0;
};
fci_slot_layout fci_iso_layout(std::uint32_t payload, std::uint32_t page, std::uint32_t slots);

// ---- event thread and platform access (IsoCamPlatform.cpp) ----
int fci_init_os_data(fci_state* state);
void fci_cleanup_os_data(fci_state* state);
void fci_event_thread_main(fci_state* state);
bool fci_is_in_run_loop_thread(fci_state* state);
int fci_read_node(FwDeviceInterface* iface, bool opened, std::uint64_t address, std::uint32_t size, void* buffer);
int fci_write_node(fci_camera* camera, std::uint64_t address, std::uint32_t size, const void* data);
fci_range* fci_arm_register(fci_state* state, fci_camera* camera, std::uint32_t size, std::uint32_t tag,
                            std::uint32_t mode, void* backing);
fci_range* fci_arm_register_write(fci_state* state, fci_camera* camera, std::uint32_t size, std::uint32_t tag);
fci_range* fci_arm_register_read(fci_state* state, fci_camera* camera, std::uint32_t size, std::uint32_t tag,
                                 void* buffer);
void fci_arm_unregister(fci_state* state, fci_camera* camera, fci_range* range);
void fci_arm_unregister_all(fci_state* state, fci_camera* camera);
bool fci_is_camera_full_connected(fci_camera* camera);
int fci_prepare_camera(fci_state* state, fci_camera* camera);
void fci_close_camera(fci_state* state, fci_camera* camera, void (*completion)(fci_camera*));
void fci_finalize_close_camera(fci_state* state, fci_camera* camera);

// ---- discovery and bus events (IsoCamDiscovery.cpp) ----
void fci_install_reset_handlers(fci_state* state);
void fci_delete_node(fci_state* state, fci_node* node);
void fci_delete_card(fci_card* card);
