// A connected-camera record outside any library state, with a ring of frame
// buffers that the caller owns: what the receive-side tests, the fuzz target
// and the benchmark run IsoCam's handlers against.
#pragma once

#include "IsoCamInternal.h"

#include <vector>

struct StandaloneCamera {
    fci_camera* camera = new fci_camera;

    explicit StandaloneCamera(std::vector<fci_frame_buffer*> ring)
    {
        camera->frameBuffers = list_create(LISTCOUNT_T_MAX);
        for (fci_frame_buffer* buffer : ring)
            list_append(camera->frameBuffers, lnode_create(buffer));
        camera->packetBuffer = ring.empty() ? nullptr : ring.front();
    }

    ~StandaloneCamera()
    {
        fci_receivestatuslist_destroy(camera);
        // The buffer records are the caller's: only the list goes.
        list_destroy_nodes(camera->frameBuffers);
        list_destroy(camera->frameBuffers);
        camera->frameBuffers = nullptr;
        camera->slots.clear();
        fci_camera_unref(camera);
    }

    StandaloneCamera(const StandaloneCamera&) = delete;
    StandaloneCamera& operator=(const StandaloneCamera&) = delete;
    fci_camera* operator->() const { return camera; }
};
