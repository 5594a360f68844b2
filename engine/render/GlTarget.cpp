/*
 * Creates and frees offscreen framebuffers. Ensure is meant to be called freely: it returns at
 * once when the size and sample count still match, and otherwise releases the old objects and
 * builds new ones. Colour goes to a texture, or to a renderbuffer when multisampled; depth goes to
 * a renderbuffer, or to a comparison texture for shadows. Parts that a variant does not use keep
 * the name 0, which Release relies on.
 */
#include "engine/render/GlTarget.h"

#include <algorithm>
#include <string>

#include "engine/render/GlFunctions.h"
#include "engine/runtime/Log.h"

namespace engine
{
namespace
{
// The bound texture samples linearly and never wraps.
void LinearClamped(GlFunctions& gl)
{
    // The default minifying filter needs mipmaps, which these textures lack, and the default wrap
    // mode repeats.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
} // namespace

// Ends with every field back at zero, so a second call does nothing and the next Ensure builds
// from scratch. The GL context must be current.
void GlTarget::Release(GlFunctions& gl)
{
    if (fbo)
        gl.DeleteFramebuffers(1, &fbo);
    if (color)
        gl.DeleteTextures(1, &color);
    if (depthTex)
        gl.DeleteTextures(1, &depthTex);
    if (colorRb)
        gl.DeleteRenderbuffers(1, &colorRb);
    if (depthRb)
        gl.DeleteRenderbuffers(1, &depthRb);
    *this = GlTarget{};
}

// A rebuild leaves the new framebuffer bound, while an early return leaves the binding alone, so
// callers must bind fbo themselves.
void GlTarget::Ensure(GlFunctions& gl, int w, int h, int wantSamples, bool depthTexture)
{
    // GL cannot complete a framebuffer with a zero-sized attachment. Clamping before the
    // comparison means repeated 0x0 requests keep reusing one 1x1 target.
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (fbo && width == w && height == h && samples == wantSamples)
        return;
    Release(gl);
    width = w;
    height = h;
    samples = wantSamples;
    gl.GenFramebuffers(1, &fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (depthTexture)
    {
        gl.GenTextures(1, &depthTex);
        gl.BindTexture(GL_TEXTURE_2D, depthTex);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        LinearClamped(gl);
        // Makes a sampler2DShadow lookup return the result of a depth test instead of the depth.
        // With a stored depth of 0.5, a reference of 0.4 passes and gives 1, while 0.6 gives 0.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex, 0);
        // A colour target keeps GLES and picky drivers happy; the pass writes only depth.
    }
    // A multisampled renderbuffer cannot be sampled by a shader; it has to be resolved into
    // another framebuffer first. The color field stays 0 in this case.
    if (samples > 1)
    {
        gl.GenRenderbuffers(1, &colorRb);
        gl.BindRenderbuffer(GL_RENDERBUFFER, colorRb);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    }
    else
    {
        gl.GenTextures(1, &color);
        gl.BindTexture(GL_TEXTURE_2D, color);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        LinearClamped(gl);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    }
    if (!depthTexture)
    {
        gl.GenRenderbuffers(1, &depthRb);
        gl.BindRenderbuffer(GL_RENDERBUFFER, depthRb);
        // Depth must have the same sample count as colour or the framebuffer is incomplete. A
        // request for 1 sample becomes 0, which is plain storage to match the colour texture.
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, w, h);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    }
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
}
} // namespace engine
