#pragma once
// A private data folder for one fuzz process, and a quiet log: thousands of bad inputs a second would
// otherwise spend their time printing warnings.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/runtime/Log.h"
#include "engine/storage/Paths.h"

namespace fuzz
{
inline const std::filesystem::path& Folder()
{
    static const std::filesystem::path dir = []
    {
        auto d = std::filesystem::temp_directory_path() / ("lavoura-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        engine::Paths::SetDataDir(d.string());
        engine::Log::SetMinimumKindOnStderr(engine::LogKind::Exception);
        return d;
    }();
    return dir;
}

/// Empties the folder between inputs, so files a bad input moved aside do not pile up.
inline void Clear()
{
    for (const auto& e : std::filesystem::directory_iterator(Folder()))
        std::filesystem::remove_all(e.path());
}
} // namespace fuzz
