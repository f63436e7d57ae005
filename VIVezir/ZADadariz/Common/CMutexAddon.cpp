#include "CMutexAddon.h"

CMutexAddon::CMutexAddon() = default;

CMutexAddon::~CMutexAddon() = default;

void CMutexAddon::lock() const { m_Mutex.lock(); }

void CMutexAddon::unlock() const { m_Mutex.unlock(); }
