#pragma once
#include <memory>
#include <vector>

#include "engine/runtime/Routine.h"

namespace engine
{
class Component;

/// Runs routines: resumes each due one once per frame, in the order they were started.
class RoutineScheduler
{
  public:
    ~RoutineScheduler();
    /// Runs the first segment now; the routine is then resumed from Tick.
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(const RoutineHandle& handle);
    void StopOwnedBy(const Component* owner);
    void StopAll();
    /// Resumes routines whose wait is over (fixedPhase: only those waiting for a fixed update).
    void Tick(bool fixedPhase = false);
    std::size_t runningCount() const;

  private:
    void Resume(RoutineState& s);
    static void Kill(RoutineState& s);
    std::vector<std::shared_ptr<RoutineState>> running_;
    std::uint64_t nextOrder_ = 0;
};
} // namespace engine
