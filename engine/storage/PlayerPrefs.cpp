#include "engine/storage/PlayerPrefs.h"

#include <filesystem>
#include <limits>

#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/Log.h"
#include "engine/storage/JsonFile.h"
#include "engine/storage/Paths.h"

namespace fs = std::filesystem;

namespace engine
{
namespace
{
struct PrefsState
{
    fs::path file; // empty until first use
    Json values = Json::object();
    bool dirty = false;
    bool unreadable = false; // the file is there but could not be read: never overwrite it
};

PrefsState& Raw()
{
    static PrefsState state;
    return state;
}

bool SaveState(PrefsState& s)
{
    if (!s.dirty || s.file.empty())
        return true;
    if (s.unreadable)
    {
        Log::Error("Preferences not saved: " + s.file.string() + " exists but cannot be read");
        return false;
    }
    // Compact: a pretty file of a deeply nested value grows many times over its own size.
    if (!JsonFile::Write(s.file, s.values))
        return false;
    s.dirty = false;
    return true;
}

/// The store for the current data folder, loading it when the folder is new.
PrefsState& State()
{
    PrefsState& s = Raw();
    fs::path file = fs::path(Paths::persistentDataPath()) / "prefs.json";
    if (file == s.file)
        return s;
    // The data folder moved (tests, --data-dir): keep unsaved changes in the folder they belong to,
    // unless that folder is gone.
    std::error_code ec;
    if (s.dirty && !s.file.empty() && fs::is_directory(s.file.parent_path(), ec))
        SaveState(s);
    s = PrefsState{};
    s.file = file;
    JsonFile::Status status = JsonFile::Read(file, s.values);
    s.unreadable = status == JsonFile::Status::Unreadable;
    if (status != JsonFile::Status::Ok)
        s.values = Json::object();
    return s;
}

const Json* Find(const std::string& key)
{
    PrefsState& s = State();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : &*it;
}

void Set(const std::string& key, Json value)
{
    PrefsState& s = State();
    s.values[key] = std::move(value);
    s.dirty = true;
}
} // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue)
{
    const Json* v = Find(key);
    if (!v || !v->is_number_integer())
        return defaultValue;
    long long n = v->get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(n);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue)
{
    const Json* v = Find(key);
    return v && v->is_number_float() ? static_cast<float>(v->get<double>()) : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    const Json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }

// The file keeps the float's shortest text as a JSON float (1.0, not 1), so its kind survives a reload.
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, FloatJson(value)); }

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return Find(key) != nullptr; }

void PlayerPrefs::DeleteKey(const std::string& key)
{
    PrefsState& s = State();
    if (s.values.erase(key) > 0)
        s.dirty = true;
}

void PlayerPrefs::DeleteAll()
{
    PrefsState& s = State();
    s.values = Json::object();
    s.dirty = true;
}

bool PlayerPrefs::Save() { return SaveState(Raw()); }

void PlayerPrefs::Reset() { Raw() = PrefsState{}; }
} // namespace engine
