/*
 * Runs the farmer's rifle: drawing, firing a ray, reloading one cartridge at a time and keeping
 * the reserve in PlayerPrefs. LateUpdate stores on-screen taps, and the next Update merges them
 * with the other inputs. Update ignores input until LoadStartDelay has set ready_ and the player's
 * record says he has the weapon. canShoot blocks the next shot until ResetShoot, and isReloading
 * blocks all input until EndReload, so a new way out of either state must go through its release.
 */
#include "player/PlayerGunManager.h"

#include <algorithm>

#include "core/InputSystemGameProvider_Quorvane.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Format.h"
#include "engine/ui/OnScreenStick.h"
#include "livestock/Food.h"
#include "livestock/WildAnimal.h"
#include "player/PlayerController.h"
#include "vehicles/InputVehicles.h"

using namespace engine;

void PlayerGunManager::Reflect(TypeInfo<PlayerGunManager>& type)
{
    // The methods at the end are the ones Invoke and CancelInvoke name by string, so a rename has
    // to be made in both places.
    type.Field("fireRatePerMinute", &PlayerGunManager::fireRatePerMinute)
        .Field("magazineCapacity", &PlayerGunManager::magazineCapacity)
        .Field("reloadDuration", &PlayerGunManager::reloadDuration)
        .Field("maxShootDistance", &PlayerGunManager::maxShootDistance)
        .Field("impactForce", &PlayerGunManager::impactForce)
        .Field("damage", &PlayerGunManager::damage)
        .Field("positionSmooth", &PlayerGunManager::positionSmooth)
        .Field("rotationSmooth", &PlayerGunManager::rotationSmooth)
        .Field("playerCamera", &PlayerGunManager::playerCamera)
        .Field("weaponAnimator", &PlayerGunManager::weaponAnimator)
        .Field("SecondAnimator", &PlayerGunManager::SecondAnimator)
        .Field("muzzleFlash", &PlayerGunManager::muzzleFlash)
        .Field("reloadSource", &PlayerGunManager::reloadSource)
        .Field("getWeaponSource", &PlayerGunManager::getWeaponSource)
        .Field("weaponTransform", &PlayerGunManager::weaponTransform)
        .Field("weaponTarget", &PlayerGunManager::weaponTarget)
        .Field("particleImpact", &PlayerGunManager::particleImpact)
        .Field("UI_Gun", &PlayerGunManager::UI_Gun)
        .Field("ammoStatsLabel", &PlayerGunManager::ammoStatsLabel)
        .Field("ammoReserveLabel", &PlayerGunManager::ammoReserveLabel)
        .Method("ResetShoot", &PlayerGunManager::ResetShoot)
        .Method("ShowOrHideWeapon", &PlayerGunManager::ShowOrHideWeapon)
        .Method("LoadStartDelay", &PlayerGunManager::LoadStartDelay)
        .Method("HideMuzzleFlash", &PlayerGunManager::HideMuzzleFlash);
}

// A rate per minute: 120 a minute leaves half a second between shots. A rate of 0 or less keeps the
// default rate's second.
float PlayerGunManager::PauseAfterShot(float ratePerMinute)
{
    return ratePerMinute > 0.0f ? 60.0f / ratePerMinute : 1.0f;
}

void PlayerGunManager::Start()
{
    _controller = GetComponent<PlayerController>();
    // The magazine starts full each time; only the reserve is stored between sessions.
    currentAmmo = magazineCapacity;
    if (Transform* model = weaponTransform.get())
        model->gameObject()->SetActive(hasWeapon);
    if (GameObject* ui = UI_Gun.get())
        ui->SetActive(false);
    ammoReserve = PlayerPrefs::GetInt(kReserveKey, kDefaultReserve);
    Invoke("LoadStartDelay", kStartDelay);
}

void PlayerGunManager::LoadStartDelay()
{
    // From here on the record is the controller's own, shared and not copied; Update refreshes it
    // in case it is replaced.
    if (PlayerController* c = _controller.get())
        playerData = c->playerData;
    // Worked out once, so a later change of fireRatePerMinute does not alter the pause.
    recoilDuration = PauseAfterShot(fireRatePerMinute);
    ready_ = true;
}

// -----------------------------------------------------------------------------------------------------
// Each frame

void PlayerGunManager::LateUpdate()
{
    // The flag holds a tap until the next Update takes it.
    drawTapped_ = drawTapped_ || OnScreenControls::GetButtonDown("GetWeapon");
    shotTapped_ = shotTapped_ || OnScreenControls::GetButtonDown("Shot");
    reloadTapped_ = reloadTapped_ || OnScreenControls::GetButtonDown("Reload");
}

