/*
 * Owns the two stores and publishes itself through one process-wide pointer, so the static
 * accessors work only while an instance exists.
 */
#include "engine/store/Stores.h"

#include <cassert>

namespace engine {

namespace {
Stores* g_stores = nullptr;
}

Stores::Stores(const std::filesystem::path& dataFolder) : _preferences(dataFolder), _saves(dataFolder) {
    g_stores = this;
}

Stores::~Stores() {
    // A later instance may have taken the pointer over; only its current holder clears it.
    if (g_stores == this) g_stores = nullptr;
}

PreferenceStore& Stores::Preferences() {
    assert(g_stores && "no Stores module");
    return g_stores->_preferences;
}

SaveStore& Stores::Saves() {
    assert(g_stores && "no Stores module");
    return g_stores->_saves;
}

bool Stores::Exists() { return g_stores != nullptr; }

void Stores::EndOfFrame() {
    _preferences.FlushIfDirty();
    _saves.FlushIfDirty();
}

void Stores::OnQuit() { EndOfFrame(); }

}  // namespace engine
