/*
 * Keeps the list of vehicles, seats the farmer in one and takes him out again, and shows the
 * driven vehicle's speed and gear. Trigger contacts choose the nearest vehicle, EnterVehicle fixes
 * it as the seated one, and ExitVehicle undoes the seating in the same terms. Update watches for
 * the exit press and then refreshes the labels. Frame stamps on both changes keep a single press
 * from acting twice.
 */
#include "vehicles/VehiclesChanger.h"

#include <algorithm>

#include "core/InputSystemGameProvider_Quorvane.h"
#include "economy/MiniMap.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/text/Format.h"
#include "engine/ui/Toast.h"
#include "vehicles/CarEffects.h"
#include "vehicles/InputVehicles.h"
#include "vehicles/MotoController.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

void VehiclesChanger::Reflect(TypeInfo<VehiclesChanger>& type)
{
    type.Field("vehicles", &VehiclesChanger::vehicles)
        .Field("currentVehicleIndex", &VehiclesChanger::currentVehicleIndex)
        .Field("characterObject", &VehiclesChanger::characterObject)
        .Field("carCamera", &VehiclesChanger::carCamera)
        .Field("enterExitTag", &VehiclesChanger::enterExitTag)
        .Field("enterDistance", &VehiclesChanger::enterDistance)
        .Field("maxEnterExitVehicleSpeed", &VehiclesChanger::maxEnterExitVehicleSpeed)
        .Field("speedLabel", &VehiclesChanger::speedLabel)
        .Field("gearLabel", &VehiclesChanger::gearLabel)
        .Field("onVehicleEnter", &VehiclesChanger::onVehicleEnter)
        .Field("onVehicleExit", &VehiclesChanger::onVehicleExit)
        .Field("onVehicleChanged", &VehiclesChanger::onVehicleChanged)
        .Method("ExitVehicle", &VehiclesChanger::ExitVehicle)
        .Method("PreventFirstEnter", &VehiclesChanger::PreventFirstEnter);
}

