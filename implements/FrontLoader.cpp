/*
 * Turns the player's input into arm and bucket angles, and moves silage between ground piles, the
 * bucket and a trailer. FrontLoader::Update passes the tractor's active state to the bucket,
 * applies the input, then lets the bucket's tilt decide whether to pour. FillPlaneCollect::Update
 * runs its own timed checks for ground, nearest pile and scooping; the trailer and surface it
 * finds tell the loader where a pour goes. Both work on the bucket's one seedType, and the
 * emptying flag keeps scooping off while a ground pour runs. FrontalHook stands apart and only
 * toggles a joint object.
 */
#include "implements/FrontLoader.h"

#include <algorithm>
#include <cmath>

#include "core/InputSystemGameProvider_Quorvane.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/Toast.h"
#include "engine/ui/TouchButton.h"
#include "implements/HitchModule.h"
#include "implements/SilageManager.h"
#include "implements/Trailler_Quorvane.h"
#include "vehicles/InputVehicles.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

// ---- the bucket ----

void FillPlaneCollect::Reflect(TypeInfo<FillPlaneCollect>& type)
{
    type.Field("checkRadius", &FillPlaneCollect::checkRadius)
        .Field("checkInterval", &FillPlaneCollect::checkInterval)
        .Field("drainInterval", &FillPlaneCollect::drainInterval)
        .Field("heightCheckInterval", &FillPlaneCollect::heightCheckInterval)
        .Field("maxAllowedHeight", &FillPlaneCollect::maxAllowedHeight)
        .Field("speedCatch", &FillPlaneCollect::speedCatch)
        .Field("fillPlane", &FillPlaneCollect::fillPlane)
        .Field("capacity", &FillPlaneCollect::capacity)
        .Field("rayLayers", &FillPlaneCollect::rayLayers);
}

bool FillPlaneCollect::TryStartEmptying()
{
    // The fill test is written as a negated "greater than", so a NaN fill is refused along with an
    // empty bucket.
    if (!isActive || !isAboveLayerCorrect || isEmptying_ || !(Fill() > 0.0f))
        return false;
    isEmptying_ = true;
    return true;
}

void FillPlaneCollect::ShowFill() const
{
    // Blend shape 0 runs from 0 to 100: 25 kg in a bucket of 100 gives a weight of 25. A capacity
    // of zero shows an empty bucket instead of dividing by it.
    if (SkinnedMeshRenderer* plane = fillPlane.get())
        plane->SetBlendShapeWeight(0, capacity > 0.0f ? std::clamp(Fill() / capacity, 0.0f, 1.0f) * 100.0f : 0.0f);
}

void FillPlaneCollect::CheckGround()
{
    // Stamped before the ray, so a miss also waits a full heightCheckInterval before the next try.
    lastHeightCheckTime = Time::time;
    RayHit hit;
    if (!Physics::Raycast(transform()->position(), Vector3::down(), hit, kRayLength, rayLayers) || !hit.collider)
    {
        // A miss clears all three results together; a trailer kept from an earlier check would go
        // on receiving the pour after the bucket had left it.
        isAboveLayerCorrect = false;
        trailer = nullptr;
        isHeightOk = false;
        return;
    }
    // The ray may meet a collider on a child object, so the trailer is looked for up the
    // hierarchy. One that is no container counts as no trailer, and then the surface is right only
    // if its layer is one of the piles' layers.
    Trailler_Quorvane* below = hit.collider->GetComponentInParent<Trailler_Quorvane>();
    trailer = below && below->IsContainer() ? below : nullptr;
    const SilageManager* piles = SilageManager::Instance.get();
    const bool ground = piles && piles->SilageLayers.Contains(hit.collider->gameObject()->layer);
    isAboveLayerCorrect = trailer || ground;
    // Low over the piles' ground only: a trailer's top is no place to scoop from.
    isHeightOk = ground && hit.distance < maxAllowedHeight;
}

