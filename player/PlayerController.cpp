/*
 * Moves the farmer and keeps his hunger and thirst. Update gathers input, turns the view, tries
 * interactions and checks for a fall; FixedUpdate then spends moveInput, sprintPressed and
 * jumpPressed on movement and footstep sounds, so these fields carry input from the frame side to
 * the physics side. The levels live in the shared playerData record: Eat, Drink and two game-clock
 * ticks change them through ChangeLevel and redraw the gauge. The ticks are held only while the
 * component is enabled.
 */
#include "player/PlayerController.h"

#include <cmath>

#include "core/InputSystemGameProvider_Quorvane.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/text/Format.h"
#include "engine/ui/OnScreenStick.h"
#include "player/CallEvent.h"
#include "player/FarmerRules.h"
#include "player/FridgeManager.h"
#include "player/PlayerGunManager.h"
#include "player/PlayerPickup.h"
#include "vehicles/InputVehicles.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
const QuorvaneInputActions::PlayerControlsActions& PlayerActions()
{
    // Static because the function returns a reference, and the fallback has to outlive the call.
    static const QuorvaneInputActions::PlayerControlsActions none{};
    const QuorvaneInputActions* set = InputSystemGameProvider_Quorvane::quorvaneInputActions.get();
    return set ? set->PlayerControls : none;
}

// A null action reads as the type's zero value, so callers need no check of their own.
template <class T> T ActionValue(const InputAction* a) { return a ? a->ReadValue<T>() : T{}; }
bool ActionHeld(const InputAction* a) { return a && a->IsPressed(); }
} // namespace

void PlayerController::Reflect(TypeInfo<PlayerController>& type)
{
    type.Field("walkSpeed", &PlayerController::walkSpeed)
        .Field("runSpeed", &PlayerController::runSpeed)
        .Field("jumpHeight", &PlayerController::jumpHeight)
        .Field("gravity", &PlayerController::gravity)
        .Field("mouseSensitivityX", &PlayerController::mouseSensitivityX)
        .Field("mouseSensitivityY", &PlayerController::mouseSensitivityY)
        .Field("touchSensitivity", &PlayerController::touchSensitivity)
        .Field("inputSpeedX", &PlayerController::inputSpeedX)
        .Field("inputSpeedY", &PlayerController::inputSpeedY)
        .Field("invertY", &PlayerController::invertY)
        .Field("verticalLookLimit", &PlayerController::verticalLookLimit)
        .Field("groundMask", &PlayerController::groundMask)
        .Field("StatsLayer", &PlayerController::StatsLayer)
        .Field("cameraTransform", &PlayerController::cameraTransform)
        .Field("foodFill", &PlayerController::foodFill)
        .Field("waterFill", &PlayerController::waterFill)
        .Field("foodLabel", &PlayerController::foodLabel)
        .Field("waterLabel", &PlayerController::waterLabel)
        .Field("walkingSound", &PlayerController::walkingSound)
        .Field("runingSound", &PlayerController::runingSound)
        .Field("manualSpray_Position", &PlayerController::manualSpray_Position)
        .Field("weatherManager", &PlayerController::weatherManager)
        .Method("Eat", &PlayerController::Eat)
        .Method("Drink", &PlayerController::Drink)
        .Method("HungerDecrease", &PlayerController::HungerDecrease)
        .Method("ThirstDecrease", &PlayerController::ThirstDecrease);
}

// -----------------------------------------------------------------------------------------------------
// Hunger and thirst

void PlayerController::Eat(int foodValue)
{
    // At 95, food worth 10 stops at 100 and the surplus is lost. playerData must not be null here;
    // Awake and SetPlayerRecord see to that.
    playerData->hunger = ChangeLevel(playerData->hunger, static_cast<float>(foodValue));
    CheckHungerUI();
}

void PlayerController::Drink(int waterValue)
{
    playerData->thirst = ChangeLevel(playerData->thirst, static_cast<float>(waterValue));
    CheckThirstUI();
}

void PlayerController::HungerDecrease()
{
    // One point per tick of 360 minutes: a full level of 100 lasts 100 ticks, which is 25 game
    // days.
    playerData->hunger = ChangeLevel(playerData->hunger, -1.0f);
    CheckHungerUI();
}

void PlayerController::ThirstDecrease()
{
    // Thirst ticks every 180 minutes, twice as often as hunger, so a full level lasts 12.5 game
    // days.
    playerData->thirst = ChangeLevel(playerData->thirst, -1.0f);
    CheckThirstUI();
}

