// The desktop consent, review, reachability, URL and app-services services
// as the game's components use them.
#include <atomic>
#include <nlohmann/json.hpp>
#include <mutex>
#include <thread>

#include "engine/services/DesktopAppServicesClient.h"
#include "engine/services/DesktopConsentService.h"
#include "engine/services/DesktopNetwork.h"
#include "engine/services/DesktopReviewService.h"
#include "engine/services/DesktopUrlOpener.h"
#include "engine/services/ServiceDialog.h"
#include "engine/store/StoreFile.h"
#include "tests/engine/services/ServiceFixture.h"
#include "tests/engine/store/TempFolder.h"

namespace engine {
namespace {

class DesktopServicesTest : public test::ServiceFixture {
protected:
    // The cast gives access to WaitIdle, which the tests need. As a reference cast it throws
    // std::bad_cast if another kind of service is installed.
    DesktopConsentService& Consent() { return dynamic_cast<DesktopConsentService&>(Services::Consent()); }
    // Lets a request run to its end. Replies come on the service's thread while dialogs live in
    // the engine, so a step may need work on both sides in turn; each round waits for the service
    // and then runs a frame. Checks made before this may see a half-finished step.
    void SettleConsent() {
        for (int i = 0; i < 4; ++i) {
            Consent().WaitIdle();
            Frame();
        }
    }
    // Finds a dialog by its object's name. An object already marked for destruction counts as
    // gone, so the result is null as soon as a form is dismissed, even if the engine has not
    // removed it yet.
    ServiceDialog* Dialog(const char* name) {
        SceneObject* o = engine.Find(name);
        return o && !o->IsDestroyPending() ? o->GetComponent<ServiceDialog>() : nullptr;
    }
    // Records replies, which come on the service's thread.
    struct Replies {
        std::mutex mutex;
        std::vector<std::string> got;
        bool offMainThread = true;
        // Makes a callback that records the name alone on success, or the name, a colon and the
        // message on an error, as in "update: ...". The thread that calls Note is taken as the
        // main one, so call it from the test body. The callback keeps a pointer to this object,
        // which must outlive the reply.
        FormErrorCallback Note(std::string name) {
            const auto main = std::this_thread::get_id();
            return [this, name, main](std::optional<FormError> e) {
                std::lock_guard lock(mutex);
                got.push_back(e ? name + ": " + e->message : name);
                // The flag starts true and can only fall to false, so it is also true when no
                // reply has come. Check it together with the list of replies.
                if (std::this_thread::get_id() == main) offMainThread = false;
            };
        }
        // Returns a copy made under the lock, so a test can compare it while further replies may
        // still arrive.
        std::vector<std::string> Got() {
            std::lock_guard lock(mutex);
            return got;
        }
    };
};

TEST_F(DesktopServicesTest, AFailedConsentUpdateReportsAnErrorAndOffersNoForm) {
    Set("consent.fail.update", "true");
    Replies replies;
    Consent().RequestConsentInfoUpdate({}, replies.Note("update"));
    SettleConsent();
    // The count is asserted first because the next line indexes the list, which would be out of
    // range if no reply had come.
    ASSERT_EQ(replies.Got().size(), 1u);
    EXPECT_NE(replies.Got()[0].find("could not be updated"), std::string::npos);
    EXPECT_FALSE(Consent().IsConsentFormAvailable());
    EXPECT_EQ(Consent().GetConsentStatus(), ConsentStatus::Unknown);
}

TEST_F(DesktopServicesTest, TheConsentFormIsAnInWindowDialogAndASecondShowWaitsForIt) {
    Replies replies;
    Consent().RequestConsentInfoUpdate({}, replies.Note("update"));
    SettleConsent();
    ASSERT_EQ(Consent().GetConsentStatus(), ConsentStatus::Required);
    Consent().LoadAndShowConsentFormIfRequired(replies.Note("first"));
    std::shared_ptr<ConsentForm> form;
    // The callback writes to a local by reference and ignores the error, so the form may only be
    // read after SettleConsent. A failed load shows up as a null form.
    Consent().LoadConsentForm([&](std::shared_ptr<ConsentForm> f, std::optional<FormError>) { form = f; });
    SettleConsent();
    ASSERT_TRUE(form);
    // The first form is still unanswered at this point, so this second request has to wait and
    // must not open another dialog.
    form->Show(replies.Note("second"));
    SettleConsent();
    ServiceDialog* dialog = Dialog("ConsentForm");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(engine.FindComponents<ServiceDialog>().size(), 1u) << "one form on the screen";
    EXPECT_EQ(replies.Got(), std::vector<std::string>{"update"}) << "no reply before the user answers";
    // One click answers both requests: afterwards "first" and "second" are both in the list, in
    // the order they were asked, and no dialog is left open.
    Click(*dialog->ChoiceButton(1));  // "Do not consent"
    SettleConsent();
    EXPECT_EQ(replies.Got(), (std::vector<std::string>{"update", "first", "second"}));
    EXPECT_TRUE(replies.offMainThread);
    EXPECT_EQ(Consent().GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_FALSE(Consent().PersonalisedAdsAllowed());
    EXPECT_EQ(Dialog("ConsentForm"), nullptr);
}

TEST_F(DesktopServicesTest, TheAnswerIsRememberedInTheDataFolderAndACorruptRecordAsksAgain) {
    test::TempFolder folder;
    // Plays one launch of the game: a new service over the same folder, so whatever it knows of an
    // earlier answer must come from the file. It is installed globally first because SettleConsent
    // works on the installed service. Settling before the return also matters, as the callback
    // points into the local Replies.
    auto ask = [&] {
        auto service = std::make_shared<DesktopConsentService>(Services::Settings(), folder.Path());
        Services::SetConsent(service);
        Replies replies;
        service->RequestConsentInfoUpdate({}, replies.Note("update"));
        SettleConsent();
        return service->GetConsentStatus();
    };
    ASSERT_EQ(ask(), ConsentStatus::Required);
    Consent().LoadAndShowConsentFormIfRequired({});
    SettleConsent();
    ASSERT_NE(Dialog("ConsentForm"), nullptr);
    // Choice 0 is the consenting one; the next launch is expected to find both the answer and the
    // permission for personalised adverts.
    Click(*Dialog("ConsentForm")->ChoiceButton(0));
    SettleConsent();
    EXPECT_EQ(ask(), ConsentStatus::Obtained) << "the next launch does not ask again";
    // Consent() is now the second service, which was never shown a form, so this value was read
    // back from the record.
    EXPECT_TRUE(Consent().PersonalisedAdsAllowed());

    // The record breaks off in the middle of the word true, as a half-written file would, and so
    // cannot be parsed.
    folder.WriteFile("consent.json", "{\"obtained\": tru");
    EXPECT_EQ(ask(), ConsentStatus::Required);
    EXPECT_EQ(folder.FilesStartingWith("consent.json.corrupt").size(), 1u) << "set aside, not lost";
}

// A record of another shape, with or without a good checksum, is set aside
// and the player asked again: it never stops the game from starting.
TEST_F(DesktopServicesTest, AConsentRecordOfTheWrongShapeIsSetAsideAndTheUserAskedAgain) {
    // Writes the values in the store's own file format, so these records get past the checksum and
    // must be turned down for what they hold.
    const auto checksummed = [](const nlohmann::json& values) { return StoreFile::Serialise(values); };
    // The numbers 1 and 0 must not pass for true and false, and a record saying obtained false is
    // no answer either. The last case nests 200000 arrays with matching brackets: a reader that
    // calls itself once per level could run out of stack instead of reporting an error.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a number for obtained", R"({"obtained": 1, "personalised": true})"},
        {"a string for obtained, checksummed", checksummed({{"obtained", "yes"}, {"personalised", true}})},
        {"a number for personalised, checksummed", checksummed({{"obtained", true}, {"personalised", 0}})},
        {"obtained false", R"({"obtained": false, "personalised": true})"},
        {"an array", "[true, true]"},
        {"nested too deep", "{\"obtained\": " + std::string(200000, '[') + std::string(200000, ']') + "}"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so the one file set aside at the end belongs to this record
        // and not to an earlier one.
        test::TempFolder folder;
        folder.WriteFile("consent.json", c.bytes);
        auto service = std::make_shared<DesktopConsentService>(Services::Settings(), folder.Path());
        Services::SetConsent(service);
        Replies replies;
        service->RequestConsentInfoUpdate({}, replies.Note("update"));
        SettleConsent();
        EXPECT_EQ(service->GetConsentStatus(), ConsentStatus::Required) << c.what;
        EXPECT_EQ(folder.FilesStartingWith("consent.json.corrupt").size(), 1u) << c.what << ": set aside";
    }
}

TEST_F(DesktopServicesTest, NoConsentRequiredMeansNothingIsShown) {
    Set("consent.required", "false");
    Replies replies;
    Consent().RequestConsentInfoUpdate({}, replies.Note("update"));
    SettleConsent();
    // With nothing to show, the call still has to reply, and without an error: the list below
    // holds plain "shown" with no message after it. A caller waiting for the reply is therefore
    // not left hanging.
    Consent().LoadAndShowConsentFormIfRequired(replies.Note("shown"));
    SettleConsent();
    EXPECT_EQ(Consent().GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_FALSE(Consent().IsConsentFormAvailable());
    EXPECT_EQ(Dialog("ConsentForm"), nullptr);
    EXPECT_EQ(replies.Got(), (std::vector<std::string>{"update", "shown"}));
}

TEST_F(DesktopServicesTest, ThePrivacyOptionsFormRepliesWhenDismissedOrWithItsInjectedError) {
    Replies replies;
    Consent().RequestConsentInfoUpdate({}, replies.Note("update"));
    SettleConsent();
    EXPECT_EQ(Consent().GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::Required);
    Consent().ShowPrivacyOptionsForm(replies.Note("privacy"));
    SettleConsent();
    ServiceDialog* dialog = Dialog("PrivacyOptionsForm");
    ASSERT_NE(dialog, nullptr);
    Click(*dialog->ChoiceButton(0));
    SettleConsent();
    EXPECT_TRUE(Consent().PersonalisedAdsAllowed());
    // The failure is switched on only after the first form has been answered, so the same call is
    // seen to go both ways within one test.
    Set("consent.fail.privacy", "true");
    Consent().ShowPrivacyOptionsForm(replies.Note("privacy"));
    SettleConsent();
    EXPECT_EQ(Dialog("PrivacyOptionsForm"), nullptr);
    // Three replies are expected in order: the update, the dismissed form and the injected error.
    // The count is asserted before the list is indexed.
    ASSERT_EQ(replies.Got().size(), 3u);
    EXPECT_EQ(replies.Got()[1], "privacy");
    EXPECT_NE(replies.Got()[2].find("privacy options could not be shown"), std::string::npos);
}

// One value of the review setting and what the request should then report. The code and the info
// are separate, since "no_info" ends with NoError and yet hands over no info.
struct ReviewCase {
    const char* result;
    ReviewErrorCode code;
    bool info;
};

// Joins the fixture's helpers, such as Set, with the parameter that GoogleTest passes to each run.
class ReviewResults : public DesktopServicesTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewResults, TheRequestEndsAsTheSettingSays) {
    Set("review.result", GetParam().result);
    auto client = Services::Review().CreateClient();
    // Set last in the callback, after code and info. Reading it as true on the main thread
    // therefore guarantees that the two plain variables written before it are visible too.
    std::atomic<bool> done{false};
    ReviewErrorCode code{};
    std::shared_ptr<ReviewInfo> info;
    client->RequestReviewFlow([&](ReviewErrorCode c, std::shared_ptr<ReviewInfo> i) {
        code = c;
        info = i;
        done = true;
    });
    // The callback refers to locals of this test, so the service must be idle before they are read
    // and before they go out of scope.
    dynamic_cast<DesktopReviewService&>(Services::Review()).WaitIdle();
    ASSERT_TRUE(done);
    EXPECT_EQ(code, GetParam().code);
    EXPECT_EQ(info != nullptr, GetParam().info);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReviewResults,
                         ::testing::Values(ReviewCase{"success", ReviewErrorCode::NoError, true},
                                           ReviewCase{"no_info", ReviewErrorCode::NoError, false},
                                           ReviewCase{"error", ReviewErrorCode::ErrorNetwork, false}),
                         [](const auto& info) { return std::string(info.param.result); });

// The failure comes from CreateClient itself, before there is a client to make a request, so
// callers have to guard that call and not just the callback.
TEST_F(DesktopServicesTest, AReviewServiceThatIsMissingThrowsWhenAClientIsMade) {
    Set("review.result", "throw");
    EXPECT_THROW(Services::Review().CreateClient(), std::runtime_error);
}

TEST_F(DesktopServicesTest, ALaunchedReviewFlowIsADialogThatReportsItsEnd) {
    auto client = Services::Review().CreateClient();
    std::atomic<int> ended{0};
    client->LaunchReviewFlow(std::make_shared<ReviewInfo>(), [&](ReviewErrorCode) { ++ended; });
    // The dialog is looked for only after a frame has run, which gives the launch a chance to put
    // it in the window.
    Frame();
    ServiceDialog* dialog = Dialog("ReviewFlow");
    ASSERT_NE(dialog, nullptr);
    Click(*dialog->ChoiceButton(0));
    // The end is reported through the service, so wait for it before reading the count. Exactly
    // one report is expected for one dialog.
    dynamic_cast<DesktopReviewService&>(Services::Review()).WaitIdle();
    EXPECT_EQ(ended, 1);
}

TEST_F(DesktopServicesTest, ReachabilityFollowsTheSettingAndTheToggle) {
    NetworkReachability& net = Services::Network();
    // Checked before anything is set, so this pins the default kind of connection.
    EXPECT_EQ(net.InternetReachability(), Reachability::ReachableViaLocalAreaNetwork);
    Set("net.kind", "carrier");
    EXPECT_EQ(net.InternetReachability(), Reachability::ReachableViaCarrierDataNetwork);
    // The toggle takes the carrier connection away and the second toggle restores one. The last
    // check asks only that some connection is back, not which kind.
    dynamic_cast<DesktopNetwork&>(net).Toggle();
    EXPECT_EQ(net.InternetReachability(), Reachability::NotReachable);
    dynamic_cast<DesktopNetwork&>(net).Toggle();
    EXPECT_NE(net.InternetReachability(), Reachability::NotReachable);
}

TEST_F(DesktopServicesTest, OnlyPlainHttpsAddressesAreOpened) {
    auto& urls = dynamic_cast<DesktopUrlOpener&>(Services::Urls());
    // Each address breaks one condition: another scheme, a space, a quote, a line break, or
    // nothing after the scheme.
    for (const char* bad : {"http://store.voxelcannon.example/", "file:///etc/passwd", "https://a b",
                            "https://x\"; rm -rf ~", "https://x\"y", "https://x\n", "https://"})
        EXPECT_FALSE(urls.OpenUrl(bad)) << bad;
    // The address is put together from the application's own host and identifier and then compared
    // with the full text, so a change to either value is noticed here.
    const std::string page = "https://" + Services::Application().StoreHost() + "/store/apps/details?id=" +
                             Services::Application().Identifier();
    EXPECT_EQ(page, "https://store.voxelcannon.example/store/apps/details?id=org.voxelcannon.game");
    EXPECT_TRUE(urls.OpenUrl(page));
    // Exactly one entry, which also shows that the refused addresses were not recorded as opened.
    EXPECT_EQ(urls.Opened(), std::vector<std::string>{page});
}

TEST_F(DesktopServicesTest, TheDependencyCheckAnswersOffTheMainThreadWithTheSetStatus) {
    for (auto [value, status] : {std::pair{"available", DependencyStatus::Available},
                                 std::pair{"missing", DependencyStatus::UnavailableMissing}}) {
        Set("deps.status", value);
        std::atomic<bool> offMain{false};
        std::optional<DependencyStatus> got;
        const auto main = std::this_thread::get_id();
        Services::AppServices().CheckAndFixDependenciesAsync([&](DependencyStatus s) {
            got = s;
            offMain = std::this_thread::get_id() != main;
        });
        // The callback writes to variables that live for one pass of the loop, so it must have
        // finished before they are read and before the next pass begins.
        dynamic_cast<DesktopAppServicesClient&>(Services::AppServices()).WaitIdle();
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, status);
        EXPECT_TRUE(offMain);
    }
}

}  // namespace
}  // namespace engine
