// The consent store: any consent.json loads as an answer or is set aside for
// the user to be asked again; nothing it holds may stop the program. A file
// that loads as an answer is kept as it is and loads the same next time.
#include "FuzzSupport.h"
#include "engine/services/ConsentTypes.h"
#include "engine/services/DesktopConsentService.h"
#include "engine/services/ServiceSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ClearScratch();
    const std::filesystem::path folder = fuzz::Scratch() / "data";
    fuzz::WriteFile(folder / "consent.json", data, size);
    static engine::ServiceSettings settings;
    bool personalised = false, obtained = false;
    {
        engine::DesktopConsentService service(settings, folder);
        obtained = service.GetConsentStatus() == engine::ConsentStatus::Obtained;
        personalised = service.PersonalisedAdsAllowed();
    }
    if (obtained) {
        engine::DesktopConsentService again(settings, folder);
        fuzz::Require(again.GetConsentStatus() == engine::ConsentStatus::Obtained, "an answer that loaded is lost at the next launch");
        fuzz::Require(again.PersonalisedAdsAllowed() == personalised, "an answer that loaded changes at the next launch");
    }
    return 0;
}
