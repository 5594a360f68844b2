#pragma once
#include "engine/content/RefCodec.h"
#include "engine/scene/Component.h"

/// Shows and hides the cartridge in the hand while the rifle is reloaded; called at points of the reload
/// motion.
class AnimatorEvents : public engine::Behaviour
{
    ENGINE_COMPONENT(AnimatorEvents, engine::Behaviour)
  public:
    engine::Ref<engine::GameObject> bullet;

    static void Reflect(engine::TypeInfo<AnimatorEvents>& type)
    {
        type.Field("bullet", &AnimatorEvents::bullet)
            .Method("ShowBullet", &AnimatorEvents::ShowBullet)
            .Method("HideBullet", &AnimatorEvents::HideBullet);
    }
    void ShowBullet()
    {
        if (engine::GameObject* b = bullet.get())
            b->SetActive(true);
    }
    void HideBullet()
    {
        if (engine::GameObject* b = bullet.get())
            b->SetActive(false);
    }
};
