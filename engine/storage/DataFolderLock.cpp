#include "engine/storage/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/runtime/Log.h"

namespace fs = std::filesystem;

namespace engine
{
namespace
{
constexpr const char* kLockName = "lavoura.lock";

struct LockState
{
    DataFolderLock::State state = DataFolderLock::State::None;
    fs::path folder;
    int fd = -1;
    std::string owner; // the other game's process id, when known
};

LockState& Lock()
{
    static LockState s;
    return s;
}

bool Inside(const fs::path& path, const fs::path& folder)
{
    auto p = path.begin(), f = folder.begin();
    for (; f != folder.end() && p != path.end(); ++f, ++p)
        if (*f != *p)
            return false;
    return f == folder.end();
}

fs::path Normal(const fs::path& p)
{
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

/// A temporary file of ours: "<name>.<process>-<n>.tmp", or "<name>.qxv.tmp" / "<name>.json.tmp" as older
/// builds named them. Anything else that ends in ".tmp" is not ours to remove.
bool IsOurTemporary(const fs::path& p)
{
    if (p.extension() != ".tmp")
        return false;
    const fs::path stem = p.stem();
    if (stem.extension() == ".qxv" || stem.extension() == ".json")
        return true;
    const std::string tag = stem.extension().string(); // ".<process>-<n>"
    const std::size_t dash = tag.find('-');
    auto digits = [](const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == s.npos; };
    return dash != std::string::npos && digits(tag.substr(1, dash - 1)) && digits(tag.substr(dash + 1));
}

/// Writes that a killed run cut short leave their temporary file beside the target; with the folder held,
/// none of them belongs to a write still under way. Only the folder and its map folders are looked at.
void RemoveLeftovers(const fs::path& folder)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec))
    {
        if (it.depth() >= 1)
            it.disable_recursion_pending();
        const fs::path& p = it->path();
        if (it->is_symlink(ec) || !it->is_regular_file(ec) || !IsOurTemporary(p))
            continue;
        std::error_code rm;
        if (fs::remove(p, rm))
            Log::Info("Removed " + p.string() + ", left by a write that did not finish");
        else if (rm)
            Log::Warning("Cannot remove the leftover " + p.string() + ": " + rm.message());
    }
}
} // namespace

DataFolderLock::State DataFolderLock::Acquire(const std::string& folder)
{
    Release();
    LockState& s = Lock();
    s.folder = Normal(folder);
    const fs::path file = s.folder / kLockName;
    std::error_code ec;
    fs::create_directories(s.folder, ec);
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        // Without a lock file nothing can be told apart; the writes themselves will say what fails.
        Log::Warning("Cannot open the lock " + file.string() + ": " + std::strerror(errno));
        return s.state = State::None;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int err = errno;
        char buf[32] = {};
        ssize_t n = ::pread(fd, buf, sizeof(buf) - 1, 0);
        ::close(fd);
        if (err != EWOULDBLOCK)
        {
            Log::Warning("Cannot lock " + file.string() + ": " + std::strerror(err));
            return s.state = State::None;
        }
        s.owner = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
        while (!s.owner.empty() && (s.owner.back() == '\n' || s.owner.back() == ' '))
            s.owner.pop_back();
        Log::Error("The game is already open on the data folder " + s.folder.string() +
                   (s.owner.empty() ? std::string() : " (process " + s.owner + ")") +
                   "; this session saves nothing there");
        return s.state = State::HeldElsewhere;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
        Log::Warning("Cannot note this process in " + file.string() + ": " + std::strerror(errno));
    s.fd = fd;
    s.state = State::Held;
    RemoveLeftovers(s.folder);
    return s.state;
}

void DataFolderLock::Release()
{
    LockState& s = Lock();
    if (s.fd >= 0)
        ::close(s.fd);
    s = LockState{};
}

DataFolderLock::State DataFolderLock::state() { return Lock().state; }

bool DataFolderLock::Blocks(const fs::path& path)
{
    const LockState& s = Lock();
    return s.state == State::HeldElsewhere && Inside(Normal(path), s.folder);
}

std::string DataFolderLock::Notice()
{
    const LockState& s = Lock();
    if (s.state != State::HeldElsewhere)
        return {};
    return "O jogo já está aberto nesta pasta de dados (" + s.folder.string() + "); esta sessão não salva nada.";
}
} // namespace engine