void VehiclesChanger::Awake()
{
    Instance = this;
    // Walking backwards keeps the remaining indexes valid while entries are erased.
    for (std::size_t i = vehicles.size(); i-- > 0;)
        if (!vehicles[i])
        {
            Log::Warning("There is a null reference in the vehicles list. Removing. Make sure that vehicles list does "
                         "not contain any null references.");
            vehicles.erase(vehicles.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

void VehiclesChanger::OnDestroy()
{
    // Clears the pointer only if it is still this object, so a registry that has since taken over
    // stays in place.
    if (Instance.get() == this)
        Instance = nullptr;
}

void VehiclesChanger::RegisterVehicle(VehicleStats* v)
{
    // Null and vehicles already listed are ignored, so registering twice is harmless.
    if (v && std::find(vehicles.begin(), vehicles.end(), v) == vehicles.end())
        vehicles.emplace_back(v);
}

void VehiclesChanger::UnregisterVehicle(VehicleStats* v)
{
    // Only the list changes here. The index may be out of date until RefreshDisplay looks it up
    // again.
    auto it = std::find(vehicles.begin(), vehicles.end(), v);
    if (v && it != vehicles.end())
        vehicles.erase(it);
}

// -----------------------------------------------------------------------------------------------------
// Getting in and out

void VehiclesChanger::EnterVehicle(VehicleStats* v)
{
    GameObject* farmer = characterObject.get();
    // Already seated, another vehicle would take over the exit; and the press that just took him out
    // must not put him straight back in.
    if (!v || !farmer || playerInsideVehicle || Time::frameCount == exitedFrame_)
        return;
    // Set before the distance test, so a vehicle that is too far away still becomes the nearest
    // one.
    _nearestVehicle = v;
    Transform* car = v->transform();
    Vector3 apart = car->position() - farmer->transform()->position();
    // Height is left out, so only the distance along the ground counts against enterDistance.
    apart.y = 0.0f;
    if (apart.magnitude() > enterDistance)
        return;

    playerInsideVehicle = true;
    enteredFrame_ = Time::frameCount;
    farmer->SetActive(false);
    // Stored in the vehicle's own space so that he gets out at the same side wherever it has moved
    // or turned. Entered from 2 m to its left, it is left 2 m to its left.
    _relativeEnterPosition = car->InverseTransformPoint(farmer->transform()->position());
    farmer->transform()->SetParent(car, true);

    onVehicleEnter.Invoke();
    if (MiniMap* map = MiniMap::Instance.get())
        map->Target = car;
    if (CarCameraOrbit* cam = carCamera.get())
    {
        cam->gameObject()->SetActive(true);
        cam->car = v->headCam;
    }
    // A vehicle has either this controller or the motorcycle's, and each is switched on in its own
    // way.
    SimpleVehicleController* controller = v->vehicle.get();
    if (controller)
    {
        controller->isActive = true;
        controller->OnVehicleEnter.Invoke();
    }
    if (MotoController* moto = v->motoController.get())
    {
        moto->SetEnabled(true);
        moto->OnVehicleEnter.Invoke();
    }
    // VehicleStats does its hours, fuel and oil work only while this flag is set.
    v->isActive = true;
    v->ShowExtraThings(true);
    auto it = std::find(vehicles.begin(), vehicles.end(), v);
    // An unlisted vehicle can be driven too; its index is then -1.
    currentVehicleIndex = it == vehicles.end() ? -1 : static_cast<int>(it - vehicles.begin());
    // Update does nothing until preventFirstEnterBug is set. The method is named by a string that
    // matches its entry in Reflect, so rename both together.
    Invoke("PreventFirstEnter", 1.0f);
    // A motorcycle has no controller to ask, so its effects are looked up on the object. The
    // driver model is kept so that the exit can hide it.
    if (CarEffects* fx = controller ? controller->carEffects.get() : v->GetComponent<CarEffects>())
        driver = fx->driver;
    // Only the entered vehicle runs.
    for (const Ref<VehicleStats>& other : vehicles)
        if (VehicleStats* o = other.get())
            if (SimpleVehicleController* c = o->vehicle.get())
                c->engineRunning = c->isActive = o->transform() == car;
}

// Does not check the speed. The limit is applied in Update to the player's press, while the save
// hook and other callers get him out at any speed.
void VehiclesChanger::ExitVehicle()
{
    VehicleStats* v = _nearestVehicle.get();
    GameObject* farmer = characterObject.get();
    if (!v || !farmer || !playerInsideVehicle)
        return;
    Transform* car = v->transform();
    playerInsideVehicle = false;
    // EnterVehicle refuses during this same frame.
    exitedFrame_ = Time::frameCount;
    Transform* t = farmer->transform();
    t->SetParent(nullptr, true);
    // He leaves the vehicle's hierarchy first, and then the stored local point is turned into a
    // world position.
    t->SetPosition(car->TransformPoint(_relativeEnterPosition));
    // He faces along the vehicle's right side, standing upright.
    Vector3 side = car->right();
    // Flattening keeps him upright on a slope. If the vehicle lies on its side, almost nothing is
    // left of the vector, and the identity rotation is used instead of normalizing a near-zero
    // length.
    side.y = 0.0f;
    t->SetRotation(side.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(side.normalized()) : Quaternion::identity());

    // He is switched on only after being placed, so he does not show up at the old spot.
    farmer->SetActive(true);
    if (MiniMap* map = MiniMap::Instance.get())
        map->Target = t;
    onVehicleExit.Invoke();
    if (CarCameraOrbit* cam = carCamera.get())
        cam->gameObject()->SetActive(false);
    if (SimpleVehicleController* controller = v->vehicle.get())
    {
        controller->isActive = false;
        controller->OnVehicleExit.Invoke();
    }
    if (MotoController* moto = v->motoController.get())
    {
        moto->SetEnabled(false);
        moto->OnVehicleExit.Invoke();
    }
    v->isActive = false;
    v->ShowExtraThings(false);
    if (GameObject* model = driver.get())
        model->SetActive(false);
    // EnterVehicle sets the driver only when it finds effects, so an old one left here would be
    // touched again at the next exit.
    driver = nullptr;
}

void VehiclesChanger::OnTriggerEnter(Collider* other)
{
    // The vehicle is the one the enter point belongs to; while he sits in one, the exit keeps its vehicle.
    if (playerInsideVehicle || !other || !other->CompareTag(enterExitTag))
        return;
    // The tag may sit on a child collider, so the search goes up through its parents. If it finds
    // no vehicle, the earlier choice stays.
    if (auto* v = other->GetComponentInParent<VehicleStats>(true))
        _nearestVehicle = v;
}

void VehiclesChanger::OnTriggerExit(Collider* other)
{
    // Ignored while seated, since ExitVehicle, the speed check and the labels all still need this
    // vehicle.
    if (!playerInsideVehicle && other && other->CompareTag(enterExitTag))
        _nearestVehicle = nullptr;
}

// -----------------------------------------------------------------------------------------------------
// Each frame

bool VehiclesChanger::ExitPressed() const
{
    // The touch button is asked first, then the bound action. Any missing link in either chain
    // counts as not pressed.
    InputVehicles* hub = InputVehicles::Instance.get();
    TouchButton* button = hub ? hub->enterExitVehicleButton.get() : nullptr;
    if (button && button->clicked())
        return true;
    const QuorvaneInputActions* set = InputSystemGameProvider_Quorvane::quorvaneInputActions.get();
    const InputAction* action = set ? set->VehicleControls.enterExitVehicle : nullptr;
    return action && action->triggered();
}

float VehiclesChanger::BodySpeedKmh(const SimpleVehicleController& controller)
{
    Rigidbody* body = controller.rb.get();
    // Metres per second times 3.6 gives km/h, so 10 becomes 36. Without a body the controller's
    // own field has to do.
    return body ? body->velocity().magnitude() * 3.6f : controller.currentSpeed;
}

void VehiclesChanger::Update()
{
    // Holds back the exit press and the labels alike.
    if (!preventFirstEnterBug)
        return;
    // The press that put him in this frame is not also the press that takes him out.
    if (ExitPressed() && playerInsideVehicle && Time::frameCount != enteredFrame_)
        if (VehicleStats* v = _nearestVehicle.get())
        {
            float speed = DrivenSpeedKmh(*v);
            // A speed exactly at the limit still lets him out. A refusal shows the toast and skips
            // this frame's label refresh.
            if (speed > maxEnterExitVehicleSpeed)
            {
                Toast::Show(kMovingRefusal);
                return;
            }
            Log::Info("Exit pressed");
            ExitVehicle();
        }
    RefreshDisplay();
}

void VehiclesChanger::RefreshDisplay()
{
    const float now = static_cast<float>(Time::time);
    // tfxd is the time of the last refresh, so the labels change at most once per kDisplaySeconds.
    if (now - tfxd <= kDisplaySeconds)
        return;
    // The display follows the vehicle last entered itself, so a change of the list never leaves its speed
    // stale or shows another vehicle's.
    VehicleStats* v = _nearestVehicle.get();
    if (!v)
        return;
    auto it = std::find(vehicles.begin(), vehicles.end(), v);
    // Looked up afresh because vehicles may have been added or removed since he got in.
    currentVehicleIndex = it == vehicles.end() ? -1 : static_cast<int>(it - vehicles.begin());
    SimpleVehicleController* controller = v->vehicle.get();
    if (!controller)
    {
        if (MotoController* moto = v->motoController.get())
            RefreshMotorcycle(*v, *moto, now);
        return;
    }
    // Written back as well as shown: VehicleStats passes currentSpeed on to the fuel use.
    controller->currentSpeed = BodySpeedKmh(*controller);
    // Stamped only once something is there to show, so without a vehicle the next frame tries
    // again.
    tfxd = now;
    if (Text* label = speedLabel.get())
        label->text = SpeedLabelText(controller->currentSpeed);
    if (Text* label = gearLabel.get())
        label->text = GearLabelText(*controller);
}

void VehiclesChanger::RefreshMotorcycle(const VehicleStats& v, MotoController& moto, float now)
{
    // VehicleStats reads this field to decide whether the motorcycle is moving and burning fuel.
    moto.currentSpeed = DrivenSpeedKmh(v);
    tfxd = now;
    if (Text* label = speedLabel.get())
        label->text = SpeedLabelText(moto.currentSpeed);
    // Any negative gear shows as R; zero and above show as the plain number.
    if (Text* label = gearLabel.get())
        label->text = moto.engineSettings.currentGear < 0 ? "R" : std::to_string(moto.engineSettings.currentGear);
}

float VehiclesChanger::DrivenSpeedKmh(const VehicleStats& v)
{
    // Always from the body: a controller's own speed field may be in another unit or stale.
    if (const SimpleVehicleController* controller = v.vehicle.get())
        return BodySpeedKmh(*controller);
    if (const MotoController* moto = v.motoController.get())
    {
        const Rigidbody* body = moto->rb.get();
        return body ? body->velocity().magnitude() * 3.6f : moto->currentSpeed;
    }
    // With neither controller the speed counts as zero, which a limit of zero or more does not
    // refuse.
    return 0.0f;
}

std::string VehiclesChanger::GearLabelText(const Gearbox& gearbox)
{
    std::string name;
    // Both lists must hold names, because GetCurrentGearNames chooses the list and indexing an
    // empty one would be out of range.
    if (!gearbox.gearNamesLow.empty() && !gearbox.gearNamesHigh.empty())
    {
        const std::vector<std::string>& names = gearbox.GetCurrentGearNames();
        name = names[static_cast<std::size_t>(Gearbox::Index(gearbox.currentGear, names.size()))];
    }
    // Reverse puts R before the name, so a gear named 1 shows as R1, and with no names just R.
    if (gearbox.isReverse)
        return "<size=30>R" + name + "</size>";
    // Without names the bare number is shown, with no size tag.
    if (name.empty())
        return std::to_string(gearbox.currentGear);
    return "<size=30>" + name + "</size>";
}

// The pattern drops the decimals by rounding, so 36.4 shows as 36.
std::string VehiclesChanger::SpeedLabelText(float kmh) { return Format(Culture::PtBR(), "{0:0}", kmh); }
