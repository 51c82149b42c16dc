#include "apps/game/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/ServiceDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvents.h"
#include "game/cannon/Cannon.h"
#include "game/cannon/Cannonball.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/core/Utils.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/Voxel.h"
#include "game/ui/Joystick.h"
#include "game/ui/StagePanel.h"

using namespace engine;

namespace {

// The forward speed every shot has: the mapping fixes it.
float ForwardSpeed() { return Joystick::GetDirection({0, 0}).z; }

// A voxel as the planner sees it: where it is now, relative to the holder.
struct Cell {
    Vec3 offset;  // from the holder's position
    float reach;  // ball radius + the voxel's half size
    bool matches;
};

Vec3 Spin(const Vec3& offset, float degrees) {
    return Quat::AngleAxis(degrees, Vec3::Up()) * offset;
}

bool Interactable(const Button& b) {
    return b.IsActiveAndEnabled() && b.interactable && CanvasGroup::AllowsInteraction(b.Owner());
}

bool HasButtonUnder(const SceneObject* screen) {
    for (Button* b : Engine::Get().FindComponents<Button>())
        if (Interactable(*b) && (b->Owner().IsDescendantOf(*screen) || &b->Owner() == screen)) return true;
    return false;
}

// The topmost element under `p` is `owner` or lies inside it.
bool TopmostIs(const SceneObject& owner, Vec2 p) {
    UiEvents* events = UiEvents::Current();
    if (!events) return false;
    const auto hit = events->Raycast(p);
    return hit && hit->object && (hit->object == &owner || hit->object->IsDescendantOf(owner));
}

// `object` has a rectangle and is the topmost element at its centre: nothing lies over it there.
bool TopmostAtCentre(const SceneObject& object) {
    const auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return false;
    const UiRect r = rect->ScreenRect();
    return TopmostIs(object, {(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f});
}

}  // namespace

AutoplayBot::AutoplayBot(Options options, const StageLines& lines)
    : _options(options), _stageLines(lines), _rng(options.seed), _choiceRng(options.seed ^ 0x9e3779b97f4a7c15ull),
      _handRng(options.seed ^ 0xc2b2ae3d27d4eb4full), _pauseRng(options.seed ^ 0x165667b19e3779f9ull) {}

double AutoplayBot::Pause() {
    if (_options.aimError <= 0) return _options.thinkSeconds;
    // A person does not release at the same moment of the target's turn each
    // time; a fixed pause would see the same face at every seed's first shot.
    return _options.thinkSeconds + std::uniform_real_distribution<double>(0, kPauseSpread)(_pauseRng);
}

Vec2 AutoplayBot::Unsteady(Vec2 pixels) {
    if (_options.aimError <= 0) return pixels;
    // Pixels at 540x960, scaled as the portrait column is.
    const Vec2Int screen = Canvas::ScreenSize();
    const float scale = std::min(static_cast<float>(screen.x) / 540.0f, static_cast<float>(screen.y) / 960.0f);
    std::normal_distribution<float> spread(0.0f, _options.aimError * scale);
    const float dx = spread(_handRng);
    const float dy = spread(_handRng);
    return {pixels.x + dx, pixels.y + dy};
}

bool AutoplayBot::AimPixels(const Vec3& start, const Vec3& target, const Vec3& gravity, const UiRect& column,
                            Vec2& pixels, Vec3& fireVector, float& flightSeconds) {
    const float vz = ForwardSpeed();
    const float t = (target.z - start.z) / vz;
    if (!(t > 0.01f) || column.Width() <= 0 || column.Height() <= 0) return false;
    const Vec3 d = target - start;
    fireVector = {d.x / t, (d.y - 0.5f * gravity.y * t * t) / t, vz};
    // GetDirection((nx, ny)) = (nx * 7.5, (ny / 0.6 + 1.1) * 15, vz), inverted.
    const Vec3 unit = Joystick::GetDirection({1, 0}) - Joystick::GetDirection({0, 0});
    const Vec3 upper = Joystick::GetDirection({0, 0.6f}) - Joystick::GetDirection({0, 0});
    const Vec3 centre = Joystick::GetDirection({0, 0});
    const float nx = fireVector.x / unit.x;
    const float ny = (fireVector.y - centre.y) / upper.y * 0.6f;
    pixels = {column.min.x + (nx + 1) * 0.5f * column.Width(), column.min.y + (ny + 1) * 0.5f * column.Height()};
    flightSeconds = t;
    return true;
}

void AutoplayBot::Subscribe() {
    Managers::Game().OnStageChanged.Subscribe([this] {
        // A stage picked from the list is the same attempt's start: no second draw.
        if (_menu == Menu::None) {
            _attemptStart = true;
            _choice = Choice::Undrawn;
        }
    });
    _subscribed = true;
}

bool AutoplayBot::AnswerDialog(std::vector<InputEvent>& events) {
    if (ServiceDialog* dialog = ServiceDialog::FirstOpen()) {
        _drag = Drag::None;
        _waitingFor = "the dialog \"" + dialog->Owner().Name() + "\" to take a choice";
        // Its buttons sit on a panel beside the backdrop that takes the pointer,
        // so they are taken from the dialog itself; only those a click reaches
        // (the loading screen may still lie over them).
        std::vector<Button*> choices;
        for (int i = 0; Button* b = dialog->ChoiceButton(i); ++i)
            if (Interactable(*b) && TopmostAtCentre(b->Owner())) choices.push_back(b);
        const double now = Time::UnscaledTime();
        if (!choices.empty() && (_lastClick < 0 || now - _lastClick > 0.3)) {
            Click(choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(_rng)]->Owner(), events);
            _lastClick = now;
        }
        return true;
    }
    return false;
}