void PlayerGunManager::Update()
{
    const bool drawTap = drawTapped_, shotTap = shotTapped_, reloadTap = reloadTapped_;
    // Cleared before the early returns, so a tap made during a reload is dropped and does not act
    // afterwards.
    drawTapped_ = shotTapped_ = reloadTapped_ = false;
    // The game state may hand the controller a new record when it loads.
    if (ready_)
        if (PlayerController* c = _controller.get(); c && c->playerData)
            playerData = c->playerData;
    // playerData->hasWeapon says he owns the rifle; the member hasWeapon, tested further down,
    // says it is drawn.
    if (!ready_ || !playerData || !playerData->hasWeapon || isReloading)
        return;

    const InputSystemGameProvider_Quorvane* in = InputSystemGameProvider_Quorvane::Instance.get();
    const bool draw = drawTap || (in && in->getWeapon());
    // Only the change from released to pressed counts, so holding the key toggles once.
    if (draw && !lastWeaponButton)
    {
        weaponEquipped = !weaponEquipped;
        ToggleWeapon();
    }
    lastWeaponButton = draw;
    // Firing, reloading and following the target all need the rifle in hand.
    if (!hasWeapon)
        return;

    const InputVehicles* hub = InputVehicles::Instance.get();
    const bool mouseScheme = hub && hub->steeringType == InputVehicles::SteeringType::Mouse;
    // An on-screen tap fires under every scheme. Otherwise the mouse scheme takes a left click and
    // the others ask the input provider.
    const bool fire = shotTap || (mouseScheme ? Input::GetMouseButtonDown(0) : (in && in->shotWeapon()));
    if (fire && canShoot)
        Shoot();
    const bool reload = reloadTap || (in && in->reloadWeapon());
    if (reload && !isReloading)
        StartCoroutine(Reload());
    if (weaponTarget)
        FollowWeaponTarget();
}

void PlayerGunManager::FollowWeaponTarget()
{
    Transform* model = weaponTransform.get();
    Transform* target = weaponTarget.get();
    if (!model || !target)
        return;
    const float dt = Time::deltaTime;
    // Closes a share of the gap per frame: with positionSmooth 10 and a frame of 0.02 s, a fifth.
    // The clamp keeps a long frame from overshooting.
    model->SetPosition(Vector3::Lerp(model->position(), target->position(), Mathf::Clamp01(dt * positionSmooth)));
    model->SetRotation(Quaternion::Slerp(model->rotation(), target->rotation(), dt * rotationSmooth));
}

// -----------------------------------------------------------------------------------------------------
// Drawing, firing, reloading

void PlayerGunManager::Fire(const char* trigger)
{
    // Both animators get the same trigger to stay in step, and either may be unset.
    for (const Ref<Animator>& a : {weaponAnimator, SecondAnimator})
        if (Animator* anim = a.get())
            anim->SetTrigger(trigger);
}

void PlayerGunManager::ToggleWeapon()
{
    hasWeapon = !hasWeapon;
    if (AudioSource* s = getWeaponSource.get())
        s->Play();
    if (hasWeapon)
    {
        // A holster swap still pending would hide the rifle just drawn.
        CancelInvoke("ShowOrHideWeapon");
        ShowOrHideWeapon();
        Fire("GetArm");
        UpdateUIGun();
    }
    else
    {
        // The model stays visible for the delay while HideArm is triggered. The delayed call reads
        // hasWeapon when it runs, not the value it has now.
        Invoke("ShowOrHideWeapon", kHolsterSwapDelay);
        Fire("HideArm");
        if (GameObject* ui = UI_Gun.get())
            ui->SetActive(false);
    }
}

void PlayerGunManager::ShowOrHideWeapon()
{
    if (Transform* model = weaponTransform.get())
        model->gameObject()->SetActive(hasWeapon);
}

