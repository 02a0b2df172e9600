// Web: text downloads over http and https, each on a worker thread of its own (libcurl); in a
// browser, through the browser's fetch, which calls back between frames.
//
// GetText() returns at once with a shared result that the worker fills; the game thread reads it
// once done() is true (a routine waits with `co_await Web::Finished(download)`), so no frame ever
// waits for the network. Every download has a size cap, a connect and a total timeout, a bounded
// number of redirects, and reaches only http and https addresses, also after a redirect: an
// address comes from settings or the command line, and curl would otherwise read local files or
// speak a dozen other protocols. An HTTP error status is an error, not an answer. An answer that
// is not UTF-8 text (NUL bytes, broken sequences) is an error too.
//
// The reachability switch says whether the network may be used at all; while it is off every
// download fails at once without a request (headless sessions that named no address).
// Shutdown() (also run at process exit) cancels what is running and joins every worker.
#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/time/Routine.h"

namespace eng {

struct WebOptions {
    size_t maxBytes = 256 * 1024; ///< an answer larger than this is refused with an error
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    long maxRedirects = 5;
};

/// One download's result. The worker writes it; the game thread reads it once done() is true.
class WebDownload {
public:
    WebDownload(std::string url, const WebOptions& options) : url_(std::move(url)), options_(options) {}
    /// True once the download has ended, well or badly; error() and text() are valid from then on.
    bool done() const { return done_.load(std::memory_order_acquire); }
    /// Why it failed, or "" when text() is the answer. Read only once done().
    const std::string& error() const { return error_; }
    /// The answer's body. Read only once done().
    const std::string& text() const { return text_; }
    const std::string& url() const { return url_; }
    /// The limits it was started with: what a caller promised about how long it may take.
    const WebOptions& options() const { return options_; }
    /// Asks the worker to give up; it ends with an error soon after. Any thread.
    void Cancel() const { cancel_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancel_.load(std::memory_order_relaxed); }

private:
    friend class Web;
    void Finish(std::string error, std::string text);

    std::string url_;
    WebOptions options_;
    std::string error_, text_;
    std::atomic<bool> done_{false};
    mutable std::atomic<bool> cancel_{false};
};

class Web {
public:
    /// Starts downloading `url` as text; never blocks. A refused address, or the network switched
    /// off, gives a download that is already done with its error and made no request.
    static std::shared_ptr<const WebDownload> GetText(std::string url, const WebOptions& options = {});
    /// For a routine: `co_await Web::Finished(d)` resumes on the first frame on which `d` is done.
    static WaitUntil Finished(std::shared_ptr<const WebDownload> d) {
        return WaitUntil{[d = std::move(d)] { return d->done(); }};
    }

    /// Why `url` may not be fetched (empty, not http or https, no host, spaces or control characters), or "".
    static std::string Refusal(std::string_view url);
    /// Whether `body` is an answer the game takes as text: UTF-8 without NUL bytes.
    static bool IsText(std::string_view body);

    /// Whether downloads may use the network (on by default). Game thread.
    static void SetReachable(bool reachable);
    static bool Reachable();

    /// Downloads started and not yet ended.
    static size_t Running();
    /// Cancels every running download and waits for its worker to end. Game thread; at quit, and
    /// between tests. Downloads may be started again afterwards.
    static void Shutdown();

private:
    /// A download of `url` for a transport to start, or one already ended with its error when the
    /// address is refused or the network is off (the transport then starts nothing).
    static std::shared_ptr<WebDownload> Begin(std::string url, const WebOptions& options);
};

} // namespace eng
