// One viewer per user: a second start hands its command line to the running
// one and ends. The application decides what is handed over; the platform
// carries it (a local socket reachable by the same user only, on the desktop).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class IInstanceChannel {
public:
    virtual ~IInstanceChannel() = default;
    // Looks for a first instance of this user; true when one is running and
    // answering.
    virtual bool FindFirstInstance() = 0;
    // Hands a command line to the instance that FindFirstInstance found: the
    // length of its file part and the whole text. True when it was taken.
    virtual bool Forward(size_t fileLength, const std::string& text) = 0;
    // Becomes the first instance: every command line that a later start hands
    // over is passed to onForwarded (fileLength is at most text's length).
    // False when no channel could be opened; the program then runs alone.
    virtual bool
    Listen(std::function<void(size_t fileLength, const std::string& text)> onForwarded) = 0;
};
