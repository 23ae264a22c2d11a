#pragma once

#include <memory>

namespace tallyport {

class StatementCancel;
class TOraSession;

// While it lives, Ctrl+C (SIGINT) only records a request, which the running command checks
// between documents or statements, so that it stops cleanly instead of dying mid-write; given a
// session, it also cancels the statement that session runs, so that a statement waiting on the
// server ends too. The previous handler returns with the scope.
class CancelOnInterrupt {
public:
    CancelOnInterrupt();
    explicit CancelOnInterrupt(TOraSession& session);
    ~CancelOnInterrupt();
    CancelOnInterrupt(const CancelOnInterrupt&) = delete;
    CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

    static bool requested();

private:
    std::unique_ptr<StatementCancel> m_statement;
    void (*m_previous)(int);
};

}  // namespace tallyport
