// The cross-process side of a named event: a Unix socket in Linux's abstract namespace,
// named after the event and the user. The process that binds it owns the name; the
// kernel frees the name when that process ends, however it ends, so a crashed owner never
// blocks a later one. Others connect and send one byte per request.
// Internal to the platform library.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

class NamedEventChannel {
public:
    enum Request : char { kSet = 'S', kReset = 'R' };
    enum class BindResult { kOwned, kTaken, kFailed };

    // Binds the name; while the channel lives, a listener thread passes every request
    // from a process of the same user to onRequest.
    static BindResult Bind(const std::u16string& name, std::function<void(Request)> onRequest,
                           std::unique_ptr<NamedEventChannel>* channel);
    // Sends one request to the owner of the name; false when there is no owner.
    static bool Send(const std::u16string& name, Request request);
    // Whether a process of this user owns the name.
    static bool Exists(const std::u16string& name);

    ~NamedEventChannel();
    NamedEventChannel(const NamedEventChannel&) = delete;
    NamedEventChannel& operator=(const NamedEventChannel&) = delete;

private:
    NamedEventChannel(int listenFd, int stopFd, std::function<void(Request)> onRequest);
    void Listen();
    void ServeConnection(int fd);

    int listenFd_;
    int stopFd_;  // an eventfd that ends the listener
    std::function<void(Request)> onRequest_;
    std::thread listener_;
};
