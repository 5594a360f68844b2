/*
 * Serves the game's desktop requests: deferred calls, digests, zip archives and showing a folder.
 * Shared state sits in function-local statics without a lock, so callers belong on the main loop's
 * thread. Post fills a queue that BeginFrame drains at the next frame, and OpenFolder leaves child
 * process ids that BeginFrame later reaps. Until InstallPlatformModule sets the headless flag, it
 * reads true.
 */
#include "engine/platform/Platform.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <set>

#include <openssl/evp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <zip.h>

#include "engine/platform/PlatformModule.h"
#include "engine/reflect/JsonText.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/Paths.h"

extern char** environ;

namespace engine
{
namespace
{
// The weak pointer lets a queued call lapse with its owner instead of keeping that owner alive.
struct Posted
{
    std::weak_ptr<void> owner;
    std::function<void()> fn;
};
std::deque<Posted>& Queue()
{
    static std::deque<Posted> q;
    return q;
}
std::vector<std::string>& Opened()
{
    static std::vector<std::string> v;
    return v;
}
std::vector<pid_t>& Children()
{
    static std::vector<pid_t> v;
    return v;
}
bool& Headless()
{
    static bool h = true;
    return h;
}
} // namespace

void PlatformModule::BeginFrame()
{
    // Only what was posted before this frame runs now; what those calls post waits for the next frame.
    std::deque<Posted> now;
    now.swap(Queue());
    // The locked pointer is held through the call, so the owner cannot be destroyed while fn runs.
    for (Posted& p : now)
        if (auto alive = p.owner.lock())
            p.fn();
    for (auto it = Children().begin(); it != Children().end();)
    {
        int status = 0;
        // With WNOHANG the frame never waits: 0 means the child still runs, while its id (now
        // reaped) or -1 drops the entry.
        if (waitpid(*it, &status, WNOHANG) != 0)
            it = Children().erase(it);
        else
            ++it;
    }
    PumpPicker();
}

// Drops every queued call, even one whose owner outlives the scene.
void PlatformModule::SceneUnloading() { Queue().clear(); }

namespace platform
{
void Post(std::weak_ptr<void> owner, std::function<void()> fn) { Queue().push_back({std::move(owner), std::move(fn)}); }

bool headless() { return Headless(); }

std::string DigestHex(DigestKind kind, std::string_view bytes)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    const EVP_MD* md = kind == DigestKind::Md5 ? EVP_md5() : EVP_sha256();
    if (!EVP_Digest(bytes.data(), bytes.size(), out, &len, md, nullptr))
        return {};
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned int i = 0; i < len; ++i)
    {
        // High nibble first: byte 0xA7 gives index 10, 'a', then index 7, '7'.
        s += hex[out[i] >> 4];
        s += hex[out[i] & 15];
    }
    return s;
}

bool ZipFiles(const std::string& archivePath, const std::vector<std::string>& files, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(archivePath, ec))
    {
        error = "o arquivo já existe: " + archivePath;
        return false;
    }
    std::set<std::string> names;
    for (const std::string& f : files)
    {
        if (!fs::is_regular_file(f, ec))
        {
            error = "não é um arquivo: " + f;
            return false;
        }
        // Entries are stored by base name alone, so a/log.txt and b/log.txt would collide.
        // Checking before zip_open means a refusal leaves nothing on disk.
        if (!names.insert(fs::path(f).filename().string()).second)
        {
            error = "dois arquivos com o nome " + fs::path(f).filename().string();
            return false;
        }
    }
    int code = 0;
    // ZIP_EXCL makes the open fail if the archive has appeared since the check above.
    zip_t* z = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!z)
    {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        error = std::string("não foi possível criar o arquivo: ") + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return false;
    }
    for (const std::string& f : files)
    {
        // Offset 0 and length -1 take the whole file. Its bytes are read only in zip_close, so the
        // file must stay in place until then.
        zip_source_t* src = zip_source_file(z, f.c_str(), 0, -1);
        if (!src || zip_file_add(z, fs::path(f).filename().string().c_str(), src, ZIP_FL_ENC_UTF_8) < 0)
        {
            // A successful add hands the source to the archive; after a failed one it is still
            // ours to free.
            if (src)
                zip_source_free(src);
            // The message is copied first because zip_discard frees z and its error text.
            error = std::string("não foi possível juntar ") + f + ": " + zip_strerror(z);
            zip_discard(z);
            fs::remove(archivePath, ec);
            return false;
        }
    }
    if (zip_close(z) != 0)
    {
        error = std::string("não foi possível gravar o arquivo: ") + zip_strerror(z);
        zip_discard(z);
        fs::remove(archivePath, ec);
        return false;
    }
    return true;
}

void OpenFolder(const std::string& folder)
{
    // Noted before the headless check, so the list grows in both modes.
    Opened().push_back(folder);
    if (Headless())
        return;
    std::string prog = "xdg-open", arg = folder;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
    {
        Log::Warning("Não foi possível abrir a pasta " + folder);
        return;
    }
    Children().push_back(pid);
}

const std::vector<std::string>& openedFolders() { return Opened(); }
void ClearOpenedFolders() { Opened().clear(); }
} // namespace platform

void InstallPlatformModule(Runtime& runtime, bool headless)
{
    Headless() = headless;
    // Calls left from an earlier runtime must not run in this one.
    Queue().clear();
    runtime.AddModule(std::make_unique<PlatformModule>());
    RegisterPlatformTypes();
}
} // namespace engine
