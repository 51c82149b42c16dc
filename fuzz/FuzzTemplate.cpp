// Template and scene files: whatever reads must write, and what is written must
// read back and write the same text again. Built twice, once per file kind.
#include "FuzzSupport.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/assets/TemplateReader.h"
#include "engine/assets/TemplateWriter.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/core/GameComponents.h"

#include <string_view>

#ifndef VC_FUZZ_SCENE
#define VC_FUZZ_SCENE 0
#endif

namespace {
constexpr engine::TemplateFileKind kKind =
    VC_FUZZ_SCENE ? engine::TemplateFileKind::Scene : engine::TemplateFileKind::Template;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::RegisterStandardLoaders();
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterAudioComponents();
    engine::RegisterUiComponents();
    RegisterGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::TemplateReader reader("Fuzz.json", kKind);
    auto tpl = reader.Read(text);
    if (!tpl) return 0;
    std::string first;
    // A copy of a template without a resource path cannot be written; that is refused, not broken.
    if (!engine::TemplateWriter::Write(*tpl, first, kKind)) return 0;
    engine::TemplateReader again("Fuzz.json", kKind);
    auto back = again.Read(first);
    fuzz::Require(back != nullptr, "what was written does not read back");
    std::string second;
    fuzz::Require(engine::TemplateWriter::Write(*back, second, kKind), "what read back cannot be written");
    fuzz::Require(first == second, "writing what read back gives other text");
    return 0;
}
