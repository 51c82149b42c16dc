// The consent flow's steps and error lines, and the privacy-options button.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceDialog.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "game/core/GameComponents.h"
#include "game/services/GDPRScript.h"

namespace {

using engine::ConsentStatus;
using engine::FormError;
using engine::PrivacyOptionsRequirementStatus;

// Shared record of one FakeConsent and the forms it hands out: `calls` keeps the order of
// requests, `shown` counts forms that were really displayed.
struct Journal {
    std::vector<std::string> calls;
    int shown = 0;
};

class FakeForm : public engine::ConsentForm {
public:
    // Only a reference is kept, so a form must not be shown after its FakeConsent is gone.
    // Resetting the journal by assignment, as one test does, keeps the reference valid.
    explicit FakeForm(Journal& j) : _journal(j) {}
    void Show(engine::FormErrorCallback done) override {
        ++_journal.shown;
        // Reports a dismissal without error at once, from inside Show.
        done(std::nullopt);
    }

private:
    Journal& _journal;
};

// Replies at once; the component still handles them in a later frame.
class FakeConsent : public engine::ConsentService {
public:
    // An empty error means that step succeeds. With the defaults the whole flow runs through: the
    // update works, a form is available, it loads, and the status still requires it.
    std::optional<FormError> updateError, loadError, privacyError;
    bool formAvailable = true;
    ConsentStatus status = ConsentStatus::Required;
    PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::Required;
    Journal journal;

    void RequestConsentInfoUpdate(const engine::ConsentRequestParameters& p, engine::FormErrorCallback done) override {
        // The under-age tag becomes part of the entry, so a test that expects plain "update" also
        // checks that the tag was not set.
        journal.calls.push_back(p.tagForUnderAgeOfConsent ? "update(under age)" : "update");
        done(updateError);
    }
    // Does not touch `shown`; that count rises only in FakeForm::Show, so it tells a form loaded
    // through LoadConsentForm from this combined call.
    void LoadAndShowConsentFormIfRequired(engine::FormErrorCallback done) override {
        journal.calls.push_back("loadAndShowIfRequired");
        done(std::nullopt);
    }
    bool IsConsentFormAvailable() const override { return formAvailable; }
    void LoadConsentForm(LoadFormCallback done) override {
        journal.calls.push_back("load");
        // The callback gets either an error with a null form or a form without an error, never
        // both.
        if (loadError) done(nullptr, loadError);
        else done(std::make_shared<FakeForm>(journal), std::nullopt);
    }
    ConsentStatus GetConsentStatus() const override { return status; }
    void ShowPrivacyOptionsForm(engine::FormErrorCallback done) override {
        journal.calls.push_back("privacy");
        done(privacyError);
    }
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override { return privacy; }
};

class ConsentTest : public ::testing::Test {
protected:
    // The fake goes in before the script is added, and no frame is run here. The flow has
    // therefore not been driven yet, and a test can still change the fake's replies before its
    // first Frames() call.
    ConsentTest() {
        engine::RegisterUiComponents();
        RegisterGameComponents();
        engine::Services::SetConsent(consent);
        engine::SceneObject& o = engine.CreateObject("Consent");
        button = &engine.CreateObject("Privacy", &o).AddComponent<engine::Button>();
        script = &o.AddComponent<GDPRScript>();
        script->_privacyButton = button;
    }
    // Objects go first, while the fake service is still installed; the reset then keeps it from
    // leaking into the next test, since Services is global.
    ~ConsentTest() override {
        engine.Clear();
        engine::Services::Reset();
    }
    // Several frames by default because a reply is handled in a later frame than the request that
    // caused it.
    void Frames(int n = 3) {
        for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
    }

    engine::Engine engine;
    engine::LogCapture log;
    std::shared_ptr<FakeConsent> consent = std::make_shared<FakeConsent>();
    engine::Button* button = nullptr;
    GDPRScript* script = nullptr;
};

TEST_F(ConsentTest, ARequiredConsentIsAskedOnTheFirstFrame) {
    // The fake's privacy status is Required, which would switch the button on if the start-up flow
    // applied it. Starting from off makes such a change visible.
    button->interactable = false;
    Frames();
    EXPECT_FALSE(button->interactable) << "only the privacy form's dismissal sets the button";
    // The whole list is compared, so a repeated, missing or reordered call fails as well.
    EXPECT_EQ(consent->journal.calls, (std::vector<std::string>{"update", "loadAndShowIfRequired", "load"}));
    EXPECT_NE(script->ConsentForm(), nullptr);
    EXPECT_EQ(consent->journal.shown, 1);
}

TEST_F(ConsentTest, AnUpdateErrorIsLoggedAndNoFormIsLoadedOrShown) {
    consent->updateError = FormError{3, "no network"};
    Frames();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FormError 3: no network"));
    // The list ends at the update: after its error neither the combined call nor the load is made.
    EXPECT_EQ(consent->journal.calls, std::vector<std::string>{"update"});
    EXPECT_EQ(script->ConsentForm(), nullptr);
    EXPECT_EQ(consent->journal.shown, 0);
}

TEST_F(ConsentTest, AStatusThatNeedsNoFormLeavesTheLoadedFormUnshown) {
    for (ConsentStatus s : {ConsentStatus::NotRequired, ConsentStatus::Obtained, ConsentStatus::Unknown}) {
        consent->status = s;
        // Clears the entries and the count of the previous status, so each pass judges only its
        // own flow.
        consent->journal = {};
        engine::SceneObject& o = engine.CreateObject("Another");
        GDPRScript& another = o.AddComponent<GDPRScript>();
        // The fixture's script uses the same fake; switched off, it cannot add its own calls or
        // shown forms to those of `another`.
        script->Owner().SetActive(false);
        Frames();
        // The kept form proves that loading finished, so the zero below comes from the status and
        // not from a flow that had not got that far.
        EXPECT_NE(another.ConsentForm(), nullptr) << int(s);
        EXPECT_EQ(consent->journal.shown, 0) << int(s);
        o.Destroy();
    }
}

TEST_F(ConsentTest, ALoadErrorIsLoggedAndKeepsNoForm) {
    consent->loadError = FormError{7, "form broken"};
    Frames();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "FormError 7: form broken"));
    EXPECT_EQ(script->ConsentForm(), nullptr);
    EXPECT_EQ(consent->journal.shown, 0);
}

