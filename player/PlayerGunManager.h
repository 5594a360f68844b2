#pragma once
#include <memory>

#include "core/Animator.h"
#include "core/PlayerData.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/RefCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class PlayerController;

/// The farmer's hunting rifle: drawn and holstered with one control, fired along the middle of the view,
/// reloaded a cartridge at a time from a reserve kept in the preferences. Ammunition boxes he walks into go
/// into the reserve whether or not he owns the rifle.
class PlayerGunManager : public engine::Behaviour
{
    ENGINE_COMPONENT(PlayerGunManager, engine::Behaviour)
  public:
    float fireRatePerMinute = 60.0f;
    int ammoReserve = 20;
    int currentAmmo = 0;
    int magazineCapacity = 2;
    float reloadDuration = 3.0f; ///< seconds per cartridge
    float recoilDuration = 1.0f; ///< pause after a shot: 60 / fireRatePerMinute
    float maxShootDistance = 500.0f;
    float impactForce = 500.0f;
    float damage = 50.0f;
    float positionSmooth = 10.0f;
    float rotationSmooth = 10.0f;
    bool canShoot = true;
    bool isReloading = false;
    bool hasWeapon = false; ///< the rifle is drawn
    bool weaponEquipped = false;
    bool lastWeaponButton = false;
    std::shared_ptr<PlayerData> playerData; ///< the player record, known from 1 s after start

    engine::Ref<engine::Camera> playerCamera;
    engine::Ref<Animator> weaponAnimator;
    engine::Ref<Animator> SecondAnimator;
    engine::Ref<engine::GameObject> muzzleFlash;
    engine::Ref<engine::AudioSource> reloadSource;
    engine::Ref<engine::AudioSource> getWeaponSource;
    engine::Ref<engine::Transform> weaponTransform;
    engine::Ref<engine::Transform> weaponTarget;
    engine::Ref<engine::ParticleSystem> particleImpact;
    engine::Ref<engine::GameObject> UI_Gun;
    engine::Ref<engine::Text> ammoStatsLabel;
    engine::Ref<engine::Text> ammoReserveLabel;
    engine::Ref<PlayerController> _controller;

    static constexpr const char* kReserveKey = "AmmoReserve";
    static constexpr int kDefaultReserve = 20;
    static constexpr float kHolsterSwapDelay = 0.5f;
    static constexpr float kStartDelay = 1.0f;
    static constexpr float kFlashSeconds = 0.06f;

    static void Reflect(engine::TypeInfo<PlayerGunManager>& type);

    /// The pause after a shot for a firing rate per minute.
    static float PauseAfterShot(float ratePerMinute);

    void ToggleWeapon();
    void Shoot();
    engine::Routine Reload();
    void ResetShoot();
    void UpdateUIGun();
    void ShowOrHideWeapon();
    void FollowWeaponTarget();
    void LoadStartDelay();
    void HideMuzzleFlash();

  protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override;

  private:
    void Fire(const char* trigger);
    void EndReload();
    void SaveReserve() const;
    bool ready_ = false; ///< the record has been taken
    // On-screen presses arrive after Update; they are caught in LateUpdate and used in the next Update.
    bool drawTapped_ = false;
    bool shotTapped_ = false;
    bool reloadTapped_ = false;
};
