#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine
{
/// Where the game keeps its files: the persistent data folder (saves, preferences) and the cache.
/// $LAVOURA_DATA_DIR moves both (tests, portable installs); SetDataDir (the --data-dir option) wins over it.
class Paths
{
  public:
    /// $LAVOURA_DATA_DIR, else $XDG_DATA_HOME/lavoura, else ~/.local/share/lavoura; created on demand.
    static std::string persistentDataPath();
    /// $LAVOURA_DATA_DIR/cache, else $XDG_CACHE_HOME/lavoura, else ~/.cache/lavoura; created on demand.
    static std::string temporaryCachePath();
    /// Overrides both folders; an empty text goes back to the environment.
    static void SetDataDir(const std::string& dir);

    /// The per-map folder persistent/<mapName>/ (with the trailing slash), created on demand. A name that
    /// would leave the data folder ("..", slashes) is logged and made harmless.
    static std::string MapFolder(const std::string& mapName);

    /// A file named relative to the persistent folder (or absolute inside it), made absolute and normal.
    /// Anything that resolves outside the folder, or to the folder itself, is logged and refused.
    static std::optional<std::filesystem::path> ResolveDataFile(const std::string& file);
};
} // namespace engine
