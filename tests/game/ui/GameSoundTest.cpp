// The game's sounds as a player hears them on the real scene: the shot, a
// ball lost without a hit, the defeat and the looping music, all silent
// while sound is off, the music back as soon as it is switched on; and the
// levels they reach the mixer at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "RealScene.h"
#include "support/ShotPath.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/store/Stores.h"
#include "engine/ui/Button.h"
#include "game/cannon/Cannon.h"
#include "game/core/GameManager.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/Voxel.h"

using namespace engine;

namespace {

// "…/Audios/fire.wav" -> "fire".
std::string Stem(const AudioClip& clip) {
    std::string name = clip.Name();
    name = name.substr(name.find_last_of("/\\") + 1);
    return name.substr(0, name.find('.'));
}

class GameSoundTest : public ::testing::Test {
protected:
    void Start(bool sound) {
        Stores::Preferences().SetInt("Sound", sound ? 1 : 0);
        ASSERT_TRUE(scene.Start());
        scene.StepFrame();
    }
    // What was started since the last call, by file stem, in order.
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (size_t i = _seen; i < scene.audio->Record().size(); ++i)
            out.push_back(Stem(*scene.audio->Record()[i].clip));
        _seen = scene.audio->Record().size();
        return out;
    }
    bool MusicPlaying() { return !MusicVoice().IsNone(); }
    VoiceHandle MusicVoice() {
        for (const auto& p : scene.audio->Record())
            if (Stem(*p.clip) == "music" && scene.audio->IsPlaying(p.voice)) return p.voice;
        return {};
    }
    // A ball fired backwards and down: lost below the floor without touching anything.
    void FireAndLose() {
        GameManager& game = scene.Game();
        game.GameStart();
        game.Fire({0.0f, -2.0f, -4.0f});
        for (int i = 0; i < 120 && !game.CannonballLoaded && game.CurrentGameStatus != GameStatus::Ending; ++i)
            scene.StepFrame();
    }
    // Whether a ball fired from the barrel with `force` meets a voxel on its way.
    bool PathMeetsAVoxel(const Vec3& force) {
        return ::test::PathMeetsAVoxel(scene.Game().GetCannonballPosition(), force);
    }
    // A rainbow ball into the middle of the target: a hit, whatever its colour.
    void FireAndHit() {
        GameManager& game = scene.Game();
        game.GameStart();
        game.UseItem();
        std::vector<Vec3> meeting;
        for (float up = -2.0f; up < 12.0f; up += 0.1f)
            if (const Vec3 f{0.0f, up, 14.0f}; PathMeetsAVoxel(f)) meeting.push_back(f);
        ASSERT_FALSE(meeting.empty());
        game.Fire(meeting[meeting.size() / 2]);
        for (int i = 0; i < 240 && !game.CannonballLoaded && game.CurrentGameStatus != GameStatus::Ending; ++i)
            scene.StepFrame();
    }
    void ClickSoundToggle() {
        SceneObject* toggle = scene.Find("Canvas/Settings/Panel/Sound");
        ASSERT_NE(toggle, nullptr);
        toggle->GetComponent<Button>()->Click();
        scene.StepFrame();
    }

    RealScene scene{{540, 960}};
    size_t _seen = 0;
};

TEST_F(GameSoundTest, EachSoundPlaysWhereItBelongs) {
    Start(true);
    EXPECT_EQ(Played(), std::vector<std::string>{"music"});
    EXPECT_TRUE(MusicPlaying());
    FireAndHit();
    const std::vector<std::string> hit = Played();
    EXPECT_EQ(std::count(hit.begin(), hit.end(), "fire"), 1);
    EXPECT_EQ(std::count(hit.begin(), hit.end(), "hit"), 1);
    EXPECT_EQ(std::count(hit.begin(), hit.end(), "miss"), 0) << "a ball that broke voxels is no miss";
    // Every further ball lost: a shot and a miss each, then the defeat once its panel shows.
    const int balls = scene.Game().CannonballCount;
    for (int b = 0; b < balls; ++b) {
        FireAndLose();
        EXPECT_EQ(Played(), (std::vector<std::string>{"fire", "miss"})) << "ball " << b;
    }
    ASSERT_TRUE(scene.Find("Canvas/Defeat")->ActiveSelf());
    scene.StepSeconds(0.3f);
    EXPECT_TRUE(Played().empty()) << "the defeat sounds with its panel, after the miss";
    scene.StepSeconds(0.3f);
    EXPECT_EQ(Played(), std::vector<std::string>{"defeat"});
    EXPECT_TRUE(MusicPlaying());
}

