/*
 * Polls reachability once per frame and applies the whole result each time: the alert object, the
 * time scale and the hold on adverts are set together. No previous state is kept, so the first
 * frame after a change corrects all three, and a time scale set elsewhere lasts only until the
 * next check.
 */
#include "game/services/InternetConnectionChecker.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "game/core/AdManager.h"

void InternetConnectionChecker::DescribeFields(engine::ComponentTypeBuilder<InternetConnectionChecker>& t) {
    t.Field("connectionAlert", &InternetConnectionChecker::connectionAlert);
}

void InternetConnectionChecker::OnFrame() { CheckNetConnection(); }

void InternetConnectionChecker::CheckNetConnection() {
    using engine::Reachability;
    switch (engine::Services::Network().InternetReachability()) {
        case Reachability::NotReachable:
            // An unbound alert skips only the display; time still stops and the adverts are still
            // held.
            if (engine::SceneObject* alert = connectionAlert.Get()) alert->SetActive(true);
            engine::Time::SetTimeScale(0);
            // The alert owns the screen: no advert shows over or beside it.
            if (AdManager::HasInstance()) AdManager::Instance().SetOfflineAlertShown(true);
            break;
        case Reachability::ReachableViaCarrierDataNetwork:
        case Reachability::ReachableViaLocalAreaNetwork:
            if (engine::SceneObject* alert = connectionAlert.Get()) alert->SetActive(false);
            engine::Time::SetTimeScale(1);
            if (AdManager::HasInstance()) AdManager::Instance().SetOfflineAlertShown(false);
            break;
    }
}

void InternetConnectionChecker::PauseGame(bool pause) { engine::Time::SetTimeScale(pause ? 0.0f : 1.0f); }
