#include "CMutexAddon.h"

CMutexAddon::CMutexAddon() : m_Mutex(QMutex::NonRecursive) {}

CMutexAddon::~CMutexAddon() = default;

void CMutexAddon::lock() const { m_Mutex.lock(); }

void CMutexAddon::unlock() const { m_Mutex.unlock(); }
