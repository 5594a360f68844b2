/*
 * Couples and uncouples implements at a trigger volume, by joint, by weld or by parenting,
 * depending on the hitch type of the point found. A point entering the trigger is remembered in
 * hitchPoint; AutoAttachDetach checks reach and hands it to Couple, Update then draws the two
 * together over several frames, and DetachNow undoes what Couple did. The flags isHitched and
 * isHitchingInProgress steer this: Detach is refused until the easing ends, while ForceDetach is
 * not. Modules on towed implements form a chain, and PassDownChain tells those behind which
 * tractor now drives them.
 */
#include "implements/HitchModule.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Toast.h"
#include "implements/IHitchConnectable.h"
#include "implements/TrailerImplementStats.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

namespace
{
// The blend grows by this much a second and is applied to the gap still left, so the motion speeds
// up. With updates of 0.02 s the blend goes 0.01, 0.02, 0.03, and a gap of 1 m shrinks to 0.99,
// then about 0.97, then about 0.94. At the latest it closes when the blend reaches 1, after 2
// seconds.
constexpr float kBlendRate = 0.5f;   // per second
constexpr float kJointReach = 0.01f; // metres
constexpr float kFixedReach = 0.01f; // metres
// Looser than the other two because Update snaps a Parent implement exactly into place on arrival.
constexpr float kParentReach = 0.1f; // metres
constexpr float kDetachedAngular = 0.05f;

// Accepts null, and leaves an object alone that is already in the wanted state, so repeated calls
// do not switch it again.
void SetActive(GameObject* g, bool on)
{
    if (g && g->activeSelf() != on)
        g->SetActive(on);
}

// An implement without TrailerImplementStats leaves the joint's scales as they are.
void MassScales(Joint& j, const HitchPoints& point)
{
    if (const auto* stats = point.GetComponent<TrailerImplementStats>())
    {
        j.massScale = stats->massScale;
        j.connectedMassScale = stats->connectedMassScale;
    }
}
} // namespace

// Registers the wiring, the events and the two press methods by name. Coupling state such as
// isHitched, hitchPoint and the blends is not registered here.
void HitchModule::Reflect(TypeInfo<HitchModule>& type)
{
    type.Field("joint", &HitchModule::joint)
        .Field("fixedJoint", &HitchModule::fixedJoint)
        .Field("autoFindJoint", &HitchModule::autoFindJoint)
        .Field("hitchJointPos", &HitchModule::hitchJointPos)
        .Field("hitchFixedPos", &HitchModule::hitchFixedPos)
        .Field("hitchGetPos", &HitchModule::hitchGetPos)
        .Field("iconHitch", &HitchModule::iconHitch)
        .Field("onAttach", &HitchModule::onAttach)
        .Field("onDetach", &HitchModule::onDetach)
        .Method("AutoAttachDetach", &HitchModule::AutoAttachDetach)
        .Method("Detach", &HitchModule::Detach);
}

void HitchModule::Awake()
{
    controller = GetComponentInParent<SimpleVehicleController>(true);
    // References that are already set win; the search fills just the empty ones.
    if (autoFindJoint)
    {
        if (!joint)
            joint = GetComponentInChildren<ConfigurableJoint>(true);
        if (!fixedJoint)
            fixedJoint = GetComponentInChildren<FixedJoint>(true);
    }
    // The joint objects start inactive so that they hold nothing before a coupling; Couple
    // switches the configurable one on once its body is set.
    if (ConfigurableJoint* j = joint.get())
        SetActive(j->gameObject(), false);
    if (FixedJoint* j = fixedJoint.get())
        SetActive(j->gameObject(), false);
}

void HitchModule::ShowIcon(bool on) { SetActive(iconHitch.get(), on); }