TEST_F(ConsentTest, DismissingThePrivacyFormSetsTheButtonEvenAfterAnError) {
    // Error and status vary independently: the expected button state follows the status alone. It
    // is on for Required and off for NotRequired or Unknown, whether or not there was an error.
    struct Row {
        std::optional<FormError> error;
        PrivacyOptionsRequirementStatus status;
        bool interactable;
    } rows[] = {
        {FormError{1, "dismissed badly"}, PrivacyOptionsRequirementStatus::Required, true},
        {FormError{1, "dismissed badly"}, PrivacyOptionsRequirementStatus::NotRequired, false},
        {std::nullopt, PrivacyOptionsRequirementStatus::Unknown, false},
        {std::nullopt, PrivacyOptionsRequirementStatus::Required, true},
    };
    // Lets the start-up flow finish first, so that its replies do not fall into the first row.
    Frames();
    for (const Row& r : rows) {
        // Without this the error line of the first two rows would still be found in the last two,
        // which expect none.
        log.Clear();
        consent->privacyError = r.error;
        consent->privacy = r.status;
        // Starts from the opposite of the expected value, so a button that is never written fails.
        // The second row expects off: the button starts on, the form reports an error, and
        // NotRequired must still turn it off.
        button->interactable = !r.interactable;
        script->ShowPrivacyOptionsForm();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Showing privacy options form."));
        Frames();
        EXPECT_EQ(button->interactable, r.interactable) << int(r.status);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Error showing privacy options form with error: dismissed badly"),
                  r.error.has_value());
    }
}

TEST_F(ConsentTest, WithoutAButtonOnlyTheErrorIsLogged) {
    // Only the script's reference is dropped; the button stays in the scene, so the test can still
    // see whether something writes to it.
    script->_privacyButton.Reset();
    consent->privacyError = FormError{2, "gone"};
    Frames();
    // The privacy status is Required by default, so a write would turn the button on.
    button->interactable = false;
    script->ShowPrivacyOptionsForm();
    Frames();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error showing privacy options form with error: gone"));
    EXPECT_FALSE(button->interactable);
}

// The desktop service replies on its own thread: the flow still reaches the
// component on the main thread, and the user is asked once.
TEST(ConsentDesktopTest, TheFlowCrossesThreadsAndAsksTheUserOnce) {
    engine::RegisterUiComponents();
    RegisterGameComponents();
    // Drops services set earlier, so the flow below runs against the default consent service with
    // the settings that follow.
    engine::Services::Reset();
    std::string error;
    engine::Services::Settings().Set("consent.required", "true", error);
    engine::Services::Settings().Set("consent.latency_ms", "5", error);
    {
        // Lives in an inner scope so that the engine is destroyed before the services are reset at
        // the end.
        engine::Engine engine;
        GDPRScript& script = engine.CreateObject("Consent").AddComponent<GDPRScript>();
        const auto dialogs = [&] {
            int n = 0;
            for (engine::ServiceDialog* d : engine.FindComponents<engine::ServiceDialog>()) n += d->IsOpen() ? 1 : 0;
            return n;
        };
        engine::ServiceDialog* dialog = nullptr;
        // The sleep gives the service's thread real time, which the frame's 0.01 s does not. The
        // loop stops at the first dialog and gives up after 200 passes, at least 400 ms.
        for (int i = 0; i < 200 && !dialog; ++i) {
            engine.RunFrame(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            auto open = engine.FindComponents<engine::ServiceDialog>();
            if (!open.empty()) dialog = open.front();
        }
        ASSERT_NE(dialog, nullptr) << "the consent form was shown";
        // At least 40 ms pass here against a latency of 5 ms, time for the second form to load
        // while the first dialog is still unanswered.
        for (int i = 0; i < 20; ++i) {
            engine.RunFrame(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(dialogs(), 1) << "the form loaded meanwhile waits for the same dialog";
        EXPECT_NE(script.ConsentForm(), nullptr);
        // One answer has to settle both requests: afterwards no dialog may be open and the status
        // may no longer be Required.
        dialog->Choose(0);
        for (int i = 0; i < 20; ++i) {
            engine.RunFrame(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(dialogs(), 0);
        EXPECT_NE(engine::Services::Consent().GetConsentStatus(), ConsentStatus::Required);
        engine.Clear();
    }
    engine::Services::Reset();
}

}  // namespace
