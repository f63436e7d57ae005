// TKList<T>: the doubly linked list every library uses for its own value
// types. Values are held by copy in TKElement<T> nodes that the list owns.
// Besides indexed access the list keeps a current position (node and index),
// so a walk through Index/Increment/Decrement costs one step per element, and
// Element(i) starts its walk from the nearest of first, last and current node.
//
// Indices and counts are unsigned 64-bit; TKList<T>::invalid (all bits set)
// stands for "no current element" and, as an index argument, for "at the
// current element". The list is not locked; its owner serialises access.
#pragma once

#include <cstdint>
#include <cstdlib>

template <class T>
class TKElement
{
public:
    // Bits of Cut's argument.
    using tDirection = unsigned int;
    static constexpr tDirection kPrevious = 1;
    static constexpr tDirection kNext = 2;

    // The value is default-constructed and then assigned; when the assignment
    // throws, the value is destroyed and the exception passes on.
    explicit TKElement(const T& value)
        : fValue()
    {
        fValue = value;
    }

    // Unlinks the node (its neighbours are joined) before the value goes.
    virtual ~TKElement() { Delete(); }

    TKElement(const TKElement&) = delete;
    TKElement& operator=(const TKElement&) = delete;

    TKElement* Next() const { return fNext; }
    TKElement* Previous() const { return fPrevious; }

    // Cuts the link to the previous (kPrevious) and/or next (kNext) node, on
    // both sides of the link.
    TKElement* Cut(tDirection direction)
    {
        if ((direction & kPrevious) && fPrevious != nullptr) {
            fPrevious->fNext = nullptr;
            fPrevious = nullptr;
        }
        if ((direction & kNext) && fNext != nullptr) {
            fNext->fPrevious = nullptr;
            fNext = nullptr;
        }
        return this;
    }

    // Makes other the next node, only when both ends are free.
    TKElement* Link(TKElement* other)
    {
        if (other != nullptr && fNext == nullptr && other->fPrevious == nullptr) {
            fNext = other;
            other->fPrevious = this;
        }
        return this;
    }

    // Puts other directly after this node.
    TKElement* Append(TKElement* other) { return PutBeside(other, &TKElement::fNext, &TKElement::fPrevious); }

    // Puts other directly before this node.
    TKElement* Prepend(TKElement* other) { return PutBeside(other, &TKElement::fPrevious, &TKElement::fNext); }

    // Takes the node out, joining its neighbours to each other.
    TKElement* Delete()
    {
        if (fPrevious != nullptr)
            fPrevious->fNext = fNext;
        if (fNext != nullptr)
            fNext->fPrevious = fPrevious;
        fPrevious = nullptr;
        fNext = nullptr;
        return this;
    }

    TKElement& operator()(const T& value)
    {
        fValue = value;
        return *this;
    }

    operator T&() { return fValue; }
    operator const T&() const { return fValue; }

private:
    using LinkMember = TKElement* TKElement::*;

    // Puts other between this node and its neighbour on the side `outward`;
    // `inward` is the link pointing the other way.
    TKElement* PutBeside(TKElement* other, LinkMember outward, LinkMember inward)
    {
        other->*inward = this;
        other->*outward = this->*outward;
        if (this->*outward != nullptr)
            (this->*outward)->*inward = other;
        this->*outward = other;
        return this;
    }

    T fValue;
    TKElement* fPrevious = nullptr;
    TKElement* fNext = nullptr;
};

template <class T>
class TKList
{
public:
    using Node = TKElement<T>;
    static constexpr std::uint64_t invalid = ~std::uint64_t(0);

    TKList() = default;

    // A copy owns copies of the values and has the source's current position.
    TKList(const TKList& other)
    {
        try {
            CopyFrom(other);
        } catch (...) {
            DeleteAll();
            throw;
        }
    }
    TKList& operator=(const TKList& other) { return CopyFrom(other); }

    // The virtual operations, in this order.
    virtual ~TKList() { DeleteAll(); }

    // Moves the current position n forward; "no current element" counts as
    // the position just before the first element, and passing the last
    // element leaves no current element.
    virtual TKList& Increment(std::uint64_t n = 1)
    {
        if (fCount == 0)
            return *this;
        if (fCurrent == nullptr) {
            if (n == 0 || n > fCount)
                return ClearCurrent();
            return MakeCurrent(n - 1);
        }
        if (n > fCount - 1 - fCurrentIndex)
            return ClearCurrent();
        return MakeCurrent(fCurrentIndex + n);
    }

    // Moves the current position n back; going before the first element, or
    // starting without a current element, leaves no current element.
    virtual TKList& Decrement(std::uint64_t n = 1)
    {
        if (fCount == 0)
            return *this;
        if (fCurrent != nullptr && fCurrentIndex >= n)
            return MakeCurrent(fCurrentIndex - n);
        return ClearCurrent();
    }

