#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vremix::secretservice {

// What the user's Secret Service (a keyring) said about the key of the
// password form.
enum class Outcome
{
    Found,     // the key, in `key`
    Absent,    // the service answered: it holds no key
    Locked,    // a key is there, but the keyring stayed locked (unlock cancelled)
    NoService, // no session bus, or no Secret Service on it
    Failed,    // the service did not answer as it should; a key may be there
};

struct Shared;

struct Answer
{
    Outcome outcome = Outcome::Failed;
    std::string key; // hex, when found
    std::string message;
};

// Asks the Secret Service without blocking: libsecret's asynchronous calls,
// answered from the thread's GLib main context, which Qt's event loop runs.
// A look-up may make the keyring ask the person to unlock it; storing may
// make it ask for a new keyring's password. Destroying the client cancels
// what is under way; its callbacks then never run.
class Client
{
public:
    Client();
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    void lookup(std::function<void(Answer)> done);
    // `done(true, "")` once stored, else false and why.
    void store(const std::string &hexKey, std::function<void(bool, std::string)> done);

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace vremix::secretservice
