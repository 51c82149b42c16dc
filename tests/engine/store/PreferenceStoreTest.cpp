/*
 * Exercises a store of integer settings against real files in a temporary folder. Values are set
 * in memory, reach the disk on a flush or when the store is destroyed, and are checked by opening
 * a second store on the same folder. Loading happens in the constructor, so a test that cares
 * about load messages creates its LogCapture before the store. Later groups feed the constructor
 * files it cannot use, which must be moved aside intact, and use InjectedFault to make a flush
 * fail while the old file and the values in memory survive.
 */
#include "engine/store/PreferenceStore.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <string>

using namespace std::string_literals;

namespace engine {
namespace {

constexpr const char* Prefs = PreferenceStore::FileName;

// Relies on LogLevel's enumerators rising with severity: asking for Warning counts errors too.
int CountAtLeast(const LogCapture& log, LogLevel level) {
    int n = 0;
    for (const auto& e : log.Entries())
        if (e.level >= level) ++n;
    return n;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    test::TempFolder folder;
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopening) {
    {
        PreferenceStore store(folder.Path());
        store.SetInt("Money", 120);
        store.SetInt("Stage", 3);
        store.SetInt("Lowest", INT_MIN);
        store.SetInt("Highest", INT_MAX);
        store.SetInt("Münze", -7);
        store.SetInt("", 1);
        ASSERT_TRUE(store.FlushIfDirty());
    }
    // The first store is gone by now, so these values can only come from the file.
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("Money"), 120);
    EXPECT_EQ(store.GetInt("Stage"), 3);
    EXPECT_EQ(store.GetInt("Lowest"), INT_MIN);
    EXPECT_EQ(store.GetInt("Highest"), INT_MAX);
    EXPECT_EQ(store.GetInt("Münze"), -7);
    EXPECT_EQ(store.GetInt(""), 1);
}

TEST_F(PreferenceStoreTest, FileIsPlainJson) {
    PreferenceStore store(folder.Path());
    store.SetInt("Money", 120);
    store.SetInt("Stage", 3);
    ASSERT_TRUE(store.Flush());
    const std::string text = folder.ReadFile(Prefs);
    // The search text includes the space after the colon, so the layout is pinned along with the
    // value.
    EXPECT_NE(text.find("\"Money\": 120"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Stage\": 3"), std::string::npos) << text;
}

// The temporary store dies at the end of its statement without any flush call, so only its
// destructor can have written the 5.
TEST_F(PreferenceStoreTest, UnsavedValuesAreWrittenWhenTheStoreGoesAway) {
    { PreferenceStore(folder.Path()).SetInt("Money", 5); }
    EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("Money"), 5);
}

TEST_F(PreferenceStoreTest, GetFallsBackToTheDefaultOnlyForMissingKeys) {
    PreferenceStore store(folder.Path());
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_EQ(store.GetInt("Money"), 0);
    EXPECT_EQ(store.GetInt("Money", 42), 42);

    // A stored 0 looks just like the implicit default. HasKey, or a default other than 0, is what
    // tells it from a missing key.
    store.SetInt("Money", 0);
    EXPECT_TRUE(store.HasKey("Money"));
    EXPECT_EQ(store.GetInt("Money", 42), 0);

    store.DeleteKey("Money");
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_EQ(store.GetInt("Money", 42), 42);

    store.SetInt("Money", 1);
    store.SetInt("Stage", 2);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_FALSE(store.HasKey("Stage"));
}

// WriteCount goes 0 after seven sets, 1 after the first flush, 2 after a real change and 3 after
// the unconditional Flush.
TEST_F(PreferenceStoreTest, ManySetsMakeOneWritePerFlush) {
    PreferenceStore store(folder.Path());
    for (int i = 0; i < 7; ++i) store.SetInt("Key" + std::to_string(i), i);
    EXPECT_EQ(store.WriteCount(), 0);
    EXPECT_FALSE(folder.HasFile(Prefs)) << "a set must not touch the disk";

    EXPECT_TRUE(store.FlushIfDirty());
    EXPECT_EQ(store.WriteCount(), 1);
    // False means here that there was nothing to write. A failed write returns false as well, so
    // the count is checked beside it.
    EXPECT_FALSE(store.FlushIfDirty());
    EXPECT_EQ(store.WriteCount(), 1);

    // Changes that change nothing leave the store clean.
    store.SetInt("Key3", 3);
    store.DeleteKey("Absent");
    EXPECT_FALSE(store.IsDirty());
    EXPECT_FALSE(store.FlushIfDirty());

    store.SetInt("Key3", 30);
    store.DeleteKey("Key4");
    EXPECT_TRUE(store.FlushIfDirty());
    EXPECT_EQ(store.WriteCount(), 2);

    // The store is clean at this point: Flush writes anyway, where FlushIfDirty would not.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.WriteCount(), 3);
}

