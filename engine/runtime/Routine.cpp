/*
 * Implements coroutines that run in segments across frames. Each co_await goes through an
 * await_transform overload, which records in the shared RoutineState what the routine waits for
 * and then suspends it. RoutineScheduler::Start runs the first segment at once, and Tick later
 * checks each wait and resumes those that are over. Handles share the state, not the coroutine
 * frame, so they can still read done after the frame is destroyed.
 */
#include "engine/runtime/Routine.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Component.h"

namespace engine
{
// Covers frames that were not destroyed by Kill or by the sweep in Tick; both of those clear
// handle first, so a frame is not destroyed twice.
RoutineState::~RoutineState()
{
    if (handle)
        handle.destroy();
}

void Routine::Release()
{
    // A routine that was made but never started still owns its frame; the state destroys it.
    state_.reset();
}

// Rethrows the current exception only to learn its type and log it. Nothing passes on to the code
// that resumed the routine, and a routine waiting for this one simply goes on as if it had ended
// normally.
void Routine::promise_type::unhandled_exception()
{
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        Log::Write(LogKind::Exception, std::string("Routine stopped by an exception: ") + e.what());
    }
    catch (...)
    {
        Log::Write(LogKind::Exception, "Routine stopped by an exception");
    }
    state->done = true;
}

namespace
{
RoutineWait Make(RoutineWait::Kind k)
{
    RoutineWait w;
    w.kind = k;
    return w;
}

// Runs while the coroutine is still executing, just before it suspends. yieldFrame lets Tick tell
// a wait made in this frame from an older one.
std::suspend_always Wait(RoutineState* s, RoutineWait w)
{
    w.yieldFrame = Time::frameCount;
    s->wait = std::move(w);
    return {};
}
} // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame)
{
    return Wait(state, Make(RoutineWait::Kind::NextFrame));
}
std::suspend_always Routine::promise_type::await_transform(WaitForFixedUpdate)
{
    return Wait(state, Make(RoutineWait::Kind::FixedUpdate));
}
// The deadline is fixed here: 0.5 seconds asked for at time 10 gives 10.5, and the first later
// frame at or past 10.5 resumes the routine.
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w)
{
    RoutineWait rw = Make(RoutineWait::Kind::Seconds);
    rw.resumeTime = Time::time + w.seconds;
    return Wait(state, std::move(rw));
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w)
{
    RoutineWait rw = Make(RoutineWait::Kind::SecondsRealtime);
    rw.resumeTime = Time::realtimeSinceStartup + w.seconds;
    return Wait(state, std::move(rw));
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w)
{
    RoutineWait rw = Make(RoutineWait::Kind::Until);
    rw.until = std::move(w.condition);
    return Wait(state, std::move(rw));
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w)
{
    // Stored as an Until wait with the condition negated, so Tick needs no case of its own for it.
    RoutineWait rw = Make(RoutineWait::Kind::Until);
    rw.until = [c = std::move(w.condition)] { return !c(); };
    return Wait(state, std::move(rw));
}
// Sharing the state keeps done readable after the scheduler drops the routine. An empty handle or
// a finished routine still costs one frame, since the wait is checked only in Tick.
std::suspend_always Routine::promise_type::await_transform(const RoutineHandle& h)
{
    RoutineWait rw = Make(RoutineWait::Kind::Routine);
    rw.other = h.state();
    return Wait(state, std::move(rw));
}
std::suspend_always Routine::promise_type::await_transform(Routine sub)
{
    RoutineWait rw = Make(RoutineWait::Kind::Routine);
    Component* owner = nullptr;
    if (state->hasOwner)
        owner = dynamic_cast<Component*>(Object::Resolve({state->ownerIndex, state->ownerGeneration}));
    // The sub-routine's first segment runs inside this call, before the awaiting routine has
    // suspended. With no current runtime it is not started, and Tick treats the empty other as a
    // wait that is over.
    if (Runtime* rt = Runtime::Current())
        rw.other = rt->routines().Start(std::move(sub), owner).state();
    return Wait(state, std::move(rw));
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner)
{
    std::shared_ptr<RoutineState> s = routine.TakeState();
    if (!s)
        return {};
    s->startOrder = nextOrder_++;
    // The owner is stored as index and generation, not as a pointer, so Tick can look it up again
    // and notice that it is gone.
    if (owner)
    {
        s->hasOwner = true;
        s->ownerIndex = owner->id().index;
        s->ownerGeneration = owner->id().generation;
    }
    // Listed before the first segment runs, so a StopOwnedBy called from that segment finds it.
    running_.push_back(s);
    // The first segment runs inside the starting call.
    Resume(*s);
    return RoutineHandle(s);
}

