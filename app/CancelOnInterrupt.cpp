#include "app/CancelOnInterrupt.h"

#include <csignal>

namespace tallyport {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void requestCancel(int) {
    g_interrupted = 1;
}

}  // namespace

CancelOnInterrupt::CancelOnInterrupt() : m_previous(std::signal(SIGINT, requestCancel)) {
    g_interrupted = 0;
}

CancelOnInterrupt::~CancelOnInterrupt() {
    std::signal(SIGINT, m_previous);
}

bool CancelOnInterrupt::requested() {
    return g_interrupted != 0;
}

}  // namespace tallyport
