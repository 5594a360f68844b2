#pragma once

namespace engine
{
struct GlFunctions;

/// A framebuffer: a colour texture (or a multisampled colour buffer) and a depth buffer (or a depth texture
/// for the shadow map).
struct GlTarget
{
    unsigned fbo = 0, color = 0, colorRb = 0, depthRb = 0, depthTex = 0;
    int width = 0, height = 0, samples = 0;

    /// Makes the target at this size and sample count unless it is already so.
    void Ensure(GlFunctions& gl, int w, int h, int wantSamples, bool depthTexture);
    void Release(GlFunctions& gl);
};
} // namespace engine
