#pragma once
#include <functional>
#include <string>

namespace engine
{
enum class LogKind
{
    Log,
    Warning,
    Error,
    Assert,
    Exception
};

/// The engine log: levels, a sink to stderr or a file, and subscriptions to every message.
class Log
{
  public:
    using Listener = std::function<void(const std::string& text, const std::string& stack, LogKind kind)>;

    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogKind kind, const std::string& text, const std::string& stack = {});

    /// Subscribes to every message; the returned id unsubscribes.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);

    /// Where messages are also written: empty for stderr only.
    static bool SetFile(const std::string& path);
    static void SetEchoToStderr(bool on);
    static void SetMinimumKindOnStderr(LogKind kind);
};

/// A subscription that ends when it goes out of scope.
class LogSubscription
{
  public:
    LogSubscription() = default;
    explicit LogSubscription(Log::Listener l) : id_(Log::Subscribe(std::move(l))) {}
    ~LogSubscription() { Reset(); }
    LogSubscription(LogSubscription&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    LogSubscription& operator=(LogSubscription&& o) noexcept
    {
        Reset();
        id_ = o.id_;
        o.id_ = 0;
        return *this;
    }
    void Reset()
    {
        if (id_)
            Log::Unsubscribe(id_);
        id_ = 0;
    }

  private:
    int id_ = 0;
};
} // namespace engine
