// Lets a camera's correction part finish the jobs it holds before a test
// ends the camera: the last job's end gives up a reference on the camera,
// which must not be the camera's last one on a job thread.
#pragma once

#include "HCCamera.h"

#include <thread>

// Waits until the queue holds no job, then stops the job threads, so that
// every job's end has run. Bounded by the caller's watchdog.
inline void DrainCorrections(HCCamera& camera)
{
    while (camera.JobCount() != 0)
        std::this_thread::yield();
    camera.StopThreads();
}
