#pragma once

namespace tallyport {

// While it lives, Ctrl+C (SIGINT) only records a request, which the running command checks
// between documents or statements, so that it stops cleanly instead of dying mid-write; the
// previous handler returns with the scope.
class CancelOnInterrupt {
public:
    CancelOnInterrupt();
    ~CancelOnInterrupt();
    CancelOnInterrupt(const CancelOnInterrupt&) = delete;
    CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

    static bool requested();

private:
    void (*m_previous)(int);
};

}  // namespace tallyport
