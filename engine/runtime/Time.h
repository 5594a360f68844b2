#pragma once
#include <cstdint>

namespace engine
{
/// Frame timing, written by the runtime at the start of each frame and of each fixed step.
struct Time
{
    static inline float deltaTime = 0.0f; ///< this frame's seconds (fixedDeltaTime inside FixedUpdate)
    static inline float unscaledDeltaTime = 0.0f;
    static inline float fixedDeltaTime = 0.02f;     ///< physics step
    static inline float maximumDeltaTime = 0.3333f; ///< most fixed-step time one frame may run
    static inline double time = 0.0;                ///< seconds since the runtime started, at this frame
    static inline double fixedTime = 0.0;
    static inline double realtimeSinceStartup = 0.0;
    static inline float timeScale = 1.0f;
    static inline std::uint64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;
    static inline int targetFrameRate = -1; ///< -1: unlimited (or vsync)
    /// The cap the player chose (-1: none). A scene's own default cap gives way to it, whichever is set first.
    static inline int playerFrameRate = -1;

    static void SetDefaultFrameRate(int fps) { targetFrameRate = playerFrameRate > 0 ? playerFrameRate : fps; }
    static void SetPlayerFrameRate(int fps) { targetFrameRate = playerFrameRate = fps; }
};
} // namespace engine
