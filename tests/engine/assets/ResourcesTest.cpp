#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include "TempAssets.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"

using namespace engine;

namespace {

// Stand-ins for the render and audio modules' asset types.
struct Clip : Asset {
    static constexpr const char* kAssetTypeName = "Clip";
    std::string bytes;
};
struct Picture {  // not an Asset: loaders serve any type
    std::string bytes;
};
// Gets no loader, so loading it must fail even where the file exists.
struct Unregistered : Asset {};

// Atomic because ConcurrentLoadsShareOneInstance may run the loader on several threads. It
// outlives each test, so SetUp resets it.
std::atomic<int> g_clipLoads{0};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_clipLoads = 0;
        Resources::RegisterLoader<Clip>({".wav", ".ogg"}, [](const Resources::Source& s) {
            // Counted before the file is read, so failed loads show up too.
            ++g_clipLoads;
            auto text = TextAsset::ReadFile(s.file, s.displayName);
            // The null is spelt as a shared_ptr<Clip> because all returns of this lambda must have
            // the same type.
            if (!text) return std::shared_ptr<Clip>();
            // A file holding just "throw" plays the part of one the decoder cannot read.
            if (text->Text() == "throw") throw std::runtime_error("decoder gave up");
            auto c = std::make_shared<Clip>();
            c->bytes = text->Text();
            return c;
        });
        Resources::RegisterLoader<Picture>({".png"}, [](const Resources::Source& s) {
            auto text = TextAsset::ReadFile(s.file, s.displayName);
            return text ? std::make_shared<Picture>(Picture{text->Text()}) : nullptr;
        });
        assets.Write("Audios/hit.wav", "hit");
        assets.Write("Audios/short.ogg", "short");
        assets.Write("Audios/wrong.mp3", "mp3");
        assets.Write("Sprites/UI/volume_enable.png", "speaker");
        assets.Write("Data/StageData.json", "{\n  \"stages\": [\n    {\"name\": \"One\", \"cannonballCount\": 5}\n  ]\n}\n");
        assets.Write("LoadingUI_Prefab.json", "{\"name\": \"LoadingUI\"}");
    }
    // Constructed before SetUp runs, and points Resources at its new folder, so the files written
    // there are the ones the loads find.
    test::TempAssets assets;
    LogCapture log;
};

TEST_F(ResourcesTest, FindsTheFileWhateverItsExtension) {
    auto hit = Resources::Load<Clip>("Audios/hit");
    auto shortClip = Resources::Load<Clip>("Audios/short");
    auto sprite = Resources::Load<Picture>("Sprites/UI/volume_enable");
    auto data = Resources::Load<JsonAsset>("Data/StageData");
    auto prefab = Resources::Load<ObjectTemplate>("LoadingUI_Prefab");
    // Stops the test here on a null, since the checks below dereference all five.
    ASSERT_TRUE(hit && shortClip && sprite && data && prefab);
    EXPECT_EQ(hit->bytes, "hit");
    EXPECT_EQ(shortClip->bytes, "short");
    EXPECT_EQ(sprite->bytes, "speaker");
    EXPECT_EQ(data->Document()["stages"][0]["cannonballCount"], 5);
    EXPECT_EQ(prefab->Root().name, "LoadingUI");
    EXPECT_EQ(hit->ResourcePath(), "Audios/hit");
    EXPECT_EQ(prefab->ResourcePath(), "LoadingUI_Prefab");
    // A path that already carries the extension names the same file.
    EXPECT_EQ(Resources::Load<JsonAsset>("Data/StageData.json")->Document(), data->Document());
}

TEST_F(ResourcesTest, LoadedAssetsAreCachedAndSharedPerTypeAndPath) {
    auto a = Resources::Load<Clip>("Audios/hit");
    auto b = Resources::Load<Clip>("Audios/hit");
    EXPECT_EQ(a, b);
    EXPECT_EQ(g_clipLoads, 1);

    // The same file read as another type is another asset.
    auto json = Resources::Load<JsonAsset>("Data/StageData");
    auto text = Resources::Load<TextAsset>("Data/StageData");
    ASSERT_TRUE(json && text);
    EXPECT_NE(text->Text().find("cannonballCount"), std::string::npos);

    // The first clip is still held by a, so the new one cannot reuse its address and the pointers
    // must differ.
    Resources::ClearCache();
    auto c = Resources::Load<Clip>("Audios/hit");
    EXPECT_NE(c, a) << "a cleared cache loads anew";
    EXPECT_EQ(a->bytes, "hit") << "holders keep what they had";
    EXPECT_EQ(g_clipLoads, 2);
}