    // Moves the n elements starting at from so that they start at index to of
    // the result; the current element stays the same node.
    virtual TKList& Move(std::uint64_t from, std::uint64_t to, std::uint64_t n = 1)
    {
        if (n == 0 || from >= fCount)
            return *this;
        if (n > fCount - from)
            n = fCount - from;
        if (n == fCount)
            return *this;

        Node* const blockFirst = Element(from);
        Node* blockLast = blockFirst;
        for (std::uint64_t k = 1; k < n; ++k)
            blockLast = blockLast->Next();

        // Cut the block out and close the gap.
        Node* const before = blockFirst->Previous();
        Node* const after = blockLast->Next();
        blockFirst->Cut(Node::kPrevious);
        blockLast->Cut(Node::kNext);
        if (before != nullptr)
            before->Link(after);
        else
            fFirst = after;
        if (after == nullptr)
            fLast = before;

        const std::uint64_t remaining = fCount - n;
        if (to >= remaining) {
            fLast->Link(blockFirst);
            fLast = blockLast;
        } else if (to == 0) {
            blockLast->Link(fFirst);
            fFirst = blockFirst;
        } else {
            // The current node may sit in the block, so find the target from
            // the ends of the remaining list only.
            const std::uint64_t savedCount = fCount;
            const std::uint64_t savedIndex = fCurrentIndex;
            fCount = remaining;
            fCurrentIndex = invalid;
            Node* const target = Element(to);
            fCount = savedCount;
            fCurrentIndex = savedIndex;
            Node* const targetPrevious = target->Previous();
            target->Cut(Node::kPrevious);
            targetPrevious->Link(blockFirst);
            blockLast->Link(target);
        }
        if (fCurrent != nullptr)
            fCurrentIndex = Index(fCurrent);
        return *this;
    }

    // Inserts n copies of value before the element at index. index invalid
    // means before the current element (appending when there is none); an
    // index at or beyond the count appends.
    virtual TKList& Insert(const T& value, std::uint64_t index = invalid, std::uint64_t n = 1)
    {
        for (std::uint64_t k = 0; k < n; ++k) {
            Node* const node = NewNode(value);
            if (index == invalid && fCurrent != nullptr)
                index = fCurrentIndex;
            if (fCount == 0 || index >= fCount) {
                AddLast(node);
                continue;
            }
            Element(index)->Prepend(node);
            ++fCount;
            if (fCurrent != nullptr && fCurrentIndex >= index)
                ++fCurrentIndex;
            if (node->Previous() == nullptr)
                fFirst = node;
        }
        return *this;
    }

    // Removes up to n elements from index on (index invalid: from the current
    // element). When the current element goes, the first element left
    // becomes current.
    virtual TKList& Delete(std::uint64_t index = invalid, std::uint64_t n = 1)
    {
        if (index == invalid)
            index = fCurrentIndex;
        if (index >= fCount)
            return *this;
        if (n > fCount - index)
            n = fCount - index;

        Node* node = Element(index);
        if (index + n == fCount)
            fLast = node->Previous();
        const bool currentAfterRange = fCurrent != nullptr && fCurrentIndex >= index + n;
        for (std::uint64_t k = 0; k < n; ++k) {
            Node* const next = node->Next();
            if (node == fFirst)
                fFirst = next;
            if (node == fCurrent) {
                if (fFirst != nullptr) {
                    fCurrent = fFirst;
                    fCurrentIndex = 0;
                } else {
                    ClearCurrent();
                }
            }
            delete node;
            --fCount;
            node = next;
        }
        if (currentAfterRange)
            fCurrentIndex -= n;
        return *this;
    }

    // Adds n copies at the end; into an empty list the first copy becomes
    // the current element.
    virtual TKList& Append(const T& value, std::uint64_t n = 1)
    {
        for (std::uint64_t k = 0; k < n; ++k)
            AddLast(NewNode(value));
        return *this;
    }

    // Adds the other list's elements whose index is at or beyond this list's
    // count, each through the one-value Append.
    virtual TKList& Append(const TKList& other)
    {
        for (const Node* node = other.Element(fCount); node != nullptr; node = node->Next())
            Append(static_cast<const T&>(*node), 1);
        return *this;
    }

    // Adds n copies at the front; the current element stays the same node.
    virtual TKList& Prepend(const T& value, std::uint64_t n = 1)
    {
        for (std::uint64_t k = 0; k < n; ++k)
            AddFirst(NewNode(value));
        return *this;
    }

    virtual TKList& Reset()
    {
        DeleteAll();
        return *this;
    }

