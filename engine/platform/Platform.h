#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Runtime;

/// Stand-ins for the services a phone gives the game: digests, the file picker, zip archives, opening a
/// folder. Their answers reach the game on the main loop, in a later frame, and only while the caller lives.
namespace platform
{
/// Runs fn at the start of the next frame, unless owner has gone by then.
void Post(std::weak_ptr<void> owner, std::function<void()> fn);
/// True when the runtime draws nothing (tests): no window to pick files in, no program to open folders with.
bool headless();

enum class DigestKind
{
    Md5,
    Sha256
};
/// Lower-case hexadecimal digest of the bytes.
std::string DigestHex(DigestKind kind, std::string_view bytes);

/// Packs files into a new archive, each under its base name. Refused (false and the reason): an archive that
/// exists already, a missing or unreadable file, two files of one base name. A failed archive is removed.
bool ZipFiles(const std::string& archivePath, const std::vector<std::string>& files, std::string& error);

/// Asks the desktop to show a folder (xdg-open, started directly, no shell). Headless runs only note it.
void OpenFolder(const std::string& folder);
/// Folders asked for so far (headless runs).
const std::vector<std::string>& openedFolders();
void ClearOpenedFolders();
} // namespace platform

/// The native file picker: one file or several. Nothing (an empty optional) means the player cancelled.
/// Answers come from the scripted queue first (tests, and "file_picker.json" in the data folder for recorded
/// sessions: a list of picks, each a list of paths, [] for a cancel), else from the picker window.
class FilePicker
{
  public:
    using OneCallback = std::function<void(std::optional<std::string>)>;
    using ManyCallback = std::function<void(std::optional<std::vector<std::string>>)>;
    static void PickFile(OneCallback callback);
    static void PickFiles(ManyCallback callback);
    /// Queues the answer to the next pick; an empty list answers as a cancel.
    static void Script(std::vector<std::string> paths);
    static void ClearScript();
    /// True while the picker window is waiting for the player.
    static bool open();
};

void InstallPlatformModule(Runtime& runtime, bool headless);
} // namespace engine
