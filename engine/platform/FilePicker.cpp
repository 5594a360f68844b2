/*
 * Lets the player choose one or several files and hands the paths, or nothing on cancel, to a
 * callback. A request is answered from queued picks if there are some, as a cancel when headless,
 * and otherwise by a window for browsing folders. The window only records its answer; PumpPicker
 * collects it, closes the window and runs the callback. All of this shares one process-wide state,
 * so one request is pending at a time.
 */
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/FilePickerWindow.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformModule.h"
#include "engine/reflect/JsonText.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Paths.h"
#include "engine/ui/GUI.h"

namespace engine
{
namespace
{
struct PickerState
{
    // Each element answers one request in order; an empty list plays a cancel.
    std::deque<std::vector<std::string>> script;
    bool scriptFileRead = false;
    bool many = false;
    FilePicker::OneCallback one;
    FilePicker::ManyCallback several;
    Ref<FilePickerWindow> window;
};
PickerState& State()
{
    static PickerState s;
    return s;
}

// Picks a recorded session plays come from the data folder, read once per run.
void ReadScriptFile()
{
    PickerState& s = State();
    if (s.scriptFileRead)
        return;
    // Set before the file is opened, so a missing or malformed file is not tried again until
    // ClearScript resets the flag.
    s.scriptFileRead = true;
    const std::filesystem::path file = std::filesystem::path(Paths::persistentDataPath()) / "file_picker.json";
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    std::string error;
    if (!JsonText::Parse(text.str(), doc, error) || !doc.is_array())
    {
        Log::Warning("file_picker.json ignorado: não é uma lista de escolhas");
        return;
    }
    // An entry that is not a list still queues an empty pick, which keeps later picks in step:
    // [["/a"], null, ["/b"]] plays /a, a cancel, then /b.
    for (const auto& pick : doc)
    {
        std::vector<std::string> paths;
        if (pick.is_array())
            for (const auto& p : pick)
                if (p.is_string())
                    paths.push_back(p.get<std::string>());
        s.script.push_back(std::move(paths));
    }
}

void Answer(std::vector<std::string> paths, bool cancelled)
{
    PickerState& s = State();
    // Callbacks are moved out and the window released before either is called, so a callback can
    // start a new pick without this call wiping its state.
    auto one = std::move(s.one);
    auto several = std::move(s.several);
    s.one = nullptr;
    s.several = nullptr;
    if (GameObject* w = s.window ? s.window->gameObject() : nullptr)
        Destroy(w);
    s.window = nullptr;
    if (one)
        one(cancelled || paths.empty() ? std::nullopt : std::optional<std::string>(paths.front()));
    if (several)
        several(cancelled || paths.empty() ? std::nullopt : std::optional<std::vector<std::string>>(paths));
}

void Start(bool many)
{
    PickerState& s = State();
    // Picks from the file go behind those already queued by Script.
    ReadScriptFile();
    if (!s.script.empty())
    {
        std::vector<std::string> paths = std::move(s.script.front());
        s.script.pop_front();
        // Posting keeps the callback from running inside PickFile or PickFiles, as with an answer
        // from the window.
        platform::Post(ProcessToken(), [paths] { Answer(paths, paths.empty()); });
        return;
    }
    if (platform::headless())
    {
        platform::Post(ProcessToken(), [] { Answer({}, true); });
        return;
    }
    s.many = many;
    // A window still open is reused and reset; the earlier request's callback has been replaced by
    // then and gets no answer.
    if (!s.window)
    {
        GameObject* go = GameObject::Create("FilePicker");
        s.window = go->AddComponent<FilePickerWindow>();
    }
    s.window->Open(many);
}
} // namespace

void FilePicker::PickFile(OneCallback callback)
{
    // Dropping the other kind of callback ensures that one answer reaches only the newest request.
    State().several = nullptr;
    State().one = std::move(callback);
    Start(false);
}

void FilePicker::PickFiles(ManyCallback callback)
{
    State().one = nullptr;
    State().several = std::move(callback);
    Start(true);
}

void FilePicker::Script(std::vector<std::string> paths) { State().script.push_back(std::move(paths)); }

void FilePicker::ClearScript()
{
    State().script.clear();
    // The next pick reads the data folder's file again.
    State().scriptFileRead = false;
}

bool FilePicker::open() { return static_cast<bool>(State().window); }

void PlatformModule::PumpPicker()
{
    PickerState& s = State();
    // Polling here means the window is destroyed outside its own OnGUI. The answer is taken first
    // because Answer releases the window.
    if (s.window && s.window->answered())
    {
        auto [paths, cancelled] = s.window->TakeAnswer();
        Answer(std::move(paths), cancelled);
    }
}

void FilePickerWindow::Reflect(TypeInfo<FilePickerWindow>&) {}

void FilePickerWindow::Open(bool many)
{
    many_ = many;
    answered_ = false;
    selected_.clear();
    page_ = 0;
    // The starting folder is chosen only once per window, so reopening a live one stays where the
    // player was.
    if (folder_.empty())
    {
        const char* home = std::getenv("HOME");
        folder_ = home ? home : "/";
    }
    List();
}

std::pair<std::vector<std::string>, bool> FilePickerWindow::TakeAnswer()
{
    answered_ = false;
    return {std::move(answer_), cancelled_};
}

void FilePickerWindow::List()
{
    entries_.clear();
    std::error_code ec;
    // The error_code overload does not throw on a folder that cannot be opened; the list just
    // stays empty.
    for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        entries_.push_back({name, it->is_directory(ec)});
    }
    // Folders come first, then names by character code: folder "b" precedes file "a", and "Z"
    // precedes "a".
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.folder != b.folder ? a.folder : a.name < b.name; });
}

