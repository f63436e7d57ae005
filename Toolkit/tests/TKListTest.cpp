#include "TKList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

using IntList = TKList<int>;
using Node = TKElement<int>;
constexpr std::uint64_t kNone = IntList::invalid;

// The values in order and the current index, read after checking that the
// links agree in both directions and that first, last and current are where
// the forward walk puts them.
struct State {
    std::vector<int> values;
    std::uint64_t current;
    bool operator==(const State& other) const { return values == other.values && current == other.current; }
};

std::ostream& operator<<(std::ostream& out, const State& state)
{
    out << "{";
    for (int v : state.values)
        out << " " << v;
    out << " } current ";
    if (state.current == kNone)
        return out << "none";
    return out << state.current;
}

State Snapshot(IntList& list)
{
    std::vector<Node*> nodes;
    for (Node* node = list.Element(0); node != nullptr; node = node->Next()) {
        if (!nodes.empty()) {
            EXPECT_EQ(node->Previous(), nodes.back()) << "broken back link at " << nodes.size();
        }
        nodes.push_back(node);
    }
    EXPECT_EQ(nodes.size(), list.Count());
    if (!nodes.empty()) {
        EXPECT_EQ(nodes.front()->Previous(), nullptr);
        EXPECT_EQ(list.First(), &static_cast<int&>(*nodes.front()));
        EXPECT_EQ(list.Element(list.Count() - 1), nodes.back());
    } else {
        EXPECT_EQ(list.First(), nullptr);
    }

    State state{{}, list.Index(kNone)};
    for (Node* node : nodes)
        state.values.push_back(*node);
    if (state.current == kNone) {
        EXPECT_EQ(list.Current(), nullptr);
    } else if (state.current < nodes.size()) {
        EXPECT_EQ(list.Current(), &static_cast<int&>(*nodes[state.current]));
    } else {
        ADD_FAILURE() << "current index " << state.current << " beyond count " << nodes.size();
    }
    return state;
}

// Values 0 .. size-1 with the given current index (kNone: no current).
void Fill(IntList& list, int size, std::uint64_t current)
{
    for (int v = 0; v < size; ++v)
        list.Append(v);
    if (current == kNone)
        list.Decrement(list.Count());
    else
        list.Index(current);
}

struct MutationCase {
    const char* name;
    int size;
    std::uint64_t current;
    std::function<void(IntList&)> op;
    State expected;
};

void RunMutations(const std::vector<MutationCase>& cases)
{
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.name);
        IntList list;
        Fill(list, c.size, c.current);
        c.op(list);
        EXPECT_EQ(Snapshot(list), c.expected);
    }
}

TEST(List, ElementFindsEveryIndexFromEveryCurrentPositionWithoutMovingIt)
{
    for (int size = 0; size <= 7; ++size) {
        for (std::uint64_t current = 0; current <= std::uint64_t(size); ++current) {
            const std::uint64_t start = current == std::uint64_t(size) ? kNone : current;
            IntList list;
            Fill(list, size, start);
            for (int i = 0; i <= size; ++i) {
                SCOPED_TRACE(::testing::Message() << "size " << size << " current " << start << " index " << i);
                Node* node = list.Element(std::uint64_t(i));
                if (i == size) {
                    EXPECT_EQ(node, nullptr);
                    EXPECT_EQ(list.Get(std::uint64_t(i)), nullptr);
                } else {
                    ASSERT_NE(node, nullptr);
                    EXPECT_EQ(static_cast<int&>(*node), i);
                    EXPECT_EQ(list[std::uint64_t(i)], &static_cast<int&>(*node));
                }
                EXPECT_EQ(list.Index(kNone), start);
            }
        }
    }
}

