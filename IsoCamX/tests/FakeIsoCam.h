// A stand-in for IsoCam that the front library loads in tests: it records
// every call with its arguments, answers what the test asks for, and lets the
// test play IsoCam's callback thread.
#pragma once

#include "IsoCamTypes.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct FakeCall {
    std::string name;
    std::vector<std::uint64_t> arguments;
};

class FakeIsoCam {
public:
    // Result of every forwarded function, by its position among the 29 names
    // (FireC_GetFrameTransferMode answers the negative value).
    static FireC_RES ResultOf(std::size_t position) { return FireC_RES(100 + position); }

    void Record(const char* name, std::vector<std::uint64_t> arguments)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mCalls.push_back(FakeCall{name, std::move(arguments)});
    }

    std::vector<FakeCall> Calls()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCalls;
    }

    std::size_t Count(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::size_t n = 0;
        for (const FakeCall& call : mCalls)
            n += call.name == name;
        return n;
    }

    // What the next FireC_Init answers when IsoCam is not running.
    void SetInitResult(FireC_RES result)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mInitResult = result;
    }

    // Runs inside FireC_Exit before IsoCam counts as shut down; its result is
    // FireC_Exit's.
    void SetExitAction(std::function<FireC_RES()> action)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mExitAction = std::move(action);
    }

    bool Running()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRunning;
    }

    // Delivers a general event to the installed general callback on the
    // calling thread, as IsoCam's callback thread does; false when none is
    // installed.
    bool Emit(FireC_GEN_STATUS status, fuint nodes, fuint cameras, fuint64 guid)
    {
        FireC_GENERAL_CALLBACK callback;
        fusrval user;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            callback = mGeneral;
            user = mGeneralUser;
        }
        if (!callback)
            return false;
        callback(status, user, nodes, cameras, guid);
        return true;
    }

    // As IsoCam: a second initialisation keeps the first callback.
    FireC_RES Init(FireC_GENERAL_CALLBACK callback, fusrval user)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mCalls.push_back(FakeCall{"FireC_Init", {}});
        if (mRunning)
            return FireC_RES_OK;
        if (mInitResult != FireC_RES_OK)
            return mInitResult;
        mRunning = true;
        mGeneral = callback;
        mGeneralUser = user;
        return FireC_RES_OK;
    }

    FireC_RES Exit()
    {
        std::function<FireC_RES()> action;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mCalls.push_back(FakeCall{"FireC_Exit", {}});
            action = mExitAction;
        }
        const FireC_RES result = action ? action() : FireC_RES(FireC_RES_OK);
        std::lock_guard<std::mutex> lock(mMutex);
        mCalls.push_back(FakeCall{"FireC_Exit done", {}});
        mRunning = false;
        mGeneral = nullptr;
        mGeneralUser = nullptr;
        return result;
    }

    // The records the three allocators hand out.
    FireC_FRAME_FEATURES features{};
    FireC_FRAME_SEQUENCE sequence{};
    FireC_ACQPARA parameters{};

private:
    std::mutex mMutex;
    std::vector<FakeCall> mCalls;
    FireC_RES mInitResult = FireC_RES_OK;
    std::function<FireC_RES()> mExitAction;
    bool mRunning = false;
    FireC_GENERAL_CALLBACK mGeneral = nullptr;
    fusrval mGeneralUser = nullptr;
};

// Exported by the stand-in: its one state.
extern "C" {
typedef FakeIsoCam* (*FakeIsoCamStateFunction)();
}
