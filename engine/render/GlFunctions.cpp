/*
 * Fills the table of OpenGL function pointers through SDL, one lookup by name per list entry, and
 * reports whether all were found.
 */
#include "engine/render/GlFunctions.h"

#include "engine/runtime/Log.h"

namespace engine
{
bool GlFunctions::Load()
{
    // A failed lookup clears this but doesn't stop the rest, so one run logs every missing
    // function.
    bool ok = true;
// The name is pasted after gl: Clear is looked up as glClear.
#define LAVOURA_GL_LOAD(type, name)                                                                                    \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                                  \
    if (!name)                                                                                                         \
    {                                                                                                                  \
        Log::Error("OpenGL function gl" #name " is missing");                                                          \
        ok = false;                                                                                                    \
    }
    LAVOURA_GL_FUNCTIONS(LAVOURA_GL_LOAD)
#undef LAVOURA_GL_LOAD
    return ok;
}
} // namespace engine