void HitchModule::OnTriggerEnter(Collider* other)
{
    if (!other || !other->CompareTag("Hitch"))
        return;
    // Recorded even while coupled, before the early return below, so that InRange is right
    // straight after uncoupling. The search keeps a collider from being listed twice.
    if (std::find(inside_.begin(), inside_.end(), other) == inside_.end())
        inside_.emplace_back(other);
    if (isHitched)
        return;
    ShowIcon(true);
    HitchPoints* point = other->GetComponentInParent<HitchPoints>(true);
    if (!point)
        return;
    // A point coupled to another module stays with it.
    if (HitchModule* holder = point->root.get();
        holder && holder != this && holder->isHitched && holder->hitchPoint == point)
        return;
    // From here on this is the point a press acts on. It stays set after the point leaves the
    // trigger and after an uncoupling, which is why AutoAttachDetach asks InRange first.
    hitchPoint = point;
    if (Transform* get = hitchGetPos.get())
        get->SetPosition(point->transform()->position());
    point->root = this;
    // Looked up anew at each find. On a towed implement this can come out null; the point's
    // controller is then left alone, and Couple takes the tractor from the module in front.
    controller = GetComponentInParent<SimpleVehicleController>(true);
    if (SimpleVehicleController* c = controller.get())
        point->controller = c;
}

void HitchModule::OnTriggerExit(Collider* other)
{
    if (!other || !other->CompareTag("Hitch"))
        return;
    // The same sweep drops references whose collider has gone.
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [other](const Ref<Collider>& c) { return !c || c.get() == other; }),
                  inside_.end());
    // A coupled point keeps its tractor even if its collider slips out of the trigger, and the
    // exit of some other point changes nothing here.
    HitchPoints* point = hitchPoint.get();
    if (isHitched || !point || other->GetComponentInParent<HitchPoints>(true) != point)
        return;
    point->controller = nullptr;
    ShowIcon(false);
}

bool HitchModule::InRange() const
{
    const HitchPoints* point = hitchPoint.get();
    if (!point)
        return false;
    // One live collider of the point is enough. Destroyed or disabled ones are passed over, so an
    // entry left in the list does not count as being in reach.
    for (const Ref<Collider>& r : inside_)
        if (const Collider* c = r.get();
            c && c->isActiveAndEnabled() && c->GetComponentInParent<HitchPoints>(true) == point)
            return true;
    return false;
}

void HitchModule::AutoAttachDetach()
{
    HitchPoints* point = hitchPoint.get();
    if (!point)
        return;
    // Tested before the range, so a coupled implement can be released wherever its collider is.
    if (isHitched)
    {
        Detach();
        return;
    }
    // The module remembers the last point it found, wherever it has gone since: only one in reach couples.
    if (!InRange())
    {
        Log::Info("Engate recusado: " + point->gameObject()->name() + " está fora do alcance de " + name());
        Toast::Show("<color=red>" + point->gameObject()->name() + " está longe do engate</color>");
        return;
    }
    // A weld needs the tractor's body; without one the implement would hang kinematic at the point.
    if (point->hitchType == HitchPoints::HitchType::Fixed && !(point->controller && point->controller->rb))
    {
        Log::Warning("Engate fixo recusado: " + name() + " não tem trator para " + point->gameObject()->name());
        return;
    }
    Couple(*point);
}