TEST_F(ResourcesTest, ConcurrentLoadsShareOneInstance) {
    // Sized up front, so each thread writes its own element and no lock is needed.
    std::vector<std::shared_ptr<Clip>> got(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&got, i] { got[i] = Resources::Load<Clip>("Audios/short"); });
    for (auto& t : threads) t.join();
    for (const auto& g : got) EXPECT_EQ(g, got[0]);
    // Eight nulls would also be equal to each other, so this rules out that all loads failed.
    EXPECT_NE(got[0], nullptr);
}

// Load is a template, so each case wraps its call in a function that gives back just a bool;
// different asset types then fit in one table.
struct MissingCase {
    const char* reason;
    std::function<bool()> load;  // true when the caller got something
    const char* logged;
};

TEST_F(ResourcesTest, MissingOrUnloadableAssetsGiveNoneAndAnErrorNamingThePath) {
    const MissingCase cases[] = {
        {"no such file", [] { return Resources::Load<Clip>("Audios/nothing") != nullptr; },
         "asset \"Audios/nothing\" not found"},
        {"only a file of another format", [] { return Resources::Load<Clip>("Audios/wrong") != nullptr; },
         "asset \"Audios/wrong\" not found"},
        {"no loader for the type", [] { return Resources::Load<Unregistered>("Audios/hit") != nullptr; },
         "no loader for"},
        {"empty path", [] { return Resources::Load<Clip>("") != nullptr; }, "empty resource path"},
    };
    for (const auto& c : cases) {
        // Otherwise an error from an earlier case could satisfy the check.
        log.Clear();
        EXPECT_FALSE(c.load()) << c.reason;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.reason;
    }
}

TEST_F(ResourcesTest, ALoaderThatThrowsGivesNone) {
    assets.Write("Audios/bad.wav", "throw");
    EXPECT_EQ(Resources::Load<Clip>("Audios/bad"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "loading \"Audios/bad\" failed: decoder gave up"));
}

TEST_F(ResourcesTest, AFailedPathStaysFailedUntilItsFileChanges) {
    assets.Write("Audios/bad.wav", "throw");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Resources::Load<Clip>("Audios/bad"), nullptr);
    EXPECT_EQ(g_clipLoads, 1) << "read once, not once per use";
    EXPECT_EQ(log.Count(LogLevel::Error, "decoder gave up"), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Resources::Load<Clip>("Audios/later"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "asset \"Audios/later\" not found"), 1);

    // No ClearCache here: the file change alone must bring on the retry. "mended" is one byte
    // longer than "throw", so the size changes as well.
    assets.Write("Audios/bad.wav", "mended");
    assets.Write("Audios/later.wav", "here now");
    ASSERT_NE(Resources::Load<Clip>("Audios/bad"), nullptr);
    EXPECT_EQ(Resources::Load<Clip>("Audios/later")->bytes, "here now");

    assets.Write("Audios/worse.wav", "throw");
    EXPECT_EQ(Resources::Load<Clip>("Audios/worse"), nullptr);
    Resources::ClearCache();
    EXPECT_EQ(Resources::Load<Clip>("Audios/worse"), nullptr);
    // One error from bad.wav and two from worse.wav, before and after the clear.
    EXPECT_EQ(log.Count(LogLevel::Error, "decoder gave up"), 3) << "a cleared cache tries again";
}

TEST_F(ResourcesTest, MalformedDataNamesFileLineAndColumn) {
    assets.Write("Data/Broken.json", "{\n  \"stages\": [\n    {\"name\": \"One\",}\n  ]\n}\n");
    EXPECT_EQ(Resources::Load<JsonAsset>("Data/Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Data/Broken.json:3:20: malformed JSON")) << log.Entries().front().text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Data/Broken\" could not be loaded as JsonAsset"));
}

TEST_F(ResourcesTest, DataReadersCanNameTheLineOfAValue) {
    auto data = Resources::Load<JsonAsset>("Data/StageData");
    ASSERT_NE(data, nullptr);
    const auto at = nlohmann::json::json_pointer("/stages/0/cannonballCount");
    EXPECT_EQ(data->Where(at), "Data/StageData.json:3: /stages/0/cannonballCount");
}

TEST_F(ResourcesTest, RootIsTheSetFolderOrElseTheEnvironmentSetting) {
    assets.Write("Audios/test_only.wav", "only here");
    EXPECT_EQ(Resources::Root(), assets.Root());
    const char* env = std::getenv("VC_ASSETS_DIR");
    Resources::SetRoot({});
    if (env && *env) {
        EXPECT_EQ(Resources::Root(), std::filesystem::path(env));
    }
    EXPECT_EQ(Resources::Load<Clip>("Audios/test_only"), nullptr) << "the test folder is no longer searched";
    Resources::SetRoot(assets.Root());
    // The load just above failed for this same path, so setting the folder again must not leave
    // that failure remembered.
    EXPECT_NE(Resources::Load<Clip>("Audios/test_only"), nullptr);
}

}  // namespace
