// The browser's download transport (engine/services/WebFetch.cpp) against a real server: built with
// emscripten for node by tests/web/fetch_check.py, which serves the answers named below and reads
// one line per case. Each line is "NAME ok TEXT" or "NAME error WHY".
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Web.h"

namespace {

// One download and the name its line is printed under. `told` turns true once that line is out, so
// later polls skip the case.
struct Case {
    std::string name;
    std::shared_ptr<const eng::WebDownload> download;
    bool told = false;
};

std::vector<Case>& Cases() {
    static std::vector<Case> cases;
    return cases;
}

// Runs every 20 ms and prints cases in the order they finish, not the order they were added.
// Returning EM_TRUE keeps the timer going while a download is still pending.
EM_BOOL Poll(double, void*) {
    bool all = true;
    for (Case& c : Cases()) {
        if (c.told) continue;
        if (!c.download->done()) {
            all = false;
            continue;
        }
        c.told = true;
        if (c.download->error().empty())
            std::printf("%s ok %zu %s\n", c.name.c_str(), c.download->text().size(), c.download->text().substr(0, 40).c_str());
        else
            std::printf("%s error %s\n", c.name.c_str(), c.download->error().c_str());
        std::fflush(stdout);
    }
    if (!all) return EM_TRUE;
    // One extra line after the last case: the count of transfers still running once every download
    // reports done.
    std::printf("running %zu\n", eng::Web::Running());
    emscripten_force_exit(0);
    return EM_FALSE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string base = argv[1];
    eng::WebOptions small;
    small.maxBytes = 1000;
    eng::WebOptions quick;
    // The total limit is far longer, so an answer that never starts meets the 400 ms limit first.
    quick.connectTimeoutMs = 400;
    quick.totalTimeoutMs = 5000;
    eng::WebOptions brief;
    brief.totalTimeoutMs = 600;
    auto add = [](std::string name, std::shared_ptr<const eng::WebDownload> d) { Cases().push_back({std::move(name), std::move(d)}); };
    add("text", eng::Web::GetText(base + "/text"));
    add("missing", eng::Web::GetText(base + "/missing"));
    add("redirected", eng::Web::GetText(base + "/redirect"));
    add("declared_too_large", eng::Web::GetText(base + "/big", small));
    add("streamed_too_large", eng::Web::GetText(base + "/big-chunked", small));
    add("binary", eng::Web::GetText(base + "/binary"));
    add("no_answer", eng::Web::GetText(base + "/slow-headers", quick));
    add("too_slow", eng::Web::GetText(base + "/slow-body", brief));
    add("refused_scheme", eng::Web::GetText("file:///etc/passwd"));
    auto cancelled = eng::Web::GetText(base + "/slow-body");
    add("cancelled", cancelled);
    // The timer gets a raw pointer that outlives `main`'s local, because the entry in `Cases()`
    // keeps a shared owner. The cast drops const only to fit `void*`.
    emscripten_set_timeout([](void* d) { static_cast<const eng::WebDownload*>(d)->Cancel(); }, 200,
                           const_cast<eng::WebDownload*>(cancelled.get()));
    // The polling goes on after `main` returns; `Poll` ends the program.
    emscripten_set_timeout_loop(Poll, 20, nullptr);
    return 0;
}
