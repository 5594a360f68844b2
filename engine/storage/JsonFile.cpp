#include "engine/storage/JsonFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/runtime/Log.h"

namespace fs = std::filesystem;

namespace engine
{
namespace
{
std::string Errno() { return std::strerror(errno); }

/// "<name>.corrupt", or "<name>.corrupt2"... when an older one is kept there.
fs::path CorruptName(const fs::path& path)
{
    fs::path aside = path.string() + ".corrupt";
    for (int n = 2; fs::exists(aside) && n < 1000; ++n)
        aside = path.string() + ".corrupt" + std::to_string(n);
    return aside;
}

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
} // namespace

JsonFile::Status JsonFile::Read(const fs::path& path, nlohmann::json& out)
{
    std::error_code ec;
    if (!fs::exists(path, ec))
        return ec ? Status::Unreadable : Status::Absent;
    if (!fs::is_regular_file(path, ec))
    {
        Log::Error("Cannot read " + path.string() + ": not a file");
        return Status::Unreadable;
    }
    std::string text;
    bool read = false;
    try
    {
        std::ifstream in(path, std::ios::binary);
        if (in)
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        read = in.is_open() && !in.bad();
    }
    catch (const std::exception&)
    {
    }
    if (!read)
    {
        Log::Error("Cannot read " + path.string() + ": " + Errno());
        return Status::Unreadable;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        fs::path aside = CorruptName(path);
        fs::rename(path, aside, ec);
        Log::Error("The file " + path.string() + " is damaged (not a JSON document); " +
                   (ec ? "it could not be moved aside: " + ec.message() : "moved aside as " + aside.string()) +
                   "; reading it as empty");
        // When it could not be moved, keep it from being overwritten.
        return ec ? Status::Unreadable : Status::Absent;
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
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path.string() + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        Log::Error("Cannot write " + path.string() + ": cannot create " + tmp.string() + ": " + Errno());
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
} // namespace engine