TEST_F(PreferenceStoreTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
    LogCapture log;
    const auto nested = folder.Path() / "not" / "there" / "yet";
    PreferenceStore store(nested);
    // Messages below Warning are allowed; a first start just must not look like a problem.
    EXPECT_EQ(CountAtLeast(log, LogLevel::Warning), 0);
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    store.SetInt("Money", 1);
    EXPECT_TRUE(store.Flush());
}

TEST_F(PreferenceStoreTest, KeyThatIsNotUtf8IsRefusedAndDoesNotBlockSaving) {
    PreferenceStore store(folder.Path());
    LogCapture log;
    // The byte 0xff cannot occur in UTF-8. The key has to be turned away here and not at the
    // flush, so that valid keys set later can still be saved.
    store.SetInt("bad\xff", 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UTF-8"));
    EXPECT_FALSE(store.HasKey("bad\xff"));
    store.SetInt("Money", 2);
    EXPECT_TRUE(store.FlushIfDirty());
    EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("Money"), 2);
}

TEST_F(PreferenceStoreTest, LeftoverTemporaryFilesAreRemovedAtStart) {
    // Half a record under a temporary name, as an interrupted write would leave it. It must be
    // neither loaded nor kept, while the complete file beside it loads normally.
    folder.WriteFile("preferences.json.tmp-Ab12Cd", "{\"Money\": ");
    folder.WriteFile(Prefs, "{\"Money\": 9}");
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("Money"), 9);
    EXPECT_TRUE(folder.FilesStartingWith("preferences.json.tmp-").empty());
}

// ---- Files that cannot be used ----

struct CorruptCase {
    // Becomes part of the test's name, so it has to be unique in the list and made of letters,
    // digits or underscores.
    const char* name;
    // A std::string and not a char pointer, because the bytes may contain a nul.
    std::string bytes;
};

class CorruptPreferenceFile : public ::testing::TestWithParam<CorruptCase> {
protected:
    test::TempFolder folder;
};

TEST_P(CorruptPreferenceFile, IsKeptAsideAndTheStoreStartsEmpty) {
    const std::string& bytes = GetParam().bytes;
    folder.WriteFile(Prefs, bytes);
    LogCapture log;
    PreferenceStore store(folder.Path());

    EXPECT_TRUE(log.Contains(LogLevel::Warning, store.FilePath().string()));
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_FALSE(store.HasKey("Stage"));
    const auto aside = folder.FilesStartingWith("preferences.json.corrupt-");
    // Has to be an ASSERT, since aside[0] is read next.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(folder.ReadFile(aside[0]), bytes);
    // The bad file was moved, not copied: nothing stands under the normal name until the next
    // save.
    EXPECT_FALSE(folder.HasFile(Prefs));

    store.SetInt("Money", 1);
    ASSERT_TRUE(store.FlushIfDirty());
    EXPECT_EQ(folder.ReadFile(aside[0]), bytes) << "saving again must not touch the kept file";
}

// The cases range from bytes that are not JSON, through JSON that is not an object, to objects
// whose values are not 32-bit integers. 2147483648 is INT_MAX + 1 and must be refused, not wrapped
// to INT_MIN. The s suffix keeps GarbageBytes at full length; as a plain C string it would end at
// its first byte and repeat EmptyFile.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptPreferenceFile,
    ::testing::Values(CorruptCase{"GarbageBytes", "\x00\xff\xfe\x01Money"s},  //
                      CorruptCase{"EmptyFile", ""},                             //
                      CorruptCase{"TruncatedJson", R"({"Money": 120, "Sta)"},
                      CorruptCase{"JsonArray", "[120, 3]"},
                      CorruptCase{"JsonNull", "null"},
                      CorruptCase{"StringValue", R"({"Money": "120", "Stage": 3})"},
                      CorruptCase{"FractionalValue", R"({"Money": 1.5})"},
                      CorruptCase{"BeyondThirtyTwoBits", R"({"Money": 2147483648})"},
                      CorruptCase{"NestedObject", R"({"Money": {"value": 120}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, FolderInPlaceOfTheFileIsKeptAside) {
    // A file cannot be renamed over a directory, so unless the folder is moved away the flush at
    // the end could not succeed.
    std::filesystem::create_directory(folder.Path() / Prefs);
    LogCapture log;
    PreferenceStore store(folder.Path());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, store.FilePath().string()));
    EXPECT_EQ(folder.FilesStartingWith("preferences.json.corrupt-").size(), 1u);
    store.SetInt("Money", 1);
    EXPECT_TRUE(store.FlushIfDirty());
}