void AutoplayBot::CheckProgress() {
    const double now = Time::UnscaledTime();
    int status = -1, stage = -1;
    if (Managers* root = Managers::TryInstance(); root && root->_gameStarted) {
        status = static_cast<int>(Managers::Game().CurrentGameStatus);
        stage = Managers::Game().GetCurrentStage();
    }
    const int lines = static_cast<int>(_stageLines.Lines().size());
    if (_progressAt < 0 || _stageLines.Shots() != _progressShots || lines != _progressLines || status != _progressStatus ||
        stage != _progressStage) {
        _progressAt = now;
        _progressShots = _stageLines.Shots();
        _progressLines = lines;
        _progressStatus = status;
        _progressStage = stage;
        return;
    }
    if (_stuck || now - _progressAt < _options.stuckSeconds) return;
    _stuck = true;
    const std::string waiting = _waitingFor.empty() ? "nothing it knows of" : _waitingFor;
    Log::Error("Autoplay: no progress for {0:.0f} s of game time, waiting for {1}; giving up", now - _progressAt,
               waiting);
    if (_options.out) {
        std::fprintf(_options.out, "stuck for %.0f s waiting for %s\n", now - _progressAt, waiting.c_str());
        std::fflush(_options.out);
    }
    Engine::Get().RequestQuit();
}

void AutoplayBot::Frame(std::vector<InputEvent>& events) {
    _waitingFor.clear();
    FrameInner(events);
    CheckProgress();
}

