#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests of the program's web requests: it
// answers each request with what the test's handler returns (canned answers, slow
// answers, closed connections, endless bodies) and keeps every request it saw. One
// connection at a time, on a thread of its own; no test reaches the internet.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <thread>
#include <vector>

namespace qb::test_http {

struct LoopbackRequest {
    std::string method;
    std::string target;  // path and query, as sent
    std::string headers;
    std::string body;
};

struct LoopbackReply {
    int status = 200;
    std::string contentType = "text/xml";
    std::string body;
    // More header lines, each ending in "\r\n" ("Location: ...\r\n").
    std::string extraHeaders;
    // Waits this long before answering (a slow service).
    std::chrono::milliseconds delay{0};
    // Closes the connection without a word.
    bool closeWithoutAnswer = false;
    // Sends a body of this many bytes (announced in the header) instead of `body`, as long
    // as the client reads it.
    std::size_t endlessBytes = 0;
};

// A plain-text answer with the status.
inline LoopbackReply TextReply(std::string body, int status = 200) {
    LoopbackReply reply;
    reply.status = status;
    reply.contentType = "text/plain";
    reply.body = std::move(body);
    return reply;
}

class LoopbackHttpServer {
public:
    using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;

    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const noexcept { return port_; }
    // "http://127.0.0.1:PORT" without a trailing slash.
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::vector<LoopbackRequest> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    // Waits for the socket to be readable or writable, giving up when the server stops.
    bool WaitFor(int socket, short events) const {
        while (!stopping_) {
            pollfd entry{socket, events, 0};
            const int ready = ::poll(&entry, 1, 50);
            if (ready > 0) return (entry.revents & (events | POLLHUP | POLLERR)) != 0;
            if (ready < 0) return false;
        }
        return false;
    }

    void Serve() {
        while (!stopping_) {
            if (!WaitFor(listener_, POLLIN)) continue;
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            Answer(connection);
            ::close(connection);
        }
    }

    bool ReadRequest(int connection, LoopbackRequest& request) const {
        std::string data;
        char buffer[4096];
        std::size_t headerEnd = std::string::npos;
        while (headerEnd == std::string::npos) {
            if (!WaitFor(connection, POLLIN)) return false;
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            data.append(buffer, static_cast<std::size_t>(got));
            headerEnd = data.find("\r\n\r\n");
        }
        const std::string head = data.substr(0, headerEnd);
        const std::size_t firstSpace = head.find(' ');
        const std::size_t secondSpace = head.find(' ', firstSpace + 1);
        request.method = head.substr(0, firstSpace);
        request.target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        request.headers = head.substr(head.find("\r\n") + 2);
        std::size_t contentLength = 0;
        std::string lower = request.headers;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const std::size_t at = lower.find("content-length:");
        if (at != std::string::npos) contentLength = std::stoul(lower.substr(at + 15));
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < contentLength) {
            if (!WaitFor(connection, POLLIN)) return false;
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            request.body.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    }

    bool Send(int connection, const char* bytes, std::size_t count) const {
        while (count > 0) {
            if (!WaitFor(connection, POLLOUT)) return false;
            const ssize_t sent = ::send(connection, bytes, count, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes += sent;
            count -= static_cast<std::size_t>(sent);
        }
        return true;
    }

    void Answer(int connection) {
        LoopbackRequest request;
        if (!ReadRequest(connection, request)) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        const LoopbackReply reply = handler_(request);
        const auto wakeAt = std::chrono::steady_clock::now() + reply.delay;
        while (!stopping_ && std::chrono::steady_clock::now() < wakeAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (reply.closeWithoutAnswer || stopping_) return;
        const std::size_t length = reply.endlessBytes ? reply.endlessBytes : reply.body.size();
        const std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Canned\r\nContent-Type: " +
                                 reply.contentType + "\r\nContent-Length: " + std::to_string(length) +
                                 "\r\n" + reply.extraHeaders + "Connection: close\r\n\r\n";
        if (!Send(connection, head.data(), head.size())) return;
        if (!reply.endlessBytes) {
            Send(connection, reply.body.data(), reply.body.size());
            return;
        }
        const std::string block(64 * 1024, 'x');
        for (std::size_t sent = 0; sent < reply.endlessBytes; sent += block.size())
            if (!Send(connection, block.data(), std::min(block.size(), reply.endlessBytes - sent))) return;
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<LoopbackRequest> requests_;
    std::thread thread_;
};

// A service that takes connections and never says a word: it accepts each one and holds
// it open, reading nothing, until it goes. What a hung server looks like to the program.
// It notes when the program drops each connection: that moment is when a cancelled
// request has ended, whatever the program's event loop does before it shows so.
class SilentLoopbackServer {
public:
    using Clock = std::chrono::steady_clock;

    SilentLoopbackServer() : listener_(ListenOnLoopback(8, port_)) {
        thread_ = std::thread([this] {
            while (!stopping_) Serve();
        });
    }
    ~SilentLoopbackServer() {
        stopping_ = true;
        thread_.join();
        for (const Held& held : held_) ::close(held.socket);
        ::close(listener_);
    }
    SilentLoopbackServer(const SilentLoopbackServer&) = delete;
    SilentLoopbackServer& operator=(const SilentLoopbackServer&) = delete;

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::size_t Accepted() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return held_.size();
    }
    // When the program closed the connection accepted as the index-th (from 0); empty
    // while it holds the connection, or before it was made.
    std::optional<Clock::time_point> DroppedAt(std::size_t index) const {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (index >= held_.size()) return std::nullopt;
        return held_[index].dropped;
    }

    // A listening socket on 127.0.0.1 with the given backlog; the port chosen is stored.
    static int ListenOnLoopback(int backlog, int& port) {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener, backlog);
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        return listener;
    }

private:
    struct Held {
        int socket = -1;
        std::optional<Clock::time_point> dropped;
    };

    // One wait for a new connection or for the program to close one it holds. Only the
    // other side's close is waited for: the request it sent stays unread, and its bytes
    // must not wake the wait.
    void Serve() {
        std::vector<pollfd> entries{{listener_, POLLIN, 0}};
        std::vector<std::size_t> watched;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            for (std::size_t i = 0; i < held_.size(); ++i) {
                if (held_[i].dropped) continue;
                entries.push_back({held_[i].socket, POLLRDHUP, 0});
                watched.push_back(i);
            }
        }
        if (::poll(entries.data(), entries.size(), 20) <= 0) return;
        const Clock::time_point now = Clock::now();
        const std::lock_guard<std::mutex> lock(mutex_);
        for (std::size_t k = 0; k < watched.size(); ++k)
            if ((entries[k + 1].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) held_[watched[k]].dropped = now;
        if ((entries[0].revents & POLLIN) == 0) return;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection >= 0) held_.push_back({connection, std::nullopt});
    }

    int port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<Held> held_;
    std::thread thread_;
};

// A port where a connection is never made: a listener that accepts nothing, with its one
// place in the queue taken, so the system drops every further opening handshake.
class UnreachableLoopbackPort {
public:
    UnreachableLoopbackPort() : listener_(SilentLoopbackServer::ListenOnLoopback(0, port_)) {
        filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        ::connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~UnreachableLoopbackPort() {
        ::close(filler_);
        ::close(listener_);
    }
    UnreachableLoopbackPort(const UnreachableLoopbackPort&) = delete;
    UnreachableLoopbackPort& operator=(const UnreachableLoopbackPort&) = delete;

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int port_ = 0;
    int listener_ = -1;
    int filler_ = -1;
};

}  // namespace qb::test_http