    // The node at index i, or null when i is at or beyond the count. Never
    // moves the current position.
    Node* Element(std::uint64_t i) const
    {
        if (i >= fCount)
            return nullptr;
        const std::uint64_t fromLast = fCount - 1 - i;
        if (fCurrent != nullptr && fCurrentIndex < fCount) {
            const std::uint64_t c = fCurrentIndex;
            if (c < i) {
                if (fromLast < i - c)
                    return WalkBack(fLast, fromLast);
                return WalkForward(fCurrent, i - c);
            }
            if (c - i < i)
                return WalkBack(fCurrent, c - i);
            return WalkForward(fFirst, i);
        }
        if (fromLast < i)
            return WalkBack(fLast, fromLast);
        return WalkForward(fFirst, i);
    }

    // The value at index i (invalid: the current one), or null.
    T* Get(std::uint64_t i) { return ValueOf(i == invalid ? fCurrent : Element(i)); }
    const T* Get(std::uint64_t i) const { return ValueOf(i == invalid ? fCurrent : Element(i)); }
    T* operator[](std::uint64_t i) { return Get(i); }
    const T* operator[](std::uint64_t i) const { return Get(i); }

    T* Current() { return ValueOf(fCurrent); }
    const T* Current() const { return ValueOf(fCurrent); }
    T* First() { return ValueOf(fFirst); }
    const T* First() const { return ValueOf(fFirst); }

    std::uint64_t Count() const { return fCount; }

    // Makes the element at i current and returns i; out of range, nothing
    // changes and the current index is returned.
    std::uint64_t Index(std::uint64_t i)
    {
        if (i >= fCount)
            return fCurrentIndex;
        MakeCurrent(i);
        return i;
    }

    // The number of nodes before node; invalid for a null node.
    std::uint64_t Index(const Node* node) const
    {
        if (node == nullptr)
            return invalid;
        std::uint64_t index = 0;
        for (const Node* p = node->Previous(); p != nullptr; p = p->Previous())
            ++index;
        return index;
    }

    T* operator++()
    {
        Increment(1);
        return Current();
    }

    TKList& operator+=(const T& value) { return Append(value, 1); }

    // Copy assignment that also copies the current position; without one in
    // the source the copy's first element is current.
    TKList& operator()(const TKList& other) { return CopyFrom(other); }

private:
    static T* ValueOf(Node* node) { return node != nullptr ? &static_cast<T&>(*node) : nullptr; }

    static Node* WalkForward(Node* node, std::uint64_t steps)
    {
        for (; node != nullptr && steps > 0; --steps)
            node = node->Next();
        return node;
    }

    static Node* WalkBack(Node* node, std::uint64_t steps)
    {
        for (; node != nullptr && steps > 0; --steps)
            node = node->Previous();
        return node;
    }

    // A node holding a copy of value; a full list ends the process, as a
    // count that cannot grow leaves nothing sound to do.
    Node* NewNode(const T& value) const
    {
        if (fCount == ~std::uint64_t(0))
            std::abort();
        return new Node(value);
    }

    // The first node of an empty list is also its current element.
    void StartWith(Node* node)
    {
        fFirst = fLast = fCurrent = node;
        fCurrentIndex = 0;
        fCount = 1;
    }

    void AddLast(Node* node)
    {
        if (fCount == 0)
            return StartWith(node);
        fLast->Link(node);
        fLast = node;
        ++fCount;
    }

    // The current element stays the same node, one index further on.
    void AddFirst(Node* node)
    {
        if (fCount == 0)
            return StartWith(node);
        node->Link(fFirst);
        fFirst = node;
        ++fCount;
        if (fCurrent != nullptr)
            ++fCurrentIndex;
    }

    TKList& MakeCurrent(std::uint64_t i)
    {
        fCurrent = Element(i);
        fCurrentIndex = i;
        return *this;
    }

    TKList& ClearCurrent()
    {
        fCurrent = nullptr;
        fCurrentIndex = invalid;
        return *this;
    }

    void DeleteAll()
    {
        Node* node = fFirst;
        while (node != nullptr) {
            Node* const next = node->Next();
            delete node;
            node = next;
        }
        fFirst = fLast = nullptr;
        fCount = 0;
        ClearCurrent();
    }

    TKList& CopyFrom(const TKList& other)
    {
        if (&other == this)
            return *this;
        Reset();
        std::uint64_t index = 0;
        for (const Node* node = other.fFirst; node != nullptr; node = node->Next(), ++index) {
            Append(static_cast<const T&>(*node), 1);
            if (index == other.fCurrentIndex) {
                fCurrent = fLast;
                fCurrentIndex = index;
            }
        }
        return *this;
    }

    Node* fCurrent = nullptr;
    Node* fFirst = nullptr;
    Node* fLast = nullptr;
    std::uint64_t fCurrentIndex = invalid;
    std::uint64_t fCount = 0;
};
