// Web over libcurl: each download on a worker thread of its own.
#include "engine/services/Web.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {
namespace {

// The thread holds its own references to `download` and `exited`, so both stay valid whichever
// side lets go first.
struct Worker {
    std::thread thread;
    std::shared_ptr<WebDownload> download;
    std::shared_ptr<std::atomic<bool>> exited; // set by the thread as its very last step
};

// The workers of the process. Its destructor runs at exit: nothing may outlive it still writing.
struct Registry {
    std::mutex mutex;
    std::vector<Worker> workers;
    // Belongs to the process rather than to a batch of workers: downloads started after a Shutdown
    // do not set curl up again.
    std::once_flag curlStarted;

    ~Registry() { CancelAndJoin(); }

    void CancelAndJoin() {
        // Taking the list out under the lock leaves the joins to run without it, and a second call
        // finds nothing to do.
        std::vector<Worker> all;
        {
            std::lock_guard lock(mutex);
            all.swap(workers);
        }
        // Cancel them all before joining one, so the threads wind down together and the wait is
        // about that of the slowest, not the sum.
        for (Worker& w : all) w.download->Cancel();
        for (Worker& w : all)
            if (w.thread.joinable()) w.thread.join();
    }

    // Joins the workers that have already ended, so a long session does not collect threads.
    void Reap() {
        std::vector<Worker> ended;
        {
            std::lock_guard lock(mutex);
            // Workers still running move to the front. One that exits just after this test simply
            // stays for the next Reap.
            auto it = std::partition(workers.begin(), workers.end(), [](const Worker& w) { return !w.exited->load(); });
            std::move(it, workers.end(), std::back_inserter(ended));
            // The erased entries are moved-from and hold no thread; destroying a joinable
            // std::thread would end the program.
            workers.erase(it, workers.end());
        }
        for (Worker& w : ended) w.thread.join();
    }
};

Registry& R() {
    static Registry registry;
    return registry;
}

// Lives on the worker's stack and is touched only by callbacks that curl_easy_perform runs on that
// same thread, so it needs no lock.
struct Transfer {
    const WebDownload* download;
    size_t maxBytes;
    std::string body;
    bool tooLarge = false;
};

// Tests the size before appending: with maxBytes 1000 and 900 held, a piece of 100 is kept and one
// of 101 refused.
size_t OnBytes(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t.body.size() + n > t.maxBytes) {
        t.tooLarge = true;
        return 0; // curl stops with a write error
    }
    t.body.append(data, n);
    return n;
}

// A non-zero return makes curl_easy_perform end with CURLE_ABORTED_BY_CALLBACK; this is how Cancel
// reaches a running transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& t = *static_cast<Transfer*>(user);
    return t.download->cancelled() ? 1 : 0;
}

void Download(std::shared_ptr<WebDownload> d, WebOptions o, std::shared_ptr<std::atomic<bool>> exited,
              void (*finish)(WebDownload&, std::string, std::string)) {
    Transfer t{d.get(), o.maxBytes, {}, false};
    std::string error;
    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "the download could not start";
    } else {
        // Zeroed so that an empty buffer means curl left no text, in which case curl_easy_strerror
        // supplies it.
        char reason[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, d->url().c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, o.maxRedirects);
        // Without this a 404 page would arrive as a successful body.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // timeouts without SIGALRM: this is not the main thread
        // Refuses a size announced up front; OnBytes holds the cap when none was announced.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "MeadowRun");
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, reason);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBytes);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
        // curl calls the progress function only when NOPROGRESS is 0.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
        const CURLcode rc = curl_easy_perform(curl);
        // `tooLarge` comes first because curl reports that stop as a plain write error.
        if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) error = fmt::format("the answer is larger than {} bytes", o.maxBytes);
        else if (rc == CURLE_ABORTED_BY_CALLBACK) error = "the download was cancelled";
        else if (rc != CURLE_OK) error = reason[0] ? reason : curl_easy_strerror(rc);
        else if (!Web::IsText(t.body)) error = "the answer is not text";
        curl_easy_cleanup(curl);
    }
    // A failed transfer may have left part of a body behind.
    if (!error.empty()) t.body.clear();
    finish(*d, std::move(error), std::move(t.body));
    exited->store(true);
}

} // namespace

std::shared_ptr<const WebDownload> Web::GetText(std::string url, const WebOptions& options) {
    Registry& r = R();
    r.Reap();
    auto d = Begin(std::move(url), options);
    if (d->done()) return d;
    // curl's global set-up is not thread-safe: it runs here, on the game thread, before any worker.
    std::call_once(r.curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto exited = std::make_shared<std::atomic<bool>>(false);
    Worker w{{}, d, exited};
    w.thread = std::thread(
        [](std::shared_ptr<WebDownload> dl, WebOptions o, std::shared_ptr<std::atomic<bool>> ex) {
            Download(std::move(dl), o, std::move(ex),
                     [](WebDownload& target, std::string e, std::string t) { target.Finish(std::move(e), std::move(t)); });
        },
        d, options, exited);
    std::lock_guard lock(r.mutex);
    r.workers.push_back(std::move(w));
    return d;
}

// Counts by done(), so a worker that has finished but is not yet joined is left out.
size_t Web::Running() {
    Registry& r = R();
    std::lock_guard lock(r.mutex);
    return static_cast<size_t>(std::count_if(r.workers.begin(), r.workers.end(),
                                             [](const Worker& w) { return !w.download->done(); }));
}

void Web::Shutdown() { R().CancelAndJoin(); }

} // namespace eng
