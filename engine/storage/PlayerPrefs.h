#pragma once
#include <string>

namespace engine
{
/// The preference store: int, float and text values by key, kept in "prefs.json" in the persistent data
/// folder. Read on first use, written by Save and when the runtime shuts down. A value of another kind
/// than the one asked for reads as the default.
class PlayerPrefs
{
  public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    /// Writes the store when it changed; false when that failed.
    static bool Save();
    /// Forgets the in-memory store without saving; the next use reads the file again.
    static void Reset();
};
} // namespace engine
