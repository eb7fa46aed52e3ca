/*
 * Checks the array, chooser, string and number helpers of the framework against fixed results.
 * Random helpers are tested by replay: a test seeds the static Random generator, runs the helper,
 * seeds again with the same value and repeats the draws by hand, so both the number of draws and
 * their bounds must agree. Since the generator is shared, each replay has to seed right before its
 * draws and store what it needs before the next seeding. The choice between active and inactive
 * components needs scene objects and so runs on CoreFixture, while the other tests work on plain
 * values.
 */
#include "CoreFixture.h"

#include "framework/core/ArrayExtensions.h"
#include "framework/core/ArrayTools.h"
#include "framework/core/Chooser.h"
#include "framework/core/Exceptions.h"
#include "framework/core/NumericExtensions.h"
#include "framework/core/StringExtensions.h"
#include "platform/Component.h"
#include "platform/Random.h"

#include <algorithm>
#include <numeric>

using namespace Tarvo;
using Platform::Random;

namespace CoreTests {
namespace {

// The generator's next raw draw after a given seed and some Range(0, n) draws.
std::uint64_t NextAfter(std::uint64_t seed, const std::vector<int>& draws) {
    // Seeding here discards the generator's current state, so a caller must take its own Next()
    // before it calls this function.
    Random::Seed(seed);
    for (int n : draws) {
        (void)Random::Range(0, n);
    }
    return Random::Next();
}

TEST(ArrayExtensionsTest, ShuffleDrawsOnceForEachElementPastTheFirst) {
    for (std::size_t size : {0u, 1u}) {
        std::vector<int> list(size, 9);
        Random::Seed(42);
        ArrayExtensions::Shuffle(list);
        // Read before NextAfter seeds the same generator again. One hidden draw inside Shuffle
        // would shift this value.
        const std::uint64_t after = Random::Next();
        EXPECT_EQ(after, NextAfter(42, {})) << "a list of " << size << " draws nothing";
    }
    std::vector<int> two{1, 2};
    Random::Seed(42);
    ArrayExtensions::Shuffle(two);
    const std::uint64_t afterTwo = Random::Next();
    EXPECT_EQ(afterTwo, NextAfter(42, {2})) << "two elements draw once from [0, 2)";

    // The board's layout: k = random in [0, n), n = n - 1, exchange k and n.
    std::vector<int> deck(12);
    std::iota(deck.begin(), deck.end(), 0);
    std::vector<int> expected = deck;
    // The same seed is used for the replay and for Shuffle. Twelve elements need 11 draws, with
    // the bound falling from 12 to 2.
    Random::Seed(7);
    for (std::size_t n = expected.size(); n > 1;) {
        auto k = static_cast<std::size_t>(Random::Range(0, static_cast<int>(n)));
        // Lowered between the draw and the exchange: with n = 12, k comes from 0 to 11 and the
        // partner is slot 11. So k may equal n, and that element then stays where it is.
        --n;
        std::swap(expected[k], expected[n]);
    }
    Random::Seed(7);
    ArrayExtensions::Shuffle(deck);
    EXPECT_EQ(deck, expected);
    // Sorting back to 0..11 shows that no element was lost or doubled, even if the order above did
    // not match.
    std::sort(deck.begin(), deck.end());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(deck[static_cast<std::size_t>(i)], i);
    }
}

TEST(ArrayExtensionsTest, AccessAndRemovalAtTheEnds) {
    std::vector<int> empty;
    // On an empty list the accessors give the default value of the element type, here 0, and the
    // index lookup gives -1. None of them throws.
    EXPECT_EQ(ArrayExtensions::First(empty), 0);
    EXPECT_EQ(ArrayExtensions::Last(empty), 0);
    EXPECT_EQ(ArrayExtensions::GetRandom(empty), 0);
    EXPECT_EQ(ArrayExtensions::GetRandomIndex(empty), -1);
    EXPECT_EQ(ArrayExtensions::PickFirst(empty), 0);
    EXPECT_EQ(ArrayExtensions::PickLast(empty), 0);
    EXPECT_EQ(ArrayExtensions::PickRandom(empty), 0);

    std::vector<std::string> list{"a", "b", "c", "d", "e"};
    EXPECT_EQ(ArrayExtensions::First(list), "a");
    EXPECT_EQ(ArrayExtensions::Last(list), "e");
    EXPECT_EQ(ArrayExtensions::IndexOf(list, "c"), 2);
    EXPECT_EQ(ArrayExtensions::IndexOf(list, "z"), -1);
    EXPECT_EQ(ArrayExtensions::Pick(list, 5), "") << "an index at the count gives default";
    EXPECT_EQ(list.size(), 5u) << "and removes nothing";
    // The two ends differ: an index equal to the count gives a default, while a negative one
    // throws.
    EXPECT_THROW(ArrayExtensions::Pick(list, -1), std::out_of_range);
    // The picks work on a shrinking list: index 1 takes "b" from five items, then the first and
    // the last of the rest go, leaving "c" and "d".
    EXPECT_EQ(ArrayExtensions::Pick(list, 1), "b");
    EXPECT_EQ(ArrayExtensions::PickFirst(list), "a");
    EXPECT_EQ(ArrayExtensions::PickLast(list), "e");
    EXPECT_EQ(list, (std::vector<std::string>{"c", "d"}));

    std::vector<int> numbers{0, 1, 2, 3, 4, 5};
    // The last argument is a count and not an end index: three items from index 1. Below, two
    // items from index 2 would need four elements where three are left, so that call throws.
    EXPECT_EQ(ArrayExtensions::PickRange(numbers, 1, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(numbers, (std::vector<int>{0, 4, 5}));
    EXPECT_THROW(ArrayExtensions::PickRange(numbers, 2, 2), std::out_of_range);

    // Finds the index that PickRandom will draw from three items. The expected value is read from
    // a separate list, because the pick removes it from numbers.
    Random::Seed(3);
    const int index = Random::Range(0, 3);
    Random::Seed(3);
    EXPECT_EQ(ArrayExtensions::PickRandom(numbers),
              (std::vector<int>{0, 4, 5})[static_cast<std::size_t>(index)]);
    EXPECT_EQ(numbers.size(), 2u);

    std::vector<int*> pointers{nullptr};
    EXPECT_EQ(ArrayExtensions::IndexOf(pointers, nullptr), 0) << "two empty values are equal";
}

TEST(ArrayExtensionsTest, SwapOnlyExchangesTwoDistinctIndexesInside) {
    std::vector<int> list{1, 2, 3};
    // Equal indexes, a negative one, one at the size, and an equal pair outside: each leaves the
    // list as it was.
    for (auto [one, two] : {std::pair{1, 1}, std::pair{-1, 0}, std::pair{0, 3}, std::pair{3, 3}}) {
        ArrayExtensions::Swap(list, one, two);
        EXPECT_EQ(list, (std::vector<int>{1, 2, 3})) << one << "," << two;
    }
    ArrayExtensions::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

// Adds no behaviour. The test tells the instances apart by their addresses.
class Marker : public Platform::Component {};

class ActiveChoiceTest : public CoreFixture {};

TEST_F(ActiveChoiceTest, ARandomActiveOrInactiveComponentIsFoundFromAnyStart) {
    std::vector<Marker*> markers;
    for (int i = 0; i < 4; ++i) {
        markers.push_back(Platform::SceneObject::Create("m" + std::to_string(i))->AddComponent<Marker>());
    }
    auto* parent = Platform::SceneObject::Create("inactive parent");
    parent->SetActive(false);
    markers[0]->GetSceneObject().SetActive(false);
    markers[2]->GetSceneObject().SetActive(false);
    // Marker 3 is now under an inactive parent but keeps its own flag set, so it must still count
    // as active.
    markers[3]->GetSceneObject().SetParent(parent);
    // Two markers fit each question, so either is accepted. Twenty seeds vary the draw.
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        Random::Seed(seed);
        Marker* found = nullptr;
        ASSERT_TRUE(ArrayExtensions::TryGetRandomFromActive(markers, found));
        EXPECT_TRUE(found == markers[1] || found == markers[3])
            << "only the object's own flag counts, not its parents'";
        ASSERT_TRUE(ArrayExtensions::TryGetRandomFromInactive(markers, found));
        EXPECT_TRUE(found == markers[0] || found == markers[2]);
    }
    std::vector<Marker*> allActive{markers[1]};
    // Starts as a valid pointer, so the null below proves that a failed search clears the result.
    Marker* found = markers[1];
    EXPECT_FALSE(ArrayExtensions::TryGetRandomFromInactive(allActive, found));
    EXPECT_EQ(found, nullptr);
    std::vector<Platform::Ref<Marker>> none;
    Platform::Ref<Marker> handle;
    EXPECT_FALSE(ArrayExtensions::TryGetRandomFromActive(none, handle));
}

TEST(ArrayToolsTest, AddAndRemove) {
    std::vector<std::string> array{"a", "b"};
    ArrayTools::Add(array, "c");
    EXPECT_EQ(array, (std::vector<std::string>{"a", "b", "c"}));
    ArrayTools::Remove(array, 0);
    EXPECT_EQ(array, (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(ArrayTools::Remove(array, std::string("c")));
    EXPECT_FALSE(ArrayTools::Remove(array, std::string("z")));
    EXPECT_EQ(array, std::vector<std::string>{"b"});
    std::vector<int> numbers{5, 6, 5};
    // In a list of int a number could mean an index or a value. RemoveItem takes it as a value: 5
    // is no valid index here, and the first 5 goes while the second stays.
    EXPECT_TRUE(ArrayTools::RemoveItem(numbers, 5));
    EXPECT_EQ(numbers, (std::vector<int>{6, 5}));
}

TEST(ChooserTest, WeightsOccupyConsecutiveValuesInOrderOfAddition) {
    Chooser<std::string> chooser;
    chooser.Add("A", 3);
    // An entry of weight 0 is not stored: the total stays at 3 and Items() ends with two entries.
    chooser.Add("ignored", 0);
    chooser.Add("B", 1);
    EXPECT_EQ(chooser.Total(), 4);
    EXPECT_EQ(chooser.Items().size(), 2u);
    // A covers 0 to 2 and B covers 3, so the total of 4 is the first value outside.
    EXPECT_EQ(chooser.Choice(0), "A");
    EXPECT_EQ(chooser.Choice(2), "A");
    EXPECT_EQ(chooser.Choice(3), "B");
    TestSupport::ConsoleCapture console;
    EXPECT_EQ(chooser.Choice(4), "");
    EXPECT_EQ(chooser.Choice(-1), "");
    ASSERT_EQ(console.Lines().size(), 2u);
    EXPECT_EQ(console.Lines()[0].text, "Choice index out of range. Choice: 4 Total:4");
    EXPECT_EQ(console.Lines()[0].level, Platform::LogLevel::Error);

    Chooser<std::string> more;
    more.Add("C", 2);
    // The other chooser's entries go behind the present ones: C with weight 2 covers 4 and 5.
    chooser.Add(more);
    EXPECT_EQ(chooser.Total(), 6);
    EXPECT_EQ(chooser.Choice(5), "C");
    Random::Seed(11);
    // ChoiceRandom is expected to make one draw from 0 up to, but not including, the total of 6.
    const int draw = Random::Range(0, 6);
    Random::Seed(11);
    EXPECT_EQ(chooser.ChoiceRandom(), chooser.Choice(draw));

    chooser.Clear();
    // Drops the two earlier errors, so the message found below must come from the empty chooser.
    console.Clear();
    EXPECT_EQ(chooser.ChoiceRandom(), "") << "an empty chooser asks for 0 and fails softly";
    EXPECT_TRUE(console.Contains("Choice index out of range. Choice: 0 Total:0"));
}

// Walks the sequence to its end, so that a test can compare all pieces as one vector.
std::vector<std::string> Split(std::string_view s, std::string_view delims) {
    std::vector<std::string> pieces;
    for (const std::string& piece : StringExtensions::SplitAndKeep(s, delims)) {
        pieces.push_back(piece);
    }
    return pieces;
}

TEST(StringExtensionsTest, SplitAndKeepProducesPiecesAndDelimitersButNoEmptyPieces) {
    using V = std::vector<std::string>;
    // Each character of the second argument is a delimiter by itself. The adjacent ";;" gives two
    // pieces with nothing between them.
    EXPECT_EQ(Split("a,b;;c", ",;"), (V{"a", ",", "b", ";", ";", "c"}));
    EXPECT_EQ(Split(",x", ",;"), (V{",", "x"}));
    EXPECT_EQ(Split("x,", ","), (V{"x", ","}));
    EXPECT_EQ(Split("", ","), V{});
    EXPECT_EQ(Split("plain", ",;"), V{"plain"});
    EXPECT_EQ(Split("a b", ""), V{"a b"});

    // Lazily produced: a walk may stop early, and the sequence owns its text.
    auto sequence = StringExtensions::SplitAndKeep(std::string("one two three"), " ");
    auto it = sequence.begin();
    // The string passed in died with the statement that made the sequence, so this read depends on
    // the sequence's own copy.
    EXPECT_EQ(*it, "one");
    ++it;
    EXPECT_EQ(*it, " ");
}

TEST(StringExtensionsTest, ReplaceFirstAndToFirstUpper) {
    EXPECT_EQ(StringExtensions::ReplaceFirst("aXbX", "X", "-"), "a-bX");
    EXPECT_EQ(StringExtensions::ReplaceFirst("abc", "X", "-"), "abc");
    EXPECT_EQ(StringExtensions::ToFirstUpper("level"), "Level");
    EXPECT_EQ(StringExtensions::ToFirstUpper("Done"), "Done");
    EXPECT_EQ(StringExtensions::ToFirstUpper(""), "");
    EXPECT_EQ(StringExtensions::ToFirstUpper("\xC3\xA9t\xC3\xA9"), "\xC3\x89t\xC3\xA9"); // été
    // Both bytes of the first letter change here, D1 80 to D0 A0, so the conversion has to work on
    // whole UTF-8 characters and not on single bytes.
    EXPECT_EQ(StringExtensions::ToFirstUpper("\xD1\x80\xD1\x83\xD1\x81"), "\xD0\xA0\xD1\x83\xD1\x81"); // рус
    EXPECT_EQ(StringExtensions::ToFirstUpper("\xE4\xB8\xAD"), "\xE4\xB8\xAD"); // unchanged
}

TEST(NumericExtensionsTest, ClampTestsTheUpperBoundFirst) {
    // With the bounds reversed the order of the tests shows: 5 is above the upper bound 0, which
    // gives 0. Testing the lower bound first would give 10.
    EXPECT_EQ(NumericExtensions::Clamp(5, 10, 0), 0);
    EXPECT_EQ(NumericExtensions::Clamp(-1, 0, 3), 0);
    EXPECT_EQ(NumericExtensions::Clamp(2, 0, 3), 2);
    EXPECT_EQ(NumericExtensions::Clamp(4, 0, 3), 3);
    EXPECT_FLOAT_EQ(NumericExtensions::Clamp(1.5f, 0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(NumericExtensions::Clamp(-0.5f, 0.0f, 1.0f), 0.0f);
}

TEST(NumericExtensionsTest, RepeatStepsByTheBoundsAndRejectsWhatCannotEnd) {
    struct Case {
        int num, min, max, expected;
    };
    // A value above max goes down by max, one below min goes up by min, and both bounds are inside
    // the range. So 35 loses 10 three times and gives 5, 20 stops at 10, -4 climbs through -1 and
    // 2 to 5, and 9 drops to 1 and then rises to 4.
    for (const Case& c : {Case{0, 0, 10, 0}, Case{10, 0, 10, 10}, Case{12, 0, 10, 2}, Case{20, 0, 10, 10},
                          Case{35, 0, 10, 5}, Case{1, 3, 8, 4}, Case{-4, 3, 8, 5}, Case{9, 3, 8, 1 + 3}}) {
        EXPECT_EQ(NumericExtensions::Repeat(c.num, c.min, c.max), c.expected)
            << c.num << " in " << c.min << ".." << c.max;
    }
    EXPECT_EQ(NumericExtensions::Repeat(12, 10), 2);
    EXPECT_THROW((void)NumericExtensions::Repeat(1, 5, 5), ArgumentError);
    EXPECT_THROW((void)NumericExtensions::Repeat(1, 6, 5), ArgumentError);
    EXPECT_THROW((void)NumericExtensions::Repeat(-1, 10), ArgumentError)
        << "stepping by a min of 0 never ends";
    // 1 is above -2, and subtracting -2 would only move it further up, so a negative max is
    // refused as well.
    EXPECT_THROW((void)NumericExtensions::Repeat(1, -5, -2), ArgumentError);
}

} // namespace
} // namespace CoreTests
