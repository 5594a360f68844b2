#pragma once
#include <exception>
#include <string>
#include <type_traits>

#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/Log.h"
#include "engine/storage/JsonFile.h"

namespace engine
{
/// The typed key-value save files: one JSON document {key: value} per file, named relative to the
/// persistent data folder ("Duver Odov/GameData.qxv"). Values are whole record trees. Every write replaces
/// the file atomically; a damaged file is moved aside as "<name>.corrupt" and reads as absent.
class SaveFile
{
  public:
    /// Stores value under key, replacing that key's previous value and keeping the others.
    template <class T> static bool Save(const std::string& file, const std::string& key, const T& value)
    {
        Json json;
        try
        {
            json = ToJson(value);
        }
        catch (const std::exception& e)
        {
            Log::Error("Cannot save \"" + key + "\" in " + file + ": " + e.what());
            return false;
        }
        return SaveJson(file, key, json);
    }

    /// Reads the value under key into a freshly constructed T (fields absent from the file keep the
    /// constructor's defaults) and moves it into out. False, with out untouched, when the file or key is absent.
    template <class T> static bool Load(const std::string& file, const std::string& key, T& out)
    {
        Json json;
        if (!LoadJson(file, key, json))
            return false;
        ReadContext ctx;
        ctx.file = file;
        ctx.path.push_back(key);
        if constexpr (std::is_default_constructible_v<T> && std::is_move_assignable_v<T>)
        {
            T fresh{};
            FromJson(json, fresh, ctx);
            out = std::move(fresh);
        }
        else
            FromJson(json, out, ctx);
        return true;
    }

    static bool SaveJson(const std::string& file, const std::string& key, const Json& value);
    static bool LoadJson(const std::string& file, const std::string& key, Json& out);
    /// One read of the file for one key: Ok with the value, Absent when the file or the key is not there (or
    /// the file was damaged and moved aside), Unreadable when the file is there but cannot be read, or
    /// is refused as outside the data folder.
    static JsonFile::Status ReadKey(const std::string& file, const std::string& key, Json& out);

    static bool KeyExists(const std::string& file, const std::string& key);
    static bool FileExists(const std::string& file);
    /// True when the file was there and is gone.
    static bool DeleteFile(const std::string& file);
    static bool DeleteKey(const std::string& file, const std::string& key);
    /// Moves a file, replacing any file at the new name.
    static bool RenameFile(const std::string& from, const std::string& to);
};
} // namespace engine
