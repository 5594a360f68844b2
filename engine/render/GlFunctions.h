/*
 * Keeps the OpenGL functions in one table built from a single macro list. The list is expanded
 * once here to declare a pointer per function and once in Load to look each one up, so the two
 * cannot drift apart and a new function needs only one new entry. Load must succeed with a context
 * current before a pointer is called. The attribute slots at the end are the agreement between the
 * code that sets up vertex arrays and the shaders that read them.
 */
#pragma once
#include <SDL.h>
#include <SDL_opengl.h>

// GLES 3.0 names the desktop headers may lack.
#ifndef GL_COMPARE_REF_TO_TEXTURE
#define GL_COMPARE_REF_TO_TEXTURE 0x884E
#endif

namespace engine
{
// Every OpenGL entry point the backend calls: GL 3.3 core and GLES 3.0 share these.
#define LAVOURA_GL_FUNCTIONS(X)                                                                                        \
    X(decltype(&::glGetString), GetString)                                                                             \
    X(decltype(&::glGetIntegerv), GetIntegerv)                                                                         \
    X(decltype(&::glGetError), GetError)                                                                               \
    X(decltype(&::glViewport), Viewport)                                                                               \
    X(decltype(&::glScissor), Scissor)                                                                                 \
    X(decltype(&::glEnable), Enable)                                                                                   \
    X(decltype(&::glDisable), Disable)                                                                                 \
    X(decltype(&::glClear), Clear)                                                                                     \
    X(decltype(&::glClearColor), ClearColor)                                                                           \
    X(decltype(&::glDepthFunc), DepthFunc)                                                                             \
    X(decltype(&::glDepthMask), DepthMask)                                                                             \
    X(decltype(&::glBlendFunc), BlendFunc)                                                                             \
    X(decltype(&::glCullFace), CullFace)                                                                               \
    X(decltype(&::glFrontFace), FrontFace)                                                                             \
    X(decltype(&::glPolygonOffset), PolygonOffset)                                                                     \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                             \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                             \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                           \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                               \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                                     \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                             \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                           \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                             \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                               \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                             \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                                   \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                           \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                                 \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                                 \
    X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform)                                                                     \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                                   \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                                   \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                                                                 \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                                                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                                     \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                           \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                                 \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                                 \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                                       \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                                 \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                                       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                                       \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                               \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                                               \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                                                         \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                                           \
    X(decltype(&::glDrawArrays), DrawArrays)                                                                           \
    X(decltype(&::glGenTextures), GenTextures)                                                                         \
    X(decltype(&::glDeleteTextures), DeleteTextures)                                                                   \
    X(decltype(&::glBindTexture), BindTexture)                                                                         \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                           \
    X(decltype(&::glTexImage2D), TexImage2D)                                                                           \
    X(decltype(&::glTexParameteri), TexParameteri)                                                                     \
    X(decltype(&::glPixelStorei), PixelStorei)                                                                         \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                                         \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                                       \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                                 \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                                       \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                             \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                                       \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                                     \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                               \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                                     \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample)                                         \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                                         \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                                                       \
    X(decltype(&::glReadPixels), ReadPixels)                                                                           \
    X(decltype(&::glReadBuffer), ReadBuffer)

/// The OpenGL entry points, loaded from the current context.
struct GlFunctions
{
// Turns a list entry into a member that starts out null: the pair for glClear becomes a pointer
// called Clear, which the backend calls as gl_->Clear. Until Load has filled it, calling one is a
// call through a null pointer.
#define LAVOURA_GL_DECLARE(type, name) type name = nullptr;
    // An entry's name must be the exact OpenGL name without its gl prefix, because Load builds the
    // lookup string from it. The type must match the real function, since Load casts the address
    // it gets without any check; taking it from the header, by decltype or a PFN type, also
    // carries over the platform's calling convention. The decltype operand is never evaluated, so
    // naming a function there does not make the program link against it.
    LAVOURA_GL_FUNCTIONS(LAVOURA_GL_DECLARE)
#undef LAVOURA_GL_DECLARE
    /// False, with a log line for each, when the context lacks a function.
    bool Load();
};

/// Attribute slots shared by every program.
enum GlAttr : unsigned
{
    // The slots have to mean the same thing in all programs, because a mesh's vertex array is used
    // both by the depth programs in the shadow pass and by the lit programs in the camera pass.
    // Changing a number means changing the shader inputs and the attribute setup along with it.
    // The enum is unscoped and unsigned, so its values go straight into calls that take an
    // attribute index.
    kPos = 0,
    kNormal = 1,
    kUv = 2,
    // Not every mesh has colours; DrawBatches compares their count with the vertex count to decide
    // on culling. When a slot's array is disabled, OpenGL feeds the shader a constant instead, the
    // one glVertexAttrib4f sets. That constant belongs to the context and not to the vertex array,
    // so it carries over from one mesh to the next.
    kColor = 3,
    // An attribute slot holds at most four floats, so a 4x4 matrix takes four slots in a row, one
    // per column: column 0 is at 4 and column 2 at 4 + 2 = 6. Nothing else may use 5, 6 or 7, even
    // though they have no names here.
    kModel = 4, // 4..7
    // First slot free after the matrix: 4 + 4 = 8.
    kPosScale = 8,
    // Highest slot in use. Both GL 3.3 and GLES 3.0 promise at least 16 attributes, so 10 to 15
    // remain for additions without a query of the driver's limit.
    kRotation = 9
};
} // namespace engine