// A cut link makes every walk across it fail, which shows where Element
// starts: from the first, the last or the current node, ties going forward.
TEST(List, ElementWalksFromTheNearestOfFirstLastAndCurrent)
{
    struct Case {
        int size;
        std::uint64_t current;
        int cutAfter;
        std::uint64_t index;
        bool found;
    };
    const Case cases[] = {
        {6, 4, 1, 1, true},     // forward from the first node
        {6, 4, 1, 3, true},     // backward from the current node
        {6, 4, 1, 2, false},    // tie: forward from the first node
        {6, 4, 2, 2, true},     // same tie, cut behind it
        {6, 4, 2, 3, true},     // backward from the current node
        {6, 4, 4, 5, true},     // backward from the last node
        {6, 1, 3, 4, true},     // backward from the last node
        {6, 1, 3, 3, true},     // tie: forward from the current node
        {6, 1, 2, 3, false},    // same tie, walk crosses the cut
        {7, kNone, 2, 3, false}, // tie without a current node: from the first
        {7, kNone, 3, 3, true},
        {7, kNone, 2, 4, true},  // backward from the last node
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size << " current " << c.current << " cut after "
                                          << c.cutAfter << " index " << c.index);
        IntList list;
        Fill(list, c.size, c.current);
        Node* const before = list.Element(std::uint64_t(c.cutAfter));
        Node* const after = before->Next();
        before->Cut(Node::kNext);
        Node* const node = list.Element(c.index);
        before->Link(after);
        if (c.found) {
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(static_cast<int&>(*node), int(c.index));
        } else {
            EXPECT_EQ(node, nullptr);
        }
        EXPECT_EQ(list.Index(kNone), c.current);
    }
}

TEST(List, IncrementAndDecrementMoveTheCurrentPosition)
{
    const std::vector<MutationCase> cases = {
        {"increment from none reaches the first", 6, kNone, [](IntList& l) { l.Increment(1); }, {{0, 1, 2, 3, 4, 5}, 0}},
        {"increment past the last leaves none", 6, 5, [](IntList& l) { l.Increment(1); }, {{0, 1, 2, 3, 4, 5}, kNone}},
        {"increment again after the end restarts", 6, 5, [](IntList& l) { l.Increment(1).Increment(1); }, {{0, 1, 2, 3, 4, 5}, 0}},
        {"increment by zero from none", 6, kNone, [](IntList& l) { l.Increment(0); }, {{0, 1, 2, 3, 4, 5}, kNone}},
        {"increment to the last", 6, 2, [](IntList& l) { l.Increment(3); }, {{0, 1, 2, 3, 4, 5}, 5}},
        {"increment one beyond", 6, 2, [](IntList& l) { l.Increment(4); }, {{0, 1, 2, 3, 4, 5}, kNone}},
        {"increment from none by count", 6, kNone, [](IntList& l) { l.Increment(6); }, {{0, 1, 2, 3, 4, 5}, 5}},
        {"increment from none beyond count", 6, kNone, [](IntList& l) { l.Increment(7); }, {{0, 1, 2, 3, 4, 5}, kNone}},
        {"increment by a huge count", 6, 3, [](IntList& l) { l.Increment(kNone - 1); }, {{0, 1, 2, 3, 4, 5}, kNone}},
        {"increment an empty list", 0, kNone, [](IntList& l) { l.Increment(1); }, {{}, kNone}},
        {"decrement to the first", 6, 4, [](IntList& l) { l.Decrement(4); }, {{0, 1, 2, 3, 4, 5}, 0}},
        {"decrement before the first", 6, 4, [](IntList& l) { l.Decrement(5); }, {{0, 1, 2, 3, 4, 5}, kNone}},
        {"decrement from none stays none", 6, kNone, [](IntList& l) { l.Decrement(1); }, {{0, 1, 2, 3, 4, 5}, kNone}},
        {"decrement by zero", 6, 4, [](IntList& l) { l.Decrement(0); }, {{0, 1, 2, 3, 4, 5}, 4}},
        {"index out of range changes nothing", 6, 3, [](IntList& l) { EXPECT_EQ(l.Index(6), 3u); }, {{0, 1, 2, 3, 4, 5}, 3}},
    };
    RunMutations(cases);
}

TEST(List, PrefixIncrementWalksEveryElementThenEnds)
{
    IntList list;
    Fill(list, 4, kNone);
    std::vector<int> seen;
    for (int* v = ++list; v != nullptr; v = ++list)
        seen.push_back(*v);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.Get(kNone), nullptr);
}