// The defeat screen wakes while the scene loads (before the flow closes it);
// a slow load must not sound a defeat before the first shot.
TEST_F(GameSoundTest, TheDefeatSoundsOnlyForADefeat) {
    Start(true);
    Played();
    SceneObject* defeat = scene.Find("Canvas/Defeat");
    defeat->SetActive(true);
    scene.StepSeconds(0.6f);
    EXPECT_TRUE(Played().empty());
}

TEST_F(GameSoundTest, NothingPlaysWithSoundOff) {
    Start(false);
    FireAndHit();
    while (scene.Game().CannonballCount > 0) FireAndLose();
    scene.StepSeconds(1.0f);
    ASSERT_TRUE(scene.Find("Canvas/Defeat")->ActiveSelf());
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(scene.audio->PlayingCount(), 0);
}

TEST_F(GameSoundTest, TheSoundToggleSilencesTheMusicAndItGoesOnWhereItWas) {
    Start(true);
    ASSERT_TRUE(MusicPlaying());
    const VoiceHandle music = MusicVoice();
    Played();
    ClickSoundToggle();
    scene.StepSeconds(1.0f);
    EXPECT_FALSE(MusicPlaying()) << "and it stays off";
    EXPECT_EQ(scene.audio->PlayingCount(), 0);
    FireAndLose();
    EXPECT_TRUE(Played().empty()) << "a shot and a miss with sound off";
    ClickSoundToggle();
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(MusicVoice(), music) << "the same loop, resumed";
    scene.StepSeconds(1.0f);
    EXPECT_TRUE(MusicPlaying());
    const std::vector<std::string> back = Played();
    EXPECT_EQ(std::count(back.begin(), back.end(), "music"), 0) << "resumed, not started again";
}

// Levels at the mixer: a clip's samples times the volume it was played at.
struct Level {
    double peakDb;
    double loudestDb;  // RMS of the loudest 100 ms
};

Level Measure(const NullAudioDevice::Played& p) {
    const std::span<const int16_t> s = p.clip->Samples();
    const size_t window = AudioClip::kSampleRate / 10 * AudioClip::kChannels;
    double peak = 0.0, sum = 0.0, loudest = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double v = s[i] / 32768.0 * p.volume;
        peak = std::max(peak, std::abs(v));
        sum += v * v;
        if (i >= window) sum -= std::pow(s[i - window] / 32768.0 * p.volume, 2);
        if (i + 1 >= std::min(window, s.size())) loudest = std::max(loudest, sum / std::min(window, s.size()));
    }
    return {20.0 * std::log10(peak), 10.0 * std::log10(loudest)};
}

TEST_F(GameSoundTest, EffectsPeakBelowMinusOneAndTheMusicSitsTenDecibelsUnder) {
    Start(true);
    FireAndHit();
    scene.StepSeconds(0.5f);
    while (scene.Game().CannonballCount > 0) FireAndLose();
    scene.StepSeconds(1.0f);
    std::map<std::string, Level> levels;
    for (const auto& p : scene.audio->Record()) levels[Stem(*p.clip)] = Measure(p);
    for (const char* name : {"music", "fire", "miss", "defeat", "hit"}) ASSERT_TRUE(levels.count(name)) << name;
    const Level music = levels["music"];
    for (const auto& [name, level] : levels) {
        EXPECT_LE(level.peakDb, -1.0) << name;
        if (name == "music") continue;
        EXPECT_LE(music.loudestDb, level.loudestDb - 10.0) << name << " is not 10 dB above the music";
        EXPECT_LE(music.peakDb, level.peakDb - 6.0) << name;
    }
}

}  // namespace
