// A damaged store file never loads with other values and never costs more than
// the last save: the previous good record loads in its place.
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

using namespace std::string_literals;

namespace engine {
namespace {

// The tests spell out the neighbouring names, such as preferences.json.previous and
// save.json.corrupt-, so those literals must change along with these constants.
constexpr const char* Prefs = PreferenceStore::FileName;
constexpr const char* Save = SaveStore::FileName;

// Two saves: the first becomes the previous record, the second the current one.
void SaveTwoPreferenceRecords(const test::TempFolder& folder) {
    PreferenceStore store(folder.Path());
    store.SetInt("Money", 120);
    store.SetInt("Stage", 3);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(store.Flush());
    // Both values change between the records, so a mix such as Money 250 with Stage 3 matches
    // neither.
    store.SetInt("Money", 250);
    store.SetInt("Stage", 4);
    ASSERT_TRUE(store.Flush());
}

// The same two-step history for the typed store, with a bool, a float and a string. Both 0.25 and
// 0.5 are exact in binary, so the tests can compare them with ==.
void SaveTwoSaveRecords(const test::TempFolder& folder) {
    SaveStore store(folder.Path());
    store.SetBool("isReview", false);
    store.SetFloat("volume", 0.25f);
    store.SetString("name", "Ada");
    ASSERT_TRUE(store.Flush());
    store.SetBool("isReview", true);
    store.SetFloat("volume", 0.5f);
    store.SetString("name", "Bea");
    ASSERT_TRUE(store.Flush());
}

// ---- Hostile current files, a good previous one beside them ----

struct HostileCase {
    // Used as the test's name without any replacing, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::string bytes;
};

class HostilePreferenceFile : public ::testing::TestWithParam<HostileCase> {
protected:
    test::TempFolder folder;
};

// The current record held Money 250 and Stage 4 before it was overwritten, so 120 and 3 can only
// come from the previous one.
TEST_P(HostilePreferenceFile, IsSetAsideAndThePreviousRecordLoads) {
    SaveTwoPreferenceRecords(folder);
    folder.WriteFile(Prefs, GetParam().bytes);
    // Set up before the store is built, because the constructor is what loads the file and logs
    // the warning.
    LogCapture log;
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("Money"), 120);
    EXPECT_EQ(store.GetInt("Stage"), 3);
    const auto aside = folder.FilesStartingWith("preferences.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The damaged file is kept byte for byte under its new name, not rewritten or emptied.
    EXPECT_EQ(folder.ReadFile(aside[0]), GetParam().bytes);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, (folder.Path() / aside[0]).string())) << "names the file set aside";
}

// 1e999 is well-formed JSON but exceeds the largest double, about 1.8e308, so a check of the
// syntax alone would let it through. The case without a checksum shows that the range is checked
// in the plain form too.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostilePreferenceFile,
    ::testing::Values(HostileCase{"BeyondDoubleRange", R"({"Money": 1e999})"},
                      HostileCase{"BelowDoubleRange", R"({"Money": -1e400})"},
                      HostileCase{"BeyondDoubleRangeInTheNewForm",
                                  R"({"checksum": "crc32:00000000", "values": {"Money": 1e999}})"},
                      HostileCase{"WrongChecksum", R"({"checksum": "crc32:00000000", "values": {"Money": 7}})"},
                      HostileCase{"ChecksumWithoutValues", R"({"checksum": "crc32:00000000"})"},
                      HostileCase{"ChecksumBesideOtherKeys",
                                  R"({"checksum": "crc32:00000000", "values": {}, "Money": 5})"},
                      HostileCase{"Empty", ""},
                      // Checking the checksum walks the values: a million levels would overflow the stack.
                      HostileCase{"NestedAMillionDeepInTheNewForm",
                                  R"({"checksum": "crc32:00000000", "values": {"Money": )" + std::string(1000000, '[') +
                                      std::string(1000000, ']') + "}}"}),
    [](const auto& info) { return std::string(info.param.name); });

class HostileSaveFile : public ::testing::TestWithParam<HostileCase> {
protected:
    test::TempFolder folder;
};