// The bars and percentages show how hungry and thirsty he is, the opposite of the fill levels.
void PlayerController::CheckHungerUI()
{
    // A level of 30 reads 70% and fills 0.7 of the bar.
    if (Text* label = foodLabel.get())
        label->text = Format(Culture::PtBR(), "Fome: {0:0}%", 100.0f - playerData->hunger);
    if (Image* fill = foodFill.get())
        fill->fillAmount = 1.0f - playerData->hunger / 100.0f;
}

void PlayerController::CheckThirstUI()
{
    if (Text* label = waterLabel.get())
        label->text = Format(Culture::PtBR(), "Sede: {0:0}%", 100.0f - playerData->thirst);
    if (Image* fill = waterFill.get())
        fill->fillAmount = 1.0f - playerData->thirst / 100.0f;
}

void PlayerController::SetPlayerRecord(std::shared_ptr<PlayerData> record)
{
    // A null record is replaced by a fresh one, which keeps playerData usable for the ticks. Both
    // gauges are redrawn since the new levels may differ.
    playerData = record ? std::move(record) : std::make_shared<PlayerData>();
    CheckHungerUI();
    CheckThirstUI();
}

void PlayerController::RegisterTicks()
{
    // A second call must not add the ticks again, or the levels would have two sets of
    // registrations to answer for.
    if (isRegistered)
        return;
    // The wired clock comes first, then the shared instance, and a scene search only as the last
    // resort.
    if (!weatherManager)
        weatherManager =
            WeatherManager::Instance ? WeatherManager::Instance.get() : FindObjectOfType<WeatherManager>(true);
    WeatherManager* clock = weatherManager.get();
    if (!clock)
        return; // no clock: the levels stay as loaded
    // The instance id keeps the tick names of two farmers apart. Both names are stored because
    // UnregisterTicks needs the same strings.
    const std::string id = std::to_string(gameObject()->GetInstanceID());
    tickIHunger = "player_hunger" + id;
    tickIDThirst = "player_thirst" + id;
    // The callbacks hold a Ref and test it at each tick, so they do not rely on a bare pointer to
    // this component.
    Ref<PlayerController> self(this);
    clock->RegisterTimeTick(tickIHunger, kHungerTickMinutes,
                            [self]
                            {
                                if (PlayerController* p = self.get())
                                    p->HungerDecrease();
                            });
    clock->RegisterTimeTick(tickIDThirst, kThirstTickMinutes,
                            [self]
                            {
                                if (PlayerController* p = self.get())
                                    p->ThirstDecrease();
                            });
    // Set only once both ticks are in place. Without a clock it stays false, and the next OnEnable
    // tries again.
    isRegistered = true;
}

void PlayerController::UnregisterTicks()
{
    WeatherManager* clock = weatherManager.get();
    if (!isRegistered || !clock)
        return;
    clock->UnregisterTimeTick(tickIHunger);
    clock->UnregisterTimeTick(tickIDThirst);
    isRegistered = false;
}

// -----------------------------------------------------------------------------------------------------
// Life cycle

void PlayerController::Awake()
{
    // A record handed over before this runs is kept.
    if (!playerData)
        playerData = std::make_shared<PlayerData>();
}

void PlayerController::OnEnable() { RegisterTicks(); }

// Paired with OnEnable: while the farmer is switched off, as when he is in a vehicle, his levels
// stand still.
void PlayerController::OnDisable() { UnregisterTicks(); }

void PlayerController::Start()
{
    controller_ = GetComponent<CharacterController>();
    playerPickup = GetComponent<PlayerPickup>();
    gun = GetComponent<PlayerGunManager>();
    // Both sounds stay off until a physics step finds him moving.
    if (GameObject* s = walkingSound.get())
        s->SetActive(false);
    if (GameObject* s = runingSound.get())
        s->SetActive(false);
    CheckHungerUI();
    CheckThirstUI();
}

void PlayerController::OnTriggerEnter(Collider* other)
{
    if (other && other->CompareTag("Fridge"))
        nearFridge = true;
}

void PlayerController::OnTriggerExit(Collider* other)
{
    if (other && other->CompareTag("Fridge"))
        nearFridge = false;
}

Transform* PlayerController::ViewTransform() const
{
    // Without a wired camera the interaction ray starts from the body and follows its forward
    // direction.
    Transform* cam = cameraTransform.get();
    return cam ? cam : transform();
}

// -----------------------------------------------------------------------------------------------------
// Each frame

void PlayerController::Update()
{
    // The order matters: ApplyLook uses the lookInput just read, and the interaction ray then
    // follows the view as turned in this frame.
    ReadInput();
    ApplyLook();
    HandleInteractions();
    FallCheck();
}