TEST(List, InsertPlacesCopiesAndKeepsTheCurrentNode)
{
    const std::vector<MutationCase> cases = {
        {"at the count appends", 3, 1, [](IntList& l) { l.Insert(9, 3, 1); }, {{0, 1, 2, 9}, 1}},
        {"beyond the count appends", 3, 1, [](IntList& l) { l.Insert(9, 100, 2); }, {{0, 1, 2, 9, 9}, 1}},
        {"at the front moves the current index", 3, 2, [](IntList& l) { l.Insert(9, 0, 1); }, {{9, 0, 1, 2}, 3}},
        {"at the current index", 3, 2, [](IntList& l) { l.Insert(9, 2, 1); }, {{0, 1, 9, 2}, 3}},
        {"after the current index", 3, 0, [](IntList& l) { l.Insert(9, 1, 2); }, {{0, 9, 9, 1, 2}, 0}},
        {"before the current element", 3, 1, [](IntList& l) { l.Insert(9, kNone, 2); }, {{0, 9, 9, 1, 2}, 3}},
        {"before the current without one appends", 3, kNone, [](IntList& l) { l.Insert(9, kNone, 2); }, {{0, 1, 2, 9, 9}, kNone}},
        {"into an empty list at the current place", 0, kNone, [](IntList& l) { l.Insert(9, kNone, 3); }, {{9, 9, 9}, 2}},
        {"into an empty list at an index", 0, kNone, [](IntList& l) { l.Insert(9, 5, 2); }, {{9, 9}, 0}},
        {"zero copies", 3, 1, [](IntList& l) { l.Insert(9, 0, 0); }, {{0, 1, 2}, 1}},
    };
    RunMutations(cases);
}

TEST(List, DeleteRemovesARangeAndRepairsTheCurrentPosition)
{
    const std::vector<MutationCase> cases = {
        {"current without one changes nothing", 5, kNone, [](IntList& l) { l.Delete(kNone, 1); }, {{0, 1, 2, 3, 4}, kNone}},
        {"current makes the first current", 5, 2, [](IntList& l) { l.Delete(kNone, 1); }, {{0, 1, 3, 4}, 0}},
        {"current and after it", 5, 3, [](IntList& l) { l.Delete(kNone, 2); }, {{0, 1, 2}, 0}},
        {"the only element", 1, 0, [](IntList& l) { l.Delete(0, 1); }, {{}, kNone}},
        {"before the current", 6, 4, [](IntList& l) { l.Delete(0, 2); }, {{2, 3, 4, 5}, 2}},
        {"range holding the current from the front", 5, 1, [](IntList& l) { l.Delete(0, 3); }, {{3, 4}, 0}},
        {"range cut at the end", 6, 1, [](IntList& l) { l.Delete(3, 10); }, {{0, 1, 2}, 1}},
        {"everything", 6, 3, [](IntList& l) { l.Delete(0, 6); }, {{}, kNone}},
        {"the last element", 4, kNone, [](IntList& l) { l.Delete(3, 1).Append(7); }, {{0, 1, 2, 7}, kNone}},
        {"at the count changes nothing", 6, 2, [](IntList& l) { l.Delete(6, 1); }, {{0, 1, 2, 3, 4, 5}, 2}},
        {"zero elements", 6, 2, [](IntList& l) { l.Delete(1, 0); }, {{0, 1, 2, 3, 4, 5}, 2}},
    };
    RunMutations(cases);
}

TEST(List, AppendAndPrependAddCopiesAtTheEnds)
{
    const std::vector<MutationCase> cases = {
        {"append into empty makes the first current", 0, kNone, [](IntList& l) { l.Append(9, 2); }, {{9, 9}, 0}},
        {"append keeps no current", 2, kNone, [](IntList& l) { l.Append(9, 2); }, {{0, 1, 9, 9}, kNone}},
        {"append keeps the current", 2, 1, [](IntList& l) { l += 9; }, {{0, 1, 9}, 1}},
        {"prepend into empty", 0, kNone, [](IntList& l) { l.Prepend(9, 3); }, {{9, 9, 9}, 2}},
        {"prepend moves the current index", 2, 1, [](IntList& l) { l.Prepend(9, 2); }, {{9, 9, 0, 1}, 3}},
        {"prepend keeps no current", 2, kNone, [](IntList& l) { l.Prepend(9, 1); }, {{9, 0, 1}, kNone}},
        {"reset empties", 4, 2, [](IntList& l) { l.Reset().Append(5); }, {{5}, 0}},
    };
    RunMutations(cases);
}