void FillPlaneCollect::FindNearestPile()
{
    lastCheckTime = Time::time;
    // Infinity means "no pile in reach", and Scoop tests for it. nearestSilagePosition keeps its
    // old value when nothing is found, so it has a meaning only while nearestDist is finite.
    nearestDist = std::numeric_limits<float>::infinity();
    const SilageManager* piles = SilageManager::Instance.get();
    if (!piles || !piles->silageMaps)
        return;
    const Vector3 at = transform()->position();
    for (const auto& [key, record] : *piles->silageMaps)
    {
        // The map's key is the pile's position. Entries without a record are passed over, and of
        // two piles equally far the first one met stays.
        const float d = Vector3::Distance(at, key);
        if (record && d <= checkRadius && d < nearestDist)
        {
            nearestDist = d;
            nearestSilagePosition = key;
        }
    }
}

void FillPlaneCollect::Scoop()
{
    lastDrainTime = Time::time;
    SilageManager* piles = SilageManager::Instance.get();
    if (!piles || Fill() >= capacity || !std::isfinite(nearestDist))
        return;
    Renderer* pile = nearestSilageRenderer.get();
    // The renderer from the last scoop is used again while it lies within checkRadius of the
    // nearest position and still has a record; otherwise it is looked up anew. This lets scooping
    // move on to another pile when the bucket does.
    if (!pile || Vector3::Distance(pile->transform()->position(), nearestSilagePosition) > checkRadius ||
        !piles->RecordOf(pile))
        nearestSilageRenderer = pile = piles->GetRendererAtPosition(nearestSilagePosition);
    const std::shared_ptr<SilageMap> record = piles->RecordOf(pile);
    if (!pile || !record)
        return;
    // The bucket holds one product: another silage in it stays, the pile is left alone.
    const std::string name = record->silageName.value_or("");
    if (RefusesOtherProduct(seedType, name, TransferRoutes::SilagePileToLoaderBucket))
        return;
    // The amount goes by the turn's interval, not by frame time: 100 kg/s over 0.2 s is 20 kg a
    // turn. With 95 kg already in a bucket of 100 only the 5 kg that fit are asked for.
    const float want = std::min(speedCatch * drainInterval, capacity - Fill());
    // The pile may hold less than was asked, so what it gave, not what was wanted, goes into the
    // bucket.
    const float taken = piles->TakeSilageAmount(pile, want);
    StockUp(seedType, capacity, name, taken, TransferRoutes::SilagePileToLoaderBucket);
    if (!piles->RecordOf(pile))
    {
        // Scooped clean: the pile has left the game.
        nearestSilageRenderer = nullptr;
        // With the distance back at infinity Scoop returns early until the next FindNearestPile
        // finds another pile.
        nearestDist = std::numeric_limits<float>::infinity();
    }
    ShowFill();
}

void FillPlaneCollect::Update()
{
    // Drawn before the active check, so the bucket of a parked tractor still shows its load.
    ShowFill();
    if (!isActive)
        return;
    const double now = Time::time;
    // The order matters: the ground check decides whether to go on, the search gives the position,
    // and the scoop uses it. The last-run times start at -1e9, so each step is due the first time
    // it is reached.
    if (now - lastHeightCheckTime >= heightCheckInterval)
        CheckGround();
    // Without the emptying test the bucket would scoop up again the silage it is pouring out
    // beneath itself.
    if (!isHeightOk || isEmptying_)
        return;
    if (now - lastCheckTime >= checkInterval)
        FindNearestPile();
    if (now - lastDrainTime >= drainInterval)
        Scoop();
}

// ---- the loader ----

void FrontLoader::LoaderPart::Reflect(TypeInfo<LoaderPart>& type)
{
    type.Field("partTransform", &LoaderPart::partTransform)
        .Field("minAngle", &LoaderPart::minAngle)
        .Field("maxAngle", &LoaderPart::maxAngle)
        .Field("moveSpeed", &LoaderPart::moveSpeed)
        .Field("currentAngle", &LoaderPart::currentAngle);
}

void FrontLoader::Reflect(TypeInfo<FrontLoader>& type)
{
    type.Field("controller", &FrontLoader::controller)
        .Field("fillPlaneCollect", &FrontLoader::fillPlaneCollect)
        .Field("basePart", &FrontLoader::basePart)
        .Field("frontPart", &FrontLoader::frontPart)
        .Field("loaderPart", &FrontLoader::loaderPart)
        .Field("bucketCarrier", &FrontLoader::bucketCarrier)
        .Field("armTip", &FrontLoader::armTip);
}

