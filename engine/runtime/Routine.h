#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine
{
class Component;

/// What a suspended routine waits for before its next segment.
struct RoutineWait
{
    enum class Kind
    {
        None,
        NextFrame,
        Seconds,
        SecondsRealtime,
        Until,
        Routine,
        FixedUpdate
    };
    Kind kind = Kind::None;
    double resumeTime = 0.0;
    std::uint64_t yieldFrame = 0;
    std::function<bool()> until;
    std::shared_ptr<struct RoutineState> other;
};

/// Shared state of one running routine: its coroutine, owner and what it waits for.
struct RoutineState
{
    std::coroutine_handle<> handle;
    std::uint64_t startOrder = 0;
    std::uint32_t ownerIndex = 0;
    std::uint32_t ownerGeneration = 0;
    bool hasOwner = false;
    bool done = false;
    bool executing = false; // inside resume: a stop must not destroy the running frame
    RoutineWait wait;
    ~RoutineState();
};

struct NextFrame
{
};
struct WaitForFixedUpdate
{
};
/// Resumes in the first frame whose time is at or after now + seconds (never the same frame).
struct WaitForSeconds
{
    float seconds = 0.0f;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime
{
    float seconds = 0.0f;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
/// Checked each frame; resumes in the first frame where the condition holds.
struct WaitUntil
{
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};
struct WaitWhile
{
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
};

/// A started routine; awaiting it waits until it ends. Reads as not running once stopped or finished.
class RoutineHandle
{
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const { return state_ && !state_->done; }
    explicit operator bool() const { return running(); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

  private:
    std::shared_ptr<RoutineState> state_;
};

/// Return type of a routine: write `engine::Routine Work() { ...; co_await engine::NextFrame{}; ... }`.
class Routine
{
  public:
    struct promise_type
    {
        RoutineState* state = nullptr; // the state owns this frame, so it outlives it

        Routine get_return_object()
        {
            auto s = std::make_shared<RoutineState>();
            s->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            state = s.get();
            return Routine(std::move(s));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept
        {
            state->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForFixedUpdate);
        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(const RoutineHandle& h);
        /// `co_await SubRoutine()` starts it under the same owner and waits for it.
        std::suspend_always await_transform(Routine sub);
    };

    Routine(Routine&& o) noexcept : state_(std::move(o.state_)) {}
    Routine& operator=(Routine&& o) noexcept
    {
        Release();
        state_ = std::move(o.state_);
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Release(); }

    /// Hands the coroutine over to the scheduler.
    std::shared_ptr<RoutineState> TakeState() { return std::move(state_); }

  private:
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    void Release();
    std::shared_ptr<RoutineState> state_;
};
} // namespace engine