void PlayerGunManager::Shoot()
{
    if (!canShoot)
        return;
    // An empty magazine leaves canShoot untouched and starts no reload, so he can reload straight
    // away.
    if (currentAmmo <= 0)
    {
        Log::Info("Sem balas no pente! Aperte Reload.");
        return;
    }
    --currentAmmo;
    // Blocked from here until the ResetShoot invoked at the end, whether or not the ray hits.
    canShoot = false;
    if (GameObject* flash = muzzleFlash.get())
    {
        flash->SetActive(true);
        Invoke("HideMuzzleFlash", kFlashSeconds);
    }
    Fire("Shot");
    UpdateUIGun();

    const Camera* cam = playerCamera.get();
    // Aims through the middle of the screen; without a camera the shot leaves along the body's
    // forward direction.
    const Ray ray =
        cam ? cam->ViewportPointToRay({0.5f, 0.5f, 0.0f}) : Ray(transform()->position(), transform()->forward());
    RayHit hit;
    // A shot goes through trigger volumes: they are not things.
    if (Physics::Raycast(ray.origin, ray.direction, hit, maxShootDistance, LayerMask(Physics::kDefaultRaycastLayers),
                         QueryTriggerInteraction::Ignore) &&
        hit.collider)
    {
        if (ParticleSystem* impact = particleImpact.get())
        {
            // Turns the effect's up axis to the surface normal, so it sprays away from whatever
            // was hit.
            impact->transform()->SetPositionAndRotation(hit.point,
                                                        Quaternion::FromToRotation(Vector3::up(), hit.normal));
            impact->Play();
        }
        // A push over one physics step: as a whole impulse, 500 would throw a capybara at 10 m/s.
        if (Rigidbody* body = hit.rigidbody)
            body->AddForceAtPosition(ray.direction * impactForce, hit.point, ForceMode::Force);
        // Searches upward because the collider may sit on a child of the animal.
        if (WildAnimal* animal = hit.collider->GetComponentInParent<WildAnimal>())
            animal->TakeDamage(damage);
    }
    // A rate of 120 a minute brings the next shot after 0.5 s. This must run after each shot
    // fired, or the rifle stays blocked.
    Invoke("ResetShoot", recoilDuration);
}

void PlayerGunManager::ResetShoot() { canShoot = true; }

void PlayerGunManager::HideMuzzleFlash()
{
    if (GameObject* flash = muzzleFlash.get())
        flash->SetActive(false);
}

Routine PlayerGunManager::Reload()
{
    // Leaves before isReloading is set, so a full magazine or an empty reserve needs no EndReload.
    if (currentAmmo >= magazineCapacity || ammoReserve <= 0)
    {
        Log::Info("Sem necessidade de recarregar.");
        co_return;
    }
    isReloading = true;
    if (AudioSource* s = reloadSource.get())
        s->gameObject()->SetActive(true);
    Log::Info("Recarregando...");
    // With a capacity of 10, 7 loaded and 2 in reserve, min(3, 2) loads 2. The number is fixed
    // here, so a box picked up meanwhile does not lengthen this reload.
    const int toLoad = std::min(magazineCapacity - currentAmmo, ammoReserve);
    for (int i = 0; i < toLoad; ++i)
    {
        Fire("Reload");
        if (AudioSource* s = reloadSource.get())
            s->Play();
        co_await WaitForSeconds(reloadDuration);
        // Moved only after the wait and with nothing awaited in between, so an interrupted reload
        // neither loses nor doubles a cartridge.
        --ammoReserve;
        ++currentAmmo;
        UpdateUIGun();
        if (ammoReserve <= 0)
            break;
    }
    Log::Info("Recarga completa!");
    EndReload();
}

void PlayerGunManager::EndReload()
{
    isReloading = false;
    if (AudioSource* s = reloadSource.get())
        s->gameObject()->SetActive(false);
    // Shots do not touch the reserve, so it needs saving only here and when a box is picked up.
    SaveReserve();
}

// Getting into a vehicle switches the farmer off, and his routines with him: a reload cut short ends here,
// keeping the cartridges already loaded, so the rifle works again when he gets out.
void PlayerGunManager::OnDisable()
{
    if (isReloading)
        EndReload();
}

void PlayerGunManager::SaveReserve() const
{
    PlayerPrefs::SetInt(kReserveKey, ammoReserve);
    PlayerPrefs::Save();
}

void PlayerGunManager::UpdateUIGun()
{
    // Also switches the panel on, so this is called only while the rifle is drawn.
    if (GameObject* ui = UI_Gun.get())
        ui->SetActive(true);
    if (Text* label = ammoStatsLabel.get())
        label->text = Format(Culture::PtBR(), "{0}/{1}", currentAmmo, magazineCapacity);
    if (Text* label = ammoReserveLabel.get())
        label->text = Format(Culture::PtBR(), "{0}", ammoReserve);
}

// -----------------------------------------------------------------------------------------------------
// Ammunition boxes

void PlayerGunManager::OnTriggerEnter(Collider* other)
{
    if (!other || !other->CompareTag("Ammo"))
        return;
    Food* box = other->GetComponentInParent<Food>();
    // A box already used up lives on until its destruction is carried out; a second contact in
    // that time must not count again.
    if (!box || box->gameObject()->destroyPending())
        return;
    ammoReserve += box->foodAmount;
    // Only the label is refreshed: UpdateUIGun would also show the panel, even with the rifle put
    // away.
    if (Text* label = ammoReserveLabel.get())
        label->text = Format(Culture::PtBR(), "{0}", ammoReserve);
    box->UseUp();
    // Saved at once, because the box is gone and its cartridges exist only in this count.
    SaveReserve();
}
