#pragma once
// A service with threads of its own. Services::Reset stops every installed
// one before it drops any, so a reply still running finds the others where
// they were (and nothing is made anew behind the reset's back).
namespace engine {

class StoppableService {
public:
    virtual ~StoppableService() = default;
    // Joins the service's threads after the task they are running; later
    // work is dropped. Idempotent; not from the service's own thread.
    virtual void StopService() = 0;
};

}  // namespace engine
