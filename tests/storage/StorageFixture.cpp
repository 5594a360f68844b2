/*
 * Gives each storage test its own empty data folder and collects the log lines it causes. SetUp
 * points Paths and PlayerPrefs at that folder before it starts listening to the log; TearDown
 * undoes this and deletes the folder. The file helpers work on the disk directly, so tests can
 * check what the storage code really wrote.
 */
#include "StorageFixture.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"

namespace fs = std::filesystem;

void StorageFixture::SetUp()
{
    static std::atomic<int> counter{0};
    // The process id keeps parallel test runs apart and the counter the tests within one run. A
    // folder left under the same name is removed first.
    dataDir_ =
        fs::temp_directory_path() / ("lavoura-storage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    engine::Paths::SetDataDir(dataDir_.string());
    engine::PlayerPrefs::Reset();
    engine::Log::SetMinimumKindOnStderr(engine::LogKind::Exception);
    logSub_ = engine::LogSubscription([this](const std::string& text, const std::string&, engine::LogKind kind)
                                      { log_.emplace_back(kind, text); });
}

void StorageFixture::TearDown()
{
    // The callback writes to this object's log_, so it ends before the rest is taken down.
    logSub_.Reset();
    engine::Log::SetMinimumKindOnStderr(engine::LogKind::Log);
    // Unsaved preferences are dropped before the folder changes, because a change of folder writes
    // them out.
    engine::PlayerPrefs::Reset();
    engine::Paths::SetDataDir("");
    std::error_code ec;
    // Owner rights are added so that a locked folder can still be deleted; errors go to ec and do
    // not throw.
    fs::permissions(dataDir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dataDir_, ec);
}

std::string StorageFixture::ReadText(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void StorageFixture::WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> StorageFixture::FilesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The order of a directory listing is not specified, so it is sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

bool StorageFixture::Logged(engine::LogKind kind, const std::string& part) const
{
    return std::any_of(log_.begin(), log_.end(),
                       [&](const auto& line)
                       { return line.first == kind && line.second.find(part) != std::string::npos; });
}
