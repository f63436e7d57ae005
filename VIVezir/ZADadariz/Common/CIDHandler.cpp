#include "CIDHandler.h"

std::atomic<unsigned long long> CIDHandler::m_nNewID{1};

// fetch_add draws the id in one indivisible step, so objects made at the same
// time on different threads never share one.
CIDHandler::CIDHandler() : m_nID(m_nNewID.fetch_add(1) + 1) {}

void CIDHandler::StartID(unsigned long n) { m_nNewID.store(n); }
