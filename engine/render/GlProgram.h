#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine
{
struct GlFunctions;

/// A linked shader program with its uniform locations and texture units by name.
struct GlProgram
{
    unsigned id = 0;
    std::unordered_map<std::string, int> uniforms;
    std::vector<std::pair<std::string, int>> samplers; // name, unit

    int Loc(const std::string& name) const
    {
        auto it = uniforms.find(name);
        return it == uniforms.end() ? -1 : it->second;
    }

    /// Compiles header + defines + each body and links them; null with a log line on failure. Colour samplers
    /// take units from 0 up; the shadow sampler takes shadowUnit.
    static std::unique_ptr<GlProgram> Build(GlFunctions& gl, const std::string& header, const std::string& defines,
                                            const char* vertex, const char* fragment, const char* what, int shadowUnit);
};
} // namespace engine
