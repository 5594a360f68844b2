#include "engine/storage/JsonFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/reflect/JsonText.h"
#include "engine/runtime/Log.h"
#include "engine/storage/DataFolderLock.h"

namespace fs = std::filesystem;

namespace engine
{
namespace
{
std::string Errno(int err = errno) { return std::strerror(err); }

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty())
    {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

/// Makes the rename itself durable.
void SyncFolder(const fs::path& dir)
{
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

/// Renames from to to unless to exists; errno is set on failure (EEXIST when taken).
bool RenameNoReplace(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link fails on a taken name just the same.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

/// Moves from to the first free name of "<base>.corrupt", "<base>.corrupt2"...; an older file aside is never
/// replaced, however many there are. The new name, or empty with errno set.
fs::path MoveAside(const fs::path& from, const fs::path& base)
{
    for (long n = 1; n < LONG_MAX; ++n)
    {
        fs::path aside = base.string() + ".corrupt" + (n == 1 ? std::string() : std::to_string(n));
        if (RenameNoReplace(from, aside))
            return aside;
        if (errno != EEXIST)
            return {};
    }
    errno = EEXIST;
    return {};
}

/// A temporary name beside path that no other write, in this process or another, uses.
fs::path TempName(const fs::path& path)
{
    static std::atomic<unsigned long> counter{0};
    return path.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
}

/// The whole file; false with errno's text in why when it cannot be read.
bool ReadBytes(const fs::path& path, std::string& text, std::string& why)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        why = Errno();
        return false;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        text.reserve(static_cast<std::size_t>(st.st_size)); // what the file itself holds
    char buf[1 << 16];
    for (;;)
    {
        ssize_t n = ::read(fd, buf, sizeof(buf));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            why = Errno();
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}
} // namespace

JsonFile::Status JsonFile::Read(const fs::path& path, nlohmann::json& out)
{
    std::error_code ec;
    if (!fs::exists(path, ec))
    {
        if (ec)
            Log::Error("Cannot read " + path.string() + ": " + ec.message());
        return ec ? Status::Unreadable : Status::Absent;
    }
    if (!fs::is_regular_file(path, ec))
    {
        Log::Error("Cannot read " + path.string() + ": not a file");
        return Status::Unreadable;
    }
    std::string text, why;
    if (!ReadBytes(path, text, why))
    {
        Log::Error("Cannot read " + path.string() + ": " + why);
        return Status::Unreadable;
    }
    nlohmann::json doc;
    std::string error;
    const bool parsed = JsonText::Parse(text, doc, error);
    text = std::string(); // the document alone from here on
    if (!parsed || !doc.is_object())
    {
        const std::string what = parsed ? "not a JSON object" : error;
        if (DataFolderLock::Blocks(path))
        {
            // The folder belongs to the other game; it decides what becomes of the file.
            Log::Error("The file " + path.string() + " is damaged (" + what + "); left as it is");
            return Status::Unreadable;
        }
        fs::path aside = MoveAside(path, path);
        const int err = errno;
        Log::Error("The file " + path.string() + " is damaged (" + what + "); " +
                   (aside.empty() ? "it could not be moved aside: " + Errno(err) : "moved aside as " + aside.string()) +
                   "; reading it as empty");
        // When it could not be moved, keep it from being overwritten.
        return aside.empty() ? Status::Unreadable : Status::Absent;
    }
    out = std::move(doc);
    return Status::Ok;
}

bool JsonFile::Write(const fs::path& path, const nlohmann::json& doc, bool pretty)
{
    std::string text;
    try
    {
        text = doc.dump(pretty ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    catch (const std::exception& e)
    {
        Log::Error("Cannot write " + path.string() + ": " + e.what());
        return false;
    }
    return WriteAtomic(path, text);
}

bool JsonFile::WriteAtomic(const fs::path& path, std::string_view bytes)
{
    if (DataFolderLock::Blocks(path))
    {
        Log::Error("Not writing " + path.string() + ": the game is already open on this data folder");
        return false;
    }
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    const fs::path tmp = TempName(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        Log::Error("Cannot write " + path.string() + ": cannot create " + tmp.string() + ": " + Errno() +
                   "; the previous file is kept");
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    std::string why = ok ? std::string() : Errno();
    if (ok && ::fsync(fd) != 0)
    {
        ok = false;
        why = Errno();
    }
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        why = Errno();
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0)
    {
        ok = false;
        why = Errno();
    }
    if (!ok)
    {
        ::unlink(tmp.c_str());
        Log::Error("Cannot write " + path.string() + ": " + why + "; the previous file is kept");
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

fs::path JsonFile::KeepCopy(const fs::path& path)
{
    if (DataFolderLock::Blocks(path))
        return {};
    const fs::path tmp = TempName(path);
    std::error_code ec;
    fs::copy_file(path, tmp, fs::copy_options::none, ec);
    fs::path aside;
    if (!ec)
    {
        int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
        {
            ::fsync(fd);
            ::close(fd);
        }
        aside = MoveAside(tmp, path);
        if (aside.empty())
            ec = std::error_code(errno, std::generic_category());
    }
    if (aside.empty())
    {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        Log::Error("Cannot keep a copy of " + path.string() + ": " + ec.message());
        return {};
    }
    SyncFolder(path.parent_path());
    return aside;
}
} // namespace engine
