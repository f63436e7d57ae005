#pragma once

#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <cstdint>

// The tag set of one directory: (key, item) pairs that own their items. The
// mutex guards every change and count of the list.
template <typename T>
class CSortArray;

template <typename T>
class CSortArray<T*>
{
public:
    struct SInternalType
    {
        std::uint64_t m_nKey;
        T* m_pItem;
    };

    CSortArray() = default;
    ~CSortArray() { clear(); }
    CSortArray(const CSortArray&) = delete;
    CSortArray& operator=(const CSortArray&) = delete;

    int count() const
    {
        QMutexLocker locker(&m_Mutex);
        return m_list.size();
    }
    T* at(int index) const
    {
        QMutexLocker locker(&m_Mutex);
        return index >= 0 && index < m_list.size() ? m_list.at(index).m_pItem : nullptr;
    }
    std::uint64_t keyAt(int index) const
    {
        QMutexLocker locker(&m_Mutex);
        return m_list.at(index).m_nKey;
    }
    T* find(std::uint64_t key) const
    {
        QMutexLocker locker(&m_Mutex);
        for (const SInternalType& pair : m_list)
            if (pair.m_nKey == key)
                return pair.m_pItem;
        return nullptr;
    }
    // Takes ownership.
    void append(std::uint64_t key, T* item)
    {
        QMutexLocker locker(&m_Mutex);
        m_list.append(SInternalType{key, item});
    }
    // Removes and destroys every item with the key; answers whether one was there.
    bool remove(std::uint64_t key)
    {
        QMutexLocker locker(&m_Mutex);
        bool found = false;
        for (int i = m_list.size() - 1; i >= 0; --i)
            if (m_list.at(i).m_nKey == key) {
                delete m_list.at(i).m_pItem;
                m_list.removeAt(i);
                found = true;
            }
        return found;
    }
    void clear()
    {
        QMutexLocker locker(&m_Mutex);
        for (const SInternalType& pair : m_list)
            delete pair.m_pItem;
        m_list.clear();
    }
    // Ascending keys by exchanging adjacent pairs: directories are small.
    void sort(bool ascending)
    {
        if (!ascending)
            return;
        QMutexLocker locker(&m_Mutex);
        for (int end = m_list.size(); end > 1; --end)
            for (int i = 1; i < end; ++i)
                if (m_list.at(i - 1).m_nKey > m_list.at(i).m_nKey)
                    m_list.swapItemsAt(i - 1, i);
    }

private:
    QList<SInternalType> m_list;
    mutable QMutex m_Mutex;
};