void AutoplayBot::FrameInner(std::vector<InputEvent>& events) {
    if (_stuck) return;
    // An advert takes the whole screen: close it once it lets itself be
    // closed (a rewarded one after its reward), as a player would.
    if (HouseAdvert* shown = HouseAdvert::Showing()) {
        _drag = Drag::None;
        _waitingFor = "an advert to let itself be closed";
        HouseAdvert& ad = *shown;
        Button* close = ad.CloseButton();
        const double now = Time::UnscaledTime();
        if (close && ad.SecondsLeft() <= 0 && (_lastClick < 0 || now - _lastClick > 0.3)) {
            if (auto* rect = close->Owner().GetComponent<RectTransform>()) {
                const UiRect r = rect->ScreenRect();
                const Vec2 c{(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f};
                events.push_back(InputEvent::PointerDown(c));
                events.push_back(InputEvent::PointerUp(c));
                _lastClick = now;
            }
        }
        return;
    }
    // A dialog can come before the game starts (the consent form at a first launch).
    if (AnswerDialog(events)) return;
    Managers* root = Managers::TryInstance();
    if (!root || !root->_gameStarted) {
        _waitingFor = "the game scene to start";
        return;
    }
    if (!_subscribed) Subscribe();
    GameManager& game = Managers::Game();
    // Named first: what follows may wait on it without saying so.
    if (SceneObject* alert = Engine::Get().Find("Canvas/OfflineAlert"); alert && alert->ActiveInHierarchy())
        _waitingFor = "the offline alert to close (the network is unreachable)";
    else if (Time::TimeScale() == 0)
        _waitingFor = "game time, which stands still";

    // A prompt over the game (the review prompt of the third and sixth
    // stage) is answered as a player would, with one of its buttons.
    if (SceneObject* prompt = Engine::Get().Find("Canvas/ReviewPanel")) {
        _drag = Drag::None;
        _waitingFor = "the review prompt to take a choice";
        const double now = Time::UnscaledTime();
        if ((_lastClick < 0 || now - _lastClick > 0.3) && ClickButtonUnder(prompt, events)) _lastClick = now;
        return;
    }
    if (_options.stages > 0 && static_cast<int>(_stageLines.Lines().size()) >= _options.stages &&
        _stageLines.StageLoadedSinceLastLine() && !_stageLines.DefeatPending()) {
        if (!_done) Engine::Get().RequestQuit();
        _done = true;
        return;
    }

    const int status = static_cast<int>(game.CurrentGameStatus);
    if (status != _lastStatus && game.CurrentGameStatus == GameStatus::Ending) {
        _drag = Drag::None;
        _endingSince = Time::GameTime();
    }
    _lastStatus = status;

    if (game.CurrentGameStatus == GameStatus::Ending) HandleEnding(events);
    else if (!AttemptChoice(events)) PlayShot(events);
}

Joystick* AutoplayBot::ShownStick() {
    if (Joystick* j = _stick.Get(); j && j->Enabled() && j->Owner().ActiveInHierarchy()) return j;
    auto sticks = Engine::Get().FindComponents<Joystick>();
    _stick = sticks.empty() ? nullptr : sticks.front();
    return _stick.Get();
}

void AutoplayBot::PlayShot(std::vector<InputEvent>& events) {
    GameManager& game = Managers::Game();
    const Vec2Int screen = Canvas::ScreenSize();
    if (_drag == Drag::Pressed) {
        // Past the drag threshold, so the control takes the drag.
        _dragPoint = {_dragPoint.x, _dragPoint.y + 24};
        events.push_back(InputEvent::PointerMove(_dragPoint));
        _drag = Drag::Moved;
        return;
    }
    if (_drag == Drag::Moved) {
        Vec2 p = _dragPoint;
        if (PlanShot(p)) _dragPoint = Unsteady(p);
        events.push_back(InputEvent::PointerMove(_dragPoint));
        events.push_back(InputEvent::PointerUp(_dragPoint));
        _drag = Drag::None;
        _readySince = -1;
        return;
    }
    // Ready for a shot: a loaded, unfired ball and a target that is not breaking.
    Cannon* cannon = game.Cannon.Get();
    SceneObject* ball = cannon ? cannon->_cannonball.Get() : nullptr;
    Cannonball* cb = ball ? ball->GetComponent<Cannonball>() : nullptr;
    EnemyBase* base = game.GetEnemyBase();
    if (!game.CannonballLoaded || !cb || cb->hasFired || !base || base->GetIsDestroying() || base->IsDestroyed()) {
        if (_waitingFor.empty()) _waitingFor = "a loaded ball and a target that is not breaking";
        _readySince = -1;
        return;
    }
    Joystick* shown = ShownStick();
    if (!shown) {  // not shown (a screen or the loading overlay is up)
        if (_waitingFor.empty()) _waitingFor = "the aiming control to show";
        return;
    }
    if (_readySince < 0) {
        _readySince = Time::GameTime();
        _pause = Pause();
    }
    if (Time::GameTime() - _readySince < _pause) return;
    Vec2 p;
    if (!PlanShot(p)) p = {screen.x * 0.5f, screen.y * 0.3f};
    const SceneObject& stick = shown->Owner();
    if (!TopmostIs(stick, {p.x, p.y - 24})) {
        // Something lies over the aiming control (a prompt, a panel): answer
        // it with one of its buttons, as a player would, before aiming.
        const double now = Time::UnscaledTime();
        UiEvents* ui = UiEvents::Current();
        const auto hit = ui ? ui->Raycast({p.x, p.y - 24}) : std::nullopt;
        SceneObject* panel = hit ? hit->object : nullptr;
        if (_waitingFor.empty())
            _waitingFor = "the aiming control to be uncovered (" + (panel ? panel->Name() : std::string("nothing")) +
                          " lies over it)";
        // The panel that covers it: the blocking element's ancestor just below its canvas.
        while (panel && panel->Parent() && panel->Parent()->Parent()) panel = panel->Parent();
        // A backdrop beside the panel that holds the buttons: look under its
        // whole canvas, unless that is the game's own (its buttons do other things).
        if (panel && panel->Parent() && !stick.IsDescendantOf(*panel->Parent()) && !HasButtonUnder(panel))
            panel = panel->Parent();
        if (panel && (_lastClick < 0 || now - _lastClick > 0.6) && ClickButtonUnder(panel, events)) _lastClick = now;
        return;
    }
    // Press a little below the aim point; the release comes two frames later.
    _dragPoint = {p.x, p.y - 24};
    events.push_back(InputEvent::PointerDown(_dragPoint));
    _drag = Drag::Pressed;
}

bool AutoplayBot::PlanShot(Vec2& pixels) {
    GameManager& game = Managers::Game();
    Cannon* cannon = game.Cannon.Get();
    SceneObject* ball = cannon ? cannon->_cannonball.Get() : nullptr;
    Cannonball* cb = ball ? ball->GetComponent<Cannonball>() : nullptr;
    EnemyBase* base = game.GetEnemyBase();
    SceneObject* target = base ? base->enemyInstance.Get() : nullptr;
    if (!cb || !target) return false;

    const Vec3 start = ball->Position();
    const Vec3 holder = base->Owner().Position();
    const float spin = base->_rotationSpeed;
    const Vec3 g = Physics::Gravity();
    const float ballRadius = ball->LossyScale().x * 0.5f;
    const Vec2Int screenSize = Canvas::ScreenSize();
    const Vec2 screen{static_cast<float>(screenSize.x), static_cast<float>(screenSize.y)};

    std::vector<Cell> cells;
    std::vector<size_t> candidates;
    for (int i = 0; i < target->ChildCount(); ++i) {
        SceneObject& o = target->Child(i);
        if (o.IsDestroyPending()) continue;
        const Voxel* v = o.GetComponent<Voxel>();
        if (!v || v->IsDestroyPending()) continue;
        const bool matches = cb->isRainbow || Core::Utils::IsSameColor(v->color, cb->_color);
        cells.push_back({o.Position() - holder, ballRadius + o.LossyScale().x * 0.55f, matches});
        if (matches) candidates.push_back(cells.size() - 1);
    }
    if (candidates.empty()) return false;

    // Nearest the cannon first (after the flight's spin): those are the exposed ones.
    auto predictedZ = [&](size_t c) {
        float t = (holder.z + cells[c].offset.z - start.z) / ForwardSpeed();
        for (int k = 0; k < 3; ++k) t = (holder.z + Spin(cells[c].offset, spin * t).z - start.z) / ForwardSpeed();
        return Spin(cells[c].offset, spin * std::max(t, 0.0f)).z;
    };
    std::vector<std::pair<float, size_t>> order;
    for (size_t c : candidates) order.push_back({predictedZ(c), c});
    std::sort(order.begin(), order.end());
    if (order.size() > 32) order.resize(32);
    std::shuffle(order.begin(), order.begin() + std::min<size_t>(order.size(), 4), _rng);

    // Joystick rectangle: a release outside it never reaches the control. The
    // aim spans its canvas's play column.
    UiRect area{{0, 0}, screen};
    UiRect column = area;
    if (Joystick* shown = ShownStick()) {
        if (auto* rect = shown->Owner().GetComponent<RectTransform>()) area = rect->ScreenRect();
        if (const Canvas* canvas = Canvas::RootOf(shown->Owner()); canvas && canvas->maxAspect > 0)
            column = canvas->RootPlacement().ScreenRect();
    }

    for (const auto& [z, c] : order) {
        float t = (holder.z + cells[c].offset.z - start.z) / ForwardSpeed();
        Vec3 aim;
        for (int k = 0; k < 4; ++k) {
            aim = holder + Spin(cells[c].offset, spin * std::max(t, 0.0f));
            t = (aim.z - start.z) / ForwardSpeed();
        }
        Vec2 p;
        Vec3 v;
        float flight = 0;
        if (!AimPixels(start, aim, g, column, p, v, flight)) continue;
        if (p.x < area.min.x + 2 || p.x > area.max.x - 2 || p.y < area.min.y + 30 || p.y > area.max.y - 2) continue;
        // Follow the ball; the first cell it would touch decides the shot.
        const float step = 0.008f;
        int first = -1;
        for (float tau = 0; tau < flight + 0.3f && first < 0; tau += step) {
            const Vec3 b = start + v * tau + g * (0.5f * tau * tau);
            if (b.y <= -2) break;
            const float angle = spin * tau;
            const float cs = std::cos(angle * 3.14159265f / 180.0f), sn = std::sin(angle * 3.14159265f / 180.0f);
            for (size_t j = 0; j < cells.size(); ++j) {
                const Vec3& o = cells[j].offset;
                // AngleAxis about +y: x' = x cos + z sin, z' = -x sin + z cos.
                const Vec3 q{holder.x + o.x * cs + o.z * sn, holder.y + o.y, holder.z - o.x * sn + o.z * cs};
                const Vec3 d = b - q;
                if (d.x * d.x + d.y * d.y + d.z * d.z < cells[j].reach * cells[j].reach) {
                    first = static_cast<int>(j);
                    break;
                }
            }
        }
        if (first >= 0 && cells[static_cast<size_t>(first)].matches) {
            pixels = p;
            return true;
        }
    }
    return false;
}

bool AutoplayBot::ClickButtonUnder(SceneObject* screen, std::vector<InputEvent>& events, const char* avoid) {
    std::vector<Button*> buttons;
    for (Button* b : Engine::Get().FindComponents<Button>())
        if (Interactable(*b) && (!screen || b->Owner().IsDescendantOf(*screen) || &b->Owner() == screen))
            buttons.push_back(b);
    if (buttons.empty()) return false;
    // A player who can go on rather takes that: the button to avoid only when alone.
    if (avoid && buttons.size() > 1)
        std::erase_if(buttons, [avoid](Button* b) { return b->Owner().Name().find(avoid) != std::string::npos; });
    if (buttons.empty()) return false;
    Button* pick = buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(_rng)];
    if (!pick->Owner().GetComponent<RectTransform>()) return false;
    Click(pick->Owner(), events);
    return true;
}

