/*
 * Works out the folders that game files go in and keeps names given by callers inside them. The
 * base folder is chosen afresh on each call, so a changed override or environment variable counts
 * from the next call on. The choice then passes through Ensure, which creates the folder and
 * returns it as text. MapFolder and ResolveDataFile both start from persistentDataPath, so they
 * follow the same choice.
 */
#include "engine/storage/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "engine/runtime/Log.h"

namespace fs = std::filesystem;

namespace engine
{
namespace
{
std::string& DataDirOverride()
{
    static std::string dir;
    return dir;
}

std::string Env(const char* name)
{
    // getenv gives null for an unset variable, which std::string cannot be built from; unset and
    // empty therefore look alike to callers.
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

fs::path Home()
{
    std::string home = Env("HOME");
    if (home.empty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    return home.empty() ? fs::current_path() : fs::path(home);
}

/// The data folder given by the override or $LAVOURA_DATA_DIR, empty when neither is set.
fs::path MovedDataDir()
{
    std::string dir = DataDirOverride().empty() ? Env("LAVOURA_DATA_DIR") : DataDirOverride();
    if (dir.empty())
        return {};
    std::error_code ec;
    // A relative folder is resolved against the current working directory; if that fails, the text
    // is used as given.
    fs::path p = fs::absolute(dir, ec);
    return (ec ? fs::path(dir) : p).lexically_normal();
}

/// An XDG base folder; relative values are invalid by the XDG rules and ignored.
fs::path XdgDir(const char* variable, const char* fallback)
{
    fs::path p = Env(variable);
    if (p.empty() || p.is_relative())
        p = Home() / fallback;
    return p / "lavoura";
}

std::string Ensure(const fs::path& dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A failure is only logged: the path is still returned, and the caller's own file access then
    // fails.
    if (ec)
        Log::Error("Cannot create the folder " + dir.string() + ": " + ec.message());
    std::string s = dir.lexically_normal().string();
    // Normalising keeps a trailing slash, so "/data/x/" becomes "/data/x" here; the size check
    // leaves the root "/" whole.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}
} // namespace

std::string Paths::persistentDataPath()
{
    fs::path moved = MovedDataDir();
    return Ensure(moved.empty() ? XdgDir("XDG_DATA_HOME", ".local/share") : moved);
}

std::string Paths::temporaryCachePath()
{
    fs::path moved = MovedDataDir();
    return Ensure(moved.empty() ? XdgDir("XDG_CACHE_HOME", ".cache") : moved / "cache");
}

void Paths::SetDataDir(const std::string& dir) { DataDirOverride() = dir; }

std::string Paths::MapFolder(const std::string& mapName)
{
    std::string name = mapName;
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    // With the separators gone, "a/b" is already "a_b"; only a whole name of "." or ".." could
    // still point elsewhere.
    if (name.empty() || name == "." || name == "..")
        name = "_";
    if (name != mapName)
        Log::Warning("Map name \"" + mapName + "\" cannot name a folder; using \"" + name + "\"");
    return Ensure(fs::path(persistentDataPath()) / name) + "/";
}

std::optional<fs::path> Paths::ResolveDataFile(const std::string& file)
{
    fs::path root = fs::path(persistentDataPath()).lexically_normal();
    fs::path p = fs::path(file).is_absolute() ? fs::path(file) : root / file;
    // Folds ".." before the comparison: with root /d/lavoura, "../x" becomes /d/x and differs at
    // the second name. Comparing part by part also refuses /d/lavoura2/x, which a plain text
    // prefix test would accept.
    p = p.lexically_normal();
    // Inside means: every part of the root, then at least one more part.
    auto r = root.begin(), q = p.begin();
    for (; r != root.end() && q != p.end(); ++r, ++q)
        if (*r != *q)
            break;
    // A trailing slash yields an empty last part, so the root written as "/d/lavoura/" is refused
    // too.
    if (r == root.end() && q != p.end() && !q->empty())
        return p;
    Log::Error("Refused the file \"" + file + "\": it is outside the data folder " + root.string());
    return std::nullopt;
}
} // namespace engine
