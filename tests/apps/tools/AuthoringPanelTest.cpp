// The authoring tool's panel: the tools' latest log lines, Korean ones
// included, show there exactly as logged, and every character of them has a
// glyph to draw (from the fallback font where the main font lacks it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/authoring/AuthoringDirector.h"
#include "apps/authoring/AuthoringOptions.h"
#include "apps/authoring/AuthoringScenes.h"
#include "apps/authoring/OrbitCamera.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/Utf8.h"
#include "game/core/GameComponents.h"
#include "game/objectgenerator/VoxelModelGenerator.h"

using namespace engine;

namespace {

// Runs one step of the generator in a built scene and checks the text that reaches the panel. The
// asset root, the loaders and the component types are set up before the engine is created, and a
// frame is run both before and after the step. The panel is then searched for the logged line, and
// each of its characters is looked up in the font it draws with. Without VC_ASSETS_DIR the test is
// skipped, not failed.
TEST(AuthoringPanel, ShowsTheGeneratorsKoreanTextsAsLoggedWithAGlyphForEachCharacter) {
    const char* assets = std::getenv("VC_ASSETS_DIR");
    if (!assets) GTEST_SKIP() << "VC_ASSETS_DIR is not set";
    Log::SetStderrLevel(LogLevel::Error);
    Resources::SetRoot(assets);
    RegisterStandardLoaders();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterUiComponents();
    RegisterGameComponents();
    RegisterComponent<AuthoringDirector>();
    RegisterComponent<OrbitCamera>();
    Engine engine;
    PhysicsWorld physics{engine};

    AuthoringOptions options;
    options.model = (std::filesystem::path(assets) / "Models" / "Cat.obj").string();
    options.cells = 6;
    AuthoringScene scene;
    std::string error;
    ASSERT_TRUE(AuthoringScenes::BuildGenerator(options, scene, error)) << error;
    engine.RunFrame(1.0f / 60.0f);
    ObjectGenerator::VoxelModelGenerator* generator = scene.director->generator.Get();
    ASSERT_NE(generator, nullptr);
    generator->RunNextStep();  // what Return does: the first step logs "큐브 생성 시작"
    // The step above ran outside a frame, so one more is run before the panel's text is read.
    engine.RunFrame(1.0f / 60.0f);
    Text* panel = scene.director->hud.Get();
    ASSERT_NE(panel, nullptr);
    // The same Korean words as UTF-8 bytes, so the match does not hang on the source file's
    // encoding: ED 81 90, for instance, is U+D050, the first syllable.
    EXPECT_NE(panel->text.find("\xED\x81\x90\xEB\xB8\x8C \xEC\x83\x9D\xEC\x84\xB1 \xEC\x8B\x9C\xEC\x9E\x91"),
              std::string::npos)
        << panel->text;
    const std::shared_ptr<Font> font = panel->font ? panel->font : Font::Default();
    ASSERT_NE(font, nullptr);
    for (char32_t c : Utf8::Decode(panel->text)) {
        // A line break only moves the pen, so it needs no glyph.
        if (c == U'\n') continue;
        EXPECT_NE(font->GlyphFor(c), Font::kMissingGlyph) << "U+" << std::hex << static_cast<int>(c);
    }
    // Called while physics is still alive: locals go in reverse order, so at the closing brace
    // physics is destroyed before engine.
    engine.Clear();
}

}  // namespace
