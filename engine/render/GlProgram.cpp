/*
 * Builds a GLSL program from two stage bodies that share one header and one block of defines, then
 * reads the linked program back to learn its uniforms. Names and locations go into a map that Loc
 * searches, and colour samplers get texture units in the order GL lists them. Those units are
 * written into the program once, here, so a draw only has to bind each texture at the unit
 * recorded beside its name.
 */
#include "engine/render/GlProgram.h"

#include "engine/render/GlFunctions.h"
#include "engine/runtime/Log.h"

namespace engine
{
std::unique_ptr<GlProgram> GlProgram::Build(GlFunctions& gl, const std::string& header, const std::string& defines,
                                            const char* vertex, const char* fragment, const char* what, int shadowUnit)
{
    auto prog = std::make_unique<GlProgram>();
    unsigned shaders[2] = {gl.CreateShader(GL_VERTEX_SHADER), gl.CreateShader(GL_FRAGMENT_SHADER)};
    const char* bodies[2] = {vertex, fragment};
    bool ok = true;
    for (int i = 0; i < 2; ++i)
    {
        // The three parts become one source string, so line numbers in the compile log count from
        // the top of header, not from the body.
        std::string src = header + defines + bodies[i];
        const char* p = src.c_str();
        gl.ShaderSource(shaders[i], 1, &p, nullptr);
        gl.CompileShader(shaders[i]);
        int status = 0;
        gl.GetShaderiv(shaders[i], GL_COMPILE_STATUS, &status);
        if (!status)
        {
            char log[2048] = {};
            gl.GetShaderInfoLog(shaders[i], sizeof log, nullptr, log);
            Log::Error(std::string("Shader '") + what + "' does not compile: " + log);
            // The loop carries on after a failure, so errors in both stages are logged in one run.
            ok = false;
        }
    }
    prog->id = gl.CreateProgram();
    gl.AttachShader(prog->id, shaders[0]);
    gl.AttachShader(prog->id, shaders[1]);
    gl.LinkProgram(prog->id);
    // GL only marks an attached shader for deletion; it lives on until the program lets go of it.
    gl.DeleteShader(shaders[0]);
    gl.DeleteShader(shaders[1]);
    int linked = 0;
    gl.GetProgramiv(prog->id, GL_LINK_STATUS, &linked);
    if (!ok || !linked)
    {
        char log[2048] = {};
        gl.GetProgramInfoLog(prog->id, sizeof log, nullptr, log);
        Log::Error(std::string("Shader '") + what + "' does not link: " + log);
        return nullptr;
    }
    int count = 0;
    gl.GetProgramiv(prog->id, GL_ACTIVE_UNIFORMS, &count);
    // glUniform1i writes to the program in use, so this has to come before the sampler units are
    // set. The program is still in use when Build returns.
    gl.UseProgram(prog->id);
    int unit = 0;
    for (int i = 0; i < count; ++i)
    {
        char name[128] = {};
        int size = 0;
        unsigned type = 0;
        gl.GetActiveUniform(prog->id, static_cast<unsigned>(i), sizeof name, nullptr, &size, &type, name);
        std::string n = name;
        // GL reports an array as its first element, so "foo[0]" is stored under "foo". The
        // location is still asked for with the full reported name.
        if (auto b = n.find('['); b != std::string::npos)
            n = n.substr(0, b);
        int loc = gl.GetUniformLocation(prog->id, name);
        prog->uniforms[n] = loc;
        if (type == GL_SAMPLER_2D_SHADOW)
            gl.Uniform1i(loc, shadowUnit);
        else if (type == GL_SAMPLER_2D)
        {
            prog->samplers.emplace_back(n, unit);
            gl.Uniform1i(loc, unit++);
        }
    }
    return prog;
}
} // namespace engine
