#pragma once

#include "sql/EOraError.h"

#include <QString>

struct pg_conn;
struct pg_result;

namespace tallyport {

// One open libpq connection, owned, with what it learnt of its own end. A server that ends a
// connection says why in a last notice, which libpq hands to the notice processor when it reads
// it while the connection is idle (its default prints it on standard error) while the next
// statement learns only that there is no connection. The link keeps that word, or else the
// failure that first met the loss, and every later failure on the connection is that loss. The
// server's other notices go to Qt's message log. Used by one thread at a time, as libpq is.
class PqLink {
public:
    explicit PqLink(pg_conn* connection);
    ~PqLink();
    PqLink(const PqLink&) = delete;
    PqLink& operator=(const PqLink&) = delete;

    pg_conn* handle() const { return m_connection; }

    // The failure `result` reports (the connection's last when it reports none) with the
    // program's error number: by its SQLSTATE, and by the client's text where libpq gives only
    // that.
    EOraError failure(const pg_result* result);
    [[noreturn]] void raise(const pg_result* result);
    // Raises the loss when libpq reports the connection broken.
    void requireOpen();

private:
    static void receiveNotice(void* link, const pg_result* notice);
    EOraError remembered(EOraError failure);

    pg_conn* m_connection;
    QString m_loss;  // empty while the connection holds
};

// Why a connection could not be made, with the program's error number.
EOraError pqConnectFailure(pg_conn* connection);

}  // namespace tallyport