void PlayerController::LateUpdate()
{
    // The on-screen buttons take their presses after Update, so the tap is caught here; it waits for the
    // next physics step even when this frame had none.
    if (OnScreenControls::GetButtonDown("Jump"))
        jumpPressed = true;
}

void PlayerController::ReadInput()
{
    const QuorvaneInputActions::PlayerControlsActions& actions = PlayerActions();

    Vector2 stick{OnScreenControls::GetAxis("Horizontal"), OnScreenControls::GetAxis("Vertical")};
    // The on-screen stick wins whenever it is off centre; the Walk action counts only while the
    // stick rests.
    moveInput = stick.sqrMagnitude() < 1e-10f ? ActionValue<Vector2>(actions.Walk) : stick;
    sprintPressed = OnScreenControls::GetButton("Sprint") || ActionHeld(actions.Sprint);
    // Set here but never cleared, so a press survives frames without a physics step. A held key
    // sets it again each frame, and he jumps anew on landing.
    if (ActionHeld(actions.Jump))
        jumpPressed = true;

    // Starts from zero each frame, as the mouse, touches and pad below all add to it.
    lookInput = {};
    const float ySign = invertY ? -1.0f : 1.0f;
    const bool mouse = Input::mousePresent();
    InputVehicles* hub = InputVehicles::Instance.get();
    const bool mouseScheme = hub && hub->steeringType == InputVehicles::SteeringType::Mouse;
    // Under the mouse scheme any mouse movement turns the view; under the others the left button
    // must be held.
    if (mouse && (mouseScheme || Input::GetMouseButton(0)))
    {
        lookInput.x += Input::GetAxis("Mouse X") * mouseSensitivityX;
        lookInput.y += Input::GetAxis("Mouse Y") * mouseSensitivityY * ySign;
    }
    const float w = static_cast<float>(Screen::width);
    const float h = static_cast<float>(Screen::height);
    for (int i = 0; i < Input::touchCount(); ++i)
    {
        Touch t = Input::GetTouch(i);
        // On a 1000 by 600 screen a moving touch at (300, 200) belongs to the stick and is
        // skipped, while one at (500, 200) turns the view.
        if (t.phase != TouchPhase::Moved || InStickZone(t.position, w, h))
            continue;
        lookInput.x += t.deltaPosition.x * touchSensitivity;
        lookInput.y += t.deltaPosition.y * touchSensitivity * ySign;
    }
    Vector2 pad = ActionValue<Vector2>(actions.Look);
    // Deflections up to 0.1 count as rest, and the pad is ignored while a mouse is present. The
    // time factor is 1 at 50 frames a second.
    if (pad.magnitude() > 0.1f && !mouse)
        lookInput += Vector2{pad.x, pad.y * ySign} * (Time::deltaTime * 50.0f);
}

void PlayerController::ApplyLook()
{
    // Looking up lowers the pitch, hence the subtraction. The clamp stops the view before it tips
    // over; with the default limit it stays within -80..80 degrees.
    xRotation =
        Mathf::Clamp(xRotation - lookInput.y * inputSpeedY * Time::deltaTime, -verticalLookLimit, verticalLookLimit);
    if (Transform* cam = cameraTransform.get())
        cam->SetLocalRotation(Quaternion::Euler(xRotation, 0.0f, 0.0f));
    // Yaw turns the whole body while pitch goes to the camera alone, so the walking direction
    // follows the view sideways but not up or down.
    transform()->Rotate(Vector3::up(), lookInput.x * inputSpeedX * Time::deltaTime, Space::World);
}

