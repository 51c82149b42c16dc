#pragma once

// The player record. Only DataManager::LoadUserData makes one.
struct UserData {
    int CurrentStage = 0;
    int MaxStage = 0;
    int Money = 0;
    int Item = 5;
    bool PlaySound = true;
    bool Vibrate = true;
    int Ad = 0;
    bool ColorAid = false;  // a symbol on every target colour
};
