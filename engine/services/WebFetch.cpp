// Web in a browser: each download is one fetch() of the page, answered between frames.
//
// The browser build has no threads, and needs none: fetch() runs beside the game and its promise
// settles between animation frames, where the answer is handed to the waiting WebDownload. The
// checks are those of the libcurl transport: http and https only (the browser follows redirects to
// those alone), an HTTP error status is a failure, a connect timeout (no answer headers yet) and a
// total one, a size cap enforced while the body streams in (the download is aborted with the first
// piece that goes past it, so a hostile answer never reaches the game's memory), and UTF-8 text
// only. No cookies or credentials go with a request. Redirects are the browser's to follow (at most
// 20, never to another scheme): the page cannot count them.
//
// emscripten's own fetch library is not used: it can neither abort a request in flight (closing
// one frees its record while the request still writes into it) nor stop a body before it has
// been copied whole into the heap.
#include "engine/services/Web.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <map>
#include <vector>

// Starts fetch() of `url`; the page calls mr_web_fetch_done(id, error, bytes, size) once, later.
EM_JS(void, mr_fetch_start, (int id, const char* urlPtr, int maxBytes, int connectMs, int totalMs), {
    const url = UTF8ToString(urlPtr);
    const controller = new AbortController();
    const all = Module.mrFetches || (Module.mrFetches = {});
    let why = null; // set by whatever aborted the request
    const abort = (reason) => {
        if (why === null) why = reason;
        controller.abort();
    };
    const connectTimer = setTimeout(() => abort("no answer within " + connectMs + " ms"), connectMs);
    const totalTimer = setTimeout(() => abort("the download took longer than " + totalMs + " ms"), totalMs);
    all[id] = abort;
    const finish = (error, bytes) => {
        clearTimeout(connectTimer);
        clearTimeout(totalTimer);
        if (!(id in all)) return; // cancelled already and told so
        delete all[id];
        const errPtr = error === null ? 0 : stringToNewUTF8(error);
        const size = bytes ? bytes.length : 0;
        const data = size ? _malloc(size) : 0;
        if (size) HEAPU8.set(bytes, data);
        try {
            _mr_web_fetch_done(id, errPtr, data, size);
        } finally {
            if (errPtr) _free(errPtr);
            if (data) _free(data);
        }
    };
    (async () => {
        try {
            const response = await fetch(url, {
                signal: controller.signal, redirect: "follow", credentials: "omit", cache: "no-store"
            });
            clearTimeout(connectTimer);
            if (!response.ok) {
                finish("the server answered " + response.status + (response.statusText ? " " + response.statusText : ""));
                return;
            }
            const declared = Number(response.headers.get("content-length"));
            if (declared > maxBytes) {
                abort("too large");
                finish("the answer is larger than " + maxBytes + " bytes");
                return;
            }
            const parts = [];
            let total = 0;
            if (response.body) {
                const reader = response.body.getReader();
                for (;;) {
                    const {done, value} = await reader.read();
                    if (done) break;
                    total += value.length;
                    if (total > maxBytes) {
                        abort("too large");
                        finish("the answer is larger than " + maxBytes + " bytes");
                        return;
                    }
                    parts.push(value);
                }
            }
            const bytes = new Uint8Array(total);
            let at = 0;
            for (const p of parts) {
                bytes.set(p, at);
                at += p.length;
            }
            finish(null, bytes);
        } catch (e) {
            finish(why !== null ? why : String((e && e.message) || e || "the download failed"));
        }
    })();
});

// Aborts the request `id`; its end is then not reported.
EM_JS(void, mr_fetch_abort, (int id), {
    const all = Module.mrFetches || {};
    if (id in all) {
        const abort = all[id];
        delete all[id];
        abort("cancelled");
    }
});

namespace eng {
namespace {

using FinishFn = void (*)(WebDownload&, std::string, std::string);

struct Registry {
    std::map<int, std::shared_ptr<WebDownload>> live;
    int nextId = 1;
    bool polling = false;
    FinishFn finish = nullptr;
};

Registry& R() {
    static Registry registry;
    return registry;
}



void Finish(int id, std::string error, std::string text) {
    Registry& r = R();
    const auto it = r.live.find(id);
    if (it == r.live.end()) return;
    const std::shared_ptr<WebDownload> d = it->second;
    r.live.erase(it);
    if (!error.empty()) text.clear();
    r.finish(*d, std::move(error), std::move(text));
}

// A cancel is a flag the game may set at any time; without threads nothing is waiting to see it,
// so the running downloads are looked at a few times a second while there are any.
EM_BOOL PollCancels(double, void*) {
    Registry& r = R();
    std::vector<int> cancelled;
    for (const auto& [id, d] : r.live)
        if (d->cancelled()) cancelled.push_back(id);
    for (const int id : cancelled) {
        mr_fetch_abort(id);
        Finish(id, "the download was cancelled", {});
    }
    r.polling = !r.live.empty();
    return r.polling ? EM_TRUE : EM_FALSE;
}

} // namespace

std::shared_ptr<const WebDownload> Web::GetText(std::string url, const WebOptions& options) {
    Registry& r = R();
    auto d = Begin(std::move(url), options);
    if (d->done()) return d;
    r.finish = [](WebDownload& target, std::string e, std::string t) { target.Finish(std::move(e), std::move(t)); };
    const int id = r.nextId++;
    r.live.emplace(id, d);
    const auto clampMs = [](long ms) { return static_cast<int>(std::clamp(ms, 1L, 24L * 3600 * 1000)); };
    const auto maxBytes = static_cast<int>(std::min<size_t>(options.maxBytes, 1u << 30));
    mr_fetch_start(id, d->url().c_str(), maxBytes, clampMs(options.connectTimeoutMs), clampMs(options.totalTimeoutMs));
    if (!r.polling) {
        r.polling = true;
        emscripten_set_timeout_loop(PollCancels, 100.0, nullptr);
    }
    return d;
}


size_t Web::Running() { return R().live.size(); }

void Web::Shutdown() {
    Registry& r = R();
    while (!r.live.empty()) {
        const int id = r.live.begin()->first;
        mr_fetch_abort(id);
        Finish(id, "the download was cancelled", {});
    }
}

} // namespace eng

// Called by the page once per request, with the failure or the body.
extern "C" EMSCRIPTEN_KEEPALIVE void mr_web_fetch_done(int id, const char* error, const char* data, int size) {
    std::string why = error ? std::string(error) : std::string();
    std::string text = data && size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
    if (why.empty() && !eng::Web::IsText(text)) why = "the answer is not text";
    eng::Finish(id, std::move(why), std::move(text));
}