TEST_P(HostileSaveFile, IsSetAsideAndThePreviousRecordLoads) {
    SaveTwoSaveRecords(folder);
    folder.WriteFile(Save, GetParam().bytes);
    LogCapture log;
    SaveStore store(folder.Path());
    // The fallback is true, so false must have been read from the previous record and cannot stand
    // for a missing key.
    EXPECT_FALSE(store.GetBool("isReview", true));
    EXPECT_EQ(store.GetString("name"), "Ada");
    const auto aside = folder.FilesStartingWith("save.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, (folder.Path() / aside[0]).string()));
}

// The entry level is in neither saved record: one number out of range is enough to set the whole
// file aside.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileSaveFile,
    ::testing::Values(HostileCase{"FloatBeyondDoubleRange", R"({"volume": {"type": "float", "value": 1e999}})"},
                      HostileCase{"IntBelowDoubleRange", R"({"level": {"type": "int", "value": -1e400}})"},
                      HostileCase{"WrongChecksum",
                                  R"({"checksum": "crc32:00000000", "values": {"isReview": {"type": "bool", "value": true}}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Every cut and every single-bit flip ----

// Each damaged copy of the current file either loads exactly the values it was
// written with (a change the values do not see) or is set aside for the previous
// record: never other values, never an empty store.
TEST(StoreRecovery, EveryTruncationAndBitFlipOfAPreferenceFileLoadsAWholeRecord) {
    test::TempFolder folder;
    SaveTwoPreferenceRecords(folder);
    // Both files are read once up front, because every check below overwrites them.
    const std::string good = folder.ReadFile(Prefs);
    const std::string previous = folder.ReadFile("preferences.json.previous");
    auto check = [&](const std::string& damaged, const std::string& what) {
        folder.WriteFile(Prefs, damaged);
        // Put back each time so that every check starts from the same pair, whatever the load
        // before it did to the files.
        folder.WriteFile("preferences.json.previous", previous);
        int money = 0, stage = 0;
        bool exact = false;
        {
            LogCapture log;
            PreferenceStore store(folder.Path());
            money = store.GetInt("Money", -1);
            stage = store.GetInt("Stage", -1);
            // Loading as the current record counts only if nothing was logged and no key with an
            // empty name turned up; a fallback to the older record may log.
            exact = store.HasKey("Money") && store.HasKey("Stage") && !store.HasKey("") && log.Entries().empty();
        }
        const bool current = money == 250 && stage == 4;
        const bool older = money == 120 && stage == 3;
        EXPECT_TRUE((current && exact) || older) << what << ": Money " << money << ", Stage " << stage;
        // Cleared after each of the thousands of loads so that the files set aside do not pile up.
        for (const std::string& name : folder.FilesStartingWith("preferences.json.corrupt-"))
            std::filesystem::remove(folder.Path() / name);
    };
    // For a file of 100 bytes the lengths run from 0 to 98, so the cut that drops just the last
    // byte is left out. Adding to length rather than subtracting from the size avoids unsigned
    // wrap-around on an empty file.
    for (size_t length = 0; length + 1 < good.size(); ++length)
        check(good.substr(0, length), "cut to " + std::to_string(length) + " bytes");
    for (size_t byte = 0; byte < good.size(); ++byte)
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = good;
            // Some flips leave valid JSON with another value: bit 0 turns the character 2 into 3,
            // so 250 would read as 350. Those cases rely on the checksum.
            damaged[byte] = static_cast<char>(damaged[byte] ^ (1 << bit));
            check(damaged, "bit " + std::to_string(bit) + " of byte " + std::to_string(byte) + " flipped");
        }
}

TEST(StoreRecovery, EveryTruncationAndBitFlipOfASaveFileLoadsAWholeRecord) {
    test::TempFolder folder;
    SaveTwoSaveRecords(folder);
    const std::string good = folder.ReadFile(Save);
    const std::string previous = folder.ReadFile("save.json.previous");
    auto check = [&](const std::string& damaged, const std::string& what) {
        folder.WriteFile(Save, damaged);
        folder.WriteFile("save.json.previous", previous);
        SaveStore store(folder.Path());
        const bool current = store.GetBool("isReview") && store.GetFloat("volume") == 0.5f &&
                             store.GetString("name") == "Bea";
        // HasKey and the true fallback keep an empty store from passing as the older record, whose
        // isReview is false.
        const bool older = store.HasKey("isReview") && !store.GetBool("isReview", true) &&
                           store.GetFloat("volume") == 0.25f && store.GetString("name") == "Ada";
        EXPECT_TRUE(current || older) << what;
        for (const std::string& name : folder.FilesStartingWith("save.json.corrupt-"))
            std::filesystem::remove(folder.Path() / name);
    };
    // The same range of cuts as for the preference file, again without the one that drops only the
    // last byte.
    for (size_t length = 0; length + 1 < good.size(); ++length)
        check(good.substr(0, length), "cut to " + std::to_string(length) + " bytes");
    for (size_t byte = 0; byte < good.size(); ++byte)
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = good;
            damaged[byte] = static_cast<char>(damaged[byte] ^ (1 << bit));
            check(damaged, "bit " + std::to_string(bit) + " of byte " + std::to_string(byte) + " flipped");
        }
}

// ---- Files that are not files, files of the earlier form ----

TEST(StoreRecovery, FifoInPlaceOfTheFileIsSetAsideWithoutWaiting) {
    // Opening a FIFO for reading normally blocks until a writer appears, so a store that simply
    // opened it would hang this test rather than fail it.
    test::TempFolder folder;
    SaveTwoPreferenceRecords(folder);
    std::filesystem::remove(folder.Path() / Prefs);
    // mkfifo fails if the path exists, hence the removal just before.
    ASSERT_EQ(mkfifo((folder.Path() / Prefs).c_str(), 0600), 0);
    LogCapture log;
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("Money"), 120);
    EXPECT_EQ(folder.FilesStartingWith("preferences.json.corrupt-").size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a regular file"));
}

// The nesting cap counts arrays and objects, not brackets inside strings: a
// saved text full of them loads again as it was.
TEST(StoreRecovery, BracketsInsideAStoredTextAreNotNesting) {
    test::TempFolder folder;
    // A text of 1,003 characters. The quote and the backslash in the middle are escaped in the
    // file, so a scanner that took the escaped quote for the end of the string would count the 500
    // braces after it as nesting.
    const std::string text = std::string(500, '[') + "\"{\\" + std::string(500, '{');
    {
        // The inner scope ends this store before the second one opens the same file.
        SaveStore store(folder.Path());
        store.SetString("name", text);
        ASSERT_TRUE(store.Flush());
    }
    LogCapture log;
    SaveStore store(folder.Path());
    EXPECT_EQ(store.GetString("name"), text);
    EXPECT_TRUE(folder.FilesStartingWith("save.json.corrupt-").empty());
}

TEST(StoreRecovery, FileOfTheEarlierFormLoadsAndIsRewrittenWithAChecksum) {
    test::TempFolder folder;
    folder.WriteFile(Prefs, "{\n  \"Money\": 120,\n  \"Stage\": 3\n}\n");
    folder.WriteFile(Save, R"({"isReview": {"type": "bool", "value": true}})");
    {
        LogCapture log;
        PreferenceStore preferences(folder.Path());
        SaveStore save(folder.Path());
        EXPECT_EQ(preferences.GetInt("Money"), 120);
        EXPECT_TRUE(save.GetBool("isReview"));
        EXPECT_TRUE(log.Entries().empty());
        // FlushIfDirty needs a change to write, so Stage is altered first. The save store calls
        // Flush with nothing changed and must still write the new form.
        preferences.SetInt("Stage", 4);
        ASSERT_TRUE(preferences.FlushIfDirty());
        ASSERT_TRUE(save.Flush());
    }
    EXPECT_NE(folder.ReadFile(Prefs).find("\"checksum\": \"crc32:"), std::string::npos);
    EXPECT_NE(folder.ReadFile(Save).find("\"checksum\": \"crc32:"), std::string::npos);
    // The old file becomes the previous record exactly as it was, still without a checksum.
    EXPECT_EQ(folder.ReadFile("preferences.json.previous"), "{\n  \"Money\": 120,\n  \"Stage\": 3\n}\n");
    PreferenceStore preferences(folder.Path());
    EXPECT_EQ(preferences.GetInt("Stage"), 4);
}

// A missing current file does not count as a first start while a previous record exists.
TEST(StoreRecovery, MissingFileBesideAPreviousOneLoadsThePrevious) {
    test::TempFolder folder;
    SaveTwoPreferenceRecords(folder);
    std::filesystem::remove(folder.Path() / Prefs);
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("Money"), 120);
}

TEST(StoreRecovery, BothFilesUnusableSetsBothAsideAndStartsEmpty) {
    test::TempFolder folder;
    // The two files fail for different reasons: a number out of range here, and text that breaks
    // off in the previous one.
    folder.WriteFile(Prefs, R"({"Money": 1e999})");
    folder.WriteFile("preferences.json.previous", "{\"Money\": ");
    LogCapture log;
    PreferenceStore store(folder.Path());
    EXPECT_FALSE(store.HasKey("Money"));
    // This prefix does not match names that start with preferences.json.previous, so the two
    // counts stay separate.
    EXPECT_EQ(folder.FilesStartingWith("preferences.json.corrupt-").size(), 1u);
    EXPECT_EQ(folder.FilesStartingWith("preferences.json.previous.corrupt-").size(), 1u);
    // The store must still save after losing both records, and a second store reading the folder
    // confirms that the value reached the disk.
    store.SetInt("Money", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("Money"), 1);
}

}  // namespace
}  // namespace engine
