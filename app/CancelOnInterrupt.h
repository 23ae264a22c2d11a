#pragma once

#include "app/CancelSender.h"

#include <memory>

namespace tallyport {

class TOraSession;

// While it lives, Ctrl+C (SIGINT) only records a request, which the running command checks
// between documents or statements, so that it stops cleanly instead of dying mid-write; given a
// session, the statement that session runs is cancelled too, from a thread of its own, so that a
// statement waiting on the server ends and a server that does not answer the cancel holds
// nothing but that thread. A second Ctrl+C ends the program at once, as it would without this.
// The previous handler returns with the scope.
class CancelOnInterrupt {
public:
    CancelOnInterrupt();
    explicit CancelOnInterrupt(TOraSession& session);
    // `statement` as CancelSender takes it.
    explicit CancelOnInterrupt(StatementCancelTarget statement);
    // Waits for a cancel on its way.
    ~CancelOnInterrupt();
    CancelOnInterrupt(const CancelOnInterrupt&) = delete;
    CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

    static bool requested();

private:
    std::unique_ptr<CancelSender> m_sender;
    void (*m_previous)(int);
};

}  // namespace tallyport
