#pragma once

namespace engine
{
/// A platform service plugged into the frame loop (physics, rendering, interface, input, audio).
/// Each hook runs at its place in the frame; see Runtime::Step for the order.
class RuntimeModule
{
  public:
    virtual ~RuntimeModule() = default;
    /// First thing in a frame: read input, poll the window.
    virtual void BeginFrame() {}
    /// Inside each fixed step, after every FixedUpdate: simulate, then raise contact callbacks.
    virtual void FixedStep(float /*dt*/) {}
    /// After Update and the routines, before LateUpdate (interface events, widget updates).
    virtual void AfterUpdate() {}
    /// After LateUpdate.
    virtual void AfterLateUpdate() {}
    /// Draw the frame.
    virtual void Render() {}
    /// Immediate-mode interface (after the OnGUI hooks ran) and presenting the frame.
    virtual void Present() {}
    /// Last thing in a frame, after deferred destroys.
    virtual void EndFrame() {}
    /// The open scene is about to be unloaded; drop anything that points into it.
    virtual void SceneUnloading() {}
};
} // namespace engine