void FilePickerWindow::Finish(std::vector<std::string> paths, bool cancelled)
{
    answer_ = std::move(paths);
    cancelled_ = cancelled;
    answered_ = true;
}

void FilePickerWindow::OnGUI()
{
    // Nothing is drawn between the answer and its collection, so a second click cannot replace it.
    if (answered_)
        return;
    constexpr int kRows = 12;
    GUI::Window(
        4711, Rect(40, 40, 560, 520),
        [this](int)
        {
            GUI::Label(Rect(10, 30, 540, 24), folder_.string());
            if (GUI::Button(Rect(10, 60, 80, 28), ".."))
            {
                folder_ = folder_.parent_path();
                page_ = 0;
                List();
                // List has rebuilt entries_, so the rest of this pass is skipped.
                return;
            }
            // Page 1 starts at entry 12 and shows up to entry 23.
            const int first = page_ * kRows;
            for (int i = first; i < std::min<int>(first + kRows, static_cast<int>(entries_.size())); ++i)
            {
                const Entry& e = entries_[static_cast<std::size_t>(i)];
                const std::string path = (folder_ / e.name).string();
                // Selections are full paths, so ticks survive changes of page and folder.
                const bool chosen = std::find(selected_.begin(), selected_.end(), path) != selected_.end();
                const std::string label = (e.folder ? "[" + e.name + "]" : e.name) + (chosen ? "  ✓" : "");
                if (GUI::Button(Rect(10, 95 + float(i - first) * 30, 540, 28), label))
                {
                    if (e.folder)
                    {
                        folder_ /= e.name;
                        page_ = 0;
                        List();
                        // Leaving is required here: e refers into entries_, which List has just
                        // cleared.
                        return;
                    }
                    if (!many_)
                    {
                        Finish({path}, false);
                        return;
                    }
                    if (chosen)
                        selected_.erase(std::find(selected_.begin(), selected_.end(), path));
                    else
                        selected_.push_back(path);
                }
            }
            if (page_ > 0 && GUI::Button(Rect(10, 460, 60, 28), "<"))
                --page_;
            // With 24 entries, page 1 gives 2 * 12 < 24, which is false, so no empty third page is
            // offered.
            if ((page_ + 1) * kRows < static_cast<int>(entries_.size()) && GUI::Button(Rect(80, 460, 60, 28), ">"))
                ++page_;
            // OK with nothing ticked counts as a cancel.
            if (many_ && GUI::Button(Rect(330, 460, 100, 28), "OK"))
                Finish(selected_, selected_.empty());
            if (GUI::Button(Rect(440, 460, 110, 28), "Cancelar"))
                Finish({}, true);
        },
        many_ ? "Escolher arquivos" : "Escolher arquivo");
}
} // namespace engine
