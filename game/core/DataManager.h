#pragma once
#include "game/data/UserData.h"

// Loads the player record from the preference store and saves it back.
// Stateless; the store persists values by its own rules.
class DataManager {
public:
    UserData LoadUserData() const;
    void SaveUserData(const UserData& data) const;
};