void FrontLoader::HandlePartControl(LoaderPart& part, float input)
{
    // At 30 degrees a second, full input and a 0.02 s frame the part turns 0.6 degrees; from 59.8
    // it stops at a maximum of 60. minAngle must not be above maxAngle, as std::clamp requires.
    part.currentAngle =
        std::clamp(part.currentAngle + part.moveSpeed * input * Time::deltaTime, part.minAngle, part.maxAngle);
    if (Transform* t = part.partTransform.get())
    {
        // Only x is replaced. The angle lives in currentAngle and is not read back from the
        // transform, so the limits are tested against the stored number.
        const Vector3 e = t->localEulerAngles();
        t->SetLocalEulerAngles({part.currentAngle, e.y, e.z});
    }
}

void FrontLoader::Start()
{
    if (!fillPlaneCollect)
        fillPlaneCollect = GetComponentInChildren<FillPlaneCollect>(true);
    // The parts take the angles the content gives them.
    for (LoaderPart* p : {&basePart, &frontPart, &loaderPart})
        if (Transform* t = p->partTransform.get())
        {
            const Vector3 e = t->localEulerAngles();
            t->SetLocalEulerAngles({p->currentAngle, e.y, e.z});
        }
    // Comes after the parts are posed, since their angles decide where the arm's tip is.
    FollowArm();
    if (FillPlaneCollect* bucket = fillPlaneCollect.get())
        bucket->ShowFill();
}

void FrontLoader::FollowArm()
{
    Transform* carrier = bucketCarrier.get();
    const Transform* tip = armTip.get();
    // Only the position is copied. Copying the rotation as well would tip the carrier with the
    // arm.
    if (carrier && tip)
        carrier->SetPosition(tip->position());
}

void FrontLoader::ShowControls(bool on)
{
    InputVehicles* hub = InputVehicles::Instance.get();
    if (!hub)
        return;
    if (GameObject* stick = hub->flJoystick.get())
        stick->SetActive(on);
    if (TouchButton* button = hub->useFLBaseButton.get())
        button->gameObject()->SetActive(on);
    // Remembers that this loader has its controls on screen; Update uses it to hide them a single
    // time when the tractor goes inactive. It stays unchanged when there is no hub.
    shownControls_ = on;
}

void FrontLoader::ReadInput()
{
    InputVehicles* hub = InputVehicles::Instance.get();
    if (!hub)
        return;
    float front = 0.0f, base = 0.0f, bucket = 0.0f;
    bool moveFront = false, moveBase = false, moveBucket = false;
    // Each input mode only fills in the three values and their flags; the turning happens once at
    // the end, so all modes share the same speeds and limits. With both mouse buttons held the
    // left one wins.
    if (hub->steeringType == InputVehicles::SteeringType::Mouse)
    {
        ShowControls(false);
        // The mouse pushed forward raises an arm, as the stick does.
        if (Input::GetMouseButton(0))
        {
            front = -Input::GetAxis("Mouse Y");
            bucket = -Input::GetAxis("Mouse X");
            moveFront = moveBucket = true;
        }
        else if (Input::GetMouseButton(1))
        {
            base = -Input::GetAxis("Mouse Y");
            bucket = -Input::GetAxis("Mouse X");
            moveBase = moveBucket = true;
        }
    }
    else
    {
        const bool pad = hub->steeringType == InputVehicles::SteeringType::Joystick;
        GameObject* stickObject = hub->flJoystick.get();
        ShowControls(stickObject && !pad);
        Vector2 in;
        if (pad)
        {
            const QuorvaneInputActions* set = InputSystemGameProvider_Quorvane::quorvaneInputActions.get();
            const InputAction* interact = set ? set->VehicleControls.Interact : nullptr;
            const InputAction* walk = set ? set->PlayerControls.Walk : nullptr;
            // On a gamepad the base arm mode lasts as long as the button is held, so it is set
            // anew every frame. On touch it is a toggle that LateUpdate flips, and it keeps its
            // value here.
            tgp1 = interact && interact->IsPressed();
            in = walk ? walk->ReadValue<Vector2>() : Vector2{};
        }
        else
        {
            const OnScreenStick* stick = stickObject ? stickObject->GetComponentInChildren<OnScreenStick>() : nullptr;
            in = stick ? stick->value() : Vector2{};
        }
        if (!tgp1)
        {
            front = -in.y;
            bucket = -in.x;
            // No dead zone is needed in this branch for a stick at rest: zero input adds zero
            // degrees.
            moveFront = moveBucket = true;
        }
        else if (std::fabs(in.y) >= kBaseDeadZone)
        {
            // The dead zone looks at the vertical axis alone and holds back the tilt too: a stick
            // at x 1, y 0.05 moves nothing in this mode.
            base = -in.y;
            bucket = -in.x;
            moveBase = moveBucket = true;
        }
    }
    if (moveFront)
        HandlePartControl(frontPart, front);
    if (moveBase)
        HandlePartControl(basePart, base);
    if (moveBucket)
        HandlePartControl(loaderPart, bucket);
}

