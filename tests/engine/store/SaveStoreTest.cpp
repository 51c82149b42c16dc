/*
 * Checks a store that keeps bools, ints, floats and strings, each saved together with the name of
 * its type. As with the preferences, sets change memory, a flush writes the file, and a fresh
 * store on the same folder proves what was saved. The type belongs to the value: a set may replace
 * it, but a read of another type gives the default and a warning. Values JSON cannot hold are
 * refused when set, and a file with a single bad entry is moved aside as a whole.
 */
#include "engine/store/SaveStore.h"

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace std::string_literals;

namespace engine {
namespace {

constexpr const char* Save = SaveStore::FileName;

class SaveStoreTest : public ::testing::Test {
protected:
    test::TempFolder folder;
};

TEST_F(SaveStoreTest, EveryTypeSurvivesReopening) {
    // Values that careless printing or parsing would change: the sign of zero, both ends of the
    // range, the smallest subnormal, and 0.1f, which has no exact binary form. 16777217 is 2^24 +
    // 1, so the literal itself already rounds to 16777216.
    const float floats[] = {0.1f, -0.0f, FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
                            16777217.0f, 3.14159274f};
    // The nul is appended as a char so that it becomes part of the string and the text after it
    // has to survive too.
    const std::string text = "quote \" backslash \\ newline \n nul "s + '\0' + " Ünïcødé ✓";
    {
        SaveStore store(folder.Path());
        store.SetBool("isReview", true);
        store.SetBool("muted", false);
        store.SetInt("lowest", INT_MIN);
        store.SetInt("highest", INT_MAX);
        for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
        store.SetString("text", text);
        store.SetString("empty", "");
        ASSERT_TRUE(store.FlushIfDirty());
    }
    SaveStore store(folder.Path());
    EXPECT_TRUE(store.GetBool("isReview"));
    // The default is the opposite of the stored value, so a lost key would show.
    EXPECT_FALSE(store.GetBool("muted", true));
    EXPECT_EQ(store.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(store.GetInt("highest"), INT_MAX);
    for (size_t i = 0; i < std::size(floats); ++i) {
        const float read = store.GetFloat("f" + std::to_string(i), 99.0f);
        // Compares bits because -0.0f == 0.0f is true and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(floats[i]))
            << "float " << i << " came back as " << read;
    }
    EXPECT_EQ(store.GetString("text"), text);
    // An empty string is a stored value and must not be taken for a missing key.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
}

TEST_F(SaveStoreTest, FileNamesEachValuesType) {
    SaveStore store(folder.Path());
    store.SetBool("isReview", true);
    store.SetFloat("volume", 0.1f);
    ASSERT_TRUE(store.Flush());
    const std::string text = folder.ReadFile(Save);
    EXPECT_NE(text.find("\"type\": \"bool\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"value\": true"), std::string::npos) << text;
    // The newline pins where the number ends. A float widened to double before printing would
    // appear as 0.10000000149011612 and not match.
    EXPECT_NE(text.find("\"value\": 0.1\n"), std::string::npos) << "floats are written as short as they read back\n"
                                                                 << text;
}

TEST_F(SaveStoreTest, LivesInItsOwnFileBesideThePreferences) {
    PreferenceStore preferences(folder.Path());
    SaveStore save(folder.Path());
    // The same key goes into both stores with different types, so a shared file would make one of
    // the reads below fail.
    preferences.SetInt("isReview", 5);
    save.SetBool("isReview", true);
    ASSERT_TRUE(preferences.Flush());
    ASSERT_TRUE(save.Flush());
    EXPECT_TRUE(folder.HasFile(Save));
    EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("isReview"), 5);
    EXPECT_TRUE(SaveStore(folder.Path()).GetBool("isReview"));
}

TEST_F(SaveStoreTest, GetFallsBackToTheDefaultForMissingKeys) {
    SaveStore store(folder.Path());
    // Starts after the store is open, so it records what the reads log and nothing from loading.
    LogCapture log;
    EXPECT_FALSE(store.HasKey("isReview"));
    EXPECT_TRUE(store.GetBool("isReview", true));
    EXPECT_EQ(store.GetInt("n", 4), 4);
    EXPECT_EQ(store.GetFloat("f", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("s", "x"), "x");
    EXPECT_TRUE(log.Entries().empty()) << "a missing key is not worth a warning";

    store.SetBool("isReview", false);
    EXPECT_TRUE(store.HasKey("isReview"));
    EXPECT_FALSE(store.GetBool("isReview", true));
    store.DeleteKey("isReview");
    EXPECT_FALSE(store.HasKey("isReview"));
}

TEST_F(SaveStoreTest, SettingAnotherTypeReplacesTheValue) {
    SaveStore store(folder.Path());
    store.SetInt("k", 1);
    // Setting never complains about the old type; the new value brings its own.
    store.SetString("k", "one");
    EXPECT_EQ(store.GetString("k"), "one");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(SaveStore(folder.Path()).GetString("k"), "one");
}

// One mismatch between the type written and the type read. The lambdas capture nothing, so they
// convert to plain function pointers, and both must use the same key.
struct WrongTypeCase {
    const char* name;
    void (*set)(SaveStore&);
    // True when the read gave back its default. That default has to differ from what a conversion
    // would yield, or a quiet conversion would pass unnoticed.
    bool (*readReturnsDefault)(const SaveStore&);
    // Part of the expected message, naming the stored type first and the requested one second.
    const char* warning;
};

class WrongTypeRead : public ::testing::TestWithParam<WrongTypeCase> {
protected:
    test::TempFolder folder;
};

TEST_P(WrongTypeRead, ReturnsTheDefaultAndWarns) {
    SaveStore store(folder.Path());
    GetParam().set(store);
    LogCapture log;
    EXPECT_TRUE(GetParam().readReturnsDefault(store));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, GetParam().warning));
}

// IntAsFloat stores 1 and reads with default 7: a conversion would return 1.0 and fail. In the
// same way "true" read as a bool must give false, not the parsed word.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrongTypeRead,
    ::testing::Values(
        WrongTypeCase{"BoolAsInt", [](SaveStore& s) { s.SetBool("k", true); },
                      [](const SaveStore& s) { return s.GetInt("k", 7) == 7; }, "\"k\" is stored as bool, read as int"},
        // No quiet conversion between numbers: an int read as a float is a type mix-up too.
        WrongTypeCase{"IntAsFloat", [](SaveStore& s) { s.SetInt("k", 1); },
                      [](const SaveStore& s) { return s.GetFloat("k", 7.0f) == 7.0f; }, "is stored as int, read as float"},
        WrongTypeCase{"FloatAsInt", [](SaveStore& s) { s.SetFloat("k", 1.0f); },
                      [](const SaveStore& s) { return s.GetInt("k", 7) == 7; }, "is stored as float, read as int"},
        WrongTypeCase{"StringAsBool", [](SaveStore& s) { s.SetString("k", "true"); },
                      [](const SaveStore& s) { return s.GetBool("k", false) == false; },
                      "is stored as string, read as bool"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, ValuesJsonCannotHoldAreRefused) {
    SaveStore store(folder.Path());
    LogCapture log;
    // JSON has no notation for NaN or infinity.
    store.SetFloat("nan", std::nanf(""));
    store.SetFloat("inf", INFINITY);
    // 0xc3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte. The next line
    // tries the same rule on a key.
    store.SetString("bytes", "\xc3\x28");
    store.SetBool("\xff", true);
    // Four refused sets, one warning each.
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 4);
    EXPECT_FALSE(store.HasKey("nan"));
    EXPECT_FALSE(store.HasKey("inf"));
    EXPECT_FALSE(store.HasKey("bytes"));
    // A refused set must not mark the store dirty, or the next flush would write for nothing.
    EXPECT_FALSE(store.IsDirty());
}

TEST_F(SaveStoreTest, ManySetsMakeOneWritePerFlush) {
    SaveStore store(folder.Path());
    store.SetBool("a", true);
    store.SetInt("b", 2);
    store.SetFloat("c", 3.0f);
    store.SetString("d", "4");
    EXPECT_EQ(store.WriteCount(), 0);
    EXPECT_TRUE(store.FlushIfDirty());
    EXPECT_FALSE(store.FlushIfDirty());
    EXPECT_EQ(store.WriteCount(), 1);

    // Setting the value already held is no change; flipping its sign two lines on is one.
    store.SetFloat("c", 3.0f);
    EXPECT_FALSE(store.IsDirty());
    store.SetFloat("c", -3.0f);
    EXPECT_TRUE(store.FlushIfDirty());
    EXPECT_EQ(store.WriteCount(), 2);
}

// Shares its name with a type in the preference tests; the unnamed namespaces keep the two apart.
struct CorruptCase {
    const char* name;
    std::string bytes;
};

class CorruptSaveFile : public ::testing::TestWithParam<CorruptCase> {
protected:
    test::TempFolder folder;
};

TEST_P(CorruptSaveFile, IsKeptAsideAndTheStoreStartsEmpty) {
    const std::string& bytes = GetParam().bytes;
    folder.WriteFile(Save, bytes);
    LogCapture log;
    SaveStore store(folder.Path());

    EXPECT_TRUE(log.Contains(LogLevel::Warning, store.FilePath().string()));
    EXPECT_FALSE(store.HasKey("isReview"));
    // In most cases "level" is a valid entry, yet it must not load: keeping half a record would
    // mix saved and default values.
    EXPECT_FALSE(store.HasKey("level")) << "one bad entry spoils the whole file";
    const auto aside = folder.FilesStartingWith("save.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(folder.ReadFile(aside[0]), bytes);

    store.SetBool("isReview", true);
    ASSERT_TRUE(store.FlushIfDirty());
    EXPECT_EQ(folder.ReadFile(aside[0]), bytes);
}

// Beyond broken JSON, the cases break one rule each: an entry must be an object, its type a known
// string, its value present and of that type. A bool does not accept 1, nor an int 2.5. 1e300 fits
// a double but lies far above FLT_MAX, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptSaveFile,
    ::testing::Values(
        CorruptCase{"GarbageBytes", "\x00\xff\xfe\x01isReview"s},
        CorruptCase{"TruncatedJson", R"({"level": {"type": "int", "value": 3}, "isReview": {"type": "bo)"},
        CorruptCase{"JsonArray", R"([{"type": "bool", "value": true}])"},
        CorruptCase{"BareValue", R"({"level": {"type": "int", "value": 3}, "isReview": true})"},
        CorruptCase{"UnknownType", R"({"level": {"type": "int", "value": 3}, "isReview": {"type": "boolean", "value": true}})"},
        CorruptCase{"ValueOfAnotherType", R"({"level": {"type": "int", "value": 3}, "isReview": {"type": "bool", "value": 1}})"},
        CorruptCase{"MissingValue", R"({"level": {"type": "int", "value": 3}, "isReview": {"type": "bool"}})"},
        CorruptCase{"TypeNotAString", R"({"level": {"type": "int", "value": 3}, "isReview": {"type": 1, "value": true}})"},
        CorruptCase{"FractionalInt", R"({"level": {"type": "int", "value": 2.5}})"},
        CorruptCase{"FloatBeyondRange", R"({"level": {"type": "float", "value": 1e300}})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
