/*
 * Registers the component types these services put on scene objects; it creates no instances, so
 * it has to run before a file naming one of them is loaded.
 */
#include "engine/services/RegisterServiceComponents.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/HouseBanner.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/ServiceDialog.h"

namespace engine {

void RegisterServiceComponents() {
    RegisterComponent<MainThreadDispatcher>();
    RegisterComponent<HouseAdvert>();
    RegisterComponent<HouseBanner>();
    RegisterComponent<ServiceDialog>();
}

}  // namespace engine