void RoutineScheduler::Resume(RoutineState& s)
{
    // Cleared before resuming, because the coroutine writes its next wait during resume();
    // clearing afterwards would erase it.
    s.wait = {};
    s.executing = true;
    s.handle.resume();
    s.executing = false;
    if (s.handle && s.handle.done())
        s.done = true;
}

// A routine stopped from within its own segment is only marked done, since its frame is in use. It
// runs on to its next suspension, is not resumed again, and the sweep in Tick destroys the frame.
void RoutineScheduler::Kill(RoutineState& s)
{
    s.done = true;
    if (s.handle && !s.executing)
    {
        auto h = s.handle;
        // Cleared before destroy(), which runs the destructors of the routine's locals; a stop
        // coming from one of them then finds no handle.
        s.handle = nullptr;
        h.destroy();
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle)
{
    if (handle.state())
        Kill(*handle.state());
}

void RoutineScheduler::StopOwnedBy(const Component* owner)
{
    if (!owner)
        return;
    for (auto& s : running_)
        if (s->hasOwner && s->ownerIndex == owner->id().index && s->ownerGeneration == owner->id().generation)
            Kill(*s);
}

void RoutineScheduler::StopAll()
{
    for (auto& s : running_)
        Kill(*s);
    running_.clear();
}

std::size_t RoutineScheduler::runningCount() const
{
    std::size_t n = 0;
    // Finished routines stay listed until the sweep at the end of Tick, so they must be left out
    // here.
    for (auto& s : running_)
        n += s->done ? 0 : 1;
    return n;
}

void RoutineScheduler::Tick(bool fixedPhase)
{
    // Routines started during this pass ran their first segment already; they are not resumed again here.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<RoutineState> s = running_[i];
        if (s->done)
            continue;
        if (s->hasOwner)
        {
            auto* owner = dynamic_cast<Component*>(Object::Resolve({s->ownerIndex, s->ownerGeneration}));
            if (!owner || owner->destroyPending())
            {
                Kill(*s);
                continue;
            }
        }
        const RoutineWait& w = s->wait;
        // Suspended in frame 10, a routine is skipped for the rest of frame 10 and is first
        // considered in frame 11. Fixed waits are exempt because one frame may hold several fixed
        // steps.
        if (w.yieldFrame >= Time::frameCount && w.kind != RoutineWait::Kind::FixedUpdate)
            continue; // never resume in the frame that suspended it
        bool due = false;
        switch (w.kind)
        {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            due = !fixedPhase;
            break;
        case RoutineWait::Kind::FixedUpdate:
            due = fixedPhase;
            break;
        case RoutineWait::Kind::Seconds:
            due = !fixedPhase && Time::time >= w.resumeTime;
            break;
        case RoutineWait::Kind::SecondsRealtime:
            due = !fixedPhase && Time::realtimeSinceStartup >= w.resumeTime;
            break;
        case RoutineWait::Kind::Until:
            // An empty condition counts as met; calling an empty std::function would throw.
            due = !fixedPhase && (!w.until || w.until());
            break;
        case RoutineWait::Kind::Routine:
            due = !fixedPhase && (!w.other || w.other->done);
            break;
        }
        // done is read again because the condition just evaluated may have stopped this routine.
        if (due && !s->done)
            Resume(*s);
    }
    // A routine waiting for one that ended during this pass goes on in the same frame.
    for (bool changed = !fixedPhase; changed;)
    {
        // Repeats until a pass resumes nothing, so chains unwind in one frame: if A waits for B
        // and B for C, the end of C resumes B, and if B then ends, A follows. A routine that
        // awaits again gets the current yieldFrame and is left for the next frame, which ends the
        // loop.
        changed = false;
        for (std::size_t i = 0; i < running_.size(); ++i)
        {
            std::shared_ptr<RoutineState> s = running_[i];
            if (!s->done && s->wait.kind == RoutineWait::Kind::Routine && s->wait.other && s->wait.other->done &&
                s->wait.yieldFrame < Time::frameCount)
            {
                Resume(*s);
                changed = true;
            }
        }
    }
    std::erase_if(running_,
                  [](const std::shared_ptr<RoutineState>& s)
                  {
                      if (s->done && s->handle && !s->executing)
                      {
                          auto h = s->handle;
                          s->handle = nullptr;
                          h.destroy();
                      }
                      return s->done;
                  });
}
} // namespace engine