void PlayerController::HandleInteractions()
{
    InputVehicles* hub = InputVehicles::Instance.get();
    // All the actions below are read from the hub, so without it nothing can be triggered.
    if (!hub)
        return;
    if (hub->interact)
    {
        // Only free hands open the fridge door.
        FridgeManager* fridge = FridgeManager::instance.get();
        GameObject* screen = fridge ? fridge->FridgeUI.get() : nullptr;
        PlayerPickup* hand = playerPickup.get();
        // Near the fridge the same action opens and closes the screen.
        if (screen && nearFridge && hand && !hand->heldObject)
            screen->SetActive(!screen->activeSelf());
        // Away from the fridge the action can only close a screen left open, whatever he holds.
        if (screen && !nearFridge && screen->activeSelf())
            screen->SetActive(false);
    }
    if (hub->enterExitVehicle)
        if (VehiclesChanger* registry = VehiclesChanger::Instance.get())
        {
            // Every vehicle with an enter point in reach is offered once; the registry has the last word.
            const Vector3 here = transform()->position();
            // A copy, so a change to the registry's list during EnterVehicle cannot upset the
            // loop.
            std::vector<Ref<VehicleStats>> offered = registry->vehicles;
            for (const Ref<VehicleStats>& ref : offered)
            {
                VehicleStats* v = ref.get();
                if (!v)
                    continue;
                for (const Ref<Transform>& point : v->enterExitPoints)
                    if (Transform* p = point.get(); p && Vector3::Distance(p->position(), here) < kRayLength)
                    {
                        registry->EnterVehicle(v);
                        // One point in reach is enough; going on could offer the same vehicle
                        // twice.
                        break;
                    }
            }
        }
    // Separate from the fridge block, so one press can toggle the screen and also fire a switch in
    // view.
    if (hub->interact)
    {
        Transform* view = ViewTransform();
        RayHit hit;
        // Only StatsLayer is tested, and the CallEvent must sit on the hit transform itself;
        // parents are not searched.
        if (Physics::Raycast(view->position(), view->forward(), hit, kRayLength, StatsLayer))
            if (hit.transform)
                if (auto* call = hit.transform->GetComponent<CallEvent>())
                    call->SendCallEvent();
    }
}

void PlayerController::FallCheck()
{
    // The height is checked once every 5 seconds, so he may drop well below the limit before he is
    // brought back.
    timer += Time::deltaTime;
    if (timer < kFallCheckSeconds)
        return;
    timer = 0.0f;
    if (transform()->position().y >= kFallLimitY)
        return;
    // Out of the world while it is placed, so the capsule does not sweep back through the map.
    CharacterController* cc = controller_.get();
    if (cc)
        cc->SetEnabled(false);
    transform()->SetPosition(RespawnPoint());
    // The fall speed built up so far must not follow him to the respawn point.
    velocity = {};
    if (cc)
        cc->SetEnabled(true);
}

// -----------------------------------------------------------------------------------------------------
// Each physics step

void PlayerController::FixedUpdate()
{
    CharacterController* cc = controller_.get();
    const float dt = Time::fixedDeltaTime;

    // The ray starts at the object's position, taken as the capsule's middle. A height of 2 gives
    // a ray of 1.3, reaching 0.3 below the feet.
    float halfHeight = (cc ? cc->height : 2.0f) * 0.5f;
    isGrounded = Physics::Raycast(transform()->position(), Vector3::down(), halfHeight + 0.3f, groundMask,
                                  QueryTriggerInteraction::Ignore);
    // Stops gravity from piling up while he stands, and the small downward speed keeps him pressed
    // to the ground. A rising jump is left alone.
    if (isGrounded && velocity.y < 0.0f)
        velocity.y = -2.0f;

    const PlayerPickup* hand = playerPickup.get();
    // Running at 9 with half a load gives 9 * 0.625 = 5.625. This value stays apart from moveSpeed
    // because the footstep sounds are chosen by it.
    float gait =
        GaitSpeed(sprintPressed ? runSpeed : walkSpeed, hand ? hand->weightPercent : 0.0f, holdManualImplement);
    // The drawn rifle halves the pace.
    const PlayerGunManager* rifle = gun.get();
    float moveSpeed = rifle && rifle->hasWeapon ? gait * 0.5f : gait;

    if (jumpPressed && isGrounded)
        velocity.y = std::sqrt(-2.0f * jumpHeight * gravity);
    // Cleared in the air too, so a tap made in mid-jump does not fire on landing.
    jumpPressed = false;

    velocity.y += gravity * dt;

    Vector3 right = transform()->right();
    Vector3 forward = transform()->forward();
    // Only the horizontal part of each axis counts, so the body's tilt cannot add height to a
    // step.
    Vector3 flatRight{right.x, 0.0f, right.z};
    Vector3 flatForward{forward.x, 0.0f, forward.z};
    Vector3 motion = (flatRight * moveInput.x + flatForward * moveInput.y) * (moveSpeed * dt);
    // The vertical part comes from velocity alone; moveSpeed does not scale it.
    motion.y = velocity.y * dt;
    if (cc && cc->isActiveAndEnabled())
        cc->Move(motion);

    const bool moving = moveInput != Vector2{};
    // The drawn rifle does not change the sound, but a load can: a sprint at 9 with a full load
    // gives 2.25, below walkSpeed, and sounds like walking.
    if (GameObject* s = walkingSound.get())
        s->SetActive(moving && gait <= walkSpeed);
    if (GameObject* s = runingSound.get())
        s->SetActive(moving && gait > walkSpeed);
}
