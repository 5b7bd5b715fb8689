// A cpp-httplib server on 127.0.0.1 on its own thread, and frame stepping for network tests.
#pragma once

#include "platform/frame.h"
#include "platform/testing/harness.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace nettest {

class LocalServer {
public:
    explicit LocalServer(std::unique_ptr<httplib::Server> owned = std::make_unique<httplib::Server>())
        : server(*owned), owned_(std::move(owned)) {
        server.set_keep_alive_max_count(1);  // no idle connection holds up stop()
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) { stall(res); });
        server.Post("/stall", [this](const httplib::Request&, httplib::Response& res) { stall(res); });
    }
    ~LocalServer() {
        release();
        server.stop();
        if (thread_.joinable()) thread_.join();
    }

    void start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // stop() reaches only a server that already listens: one stopped sooner would never end.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server.is_running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Lets stalled handlers answer (they give up on their own after a few seconds).
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }

    // For a handler: waits until release() or `limit` passed.
    void waitForRelease(std::chrono::seconds limit) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, limit, [this] { return released_; });
    }

    httplib::Server& server;

private:
    void stall(httplib::Response& res) {
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
        res.set_content("late", "text/plain");
    }

    std::unique_ptr<httplib::Server> owned_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
};

// A loopback port nothing listens on.
inline int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// Answers one connection with a fixed reply, for status lines a library server would not send.
class RawServer {
public:
    explicit RawServer(std::string reply) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 1);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this, reply = std::move(reply)] {
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, std::size_t(n));
            }
            send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(fd);
        });
    }
    ~RawServer() {
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A loopback listener that never accepts and whose backlog is full: connecting to it hangs.
class FullBacklog {
public:
    FullBacklog() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listener_, 0);
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        for (int& fd : fillers_) {
            fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        }
    }
    ~FullBacklog() {
        for (int fd : fillers_) close(fd);
        close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int listener_ = -1;
    int port_ = 0;
    int fillers_[4] = {};
};

inline bool inEventPhase() { return plat::frame::currentPhase() == plat::Phase::Events; }

// Steps frames of the real loop (a few milliseconds apart) until `done` holds or `limit` passes.
template <class Pred>
bool framesUntil(plat::testing::Harness& h, Pred done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        h.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline void framesFor(plat::testing::Harness& h, std::chrono::milliseconds span) {
    framesUntil(h, [] { return false; }, span);
}

}  // namespace nettest
