#pragma once
// A loaded consent form. Show is called on the main thread; the reply comes
// on the consent service's thread once the user has dismissed it.
#include "engine/services/ConsentTypes.h"

namespace engine {

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    virtual void Show(FormErrorCallback onDismissed) = 0;
};

}  // namespace engine