void AutoplayBot::Click(const SceneObject& button, std::vector<InputEvent>& events) {
    auto* rect = button.GetComponent<RectTransform>();
    if (!rect) return;
    const UiRect r = rect->ScreenRect();
    const Vec2 c{(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f};
    events.push_back(InputEvent::PointerDown(c));
    events.push_back(InputEvent::PointerUp(c));
}

namespace {
// An interactable button on `object`, topmost at its centre (a click there reaches it).
bool Clickable(SceneObject* object) {
    Button* b = object ? object->GetComponent<Button>() : nullptr;
    return b && Interactable(*b) && TopmostAtCentre(*object);
}
}  // namespace

bool AutoplayBot::AttemptChoice(std::vector<InputEvent>& events) {
    GameManager& game = Managers::Game();
    const double now = Time::UnscaledTime();
    if (_drag != Drag::None) return false;
    if (_menu != Menu::None) {
        SceneObject* list = Engine::Get().Find("Canvas/StageSelect/StageList");
        const bool open = list && list->ActiveInHierarchy();
        if (_menu == Menu::ListPicked) {
            // The pick closes the list; one that stayed open is closed by hand.
            if (!open || now - _menuSince > 3) {
                _menu = Menu::None;
                return false;
            }
            if (now - _menuSince > 0.6) {
                if (SceneObject* close = Engine::Get().Find("Canvas/StageSelect/StageList/Panel/Close"); Clickable(close))
                    Click(*close, events);
                _menuSince = now;
            }
            return true;
        }
        // Opening: wait for the list and its entries (built on its first frame).
        SceneObject* content = Engine::Get().Find("Canvas/StageSelect/StageList/Panel/View/Content");
        if (_waitingFor.empty()) _waitingFor = "the stage list";
        if (!open || !content || content->ChildCount() == 0 || now - _menuSince < 0.3) {
            if (now - _menuSince > 3) _menu = Menu::None;  // it never opened: play on
            return _menu != Menu::None;
        }
        // A reached stage in view other than the one being played (a player
        // picks what is shown); none: close the list.
        UiRect view{{0, 0}, {0, 0}};
        if (SceneObject* v = Engine::Get().Find("Canvas/StageSelect/StageList/Panel/View"))
            if (auto* vr = v->GetComponent<RectTransform>()) view = vr->ScreenRect();
        std::vector<SceneObject*> reached;
        for (int i = 0; i < content->ChildCount(); ++i) {
            SceneObject& entry = content->Child(i);
            const StagePanel* panel = entry.GetComponent<StagePanel>();
            auto* rect = entry.GetComponent<RectTransform>();
            if (!panel || !rect || panel->IsLocked() || panel->StageIndex() == game.GetUserData().CurrentStage ||
                !entry.ActiveInHierarchy())
                continue;
            const UiRect e = rect->ScreenRect();
            if (e.min.x >= view.min.x && e.max.x <= view.max.x && e.min.y >= view.min.y && e.max.y <= view.max.y)
                reached.push_back(&entry);
        }
        SceneObject* pick = reached.empty()
                                ? Engine::Get().Find("Canvas/StageSelect/StageList/Panel/Close")
                                : reached[std::uniform_int_distribution<size_t>(0, reached.size() - 1)(_choiceRng)];
        if (pick) Click(*pick, events);
        _menu = Menu::ListPicked;
        _menuSince = now;
        return true;
    }
    if (!_attemptStart || game.CurrentGameStatus != GameStatus::BeforeStart) return false;
    // Drawn once the attempt's first ball is loaded and the aiming control shows.
    Cannon* cannon = game.Cannon.Get();
    SceneObject* ball = cannon ? cannon->_cannonball.Get() : nullptr;
    Cannonball* cb = ball ? ball->GetComponent<Cannonball>() : nullptr;
    if (!game.CannonballLoaded || !cb || cb->hasFired || !ShownStick()) return false;
    if (_choice == Choice::Undrawn) {
        const double r = std::uniform_real_distribution<double>(0, 1)(_choiceRng);
        _choice = r < _options.stageListChance                            ? Choice::List
                  : r < _options.stageListChance + _options.itemChance ? Choice::Item
                                                                          : Choice::Play;
        _menuSince = now;
    }
    if (_choice == Choice::Item && (game.GetUserData().Item <= 0 || cb->isRainbow)) _choice = Choice::Play;
    if (_choice == Choice::Play) {
        _attemptStart = false;
        return false;
    }
    // The button may still lie under the loading screen's fade: wait for it, a while.
    SceneObject* button = Engine::Get().Find(_choice == Choice::List ? "Canvas/StageSelect/StageButton" : "Canvas/ItemButton");
    if (!Clickable(button)) {
        // A prompt or an advert over the whole screen is answered first (the
        // shot's turn does that), the choice kept for when it has gone.
        const SceneObject& stick = ShownStick()->Owner();
        if (stick.GetComponent<RectTransform>() && !TopmostAtCentre(stick)) {
            _menuSince = now;
            return false;
        }
        if (now - _menuSince <= 3) return true;
        _attemptStart = false;
        return false;
    }
    Click(*button, events);
    _attemptStart = false;
    if (_choice == Choice::List) {
        _menu = Menu::ListOpening;
        _menuSince = now;
    }
    return true;
}

void AutoplayBot::HandleEnding(std::vector<InputEvent>& events) {
    GameManager& game = Managers::Game();
    const double now = Time::UnscaledTime();
    if (_lastClick >= 0 && now - _lastClick < 0.6) return;
    SceneObject* screen = _stageLines.Won() ? game.GetWinUI() : game.GetDefeatUI();
    if (_waitingFor.empty()) _waitingFor = _stageLines.Won() ? "the win screen's buttons" : "the defeat screen's buttons";
    // The screens reveal their buttons over a few seconds; click one once shown.
    const char* avoid = _stageLines.Won() ? nullptr : "Restart";
    if (screen && screen->ActiveInHierarchy() && ClickButtonUnder(screen, events, avoid)) {
        _lastClick = now;
        return;
    }
    // No screen that takes a click: act as its buttons would.
    if (Time::GameTime() - _endingSince < 2.5) return;
    ActAsEndingButtons(_stageLines.Won());
    if (_options.onEndingShortcut) _options.onEndingShortcut(_stageLines.Won());
    _endingSince = Time::GameTime();
}

void AutoplayBot::ActAsEndingButtons(bool won) {
    GameManager& game = Managers::Game();
    if (won) {
        game.GetMoney(game.GetReward());
        if (SceneObject* win = game.GetWinUI()) win->SetActive(false);
        game.LoadNextStage();
    } else if (game.HasMoney(100)) {
        game.SpendMoney(100);
        game.GetExtraBall(3);
    } else {
        game.Restart();
    }
}
