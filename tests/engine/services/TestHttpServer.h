// A small HTTP server for tests: a real socket on 127.0.0.1 at an ephemeral port, one thread per
// connection, canned answers by path, and a count of the requests it has seen.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

// Three kinds of thread meet here: the test's own, the acceptor, and one handler per connection.
// mutex_ guards answers_, perPath_ and handlers_, while stop_ and requests_ are atomics read
// without it.
class TestHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
        int delayMs = 0;          // before the answer is sent
        bool sendLength = true;   // false: the body ends when the connection closes
        std::string location;     // a redirect's target
    };

    TestHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port. getsockname below reads the choice back in
        // network byte order, hence the ntohs.
        addr.sin_port = 0;
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        ok_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(listener_, 16) == 0;
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because AcceptLoop uses listener_ from its first step.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~TestHttpServer() {
        // The order matters: stop_ ends the loops, and joining the acceptor first means no handler
        // can be added after the swap. The handlers are joined outside the lock because Serve
        // takes mutex_ itself and would otherwise deadlock with this thread.
        stop_ = true;
        acceptor_.join();
        std::vector<std::thread> handlers;
        {
            std::lock_guard lock(mutex_);
            handlers.swap(handlers_);
        }
        for (auto& t : handlers) t.join();
        ::close(listener_);
    }
    bool ok() const { return ok_; }

    void Set(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    std::string Url(const std::string& path) const { return fmt::format("http://127.0.0.1:{}{}", port_, path); }
    int port() const { return port_; }
    int Requests() const { return requests_.load(); }
    int RequestsFor(const std::string& path) const {
        std::lock_guard lock(mutex_);
        auto it = perPath_.find(path);
        return it == perPath_.end() ? 0 : it->second;
    }

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 20 ms limit bounds how long an idle server takes to notice stop_.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            // A finished thread stays in the vector until the destructor joins it.
            handlers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd) {
        std::string request;
        char buf[4096];
        // Reads up to the blank line that ends the headers; a request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p{fd, POLLIN, 0};
            if (stop_ || ::poll(&p, 1, 20) < 0) break;
            // A timeout leaves revents at 0, so the loop goes round and looks at stop_ again.
            if (!(p.revents & POLLIN)) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        // "GET /x HTTP/1.1" gives sp1 = 3 and sp2 = 6, so the path is the 2 characters from index
        // 4. Without a space both are npos and the path is empty.
        const size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
        const std::string path = sp1 == std::string::npos || sp2 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
        Answer a;
        {
            // The answer is copied so that the delay and the sending run without the lock. The
            // request is counted before the delay, even if the client gives up waiting.
            std::lock_guard lock(mutex_);
            ++perPath_[path];
            auto it = answers_.find(path);
            a = it == answers_.end() ? Answer{404, "not here"} : it->second;
        }
        ++requests_;
        // A slow answer sleeps in small steps so the server can still stop quickly.
        for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(a.delayMs);
             !stop_ && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::string head = fmt::format("HTTP/1.1 {} X\r\nContent-Type: {}\r\nConnection: close\r\n", a.status, a.contentType);
        // Without this header the client can only find the body's end by the connection closing.
        if (a.sendLength) head += fmt::format("Content-Length: {}\r\n", a.body.size());
        if (!a.location.empty()) head += fmt::format("Location: {}\r\n", a.location);
        const std::string all = head + "\r\n" + a.body;
        for (size_t sent = 0; sent < all.size() && !stop_;) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error; SIGPIPE would end
            // the test process. send may take only part of the data, so the loop goes on from
            // `sent`.
            const ssize_t n = ::send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    // Mutable so that the const RequestsFor can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> perPath_;
    std::vector<std::thread> handlers_;
    std::thread acceptor_;
};
