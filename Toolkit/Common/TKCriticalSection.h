// Locks: the recursive critical section used by every library, its scope
// guards and the lockable interface. The C layer works on caller-owned records
// and answers 0 or a POSIX error number (EBUSY, ETIMEDOUT, ...); it never
// allocates. A timed entry waits on a condition variable against a deadline
// computed once.
#pragma once

#include "TKExport.h"

#include <cstdint>
#include <pthread.h>

struct TKCriticalSection_t {
    pthread_mutex_t section;  // recursive; owned by the thread inside
    pthread_cond_t condition; // where other threads wait for the section
    pthread_mutex_t guard;    // guards the short steps of entering and leaving
    std::int64_t entryCount;  // the owner's nesting depth, 0 when free
};

extern "C" {
TK_EXPORT int tk_criticalsection_create(TKCriticalSection_t* _CriticalSection);
TK_EXPORT int tk_criticalsection_create_timeout(TKCriticalSection_t* _CriticalSection);
TK_EXPORT int tk_criticalsection_destroy(TKCriticalSection_t* _CriticalSection);
TK_EXPORT int tk_criticalsection_enter(TKCriticalSection_t* _CriticalSection);
TK_EXPORT int tk_criticalsection_enter_timeout(TKCriticalSection_t* _CriticalSection, unsigned long ms);
TK_EXPORT int tk_criticalsection_try_enter(TKCriticalSection_t* _CriticalSection);
TK_EXPORT int tk_criticalsection_leave(TKCriticalSection_t* _CriticalSection);
}

// Everything that can be entered and left.
class TK_EXPORT TKCriticalSectionIF {
public:
    virtual int Enter() = 0;
    virtual int TryEnter() = 0;
    virtual int Leave() = 0;
    virtual ~TKCriticalSectionIF() noexcept(false);
};

class TK_EXPORT TKCriticalSection : public TKCriticalSectionIF {
public:
    explicit TKCriticalSection(int withTimeout = 0);
    TKCriticalSection(const TKCriticalSection&);
    TKCriticalSection& operator=(const TKCriticalSection&);
    ~TKCriticalSection() noexcept(false) override;

    int Enter() override;
    int Enter(unsigned long ms);
    int TryEnter() override;
    int Leave() override;

private:
    TKCriticalSection_t mSection;
};

class TK_EXPORT TKDbgCriticalSection : public TKCriticalSectionIF {
public:
    TKDbgCriticalSection();
    TKDbgCriticalSection(const TKDbgCriticalSection&);
    TKDbgCriticalSection& operator=(const TKDbgCriticalSection&);
    ~TKDbgCriticalSection() noexcept(false) override;

    int Enter() override;
    int TryEnter() override;
    int Leave() override;

private:
    TKCriticalSection mSection;
    [[maybe_unused]] unsigned long mOwner; // no owner: nothing records one
};

// Enters a lock for the lifetime of the guard.
class TK_EXPORT TKCriticalSectionAutoBlock {
public:
    explicit TKCriticalSectionAutoBlock(TKCriticalSectionIF& section);
    virtual ~TKCriticalSectionAutoBlock();
    TKCriticalSectionAutoBlock(const TKCriticalSectionAutoBlock&) = delete;
    TKCriticalSectionAutoBlock& operator=(const TKCriticalSectionAutoBlock&) = delete;

private:
    TKCriticalSectionIF& mCriticalSectionIF;
};

// A guard that may enter and leave any number of times; its destructor leaves
// as often as it is still entered.
class TK_EXPORT TKConditionalCriticalSectionAutoBlock {
public:
    TKConditionalCriticalSectionAutoBlock(TKCriticalSectionIF& section, bool enter);
    ~TKConditionalCriticalSectionAutoBlock();
    TKConditionalCriticalSectionAutoBlock(const TKConditionalCriticalSectionAutoBlock&) = delete;
    TKConditionalCriticalSectionAutoBlock& operator=(const TKConditionalCriticalSectionAutoBlock&) = delete;

    int Enter();
    int Leave();

private:
    TKCriticalSectionIF& mSection;
    std::int32_t mCount;
};

// Process-wide debug switches; stored and answered, read by nothing here.
// Defined once, by the Diagnostic library, so the locks of every library see
// the same values.
DIAG_EXPORT void SetDebugThreadID(unsigned long id);
DIAG_EXPORT unsigned long GetDebugThreadID();
DIAG_EXPORT void SetDebugAll(bool all);
DIAG_EXPORT bool GetDebugAll();
DIAG_EXPORT void SetDebugTimeOut(unsigned int ms);
DIAG_EXPORT unsigned int GetDebugTimeout();

// Refuses a copy at run time: writes the text to standard error and throws
// std::logic_error with it.
[[noreturn]] TK_EXPORT void tk_refuse_copy(const char* signature);

// How the classes over the C records report a record that cannot be made or
// destroyed: a non-zero result writes the text to standard error and throws
// std::logic_error with it.
TK_EXPORT void tk_check_record(int result, const char* text);