// Makes the connection for the point's hitch type, then does the steps common to all types: stand,
// blends, events, tractor and chain. The caller has already checked reach and, for Fixed, that
// there is a tractor body; the weld itself waits for Update to bring the implement in.
void HitchModule::Couple(HitchPoints& point)
{
    Transform* pt = point.transform();
    Rigidbody* body = point.rigidbodyTarget.get();
    switch (point.hitchType)
    {
    case HitchPoints::HitchType::ConfigJoint:
        // The anchor starts at the implement, so the joint begins without a gap; Update then moves
        // the anchor home and the implement is pulled along.
        if (Transform* get = hitchGetPos.get())
            get->SetPosition(pt->position());
        if (ConfigurableJoint* j = joint.get())
        {
            // Body and scales are set before the object is switched on, so the joint never becomes
            // active without them.
            j->connectedBody = body;
            MassScales(*j, point);
            SetActive(j->gameObject(), true);
        }
        break;
    case HitchPoints::HitchType::Fixed:
        // Kinematic while easing, so physics does not work against the positions Update writes;
        // Weld or DetachNow releases it.
        if (body)
            body->isKinematic = true;
        if (Transform* fixed = hitchFixedPos.get())
            pt->SetRotation(fixed->rotation());
        break;
    case HitchPoints::HitchType::Parent:
        // The implement's colliders join the tractor's body once its own body is gone.
        if (body)
        {
            body->SetEnabled(false);
            engine::Destroy(body);
        }
        point.rigidbodyTarget = nullptr;
        // Cleared so that the drag setting further down does not touch the body just destroyed.
        body = nullptr;
        if (Transform* get = hitchGetPos.get())
            get->SetPosition(pt->position());
        if (Transform* fixed = hitchFixedPos.get())
        {
            // The implement's colliders bring no mass: the carrier keeps its balance rather than take
            // the centre of their volume.
            if (Rigidbody* carrier = fixed->GetComponentInParent<Rigidbody>())
            {
                carrier_ = carrier;
                // Whether the centre was set by hand is noted first, because the next line makes
                // it a fixed setting either way. Both must come before SetParent, while the centre
                // is still that of the carrier alone.
                carrierComWasSet_ = carrier->centerOfMassIsSet();
                carrier->SetCenterOfMass(carrier->centerOfMass());
            }
            // Rotation is matched at once; the easing in Update moves only the position. SetParent
            // keeps the world pose, so the implement does not jump.
            pt->SetRotation(fixed->rotation());
            pt->SetParent(fixed, true);
        }
        break;
    }
    SetActive(point.stand.get(), false);
    // Both blends restart at zero, or a second coupling would begin at the speed the last one
    // ended with.
    hitchBlend = 0.0f;
    parentHitchBlend = 0.0f;
    ShowIcon(false);
    // Listeners of this event still read isHitched as false; those of point.onAttach below read
    // true.
    onAttach.Invoke();
    isHitched = true;
    // Eased from the next frame on; until it arrives the same press does not uncouple.
    isHitchingInProgress = true;
    // A module on an implement that is itself coupled: the front tractor drives the whole chain.
    if (point.hitchType == HitchPoints::HitchType::ConfigJoint && !controller)
        if (HitchPoints* own = GetComponentInParent<HitchPoints>(true))
            if (HitchModule* front = own->root.get(); front && front->isHitched && front->hitchPoint == own)
            {
                controller = front->controller;
                point.controller = front->controller;
            }
    if (SimpleVehicleController* c = point.controller.get())
        HandleOnConnected(*c->gameObject());
    HandleOnConnected(*point.gameObject());
    // Undamped: a linear damping drags against the ground at every speed (1 per second costs a 1.5 t trailer
    // 1.5 kN per m/s), which no tractor outpulls at road speed; the joint and the tyres hold the implement.
    if (body)
        body->drag = 0.0f;
    // Comes after the tractor has been settled, so implements already coupled behind this one
    // receive the final controller.
    point.onAttach.Invoke();
    PassDownChain(point, point.controller.get());
}

void HitchModule::Update()
{
    HitchPoints* point = hitchPoint.get();
    if (isHitched && !point)
    {
        // The implement went without telling us (it is destroyed with its object).
        DetachNow(false);
        return;
    }
    if (!point || !isHitched)
        return;
    const float dt = Time::deltaTime;
    if (point->hitchType == HitchPoints::HitchType::ConfigJoint)
    {
        Transform* get = hitchGetPos.get();
        Transform* target = hitchJointPos.get();
        // Checked on every frame, not just during the approach: if the anchor drifts beyond reach,
        // easing resumes and Detach is refused again until it is back.
        if (get && target && Vector3::Distance(get->position(), target->position()) > kJointReach)
        {
            hitchBlend = Mathf::Clamp01(hitchBlend + dt * kBlendRate);
            get->SetPosition(Vector3::Lerp(get->position(), target->position(), hitchBlend));
            isHitchingInProgress = true;
        }
        else
            isHitchingInProgress = false;
        return;
    }
    Transform* pt = point->transform();
    Transform* fixed = hitchFixedPos.get();
    if (!fixed)
    {
        isHitchingInProgress = false;
        return;
    }
    const float reach = point->hitchType == HitchPoints::HitchType::Fixed ? kFixedReach : kParentReach;
    if (Vector3::Distance(pt->position(), fixed->position()) > reach)
    {
        parentHitchBlend = Mathf::Clamp01(parentHitchBlend + dt * kBlendRate);
        pt->SetPosition(Vector3::Lerp(pt->position(), fixed->position(), parentHitchBlend));
        isHitchingInProgress = true;
        return;
    }
    // Arrival is handled once; later frames within reach stop here.
    if (!isHitchingInProgress)
        return;
    isHitchingInProgress = false;
    if (point->hitchType == HitchPoints::HitchType::Fixed)
        Weld(*point);
    else
        pt->SetPositionAndRotation(fixed->position(), fixed->rotation());
}

