// Accepting the review prompt: the flag saved first, then the review flow
// or the store page.
#include <gtest/gtest.h>

#include <stdexcept>

#include "../../engine/store/TempFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/store/Stores.h"
#include "game/core/GameComponents.h"
#include "game/services/StoreReview.h"

namespace {

using engine::ReviewErrorCode;

// Selects where the fake throws: before a client exists, or on the client's first call. Failures
// that are reported without an exception use ReviewErrorCode instead.
enum class Fails { Nothing, CreatingTheClient, RequestingTheFlow };

// Kept outside the client because a new client is made for each request and belongs to the caller;
// the count has to outlive it.
struct ReviewLog {
    int launches = 0;
};

class FakeClient : public engine::ReviewClient {
public:
    // The failure settings are copied when the client is created, so changing FakeReview later
    // affects only the next client. The log is shared by reference.
    FakeClient(ReviewLog& log, Fails fails, ReviewErrorCode code, bool info)
        : _log(log), _fails(fails), _code(code), _info(info) {}
    // A throw leaves before `done` is called, so the caller sees an exception and no reply.
    // Otherwise the code and the information are independent: an error code can arrive together
    // with a non-null ReviewInfo.
    void RequestReviewFlow(RequestCallback done) override {
        if (_fails == Fails::RequestingTheFlow) throw std::runtime_error("review flow unavailable");
        done(_code, _info ? std::make_shared<engine::ReviewInfo>(engine::ReviewInfo{"token"}) : nullptr);
    }
    // Counts the launch and never calls its callback, so the tests cover the flow up to the launch
    // and not what follows its completion.
    void LaunchReviewFlow(std::shared_ptr<engine::ReviewInfo>, std::function<void(ReviewErrorCode)>) override {
        ++_log.launches;
    }

private:
    ReviewLog& _log;
    Fails _fails;
    ReviewErrorCode _code;
    bool _info;
};

class FakeReview : public engine::ReviewService {
public:
    Fails fails = Fails::Nothing;
    ReviewErrorCode code = ReviewErrorCode::NoError;
    bool info = true;
    ReviewLog log;
    std::unique_ptr<engine::ReviewClient> CreateClient() override {
        if (fails == Fails::CreatingTheClient) throw std::runtime_error("no store on this device");
        return std::make_unique<FakeClient>(log, fails, code, info);
    }
};

class FakeUrls : public engine::UrlOpener {
public:
    std::vector<std::string> opened;
    // Records the address and reports success, so nothing leaves the test process.
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

class StoreReviewTest : public ::testing::Test {
protected:
    // The stores, fakes and settings are all in place before the component is created, and one
    // frame lets it start before a test calls it.
    StoreReviewTest() {
        RegisterGameComponents();
        engine.AddModule(stores);
        engine::Services::SetReview(review);
        engine::Services::SetUrls(urls);
        std::string error;
        engine::Services::Settings().Set("app.id", "org.voxelcannon.game", error);
        engine::Services::Settings().Set("store.host", "store.voxelcannon.example", error);
        storeReview = &engine.CreateObject("StoreReview").AddComponent<StoreReview>();
        engine.RunFrame(0.02f);
    }
    ~StoreReviewTest() override {
        engine.Clear();
        // The module is a member of this fixture, so it is taken out of the engine after the
        // objects are cleared and before either is destroyed.
        engine.RemoveModule(stores);
        engine::Services::Reset();
    }
    // The extra frames give a reply time to be handled after LaunchReview returns.
    void Accept() {
        storeReview->LaunchReview();
        for (int i = 0; i < 3; ++i) engine.RunFrame(0.02f);
    }

