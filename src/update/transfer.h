// Transfers of update information and program files over HTTP(S).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace veltor::update {

// Limits of one transfer. Every transfer ends: the connect timeout, the overall limit and the
// stall limit bound its time, the size limit its length.
struct TransferLimits {
    long connect_timeout_s = 10;
    long total_timeout_s = 60;
    long stall_timeout_s = 30;          // a stall: slower than stall_bytes_per_s for this long
    long max_redirects = 5;
    std::uint64_t max_bytes = 64 * 1024;
    long stall_bytes_per_s = 1;
};

struct TransferResult {
    enum class Outcome {
        kOk,          // complete; HTTP status 200 or a finished FTP transfer
        kNotFound,    // HTTP 404, or no such file on the FTP server
        kStatus,      // another HTTP status, in `status`
        kConnection,  // no connection, timeout, TLS failure, truncated transfer, refused protocol
        kTooLarge,    // beyond max_bytes
        kCancelled,   // the progress callback said stop
        kWriteFailed, // the received data could not be stored
        kUnsupported  // libcurl refused one of the transfer's settings (older than 7.85)
    };
    Outcome outcome = Outcome::kConnection;
    long status = 0;     // HTTP status when one was received
    std::string error;   // libcurl's explanation, for a log
};

// Called as bytes arrive: received so far and the expected total (0 when not known yet). Returning
// false stops the transfer.
using ProgressCallback = std::function<bool(std::uint64_t received, std::uint64_t total)>;
// Takes each piece received; false when it cannot be stored.
using SinkCallback = std::function<bool(const char* data, std::size_t size)>;

// The protocols a redirect from `url` may go to: never from https to a plain protocol.
std::string RedirectProtocols(std::string_view url);

// Fetches an http://, https:// or ftp:// address. HTTPS verifies the server's certificate and name;
// redirects are followed at most max_redirects times, to the protocols RedirectProtocols allows.
TransferResult Fetch(const std::string& url, const TransferLimits& limits, const SinkCallback& sink,
                     const ProgressCallback& progress = {});

}  // namespace veltor::update
