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

    /// Reads a document in one parse. A file that is not a JSON object (or nests too deep) is logged with its
    /// path, moved aside as "<name>.corrupt" (then ".corrupt2"...; an older one is never replaced) and read
    /// as absent. While another game holds the data folder nothing is moved: the file reads as unreadable.
    static Status Read(const std::filesystem::path& path, nlohmann::json& out);
    /// Writes a document atomically; invalid UTF-8 in texts is written as U+FFFD rather than failing the save.
    static bool Write(const std::filesystem::path& path, const nlohmann::json& doc, bool pretty = false);
    /// Writes a temporary file of its own beside the target ("<name>.<process>-<n>.tmp"), flushes it to disk
    /// and renames it over the target, so that a crash leaves either the old file or the new one, and two
    /// writers never share a temporary file. Creates the parent folders. On failure the target is untouched.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
    /// Keeps a copy of the file as it is now under the next free "<name>.corrupt" name, before a load that
    /// had to drop part of it lets a save write over it. The copy's path; empty (logged) on failure.
    static std::filesystem::path KeepCopy(const std::filesystem::path& path);
};
} // namespace engine
