#include "tests/common/ClosingListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tallyport::test {

ClosingListener::ClosingListener() : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(m_socket, 16) != 0 ||
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("no loopback port to listen on");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

ClosingListener::~ClosingListener() {
    m_ending = true;
    m_thread.join();
    close(m_socket);
}

void ClosingListener::serve() {
    while (!m_ending) {
        pollfd waiting{m_socket, POLLIN, 0};
        if (poll(&waiting, 1, 20) > 0) {
            if (const int connection = accept(m_socket, nullptr, nullptr); connection >= 0) {
                close(connection);
            }
        }
    }
}

}  // namespace tallyport::test
