#pragma once

#include <atomic>

// Gives every object built on it a number unique within the process (within
// the deliverable that compiles this library in: each has its own counter).
// The first object gets 2; ids are never handed out again.
class CIDHandler
{
public:
    CIDHandler();
    CIDHandler(const CIDHandler&) = delete;
    CIDHandler& operator=(const CIDHandler&) = delete;

    // The next object constructed gets n + 1.
    static void StartID(unsigned long n);
    unsigned long long GetID() const { return m_nID; }

private:
    static std::atomic<unsigned long long> m_nNewID;
    const unsigned long long m_nID;
};