    // Declaration order matters: members are destroyed in reverse, so the engine goes before the
    // stores and the stores before the folder they were given.
    engine::test::TempFolder folder;
    engine::Stores stores{folder.Path()};
    engine::Engine engine;
    engine::LogCapture log;
    std::shared_ptr<FakeReview> review = std::make_shared<FakeReview>();
    std::shared_ptr<FakeUrls> urls = std::make_shared<FakeUrls>();
    StoreReview* storeReview = nullptr;
};

// The store.host setting, a fixed path and the app.id setting joined together; tests compare the
// full string.
constexpr const char* kStorePage = "https://store.voxelcannon.example/store/apps/details?id=org.voxelcannon.game";

TEST_F(StoreReviewTest, EachOutcomeOfTheRequestLaunchesTheReviewOrOpensTheStorePage) {
    struct Row {
        const char* why;
        Fails fails;
        ReviewErrorCode code;
        bool info;
        bool launched;
        const char* logged;  // an information line, or nullptr
    } rows[] = {
        {"success with review information", Fails::Nothing, ReviewErrorCode::NoError, true, true, "playReviewInfo Not Null!"},
        {"success without review information", Fails::Nothing, ReviewErrorCode::NoError, false, false, "playReviewInfo Null"},
        {"an error code", Fails::Nothing, ReviewErrorCode::ErrorNetwork, true, false, nullptr},
        {"creating the client throws", Fails::CreatingTheClient, ReviewErrorCode::NoError, true, false, "no store on this device"},
        {"requesting the flow throws", Fails::RequestingTheFlow, ReviewErrorCode::NoError, true, false, "review flow unavailable"},
    };
    for (const Row& r : rows) {
        log.Clear();
        urls->opened.clear();
        review->log.launches = 0;
        // Cleared for each row, so a flag saved by an earlier row cannot make a later one pass.
        stores.Saves().SetBool(StoreReview::kReviewKey, false);
        review->fails = r.fails;
        review->code = r.code;
        review->info = r.info;
        Accept();
        EXPECT_TRUE(stores.Saves().GetBool(StoreReview::kReviewKey)) << r.why;
        EXPECT_EQ(review->log.launches, r.launched ? 1 : 0) << r.why;
        // Together with the launch count this demands exactly one of the two outcomes: a launch
        // with no page opened, or one page and no launch.
        EXPECT_EQ(urls->opened, r.launched ? std::vector<std::string>{} : std::vector<std::string>{kStorePage}) << r.why;
        if (r.logged) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Info, r.logged)) << r.why;
        }
        // Exactly one such line for the first two rows, none for the other three. The null check
        // comes first because a std::string must not be built from nullptr.
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "playReviewInfo"), r.logged && std::string(r.logged).starts_with("playReviewInfo") ? 1 : 0) << r.why;
    }
}

TEST_F(StoreReviewTest, TheFlagIsSavedBeforeTheServiceIsAsked) {
    review->fails = Fails::CreatingTheClient;
    // No frame runs after this call and creating the client throws, so the flag can only have been
    // written inside LaunchReview itself, not by a reply.
    storeReview->LaunchReview();
    EXPECT_TRUE(stores.Saves().GetBool(StoreReview::kReviewKey));
}

TEST_F(StoreReviewTest, AnIdentifierThatWouldReshapeTheAddressOpensNothing) {
    struct Row {
        const char* host;
        const char* id;
    } rows[] = {
        {"store.voxelcannon.example", "org.game&referrer=elsewhere"},
        {"store.voxelcannon.example", "org.game/../../x"},
        {"evil.example/phish?", "org.voxelcannon.game"},
        {"store.voxelcannon.example", ""},
    };
    // An unusable host or identifier gives an empty string instead of a partly cleaned address.
    // For example, an "&" in the identifier would start another query parameter, and an empty
    // identifier would name no app.
    for (const Row& r : rows) EXPECT_EQ(StoreReview::StorePageUrl(r.host, r.id), "") << r.host << " " << r.id;
    struct BadApp : engine::ApplicationInfo {
        std::string Identifier() const override { return "org.game&x=1"; }
        std::string StoreHost() const override { return "store.voxelcannon.example"; }
    };
    // Takes the same rule through OpenUrl: the bad identifier now comes from the application
    // information, and the result must be an error line and no opened address.
    engine::Services::SetApplication(std::make_shared<BadApp>());
    storeReview->OpenUrl();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not opened"));
    EXPECT_TRUE(urls->opened.empty());
}

TEST_F(StoreReviewTest, TheInstanceIsTheLiveComponent) {
    EXPECT_EQ(StoreReview::Instance.Get(), storeReview);
    storeReview->Owner().Destroy();
    // The destruction is given a frame to complete; after it the instance must read as null and
    // not as a pointer to the old component.
    engine.RunFrame(0.02f);
    EXPECT_EQ(StoreReview::Instance.Get(), nullptr);
}

}  // namespace
