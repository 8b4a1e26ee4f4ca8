// The cross-process side of a named event: a Unix socket file named after the event, in a
// folder that only this user can enter ($XDG_RUNTIME_DIR, or ${TMPDIR:-/tmp}/cadenza2-UID),
// so no other user can take the name or hold up a connection. The owner is the process
// that holds the lock on the name's lock file beside the socket; the kernel drops that
// lock when the process ends, however it ends, so a crashed owner never blocks a later
// one. Others connect and send one byte per request.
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
    // The folder of this user's channels; empty (with the reason) when none is safe.
    static std::string Folder(std::string* problem = nullptr);

    ~NamedEventChannel();
    NamedEventChannel(const NamedEventChannel&) = delete;
    NamedEventChannel& operator=(const NamedEventChannel&) = delete;

private:
    NamedEventChannel(int listenFd, int stopFd, int lockFd, std::string socketPath, std::string lockPath,
                      std::function<void(Request)> onRequest);
    void Listen();
    void ServeConnection(int fd);

    int listenFd_;
    int stopFd_;  // an eventfd that ends the listener
    int lockFd_;  // held while this process owns the name
    std::string socketPath_;
    std::string lockPath_;
    std::function<void(Request)> onRequest_;
    std::thread listener_;
};
