/*
 * Registers the clock group's eleven component types with the engine in a single call, which
 * RegisterCoreTypes makes after the prefab loader and before Animator.
 */
#include "core/ClockTypes.h"

#include "core/EnvironmentSampler.h"
#include "core/FastLoadScene.h"
#include "core/FollowCameraMain.h"
#include "core/HintLabel.h"
#include "core/InputSystemGameProvider_Quorvane.h"
#include "core/RainEffect.h"
#include "core/SceneController.h"
#include "core/TriggerEvent.h"
#include "core/UIInputChecker.h"
#include "core/WeatherManager.h"
#include "core/logViewer.h"

// Each type named here is a template argument, so its header must be included above; a component
// added to this group needs both lines.
void RegisterClockTypes()
{
    engine::RegisterType<WeatherManager>();
    engine::RegisterType<RainEffect>();
    engine::RegisterType<EnvironmentSampler>();
    engine::RegisterType<InputSystemGameProvider_Quorvane>();
    engine::RegisterType<SceneController>();
    engine::RegisterType<FastLoadScene>();
    engine::RegisterType<HintLabel>();
    engine::RegisterType<UIInputChecker>();
    engine::RegisterType<TriggerEvent>();
    engine::RegisterType<FollowCameraMain>();
    engine::RegisterType<logViewer>();
}
