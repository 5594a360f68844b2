/*
 * Sends each message to stderr, an optional file and the subscribed listeners. All settings live
 * in one LogState behind a mutex, which Write holds for the sinks and for copying the listener
 * list. The listeners run after it is released, so they may log, subscribe or unsubscribe without
 * deadlock.
 */
#include "engine/runtime/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <vector>

namespace engine
{
namespace
{
struct LogState
{
    std::mutex mutex; // the audio thread may log too
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    std::ofstream file;
    bool echo = true;
    LogKind minStderr = LogKind::Log;
};
// Kept per thread, so other threads' messages still reach the listeners while one thread is
// dispatching.
thread_local bool tDispatching = false; // a listener that logs must not recurse forever
// Built on first use, so logging works even from static initialisers.
LogState& state()
{
    static LogState s;
    return s;
}
const char* KindName(LogKind k)
{
    switch (k)
    {
    case LogKind::Log:
        return "info";
    case LogKind::Warning:
        return "warning";
    case LogKind::Error:
        return "error";
    case LogKind::Assert:
        return "assert";
    case LogKind::Exception:
        return "exception";
    }
    return "info";
}
} // namespace

void Log::Info(const std::string& text) { Write(LogKind::Log, text); }
void Log::Warning(const std::string& text) { Write(LogKind::Warning, text); }
void Log::Error(const std::string& text) { Write(LogKind::Error, text); }

void Log::Write(LogKind kind, const std::string& text, const std::string& stack)
{
    std::vector<Listener> toCall;
    {
        LogState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        std::string line = std::string("[") + KindName(kind) + "] " + text;
        // Relies on the declaration order of LogKind: with a minimum of Warning, Log is dropped
        // here and Error passes. The file gets every kind.
        if (s.echo && static_cast<int>(kind) >= static_cast<int>(s.minStderr))
            std::fprintf(stderr, "%s\n", line.c_str());
        if (s.file.is_open())
        {
            s.file << line << '\n';
            // Flushed per line so the last messages before a crash are in the file.
            s.file.flush();
        }
        // A message logged by a listener has reached stderr and the file by now; only the
        // listeners are skipped.
        if (tDispatching)
            return;
        for (auto& [id, l] : s.listeners)
            toCall.push_back(l);
    }
    tDispatching = true;
    for (auto& l : toCall)
        l(text, stack, kind);
    tDispatching = false;
}

int Log::Subscribe(Listener listener)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::Unsubscribe(int id)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase_if(s.listeners, [id](const auto& p) { return p.first == id; });
}

// The old file is closed first, so a failed open leaves no log file. An empty path turns file
// output off and returns true; an existing file is overwritten.
bool Log::SetFile(const std::string& path)
{
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file.is_open())
        s.file.close();
    if (path.empty())
        return true;
    s.file.open(path, std::ios::out | std::ios::trunc);
    return s.file.is_open();
}

void Log::SetEchoToStderr(bool on)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().echo = on;
}

void Log::SetMinimumKindOnStderr(LogKind kind)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().minStderr = kind;
}
} // namespace engine
