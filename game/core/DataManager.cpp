/*
 * Maps the player record to integer preference keys and back, one key per field. Load and save
 * must use the same key strings, or a field silently returns to its default.
 */
#include "game/core/DataManager.h"

#include "engine/store/Stores.h"

UserData DataManager::LoadUserData() const {
    UserData d;
    if (!engine::Stores::Exists()) return d;
    engine::PreferenceStore& p = engine::Stores::Preferences();
    // Sound and vibration default to on. A stored 1 reads as true and other numbers as false,
    // matching the 1 or 0 written on save.
    d.PlaySound = p.GetInt("Sound", 1) == 1;
    d.Vibrate = p.GetInt("Vibrate", 1) == 1;
    // Records from before the aid have no key: off.
    d.ColorAid = p.GetInt("ColorAid", 0) == 1;
    d.CurrentStage = p.GetInt("Stage", 0);
    d.MaxStage = p.GetInt("MaxStage", 0);
    d.Money = p.GetInt("Money", 0);
    d.Item = p.GetInt("Item", 5);
    d.Ad = p.GetInt("Ad", 0);
    return d;
}

void DataManager::SaveUserData(const UserData& data) const {
    if (!engine::Stores::Exists()) return;
    engine::PreferenceStore& p = engine::Stores::Preferences();
    p.SetInt("Sound", data.PlaySound ? 1 : 0);
    p.SetInt("Vibrate", data.Vibrate ? 1 : 0);
    p.SetInt("ColorAid", data.ColorAid ? 1 : 0);
    p.SetInt("Stage", data.CurrentStage);
    p.SetInt("MaxStage", data.MaxStage);
    p.SetInt("Money", data.Money);
    p.SetInt("Item", data.Item);
    p.SetInt("Ad", data.Ad);
}