TEST(List, MovePutsABlockAtItsNewIndexAndKeepsTheCurrentNode)
{
    const std::vector<MutationCase> cases = {
        {"front block to the end", 5, kNone, [](IntList& l) { l.Move(0, 5, 2); }, {{2, 3, 4, 0, 1}, kNone}},
        {"oversized block to the front", 5, kNone, [](IntList& l) { l.Move(1, 0, 10); }, {{1, 2, 3, 4, 0}, kNone}},
        {"whole list", 5, 2, [](IntList& l) { l.Move(0, 0, 5); }, {{0, 1, 2, 3, 4}, 2}},
        {"zero elements", 5, 2, [](IntList& l) { l.Move(0, 3, 0); }, {{0, 1, 2, 3, 4}, 2}},
        {"from beyond the count", 5, 2, [](IntList& l) { l.Move(5, 0, 1); }, {{0, 1, 2, 3, 4}, 2}},
        {"one element back, current moves with it", 5, 3, [](IntList& l) { l.Move(3, 1, 1); }, {{0, 3, 1, 2, 4}, 1}},
        {"one element forward", 5, kNone, [](IntList& l) { l.Move(2, 3, 1); }, {{0, 1, 3, 2, 4}, kNone}},
        {"block holding the current to the middle", 6, 2, [](IntList& l) { l.Move(1, 2, 2); }, {{0, 3, 1, 2, 4, 5}, 3}},
        {"block before the current", 6, 4, [](IntList& l) { l.Move(0, 2, 2); }, {{2, 3, 0, 1, 4, 5}, 4}},
        {"last to the front", 6, 0, [](IntList& l) { l.Move(5, 0, 1); }, {{5, 0, 1, 2, 3, 4}, 1}},
        {"first to the end", 6, 5, [](IntList& l) { l.Move(0, 9, 1); }, {{1, 2, 3, 4, 5, 0}, 4}},
    };
    RunMutations(cases);
}

TEST(List, AppendListAddsOnlyTheElementsBeyondThisCount)
{
    IntList other;
    for (int v : {10, 11, 12, 13})
        other.Append(v);

    const std::vector<MutationCase> cases = {
        {"onto a shorter list", 2, 1, [&](IntList& l) { l.Append(other); }, {{0, 1, 12, 13}, 1}},
        {"onto an empty list", 0, kNone, [&](IntList& l) { l.Append(other); }, {{10, 11, 12, 13}, 0}},
        {"onto a longer list", 5, 1, [&](IntList& l) { l.Append(other); }, {{0, 1, 2, 3, 4}, 1}},
        {"onto itself", 3, 1, [](IntList& l) { l.Append(l); }, {{0, 1, 2}, 1}},
    };
    RunMutations(cases);
}

TEST(List, CopiesOwnTheirValuesAndKeepTheCurrentPosition)
{
    IntList source;
    Fill(source, 5, 3);

    IntList assigned;
    Fill(assigned, 2, 0);
    assigned(source);
    EXPECT_EQ(Snapshot(assigned), (State{{0, 1, 2, 3, 4}, 3}));

    IntList constructed(source);
    *constructed.Get(0) = 42;
    EXPECT_EQ(Snapshot(constructed), (State{{42, 1, 2, 3, 4}, 3}));
    EXPECT_EQ(Snapshot(source), (State{{0, 1, 2, 3, 4}, 3}));

    IntList withoutCurrent;
    Fill(withoutCurrent, 3, kNone);
    IntList copy;
    copy = withoutCurrent;
    EXPECT_EQ(Snapshot(copy), (State{{0, 1, 2}, 0}));

    copy(copy);
    EXPECT_EQ(Snapshot(copy), (State{{0, 1, 2}, 0}));

    TKList<TKList<int>> nested;
    nested.Append(source, 2);
    TKList<TKList<int>> nestedCopy(nested);
    nested.Reset();
    ASSERT_EQ(nestedCopy.Count(), 2u);
    EXPECT_EQ(Snapshot(*nestedCopy.Get(1)), (State{{0, 1, 2, 3, 4}, 3}));
}

