#pragma once
// Watches network reachability every frame: while offline the alert shows,
// the adverts are held back (the banner hides, no full-screen one shows) and
// game time stops; the first reachable frame hides the alert, lets the
// adverts show again and resumes.
// Unscaled time (the loading screen's fades) keeps running meanwhile.
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Ref.h"

class InternetConnectionChecker final : public engine::Component {
public:
    static constexpr const char* kTypeName = "InternetConnectionChecker";
    static void DescribeFields(engine::ComponentTypeBuilder<InternetConnectionChecker>& t);

    engine::Ref<engine::SceneObject> connectionAlert;

    void OnFrame() override;
    void CheckNetConnection();
    void PauseGame(bool pause);
};
