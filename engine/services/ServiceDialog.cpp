/*
 * Shows a modal choice and hands the chosen index to a callback. Open builds the panel and its
 * buttons and adds the dialog to a shared waiting list, which FirstOpen searches. A button click
 * ends in Choose, which takes the dialog off that list, destroys its object and then reports.
 */
#include "engine/services/ServiceDialog.h"

#include "engine/services/ServiceUi.h"

#include <vector>
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The dialogs waiting for a choice, in the order they opened (main thread).
std::vector<ServiceDialog*>& Waiting() {
    static std::vector<ServiceDialog*> waiting;
    return waiting;
}

}  // namespace

ServiceDialog* ServiceDialog::FirstOpen() {
    // A dialog destroyed without a choice stays listed until its destructor runs, so a pending
    // destruction is checked as well.
    for (ServiceDialog* d : Waiting())
        if (d->IsOpen() && !d->Owner().IsDestroyPending()) return d;
    return nullptr;
}

ServiceDialog::~ServiceDialog() { std::erase(Waiting(), this); }

ServiceDialog& ServiceDialog::Open(const ServiceDialogPlan& plan, std::function<void(int)> onChosen) {
    SceneObject& root = ServiceUi::Root(plan.name, ServiceUi::kDialogSortOrder);
    ServiceDialog& dialog = root.AddComponent<ServiceDialog>();
    dialog._plan = plan;
    dialog._onChosen = std::move(onChosen);
    Waiting().push_back(&dialog);

    dialog._backdrop = ServiceUi::Backdrop(plan.name + "Backdrop", ServiceUi::kDialogSortOrder, Color(0, 0, 0, 0.6f));
    const float height = 560.0f + 190.0f * static_cast<float>(plan.choices.size());
    SceneObject& panel = ServiceUi::Rect(root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {984, height});
    Image& image = ServiceUi::AddImage(panel, ServiceUi::kPanel, 48);
    image.outlineWidth = 6;
    image.outlineColor = Color(1, 1, 1, 0.25f);
    image.shadowColor = Color(0, 0, 0, 0.5f);
    Text& title =
        ServiceUi::AddText(ServiceUi::Rect(panel, "Title", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {880, 100}), plan.title, 64);
    title.wrap = false;
    title.shrinkToFit = true;
    ServiceUi::AddText(ServiceUi::Rect(panel, "Message", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -180}, {860, 300}),
                       plan.message, 40, Color(1, 1, 1, 0.9f));
    // Centre of the first button, measured from the middle of the panel, placed so that the last
    // one ends up 155 above the bottom edge. Two choices give a height of 940 and y = -470 + 155 +
    // 190 = -125, then -315.
    float y = -height / 2 + 60.0f + 95.0f + 190.0f * static_cast<float>(plan.choices.size() - 1);
    for (size_t i = 0; i < plan.choices.size(); ++i, y -= 190.0f) {
        const int index = static_cast<int>(i);
        const Color colour = i == 0 ? ServiceUi::kPrimary : ServiceUi::kSecondary;
        ServiceDialog* self = &dialog;
        dialog._buttons.push_back(&ServiceUi::AddButton(panel, "Choice" + std::to_string(i), plan.choices[i], {0, y},
                                                        {720, 160}, colour, [self, index] { self->Choose(index); }));
    }
    return dialog;
}

void ServiceDialog::OnDestroyed() {
    if (SceneObject* backdrop = _backdrop.Get()) backdrop->Destroy();
}

Button* ServiceDialog::ChoiceButton(int index) const {
    return index >= 0 && index < static_cast<int>(_buttons.size()) ? _buttons[static_cast<size_t>(index)] : nullptr;
}

// The first choice wins and later calls are ignored. The callback comes last, so if it opens
// another dialog or asks FirstOpen, this one is already off the list.
void ServiceDialog::Choose(int index) {
    if (_chosen) return;
    _chosen = true;
    std::erase(Waiting(), this);
    Owner().Destroy();
    if (_onChosen) _onChosen(index);
}

}  // namespace engine
