/*
 * Turns queued pointer events into presses, clicks, drags and scrolling. Feed collects events,
 * BeforeFrame drains them in order through Handle, and EndOfFrame refreshes the layout they are
 * tested against. One press is tracked at a time: PointerDown picks its button and drag target
 * with a Raycast, PointerMove may turn it into a drag, and PointerUp finishes it. Both targets are
 * held as Refs and fetched again with Get() for each event, since they may be gone by then.
 */
#include "engine/ui/UiEvents.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {
UiEvents* g_current = nullptr;

bool Reachable(const Component& c) { return c.IsActiveAndEnabled() && !c.IsDestroyPending(); }
}  // namespace

UiEvents::UiEvents(Vec2Int screenSize) {
    SetScreenSize(screenSize);
    g_current = this;
}

UiEvents::~UiEvents() {
    // Another instance may have become current since; destroying this one must not unset it.
    if (g_current == this) g_current = nullptr;
}

UiEvents* UiEvents::Current() { return g_current; }

void UiEvents::SetScreenSize(Vec2Int size) { Canvas::SetScreenSize(size); }

void UiEvents::Feed(const InputEvent& event) {
    switch (event.type) {
    case InputEventType::PointerDown:
    case InputEventType::PointerMove:
    case InputEventType::PointerUp:
    case InputEventType::Wheel:
        _queue.push_back(event);
        break;
    case InputEventType::Resize:
        // Applied at once, so pointer events already queued are handled after the resize.
        SetScreenSize(event.size);
        break;
    default:
        break;
    }
}

void UiEvents::BeforeFrame() {
    // Needed before the first EndOfFrame has run; afterwards the layout from the last frame's end
    // is used.
    if (!_laidOut) CanvasLayout::LayOutAll();
    _laidOut = false;
    std::vector<InputEvent> events;
    // Swapped out before handling, so an event fed by a click or drag handler waits for the next
    // frame instead of growing the vector being looped over.
    events.swap(_queue);
    for (const InputEvent& e : events) Handle(e);
}

void UiEvents::EndOfFrame() {
    CanvasLayout::LayOutAll();
    _laidOut = true;
}

void UiEvents::Handle(const InputEvent& event) {
    if (event.type == InputEventType::PointerDown) PointerDown(event.position);
    else if (event.type == InputEventType::PointerMove) PointerMove(event.position);
    else if (event.type == InputEventType::PointerUp) PointerUp(event.position);
    else if (event.type == InputEventType::Wheel) Wheel(event.position, event.wheel);
}

void UiEvents::Wheel(Vec2 p, Vec2 notches) {
    const auto hit = Raycast(p);
    if (!hit) return;
    // A disabled scroll view is passed over and the search goes on to the ones further out.
    for (SceneObject* o = hit->object; o; o = o->Parent())
        if (ScrollRect* s = o->GetComponent<ScrollRect>(); s && Reachable(*s)) {
            s->OnScroll(notches);
            return;
        }
}

std::optional<UiElement> UiEvents::Raycast(Vec2 p) const {
    const std::vector<Canvas*> canvases = Canvas::DrawOrder();
    std::vector<UiElement> elements;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        elements.clear();
        CanvasWalker::Collect(**it, UiPass::HitTesting, elements);
        // Later elements are drawn on top, so the search runs backwards. The clip is tested with
        // the screen point itself, while the rectangle is in frame pixels, so the point is first
        // turned back for HitTest.
        for (auto e = elements.rbegin(); e != elements.rend(); ++e)
            if (e->blocksRaycasts && e->graphic->raycastTarget && e->clip.Contains(p) &&
                e->graphic->HitTest(e->placement.turn.Invert(p), e->rect))
                return *e;
    }
    return std::nullopt;
}

Button* UiEvents::ButtonUnder(Vec2 p) const {
    const auto hit = Raycast(p);
    if (!hit) return nullptr;
    for (SceneObject* o = hit->object; o; o = o->Parent())
        if (Button* b = o->GetComponent<Button>(); b && Reachable(*b)) return b;
    return nullptr;
}

void UiEvents::PointerDown(Vec2 p) {
    if (_down) PointerUp(_lastPosition);  // a release the platform never reported
    _down = true;
    _dragging = false;
    _pressPosition = _lastPosition = p;
    _pressed = nullptr;
    _dragTarget = nullptr;
    const auto hit = Raycast(p);
    if (!hit) return;
    bool buttonFound = false;
    for (SceneObject* o = hit->object; o && (!buttonFound || !_dragTarget); o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!Reachable(*c)) continue;
            if (!buttonFound)
                if (auto* b = dynamic_cast<Button*>(c.get())) {
                    // Set even when the button is not interactable: the search for a button ends
                    // here, so one further up is not pressed in its place.
                    buttonFound = true;
                    if (b->IsInteractable()) _pressed = b;
                }
            if (!_dragTarget && dynamic_cast<DragHandler*>(c.get())) _dragTarget = c.get();
        }
    }
    if (Button* b = _pressed.Get()) b->SetPressState(true, true);
}

void UiEvents::PointerMove(Vec2 p) {
    if (!_down) return;
    const Vec2 delta = p - _lastPosition;
    _lastPosition = p;
    // Sliding off the button keeps the press, so coming back before release still clicks.
    if (Button* b = _pressed.Get()) b->SetPressState(true, ButtonUnder(p) == b);
    if (_dragging) {
        Deliver(DragStep::Move, p, delta);
        return;
    }
    Component* target = _dragTarget.Get();
    if (!target) return;
    const float moved = (p - _pressPosition).Magnitude();
    const bool atOnce = dynamic_cast<DragHandler*>(target)->BeginsOnFirstMove();
    // With a threshold of 8, a move of (3, 4) from the press is 5 pixels and stays a press; (6, 8)
    // is 10 and starts the drag.
    if (atOnce ? !(moved > 0.0f) : moved < _dragThreshold) return;
    _dragging = true;
    // When the button and the drag handler share an object the press survives, and a release over
    // the button clicks as well as ending the drag.
    if (Button* b = _pressed.Get(); b && &b->Owner() != &target->Owner()) {
        b->SetPressState(false, false);
        _pressed = nullptr;
    }
    // delta covers just this event; the full travel is the distance from the press position, which
    // PointerData also carries.
    Deliver(DragStep::Begin, p, delta);
    Deliver(DragStep::Move, p, delta);
}

void UiEvents::PointerUp(Vec2 p) {
    if (!_down) return;
    const Vec2 delta = p - _lastPosition;
    _lastPosition = p;
    _down = false;
    if (Button* b = _pressed.Get()) {
        // The press is cleared before Click runs, so code called from there already finds it
        // finished.
        b->SetPressState(false, false);
        _pressed = nullptr;
        if (ButtonUnder(p) == b) b->Click();
    }
    if (_dragging) {
        _dragging = false;
        Deliver(DragStep::End, p, delta);
    }
    // Cleared last, because Deliver reads it for the End step.
    _dragTarget = nullptr;
}

void UiEvents::Deliver(DragStep step, Vec2 p, Vec2 delta) {
    Component* c = _dragTarget.Get();
    // A target disabled or destroyed in mid-drag gets no further steps, OnEndDrag included.
    if (!c || !Reachable(*c)) return;
    // Not null: PointerDown stores only components that passed this same cast.
    auto* handler = dynamic_cast<DragHandler*>(c);
    const PointerData data{p, _pressPosition, delta};
    if (step == DragStep::Begin) handler->OnBeginDrag(data);
    else if (step == DragStep::Move) handler->OnDrag(data);
    else handler->OnEndDrag(data);
}

}  // namespace engine
