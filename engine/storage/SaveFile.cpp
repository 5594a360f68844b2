/*
 * Keeps keyed JSON values in files, holding nothing in memory between calls. Each operation first
 * passes its file name through Paths::ResolveDataFile and gives up when that refuses it. Changing
 * one key means reading the whole document, editing it and writing it all back, so the read status
 * decides whether a write may follow. The Save and Load templates of the header convert the types
 * and come in through SaveJson and LoadJson.
 */
#include "engine/storage/SaveFile.h"

#include <filesystem>

#include "engine/storage/JsonFile.h"
#include "engine/storage/Paths.h"

namespace fs = std::filesystem;

namespace engine
{
namespace
{
/// The file's document; false when it is absent, damaged or unreadable.
bool ReadDocument(const std::string& file, Json& doc)
{
    auto path = Paths::ResolveDataFile(file);
    return path && JsonFile::Read(*path, doc) == JsonFile::Status::Ok;
}
} // namespace

bool SaveFile::SaveJson(const std::string& file, const std::string& key, const Json& value)
{
    auto path = Paths::ResolveDataFile(file);
    if (!path)
        return false;
    // An absent or damaged file does not stop a save: the key then goes into a new document.
    Json doc = Json::object();
    if (JsonFile::Read(*path, doc) == JsonFile::Status::Unreadable)
    {
        // Writing now would replace the other keys, which we could not read, with nothing.
        Log::Error("Not saving \"" + key + "\": " + file + " exists but cannot be read");
        return false;
    }
    doc[key] = value;
    return JsonFile::Write(*path, doc);
}

bool SaveFile::LoadJson(const std::string& file, const std::string& key, Json& out)
{
    // Absent and Unreadable both become false here; a caller that must tell them apart uses
    // ReadKey.
    return ReadKey(file, key, out) == JsonFile::Status::Ok;
}

JsonFile::Status SaveFile::ReadKey(const std::string& file, const std::string& key, Json& out)
{
    auto path = Paths::ResolveDataFile(file);
    if (!path)
        return JsonFile::Status::Unreadable;
    Json doc;
    JsonFile::Status status = JsonFile::Read(*path, doc);
    if (status != JsonFile::Status::Ok)
        return status;
    auto it = doc.find(key);
    if (it == doc.end())
        return JsonFile::Status::Absent;
    // The document is local, so its value can be moved out; on the earlier returns out is left
    // untouched.
    out = std::move(*it);
    return JsonFile::Status::Ok;
}

bool SaveFile::KeyExists(const std::string& file, const std::string& key)
{
    Json doc;
    return ReadDocument(file, doc) && doc.contains(key);
}

bool SaveFile::FileExists(const std::string& file)
{
    auto path = Paths::ResolveDataFile(file);
    std::error_code ec;
    // The error_code form makes a failed query answer false instead of throwing.
    return path && fs::is_regular_file(*path, ec);
}

bool SaveFile::DeleteFile(const std::string& file)
{
    auto path = Paths::ResolveDataFile(file);
    if (!path)
        return false;
    std::error_code ec;
    bool removed = fs::remove(*path, ec);
    // Removing a file that does not exist returns false without setting ec, so that case is not
    // logged.
    if (ec)
        Log::Error("Cannot delete " + path->string() + ": " + ec.message());
    return removed;
}

bool SaveFile::DeleteKey(const std::string& file, const std::string& key)
{
    auto path = Paths::ResolveDataFile(file);
    Json doc;
    // The order matters: the path is tested before it is dereferenced, and erase runs only on a
    // document that was read. It returns 0 for a missing key, which ends the call without
    // rewriting the file.
    if (!path || JsonFile::Read(*path, doc) != JsonFile::Status::Ok || doc.erase(key) == 0)
        return false;
    return JsonFile::Write(*path, doc);
}

bool SaveFile::RenameFile(const std::string& from, const std::string& to)
{
    auto source = Paths::ResolveDataFile(from);
    auto target = Paths::ResolveDataFile(to);
    std::error_code ec;
    if (!source || !target || !fs::is_regular_file(*source, ec))
        return false;
    // The new name may lie in a folder that does not exist yet, and rename does not create one. An
    // error here needs no check of its own, since rename sets ec again.
    fs::create_directories(target->parent_path(), ec);
    fs::rename(*source, *target, ec);
    if (ec)
    {
        Log::Error("Cannot rename " + source->string() + " to " + target->string() + ": " + ec.message());
        return false;
    }
    return true;
}
} // namespace engine
