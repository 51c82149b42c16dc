#pragma once
// The panel switcher: shows and hides the panels that carry UIToggle by game
// status. A plain object owned by the persistent root (Managers::UI()).
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Defines.h"

class UIToggle;

class UIManager {
public:
    // Collects every active UIToggle in the loaded scenes, now. A panel that
    // is inactive at this moment is never switched.
    void Init();
    // Applies each collected panel's flag for `gameStatus`, in collection
    // order; a panel already in the wanted state is left alone.
    void SetAllUI(GameStatus gameStatus);

    std::vector<engine::Ref<UIToggle>> _ui;
};
