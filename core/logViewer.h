#pragma once
#include <string>
#include <thread>

#include "engine/runtime/Log.h"
#include "engine/scene/Component.h"

/// Shows the last log message on screen while showLog is set (a debugging aid placed in the scene).
class logViewer : public engine::Behaviour
{
    ENGINE_COMPONENT(logViewer, engine::Behaviour)
  public:
    bool showLog = false;
    static inline std::string scene;
    std::string output;
    std::string stack;

    static void Reflect(engine::TypeInfo<logViewer>& type);

  protected:
    void OnEnable() override;
    void OnGUI() override;
    void OnDisable() override;

  private:
    engine::LogSubscription subscription_;
    std::thread::id mainThread_;
};