void FrontLoader::Update()
{
    SimpleVehicleController* tractor = controller.get();
    if (!tractor)
        return;
    isActive = tractor->isActive;
    FillPlaneCollect* bucket = fillPlaneCollect.get();
    // The bucket does not know the tractor; while one is coupled it gets the active state from
    // here each frame.
    if (bucket)
        bucket->isActive = isActive;
    if (!isActive)
    {
        // Its controls go with it, once, so another loader's stay as that one sets them.
        if (shownControls_)
            ShowControls(false);
        return;
    }
    ReadInput();
    FollowArm();
    // Tested after the input has been applied, so this frame's angle counts. With a maxAngle of 60
    // the bucket pours above 21 degrees.
    loaderCanDrop = loaderPart.currentAngle > kDropTilt * loaderPart.maxAngle;
    if (!bucket)
        return;
    if (!loaderCanDrop)
    {
        // Levelled again: what was on its way to a trailer stays in the bucket, a ground pour ends.
        pendingUnload = 0.0f;
        refusalShown_ = false;
        bucket->StopEmptying();
        return;
    }
    // The trailer is the one from the bucket's last ground check, so it can be up to
    // heightCheckInterval old. A trailer goes before the ground, and even with an empty bucket
    // above it no ground pour is started.
    if (Trailler_Quorvane* trailer = bucket->trailer.get())
    {
        if (bucket->Fill() > 0.0f)
            PourIntoTrailer(*bucket, *trailer);
    }
    else
        EmptyOnGround(*bucket);
    bucket->ShowFill();
}

void FrontLoader::LateUpdate()
{
    // Taps land after Update: the mode button's click is read here, once.
    InputVehicles* hub = InputVehicles::Instance.get();
    if (!isActive || !hub || hub->steeringType == InputVehicles::SteeringType::Mouse ||
        hub->steeringType == InputVehicles::SteeringType::Joystick)
        return;
    TouchButton* button = hub->useFLBaseButton.get();
    if (!button || !button->clicked())
        return;
    tgp1 = !tgp1;
    if (Image* image = button->GetComponent<Image>())
    {
        // Red while the stick moves the base arm, white while it moves the front arm.
        const float c = tgp1 ? 0.0f : 1.0f;
        image->color = Color(1.0f, c, c, 1.0f);
    }
}

void FrontLoader::PourIntoTrailer(FillPlaneCollect& bucket, Trailler_Quorvane& trailer)
{
    SeedType& load = bucket.seedType;
    // The poured part stays in the bucket until the trailer has taken it, in whole kilograms.
    pendingUnload += std::min(Time::deltaTime * kPourRate, std::max(load.seedStock - pendingUnload, 0.0f));
    const TransferRule& rule = TransferRoutes::LoaderBucketToTrailer;
    // While more than kLastCrumbs would remain beyond the pending part, only whole kilograms are
    // handed over. A stock of 0.9 with 0.85 pending leaves 0.05 and goes on to the final handover
    // below.
    if (load.seedStock - pendingUnload > kLastCrumbs)
    {
        // At 50 kg/s a 0.01 s frame adds about half a kilogram, so roughly every second frame
        // hands one over. The fraction is kept: from 1.7 pending, 1 is offered and 0.7 waits.
        const float whole = std::floor(pendingUnload);
        if (whole < 1.0f)
            return;
        const TransferResult r = trailer.TakeFrom(load, whole, rule);
        pendingUnload = std::max(pendingUnload - r.moved, 0.0f);
        if (r.moved < whole)
            Refused(r, trailer);
        return;
    }
    // The last of it: the trailer gets the remainder rounded to a whole kilogram and the bucket is empty.
    const float give = std::round(load.seedStock);
    // StockUp gets a name and an amount but not the bucket's load, so the bucket has to be lowered
    // separately below. A remainder of 0.4 rounds to 0: nothing is offered, it counts as moved,
    // and the crumbs are cleared.
    const TransferResult r =
        give > 0.0f ? trailer.StockUp(ProductName(load), give, rule) : TransferResult{0.0f, TransferStatus::Moved};
    pendingUnload = 0.0f;
    if (r.moved >= give)
    {
        load.seedStock = 0.0f;
        return;
    }
    // The bucket loses just what the trailer took. Rounding up can make that more than the stock,
    // hence the floor: 1.6 in stock, 2 offered and 1.8 taken would otherwise leave -0.2.
    load.seedStock = std::max(load.seedStock - r.moved, 0.0f);
    Refused(r, trailer);
}

