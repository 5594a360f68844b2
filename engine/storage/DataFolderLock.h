#pragma once
#include <filesystem>
#include <string>

namespace engine
{
/// One running game per data folder. The game takes the lock at start; a second game on the same folder
/// finds it taken, reads what it needs but writes nothing there, so the two never replace each other's
/// saves. The lock goes with the process, even when it is killed.
class DataFolderLock
{
  public:
    enum class State
    {
        None,          ///< not asked for (tests, tools): files are written as usual
        Held,          ///< this process holds the folder
        HeldElsewhere, ///< another running game holds it: nothing is written there
    };

    /// Takes the lock on the folder. When held, leftover temporary files of writes that a killed run left
    /// behind are removed. When another game holds it, says so in the log.
    static State Acquire(const std::string& folder);
    /// Lets the lock go (tests; the process end does the same).
    static void Release();
    static State state();
    /// True when another running game holds the folder that holds path: nothing may be written there.
    static bool Blocks(const std::filesystem::path& path);
    /// The sentence the screen shows while another game holds the folder; empty otherwise.
    static std::string Notice();
};
} // namespace engine
