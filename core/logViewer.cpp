/*
 * Copies the latest main-thread log message into output while showLog is set and draws it as a
 * label. The subscription made on enable lasts until disable.
 */
#include "core/logViewer.h"

#include "engine/runtime/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GUI.h"

using namespace engine;

void logViewer::Reflect(TypeInfo<logViewer>& type) { type.Field("showLog", &logViewer::showLog); }

void logViewer::OnEnable()
{
    Scene* open = SceneManager::GetActiveScene();
    scene = open ? open->name() : std::string();
    // Stored before subscribing, because the callback compares the logging thread's id with it.
    mainThread_ = std::this_thread::get_id();
    subscription_ = LogSubscription(
        [this](const std::string& text, const std::string& trace, LogKind)
        {
            // The audio thread may log too; the text is only ever touched on the main loop.
            if (!showLog || std::this_thread::get_id() != mainThread_)
                return;
            output = text;
            stack = trace;
        });
}

// The callback captures this, so the subscription must not outlast the component.
void logViewer::OnDisable() { subscription_.Reset(); }

void logViewer::OnGUI()
{
    GUI::Label(Rect(150.0f, 150.0f, static_cast<float>(Screen::width - 150), static_cast<float>(Screen::height - 150)),
               "Log: " + output);
}
