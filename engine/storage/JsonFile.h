#pragma once
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine
{
/// Whole-file reads and crash-safe writes of JSON documents and raw bytes.
class JsonFile
{
  public:
    enum class Status
    {
        Ok,
        Absent,     ///< no file, or a corrupt one that was just moved aside
        Unreadable, ///< present but cannot be read (permissions, I/O): never overwrite it
    };

    /// Reads a document. A file that does not parse is logged, renamed to "<name>.corrupt" and read as absent.
    static Status Read(const std::filesystem::path& path, nlohmann::json& out);
    /// Writes a document atomically; invalid UTF-8 in texts is written as U+FFFD rather than failing the save.
    static bool Write(const std::filesystem::path& path, const nlohmann::json& doc, bool pretty = false);
    /// Writes "<name>.tmp", flushes it to disk and renames it over the target, so that a crash leaves either
    /// the old file or the new one. Creates the parent folders. On failure the target is untouched.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
};
} // namespace engine