// Turns an eased-in Fixed implement into a welded one. The tractor is checked again because it may
// have gone since the press.
void HitchModule::Weld(HitchPoints& point)
{
    SimpleVehicleController* tractor = point.controller.get();
    Rigidbody* tractorBody = tractor ? tractor->rb.get() : nullptr;
    if (!tractorBody)
    {
        // The tractor went while the implement eased in: let it fall free rather than hang in the air.
        Log::Warning("Engate fixo desfeito: " + point.gameObject()->name() + " ficou sem trator");
        ForceDetach();
        return;
    }
    // An implement that drifts out of reach and arrives again comes through here a second time;
    // the test keeps it to one weld.
    if (!point.GetComponent<FixedJoint>())
    {
        auto* weld = point.gameObject()->AddComponent<FixedJoint>();
        weld->connectedBody = tractorBody;
        MassScales(*weld, point);
    }
    // Released only once the joint exists, otherwise the implement would drop before it is held.
    if (Rigidbody* body = point.rigidbodyTarget.get())
        body->isKinematic = false;
}

void HitchModule::Detach()
{
    if (!isHitched || isHitchingInProgress)
        return;
    DetachNow(true);
}

void HitchModule::ForceDetach()
{
    if (isHitched)
        DetachNow(true);
}

// Undoes a coupling without checking isHitched or the easing; callers do that. With tell false the
// IHitchConnectable components on the tractor and the implement are not informed, but the onDetach
// events still fire.
void HitchModule::DetachNow(bool tell)
{
    HitchPoints* point = hitchPoint.get();
    isHitchingInProgress = false;
    // With the point gone its hitch type cannot be read, so the carrier's centre and the joint are
    // both restored, whichever was in use.
    if (!point)
    {
        if (Rigidbody* carrier = carrier_.get(); carrier && !carrierComWasSet_)
            carrier->ResetCenterOfMass();
        carrier_ = nullptr;
        if (ConfigurableJoint* j = joint.get())
        {
            j->connectedBody = nullptr;
            SetActive(j->gameObject(), false);
        }
        if (Transform* get = hitchGetPos.get(); get && hitchJointPos)
            get->SetLocalPosition(hitchJointPos->localPosition());
        isHitched = false;
        ShowIcon(false);
        if (tell)
            if (SimpleVehicleController* c = controller.get())
                HandleOnDesConnected(*c->gameObject());
        onDetach.Invoke();
        return;
    }
    SetActive(point->stand.get(), true);
    switch (point->hitchType)
    {
    case HitchPoints::HitchType::ConfigJoint:
        if (ConfigurableJoint* j = joint.get())
        {
            j->connectedBody = nullptr;
            SetActive(j->gameObject(), false);
        }
        // A body at rest may be asleep and would not react to losing its joint.
        if (Rigidbody* body = point->rigidbodyTarget.get())
            body->WakeUp();
        // Local values are copied, so the anchor lands on hitchJointPos only if both transforms
        // share a parent.
        if (Transform* get = hitchGetPos.get(); get && hitchJointPos)
            get->SetLocalPosition(hitchJointPos->localPosition());
        break;
    case HitchPoints::HitchType::Fixed:
        if (FixedJoint* weld = point->GetComponent<FixedJoint>())
        {
            weld->SetEnabled(false);
            engine::Destroy(weld);
        }
        // Also covers a forced release during the easing, when there is no weld yet and the body
        // is still kinematic.
        if (Rigidbody* body = point->rigidbodyTarget.get())
            body->isKinematic = false;
        break;
    case HitchPoints::HitchType::Parent:
        // Unparented before the centre is reset, so the carrier's recomputed centre no longer
        // includes the implement's colliders. A centre that was set by hand before the coupling is
        // left as it is.
        point->transform()->SetParent(nullptr, true);
        if (Rigidbody* carrier = carrier_.get(); carrier && !carrierComWasSet_)
            carrier->ResetCenterOfMass();
        carrier_ = nullptr;
        // Couple destroyed the implement's own body, so a new one is built from the mass and
        // centre kept on the point. Storing it in rigidbodyTarget lets the damping below and the
        // next coupling find it.
        if (!point->GetComponent<Rigidbody>())
        {
            auto* body = point->gameObject()->AddComponent<Rigidbody>();
            body->mass = point->mass;
            body->SetCenterOfMass(point->centerOfMass);
            point->rigidbodyTarget = body;
        }
        break;
    }
    if (tell)
    {
        if (SimpleVehicleController* c = point->controller.get())
            HandleOnDesConnected(*c->gameObject());
        HandleOnDesConnected(*point->gameObject());
    }
    if (Rigidbody* body = point->rigidbodyTarget.get())
    {
        body->angularDrag = kDetachedAngular;
        body->drag = 0.0f;
    }
    // Cleared before the events, so their listeners already see the module as free.
    isHitched = false;
    point->onDetach.Invoke();
    ShowIcon(false);
    onDetach.Invoke();
    PassDownChain(*point, nullptr);
}