// Derived lists see every added value through the one-value Append.
class RecordingList : public IntList
{
public:
    using IntList::Append;
    IntList& Append(const int& value, std::uint64_t n) override
    {
        calls.push_back({value, n});
        return IntList::Append(value, n);
    }
    IntList& Increment(std::uint64_t n) override
    {
        ++increments;
        return IntList::Increment(n);
    }
    std::vector<std::pair<int, std::uint64_t>> calls;
    int increments = 0;
};

TEST(List, CopyingAndOperatorsGoThroughTheVirtualOperations)
{
    IntList source;
    Fill(source, 3, 1);

    RecordingList list;
    list(source);
    list.Append(source);
    list += 7;
    ++list;
    using Call = std::pair<int, std::uint64_t>;
    EXPECT_EQ(list.calls, (std::vector<Call>{{0, 1}, {1, 1}, {2, 1}, {7, 1}}));
    EXPECT_EQ(list.increments, 1);
}

TEST(List, RemovedValuesAreDestroyed)
{
    const auto value = std::make_shared<int>(1);
    {
        TKList<std::shared_ptr<int>> list;
        list.Append(value, 4).Prepend(value, 2).Insert(value, 1, 2);
        EXPECT_EQ(value.use_count(), 9);
        list.Delete(2, 3);
        EXPECT_EQ(value.use_count(), 6);
        list.Move(0, 3, 2);
        EXPECT_EQ(value.use_count(), 6);
        list.Reset();
        EXPECT_EQ(value.use_count(), 1);
        list.Append(value, 3);
    }
    EXPECT_EQ(value.use_count(), 1);
}

// Assignment fails once the shared budget of copies is spent.
struct Fragile {
    static int budget;
    int value = 0;
    Fragile() = default;
    explicit Fragile(int v)
        : value(v)
    {
    }
    Fragile(const Fragile&) = default;
    Fragile& operator=(const Fragile& other)
    {
        if (budget-- <= 0)
            throw std::runtime_error("copy failed");
        value = other.value;
        return *this;
    }
};
int Fragile::budget = 0;

TEST(List, AFailingCopyKeepsTheElementsAddedBefore)
{
    TKList<Fragile> list;
    Fragile::budget = 2;
    EXPECT_THROW(list.Append(Fragile(5), 4), std::runtime_error);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Element(1)->Next(), nullptr);

    Fragile::budget = 1;
    EXPECT_THROW(TKList<Fragile> copy(list), std::runtime_error);

    Fragile::budget = 1;
    EXPECT_THROW(list.Insert(Fragile(6), 1, 3), std::runtime_error);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Get(1)->value, 6);
}

TEST(List, ElementsLinkCutAndUnlink)
{
    Node a(1), b(2), c(3);
    a.Append(&c);
    a.Append(&b);
    EXPECT_EQ(a.Next(), &b);
    EXPECT_EQ(b.Next(), &c);
    EXPECT_EQ(c.Previous(), &b);

    b.Delete();
    EXPECT_EQ(a.Next(), &c);
    EXPECT_EQ(c.Previous(), &a);
    EXPECT_EQ(b.Next(), nullptr);
    EXPECT_EQ(b.Previous(), nullptr);

    c.Prepend(&b);
    EXPECT_EQ(a.Next(), &b);
    EXPECT_EQ(b.Previous(), &a);

    Node d(4);
    b.Link(&d); // b already has a next node
    EXPECT_EQ(b.Next(), &c);
    EXPECT_EQ(d.Previous(), nullptr);

    b.Cut(Node::kPrevious | Node::kNext);
    EXPECT_EQ(a.Next(), nullptr);
    EXPECT_EQ(c.Previous(), nullptr);
    c.Link(&d);
    EXPECT_EQ(d.Previous(), &c);

    auto* e = new Node(5);
    d.Append(e);
    delete e; // the destructor unlinks
    EXPECT_EQ(d.Next(), nullptr);

    b(20);
    EXPECT_EQ(static_cast<int&>(b), 20);
}

} // namespace
