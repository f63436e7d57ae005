#include "TKCriticalSection.h"

#include "TKWaitSupport.h"
#include "XErr.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kSourceFile = "Toolkit/Common/TKCriticalSection";

int enter(TKCriticalSection_t* cs, const timespec* deadline)
{
    const int err = tk_lock_acquire(&cs->section, &cs->guard, &cs->condition, deadline);
    if (err != 0)
        return err;
    ++cs->entryCount;
    return pthread_mutex_unlock(&cs->guard);
}

} // namespace

extern "C" int tk_criticalsection_create_timeout(TKCriticalSection_t* _CriticalSection)
{
    TK_ASSERT(_CriticalSection, kSourceFile);
    _CriticalSection->entryCount = 0;
    return tk_lock_init(&_CriticalSection->section, PTHREAD_MUTEX_RECURSIVE, &_CriticalSection->guard,
                        &_CriticalSection->condition);
}

extern "C" int tk_criticalsection_create(TKCriticalSection_t* _CriticalSection)
{
    return tk_criticalsection_create_timeout(_CriticalSection);
}

extern "C" int tk_criticalsection_destroy(TKCriticalSection_t* _CriticalSection)
{
    TK_ASSERT(_CriticalSection, kSourceFile);
    _CriticalSection->entryCount = 0;
    return tk_lock_destroy(&_CriticalSection->section, &_CriticalSection->guard, &_CriticalSection->condition);
}

extern "C" int tk_criticalsection_enter(TKCriticalSection_t* _CriticalSection)
{
    TK_ASSERT(_CriticalSection, kSourceFile);
    return enter(_CriticalSection, nullptr);
}

extern "C" int tk_criticalsection_enter_timeout(TKCriticalSection_t* _CriticalSection, unsigned long ms)
{
    TK_ASSERT(_CriticalSection, kSourceFile);
    const timespec deadline = tk_deadline_after_ms(ms);
    return enter(_CriticalSection, &deadline);
}

extern "C" int tk_criticalsection_try_enter(TKCriticalSection_t* _CriticalSection)
{
    TK_ASSERT(_CriticalSection, kSourceFile);
    TKCriticalSection_t* cs = _CriticalSection;
    int err = pthread_mutex_lock(&cs->guard);
    if (err != 0)
        return err;
    err = pthread_mutex_trylock(&cs->section);
    if (err == 0)
        ++cs->entryCount;
    pthread_mutex_unlock(&cs->guard);
    return err;
}

extern "C" int tk_criticalsection_leave(TKCriticalSection_t* _CriticalSection)
{
    TK_ASSERT(_CriticalSection, kSourceFile);
    TKCriticalSection_t* cs = _CriticalSection;
    int err = pthread_mutex_lock(&cs->guard);
    if (err != 0)
        return err;
    err = pthread_mutex_unlock(&cs->section);
    if (err != 0) {
        pthread_mutex_unlock(&cs->guard);
        return err;
    }
    if (cs->entryCount-- == 1)
        pthread_cond_signal(&cs->condition);
    return pthread_mutex_unlock(&cs->guard);
}

void tk_refuse_copy(const char* signature)
{
    std::fputs(signature, stderr);
    throw std::logic_error(signature);
}

void tk_check_record(int result, const char* text)
{
    if (result != 0)
        tk_refuse_copy(text);
}

TKCriticalSectionIF::~TKCriticalSectionIF() noexcept(false) = default;

TKCriticalSection::TKCriticalSection(int withTimeout)
{
    if (withTimeout)
        tk_check_record(tk_criticalsection_create_timeout(&mSection),
                        "TKCriticalSection::TKCriticalSection() tk_criticalsection_create_timeout()");
    else
        tk_check_record(tk_criticalsection_create(&mSection),
                        "TKCriticalSection::TKCriticalSection() tk_criticalsection_create()");
}

TKCriticalSection::TKCriticalSection(const TKCriticalSection&) : TKCriticalSectionIF()
{
    tk_refuse_copy("TKCriticalSection::TKCriticalSection(const TKCriticalSection&) is not allowed!");
}

TKCriticalSection& TKCriticalSection::operator=(const TKCriticalSection&)
{
    tk_refuse_copy("TKCriticalSection & TKCriticalSection::operator =(const TKCriticalSection&) is not allowed!");
}

