/*
 * Records SIGINT or SIGTERM in a process-wide flag that ordinary code polls later.
 */
#include "engine/platform/QuitSignal.h"

#include <csignal>

namespace engine {
namespace {

// A handler may portably write this type; volatile makes each poll read it again.
volatile std::sig_atomic_t g_received = 0;

void OnSignal(int) { g_received = 1; }

}  // namespace

void QuitSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the next one takes the default path
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignal::Received() { return g_received != 0; }

void QuitSignal::Reset() { g_received = 0; }

}  // namespace engine