void FrontLoader::Refused(const TransferResult& r, Trailler_Quorvane& trailer)
{
    // The pending part is dropped on every refusal, so it does not build up over a trailer that
    // takes nothing. Only a different product brings a message, once until the bucket is levelled
    // again.
    pendingUnload = 0.0f;
    if (r.status != TransferStatus::OtherProduct || refusalShown_)
        return;
    refusalShown_ = true;
    trailer.ShowOtherProductRefusal();
}

void FrontLoader::EmptyOnGround(FillPlaneCollect& bucket)
{
    SilageManager* piles = SilageManager::Instance.get();
    if (!piles)
        return;
    SeedType& load = bucket.seedType;
    // Starting and pouring fall in separate frames: the first call only sets the bucket's emptying
    // flag, later calls move the silage. Over a wrong surface nothing starts, and the load stays.
    if (!bucket.isEmptying())
    {
        if (bucket.isAboveLayerCorrect && bucket.TryStartEmptying())
            Log::Info("Iniciou descarga");
        return;
    }
    if (!(load.seedStock > 0.0f))
    {
        bucket.StopEmptying();
        return;
    }
    float step = std::min(Time::deltaTime * kPourRate, load.seedStock);
    // No float dust left behind to start a pile of its own.
    if (load.seedStock - step < 1e-3f)
        step = load.seedStock;
    // Set to exactly zero on the last step, so the end test below does not hang on a float
    // remainder.
    load.seedStock = step >= load.seedStock ? 0.0f : load.seedStock - step;
    // Hands over the same step that was just taken from the bucket, so the total of bucket and
    // piles is kept.
    piles->AddSilageAmount(ProductName(load), bucket.transform()->position(), Quaternion::identity(), step);
    if (load.seedStock <= 0.0f)
    {
        bucket.StopEmptying();
        Log::Info("Descarga finalizada");
    }
}

// Sets the tractor directly, without a hitch module and without a toast.
void FrontLoader::Hitch(SimpleVehicleController* controle) { controller = controle; }

void FrontLoader::OnHitchConnected(HitchModule& module)
{
    controller = module.controller;
    // The escapes are the UTF-8 bytes of "ó". The literal is split after them because "d" is a hex
    // digit and would be read as part of the escape.
    Toast::Show(gameObject()->name() +
                " conectado ao m\xC3\xB3"
                "dulo " +
                module.gameObject()->name());
}

void FrontLoader::OnHitchDisconnected(HitchModule&)
{
    // Without a controller Update returns at once, so the arms stay at their last angles.
    controller = nullptr;
    Toast::Show(gameObject()->name() + " desconectado");
}

// ---- the front hook ----

void FrontalHook::Reflect(TypeInfo<FrontalHook>& type)
{
    type.Field("vehicleHitch", &FrontalHook::vehicleHitch).Field("hitched", &FrontalHook::hitched);
}

void FrontalHook::Update()
{
    if (!Input::GetKeyDown(KeyCode::T))
        return;
    // The flag flips even when no joint is set; the joint's object then follows the flag, not its
    // own earlier state.
    hitched = !hitched;
    if (ConfigurableJoint* joint = vehicleHitch.get())
        joint->gameObject()->SetActive(hitched);
}
