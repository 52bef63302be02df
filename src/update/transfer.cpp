/*
 * Runs one bounded libcurl download and sorts how it ended into a TransferResult outcome. Fetch
 * sets every limit on a fresh easy handle. OnData and OnProgress, both given the same Context,
 * pass each piece to the sink and the counts to the progress callback. To stop libcurl they return
 * 0 or 1 and record why in a Context flag. After curl_easy_perform, Fetch reads those flags before
 * libcurl's own code, because libcurl reports a callback's stop only as a generic error.
 */
#include "update/transfer.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

namespace veltor::update {
namespace {

void InitCurl() {
    // curl_global_init is not thread-safe itself; the first transfer of the process does it once.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Context {
    const SinkCallback* sink = nullptr;
    const ProgressCallback* progress = nullptr;
    std::uint64_t max_bytes = 0;
    std::uint64_t received = 0;
    bool too_large = false;
    bool write_failed = false;
    bool cancelled = false;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& c = *static_cast<Context*>(user);
    const std::size_t n = size * count;
    // With max_bytes 65536 and 65000 already received, a 1000-byte piece is refused whole, so the
    // sink never gets more than max_bytes in total.
    if (c.received + n > c.max_bytes) {
        c.too_large = true;
        return 0;   // a short count makes libcurl stop with CURLE_WRITE_ERROR
    }
    if (!(*c.sink)(data, n)) {
        c.write_failed = true;
        return 0;
    }
    c.received += n;
    return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& c = *static_cast<Context*>(user);
    // An empty ProgressCallback, the default, is skipped. Negative counts from libcurl are passed
    // on as 0.
    if (c.progress && *c.progress &&
        !(*c.progress)(static_cast<std::uint64_t>(now > 0 ? now : 0), static_cast<std::uint64_t>(total > 0 ? total : 0))) {
        c.cancelled = true;
        return 1;
    }
    return 0;
}

// Owns the easy handle so every return path of Fetch cleans it up. curl stays null when
// curl_easy_init fails.
struct Handle {
    CURL* curl = curl_easy_init();
    ~Handle() {
        if (curl) curl_easy_cleanup(curl);
    }
};

}  // namespace

std::string RedirectProtocols(std::string_view url) {
    const auto starts = [&](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (starts("http://")) return "http,https";
    if (starts("ftp://")) return "ftp";
    return "https";
}

TransferResult Fetch(const std::string& url, const TransferLimits& limits, const SinkCallback& sink,
                     const ProgressCallback& progress) {
    InitCurl();
    TransferResult result;
    Handle h;
    if (!h.curl) {
        result.error = "libcurl cannot start a transfer";
        return result;
    }
    // The Context must live through curl_easy_perform, because libcurl calls back with its
    // address.
    Context context{&sink, &progress, limits.max_bytes};
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = h.curl;
    // Every setting is checked: a libcurl that does not know one (the protocol limits need 7.85)
    // would transfer without that limit, so nothing is transferred at all.
    CURLcode refused = CURLE_OK;
    const auto set = [&](CURLoption option, auto value) {
        if (refused == CURLE_OK) refused = curl_easy_setopt(c, option, value);
    };
    const std::string redirect_protocols = RedirectProtocols(url);
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_ERRORBUFFER, error);
    set(CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    set(CURLOPT_REDIR_PROTOCOLS_STR, redirect_protocols.c_str());
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, limits.max_redirects);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_CONNECTTIMEOUT, limits.connect_timeout_s);
    set(CURLOPT_TIMEOUT, limits.total_timeout_s);
    set(CURLOPT_LOW_SPEED_LIMIT, limits.stall_bytes_per_s);
    set(CURLOPT_LOW_SPEED_TIME, limits.stall_timeout_s);
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
    set(CURLOPT_NOSIGNAL, 1L);   // transfers run on worker threads
    set(CURLOPT_USERAGENT, "veltor-update/1");
    set(CURLOPT_WRITEFUNCTION, &OnData);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&context));
    set(CURLOPT_XFERINFOFUNCTION, &OnProgress);
    set(CURLOPT_XFERINFODATA, static_cast<void*>(&context));
    set(CURLOPT_NOPROGRESS, 0L);
    if (refused != CURLE_OK) {
        result.outcome = TransferResult::Outcome::kUnsupported;
        result.error = curl_easy_strerror(refused);
        return result;
    }

    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    char* scheme = nullptr;
    curl_easy_getinfo(c, CURLINFO_SCHEME, &scheme);
    const bool http = scheme && (std::string_view(scheme) == "HTTP" || std::string_view(scheme) == "HTTPS" ||
                                 std::string_view(scheme) == "http" || std::string_view(scheme) == "https");
    result.error = error[0] ? error : curl_easy_strerror(code);
    using O = TransferResult::Outcome;
    // The flags are tested before libcurl's codes, because a stop by either callback also reaches
    // libcurl as an error and would otherwise read as kConnection.
    if (context.cancelled || code == CURLE_ABORTED_BY_CALLBACK) {
        result.outcome = O::kCancelled;
    } else if (context.too_large || code == CURLE_FILESIZE_EXCEEDED) {
        result.outcome = O::kTooLarge;
    } else if (context.write_failed) {
        result.outcome = O::kWriteFailed;
    } else if (code == CURLE_REMOTE_FILE_NOT_FOUND) {
        result.outcome = O::kNotFound;   // FTP 550
    } else if (code != CURLE_OK) {
        // The body of an error status is not ours to judge: what counts is that the transfer broke.
        result.outcome = O::kConnection;
    } else if (http) {
        result.status = status;
        result.outcome = status == 200 ? O::kOk : status == 404 ? O::kNotFound : O::kStatus;
    } else {
        // A finished FTP transfer has no status to judge and counts as complete.
        result.outcome = O::kOk;
    }
    return result;
}

}  // namespace veltor::update