// Walks down the train recursively. With a tractor towing trailer A and A towing B, coupling A
// gives the module on A and the point on B that tractor, then goes on behind B; uncoupling A
// passes null the same way.
void HitchModule::PassDownChain(HitchPoints& point, SimpleVehicleController* tractor)
{
    for (HitchModule* rear : point.GetComponentsInChildren<HitchModule>(true))
    {
        // Only the modules this implement carries itself, not those of implements riding on it.
        if (rear->GetComponentInParent<HitchPoints>(true) != &point || !rear->isHitched)
            continue;
        HitchPoints* behind = rear->hitchPoint.get();
        // A module that already has this tractor is skipped along with all behind it, so nobody is
        // told twice.
        if (!behind || behind->hitchType != HitchPoints::HitchType::ConfigJoint || rear->controller == tractor)
            continue;
        rear->controller = tractor;
        behind->controller = tractor;
        if (tractor)
            rear->HandleOnConnected(*behind->gameObject());
        else
            rear->HandleOnDesConnected(*behind->gameObject());
        PassDownChain(*behind, tractor);
    }
}

// Runs two passes: first what the machine itself holds, then what holds the machine.
void HitchModule::DetachMachine(GameObject& machine)
{
    for (HitchModule* m : machine.GetComponentsInChildren<HitchModule>(true))
        m->ForceDetach();
    // The point's root is set as soon as a module finds it, coupled or not, so the holder must
    // also confirm that it is coupled to this very point.
    for (HitchPoints* p : machine.GetComponentsInChildren<HitchPoints>(true))
        if (HitchModule* holder = p->root.get(); holder && holder->isHitched && holder->hitchPoint == p)
            holder->ForceDetach();
}

void HitchModule::ForgetPoint(const HitchPoints& point)
{
    if (hitchPoint.get() != &point)
        return;
    if (isHitched)
    {
        // Cleared first, so that DetachNow takes its branch for a missing point and never reaches
        // the one going away.
        hitchPoint = nullptr;
        DetachNow(true);
    }
    hitchPoint = nullptr;
}

void HitchModule::OnDestroy()
{
    // A welded implement would stay welded to the world once our tractor's body is gone.
    if (isHitched)
        if (HitchPoints* point = hitchPoint.get(); point && !point->destroyPending())
            if (point->hitchType != HitchPoints::HitchType::Parent)
                DetachNow(false);
}

// Reaches the components on the target object itself, not those on its children. Couple calls it
// for the tractor first, then for the implement.
void HitchModule::HandleOnConnected(GameObject& target)
{
    for (IHitchConnectable* c : target.GetComponents<IHitchConnectable>())
        c->OnHitchConnected(*this);
}

void HitchModule::HandleOnDesConnected(GameObject& target)
{
    for (IHitchConnectable* c : target.GetComponents<IHitchConnectable>())
        c->OnHitchDisconnected(*this);
}
