#pragma once

namespace engine
{
/// Size of the drawing surface in pixels; screen points have their origin at the lower-left corner, y up.
struct Screen
{
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96.0f;
    static inline bool fullScreen = false;

    /// The window backend follows these values at the start of the next frame.
    static void SetResolution(int w, int h, bool full)
    {
        width = w > 0 ? w : width;
        height = h > 0 ? h : height;
        fullScreen = full;
    }
};
} // namespace engine