TEST_F(PreferenceStoreTest, EachBadFileIsKeptEvenWithinTheSameSecond) {
    folder.WriteFile(Prefs, "first");
    { PreferenceStore store(folder.Path()); }
    folder.WriteFile(Prefs, "second");
    { PreferenceStore store(folder.Path()); }
    const auto aside = folder.FilesStartingWith("preferences.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // Different contents show that the second bad file did not replace the first.
    EXPECT_NE(folder.ReadFile(aside[0]), folder.ReadFile(aside[1]));
}

// ---- Writes that fail ----

enum class Fault { UnwritableFolder, FileSizeLimit };

// Makes writes into the folder fail while it lives. Root ignores folder
// permissions, so for the unwritable folder a root process acts as "nobody".
class InjectedFault {
public:
    InjectedFault(Fault fault, const std::filesystem::path& folder) : _fault(fault), _folder(folder) {
        if (fault == Fault::UnwritableFolder) {
            // Without write permission no file can be created or renamed in the folder, but
            // existing files can still be read.
            chmod(folder.c_str(), 0555);
            if (geteuid() == 0) {
                // The group changes first: once the user id is no longer root's, the process may
                // not switch to a foreign group.
                _droppedRoot = setegid(65534) == 0 && seteuid(65534) == 0;
            }
            // AT_EACCESS asks on behalf of the effective ids. A plain access() would use the real
            // user id, which is still root after seteuid, and report the folder as writable.
            applied = faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0;
        } else {
            // Writing past the limit raises SIGXFSZ, which kills the process by default. With the
            // signal ignored, the write returns an error that the store can handle.
            _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &_oldLimit);
            rlimit tiny = _oldLimit;
            // Lowers just the soft limit, so the destructor can raise it again without privileges.
            // Eight bytes are too few for any record here: "Money": 2 alone takes ten. The limit
            // holds for the whole process, so keep the object's life short.
            tiny.rlim_cur = 8;
            applied = setrlimit(RLIMIT_FSIZE, &tiny) == 0;
        }
    }
    ~InjectedFault() {
        if (_fault == Fault::UnwritableFolder) {
            // Root's id must be back before the chmod, because "nobody" may not change the mode of
            // root's folder.
            if (_droppedRoot) {
                (void)seteuid(0);
                (void)setegid(0);
            }
            chmod(_folder.c_str(), 0755);
        } else {
            // The limit is lifted before the handler returns, so no write can meet the small limit
            // with the default action in force.
            setrlimit(RLIMIT_FSIZE, &_oldLimit);
            std::signal(SIGXFSZ, _oldHandler);
        }
    }
    // A copy would restore the ids, mode or limit a second time.
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;

    // False when the environment did not let the fault take hold; the test must check it before
    // expecting failures.
    bool applied = false;

private:
    Fault _fault;
    std::filesystem::path _folder;
    bool _droppedRoot = false;
    rlimit _oldLimit{};
    void (*_oldHandler)(int) = SIG_DFL;
};

struct FailureCase {
    const char* name;
    Fault fault;
    // The system's own text for the error number, looked for in the logged message.
    const char* osErrorText;
};

class FailedWrite : public ::testing::TestWithParam<FailureCase> {
protected:
    test::TempFolder folder;
};

TEST_P(FailedWrite, KeepsTheOldFileAndTheValuesAndRetriesLater) {
    {
        PreferenceStore store(folder.Path());
        store.SetInt("Money", 1);
        ASSERT_TRUE(store.Flush());
    }
    const std::string before = folder.ReadFile(Prefs);
    // Opened before the fault begins, so that loading works and the flush is the step that fails.
    PreferenceStore store(folder.Path());
    store.SetInt("Money", 2);
    {
        InjectedFault fault(GetParam().fault, folder.Path());
        if (!fault.applied) GTEST_SKIP() << "cannot make writes fail here";
        LogCapture log;
        EXPECT_FALSE(store.FlushIfDirty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, store.FilePath().string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().osErrorText));
        // Staying dirty is what lets the later FlushIfDirty try again without a new set.
        EXPECT_TRUE(store.IsDirty());
        EXPECT_EQ(store.GetInt("Money"), 2);

        EXPECT_FALSE(store.FlushIfDirty());
        EXPECT_EQ(log.Count(LogLevel::Error, store.FilePath().string()), 1) << "the same failure is logged once";
    }
    // The fault has ended with its scope. The old file must be unchanged byte for byte, with no
    // partial file beside it.
    EXPECT_EQ(folder.ReadFile(Prefs), before);
    EXPECT_TRUE(folder.FilesStartingWith("preferences.json.tmp-").empty());

    EXPECT_TRUE(store.FlushIfDirty());
    EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("Money"), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedWrite,
                         ::testing::Values(FailureCase{"UnwritableFolder", Fault::UnwritableFolder, "Permission denied"},
                                           // Stands in for a full disk: the data write itself fails.
                                           FailureCase{"FileSizeLimit", Fault::FileSizeLimit, "File too large"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