TKCriticalSection::~TKCriticalSection() noexcept(false)
{
    const int err = tk_criticalsection_destroy(&mSection);
    if (err != 0) {
        std::fprintf(stderr, "TKCriticalSection::~TKCriticalSection() tk_criticalsection_destroy() with err %d", err);
        throw std::logic_error("TKCriticalSection::~TKCriticalSection() tk_criticalsection_destroy() with err " +
                               std::to_string(err));
    }
}

int TKCriticalSection::Enter() { return tk_criticalsection_enter(&mSection); }
int TKCriticalSection::Enter(unsigned long ms) { return tk_criticalsection_enter_timeout(&mSection, ms); }
int TKCriticalSection::TryEnter() { return tk_criticalsection_try_enter(&mSection); }
int TKCriticalSection::Leave() { return tk_criticalsection_leave(&mSection); }

TKDbgCriticalSection::TKDbgCriticalSection() : mOwner(~0UL) {}

TKDbgCriticalSection::TKDbgCriticalSection(const TKDbgCriticalSection&) : TKCriticalSectionIF(), mOwner(~0UL)
{
    tk_refuse_copy("TKDbgCriticalSection::TKDbgCriticalSection(const TKDbgCriticalSection&) is not allowed!");
}

TKDbgCriticalSection& TKDbgCriticalSection::operator=(const TKDbgCriticalSection&)
{
    tk_refuse_copy(
        "TKDbgCriticalSection & TKDbgCriticalSection::operator =(const TKDbgCriticalSection&) is not allowed!");
}

TKDbgCriticalSection::~TKDbgCriticalSection() noexcept(false) = default;
int TKDbgCriticalSection::Enter() { return mSection.Enter(); }
int TKDbgCriticalSection::TryEnter() { return mSection.TryEnter(); }
int TKDbgCriticalSection::Leave() { return mSection.Leave(); }

TKCriticalSectionAutoBlock::TKCriticalSectionAutoBlock(TKCriticalSectionIF& section) : mCriticalSectionIF(section)
{
    TK_ASSERT(mCriticalSectionIF.Enter() == 0, kSourceFile);
}

TKCriticalSectionAutoBlock::~TKCriticalSectionAutoBlock() { mCriticalSectionIF.Leave(); }

TKConditionalCriticalSectionAutoBlock::TKConditionalCriticalSectionAutoBlock(TKCriticalSectionIF& section, bool enter)
    : mSection(section), mCount(0)
{
    if (enter)
        TK_ASSERT(Enter() == 0, kSourceFile);
}

TKConditionalCriticalSectionAutoBlock::~TKConditionalCriticalSectionAutoBlock()
{
    // A failed leave cannot give its count back; report it and stop there.
    while (mCount > 0) {
        const int err = mSection.Leave();
        if (err != 0) {
            std::fprintf(stderr, "Error leaving critical section: %i", err);
            break;
        }
        --mCount;
    }
}

int TKConditionalCriticalSectionAutoBlock::Enter()
{
    const int err = mSection.Enter();
    if (err == 0)
        ++mCount;
    return err;
}

int TKConditionalCriticalSectionAutoBlock::Leave()
{
    const int err = mSection.Leave();
    if (err == 0)
        --mCount;
    return err;
}

// The debug switches are one value each for the whole process: they live in
// the Diagnostic library alone, and the Toolkit's copy of this file uses them.
#if defined(TARVIK_BUILDING_DIAGNOSTIC)
namespace {
std::atomic<unsigned long> sDebugThreadID{0};
std::atomic<bool> sDebugAll{false};
std::atomic<unsigned int> sDebugTimeOut{50};
} // namespace

void SetDebugThreadID(unsigned long id) { sDebugThreadID.store(id, std::memory_order_relaxed); }
unsigned long GetDebugThreadID() { return sDebugThreadID.load(std::memory_order_relaxed); }
void SetDebugAll(bool all) { sDebugAll.store(all, std::memory_order_relaxed); }
bool GetDebugAll() { return sDebugAll.load(std::memory_order_relaxed); }
void SetDebugTimeOut(unsigned int ms) { sDebugTimeOut.store(ms, std::memory_order_relaxed); }
unsigned int GetDebugTimeout() { return sDebugTimeOut.load(std::memory_order_relaxed); }
#endif
