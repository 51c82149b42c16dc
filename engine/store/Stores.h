#pragma once
// The process's two stores in one data folder, written at the end of every
// frame in which they changed and at quit. Game code reaches them through
// Stores::Preferences() and Stores::Saves() while a Stores module exists.
#include <filesystem>
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"

namespace engine {

class Stores : public EngineModule {
public:
    explicit Stores(const std::filesystem::path& dataFolder);
    ~Stores() override;
    Stores(const Stores&) = delete;
    Stores& operator=(const Stores&) = delete;

    static PreferenceStore& Preferences();
    static SaveStore& Saves();
    static bool Exists();

    void EndOfFrame() override;
    void OnQuit() override;

private:
    PreferenceStore _preferences;
    SaveStore _saves;
};

}  // namespace engine
