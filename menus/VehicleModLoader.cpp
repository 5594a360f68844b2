/*
 * Assembles imported models into working game objects. For a vehicle, CallbackModeloLoaded stores
 * the model and starts LoadGLBModel, which checks the named nodes, builds wheels and colliders,
 * waits for HookRoutine and then releases the body to physics. A missing required node ends that
 * coroutine early, with the component still in place and built() still false. Start and
 * LoadModelByURL take a separate path that only records an index and logs a cache path.
 * ImplementsModLoader works on its own: at start it adds the trailer or planter component and
 * fills its references from child names.
 */
#include "menus/VehicleModLoader.h"

#include <filesystem>

#include "engine/content/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Paths.h"
#include "engine/text/Format.h"
#include "implements/PlanterQuorvane.h"
#include "implements/Trailler_Quorvane.h"
#include "menus/ModNodes.h"
#include "terrain/GroundTypes.h"
#include "terrain/IndexMapPainter.h"

using namespace engine;

// The references filled during a build, such as vehicleModel, rigid and wheelsCol, are not
// registered here.
void VehicleModLoader::Reflect(TypeInfo<VehicleModLoader>& type)
{
    type.Field("gLTFLoader", &VehicleModLoader::gLTFLoader)
        .Field("LoadCar", &VehicleModLoader::LoadCar)
        .Field("wheelColliders", &VehicleModLoader::wheelColliders)
        .Field("hookVqx", &VehicleModLoader::hookVqx)
        .Field("lightsShader", &VehicleModLoader::lightsShader)
        .Field("acquiredIndex", &VehicleModLoader::acquiredIndex)
        .Field("testModelURL", &VehicleModLoader::testModelURL);
}

void VehicleModLoader::Start()
{
    // A material assigned beforehand wins over the resource.
    if (!lightsShader)
        lightsShader = Resources::Load<Material>("LightShader_Vehicle");
    acquiredIndex = 1;
    SaveOrLoadModelCache(testModelURL);
}

void VehicleModLoader::LoadModelByURL(const std::string& modelURL, int index)
{
    acquiredIndex = index;
    SaveOrLoadModelCache(modelURL);
}

void VehicleModLoader::SaveOrLoadModelCache(const std::string& modURL)
{
    LoadCar = false;
    // The file name depends only on the address, so the same address leads to the same path.
    const auto path =
        std::filesystem::path(Paths::persistentDataPath()) / "CachedMods" / URLHashGenerator::ShortenHash(modURL);
    Log::Info(path.string());
}

void VehicleModLoader::DeleteFile(const std::string& filePath)
{
    // The error_code overloads report failure without throwing; if the existence check itself
    // fails, the file counts as missing.
    std::error_code ec;
    if (!std::filesystem::exists(filePath, ec))
    {
        Log::Warning("O arquivo não existe: " + filePath);
        return;
    }
    std::filesystem::remove(filePath, ec);
    Log::Info("Arquivo excluído: " + filePath);
}

// Half the mesh's height times the wheel's own y scale: a mesh 1.4 high at scale 0.5 gives 0.35.
// Parent scales are not included. Zero means no mesh was found, and the caller then keeps the
// collider's default radius.
float VehicleModLoader::GetWheelRadius(Transform& wheel)
{
    const MeshFilter* filter = wheel.gameObject()->GetComponent<MeshFilter>();
    if (!filter)
        filter = wheel.gameObject()->GetComponentInChildren<MeshFilter>();
    if (!filter || !filter->sharedMesh)
        return 0.0f;
    return filter->sharedMesh->bounds().size().y * 0.5f * wheel.localScale().y;
}

void VehicleModLoader::CallbackModeloLoaded(GameObject* model)
{
    if (!model)
    {
        Log::Error("Nenhum modelo para montar o veículo.");
        return;
    }
    vehicleModel = model->transform();
    Log::Info("Loaded Model:: " + model->name());
    StartCoroutine(LoadGLBModel());
}

// Runs as a coroutine on the model held in vehicleModel. The order matters: wheels leave the model
// first, colliders and lamps follow, and the body is released only after the hook wait. Steps done
// before an early exit are not undone.
Routine VehicleModLoader::LoadGLBModel()
{
    Transform* root = vehicleModel.get();
    if (!root)
        co_return;
    Log::Info("Loaded Car IEnumerator: " + root->gameObject()->name());
    rigid = GetComponent<Rigidbody>();
    Rigidbody* body = rigid.get();
    if (!body)
    {
        Log::Error("Veículo sem corpo rígido: montagem interrompida.");
        co_return;
    }
    body->mass = 2500.0f;
    // Held kinematic so that forces and gravity don't move the body while its wheels and colliders
    // are still being added.
    body->isKinematic = true;

    // The config node is optional, but once present it must have all three children.
    if (Transform* config = modnodes::Child(*root, "GAMECONFIG_VQX"))
        for (const char* part : {"ENGINE", "DRIVETRAIN", "SETTINGS"})
            if (!modnodes::Child(*config, part))
            {
                Log::Error(std::string("GAMECONFIG_VQX sem ") + part + ": montagem interrompida.");
                co_return;
            }

    Transform* wheels = modnodes::Child(*root, "WHEELS_VQX");
    if (!wheels)
    {
        Log::Error("Modelo sem WHEELS_VQX: montagem interrompida.");
        co_return;
    }
    Transform* colliderParent = wheelColliders ? wheelColliders->transform() : transform();
    // A copy of the list, because SetParent below takes each wheel out of this node while the loop
    // runs.
    const std::vector<Transform*> wheelNodes = wheels->children();
    for (Transform* wheel : wheelNodes)
    {
        const std::string name = wheel->gameObject()->name();
        const std::vector<std::string> fields = modnodes::Fields(name);
        // "FL|pneu|dianteiro|r=0,35" has the four fields needed; the check comes before anything
        // is created for this wheel.
        if (fields.size() < 4)
        {
            Log::Error("Roda \"" + name + "\" sem os quatro campos: montagem interrompida.");
            co_return;
        }
        // Builds the chain holder, pivot, wheel. The holder carries the collider, and both new
        // objects take the wheel's pose before the wheel is moved under them.
        GameObject* holder = GameObject::Create(name, colliderParent);
        holder->transform()->SetPositionAndRotation(wheel->position(), wheel->rotation());
        auto* wc = holder->AddComponent<WheelCollider>();
        // The model's own wheel size, so the body stands on its tyres.
        if (const float r = GetWheelRadius(*wheel); r > 0.0f)
            wc->radius = r;
        GameObject* pivot = GameObject::Create("pivot", holder->transform());
        pivot->transform()->SetPositionAndRotation(wheel->position(), wheel->rotation());
        wheel->SetParent(pivot->transform(), true);
        wheelsCol.push_back(wc);
        wheelsChild.push_back(wheel);
        float value = 0.0f;
        // A format check: the radius was already taken from the mesh. "r=0,35" passes, "r=" stops
        // the build.
        if (!modnodes::ReadKeyNumber(fields[3], value))
        {
            Log::Error("Roda \"" + name + "\": o quarto campo não é chave=número; montagem interrompida.");
            co_return;
        }
    }

    // The node is a direct child of the root, so its local position is measured from the model's
    // root.
    if (Transform* com = modnodes::Child(*root, "CENTEROFMASS_VQX"))
        body->SetCenterOfMass(com->localPosition());
    else
        body->ResetCenterOfMass();

    Transform* collider = modnodes::Child(*root, "COLLIDER_VQX");
    if (!collider)
    {
        Log::Error("Modelo sem COLLIDER_VQX: montagem interrompida.");
        co_return;
    }
    modnodes::MakeHiddenConvexColliders(*collider);

    // A model with its own head node keeps it; otherwise a default one is made under this object
    // rather than under the model root.
    if (!modnodes::Child(*root, "DRIVERHEAD_VQX"))
    {
        GameObject* head = GameObject::Create("DRIVERHEAD_VQX", transform());
        head->transform()->SetPositionAndRotation(transform()->position() + Vector3(-0.355f, 1.066f, -0.28f),
                                                  transform()->rotation());
    }

    auto* trigger = gameObject()->AddComponent<SphereCollider>();
    // As a trigger it detects overlap without solid contact.
    trigger->isTrigger = true;
    trigger->center = Vector3(0.0f, 0.5f, 0.0f);

    if (Transform* lights = modnodes::Child(*root, "LIGHTS_VQX"))
        for (MeshRenderer* r : lights->gameObject()->GetComponentsInChildren<MeshRenderer>())
        {
            // Lamps whose renderer is switched off keep their original emission.
            if (!r->enabled())
                continue;
            Material* m = r->material();
            const Color c = m->GetColor("_EmissionColor");
            // Scales all four channels, so an emission of 0.2 becomes 2.0, beyond the usual 0..1
            // range.
            m->SetColor("_EmissionColor", Color(c.r * 10.0f, c.g * 10.0f, c.b * 10.0f, c.a * 10.0f));
        }

    // Takes at least a second even without a hook node; the body stays kinematic until it returns.
    co_await HookRoutine();

    built_ = true;
    // The assigned loader is preferred; without one, a loader on this same object is looked up.
    if (GLTFLoader* loader = gLTFLoader ? gLTFLoader.get() : GetComponent<GLTFLoader>())
        Destroy(loader);
    // Reached only by a complete build, so a body halted midway is never handed to physics.
    body->isKinematic = false;
    Destroy(this);
}

Routine VehicleModLoader::HookRoutine()
{
    Transform* root = vehicleModel.get();
    hookVqxTemp = root ? modnodes::Child(*root, "HOOK_VQX") : nullptr;
    co_await WaitForSeconds(1.0f);
    if (!hookVqxTemp)
    {
        co_await NextFrame{};
        co_return;
    }
    // Pulls for about 1.5 seconds, closing 3 percent of the remaining gap per frame. A gap of 1
    // becomes 0.97, then 0.9409; at 60 frames a second, some 90 steps leave about 6 percent if the
    // target stays still.
    float timer = 1.5f;
    bool first = true;
    while (true)
    {
        timer -= Time::deltaTime;
        if (!first)
            Log::Info(Format(Culture::Invariant(), "time: {0}", timer));
        first = false;
        // Both references are read again each frame, since either object may go away between
        // frames; the timer runs on regardless.
        Transform* hook = hookVqx.get();
        Transform* target = hookVqxTemp.get();
        if (hook && target)
            hook->SetPosition(hook->position() + (target->position() - hook->position()) * 0.03f);
        if (timer <= 0.0f)
            break;
        co_await NextFrame{};
    }
}

void ImplementsModLoader::Reflect(TypeInfo<ImplementsModLoader>& type)
{
    type.Field("implmentType", &ImplementsModLoader::implmentType);
}

void ImplementsModLoader::CreateImplementByType()
{
    // Added with their defaults, then given the parts a modded implement names the way the shipped ones do:
    // "Stand", "Wheel X" with "Visual X", "Drop Point", "Fill Plane", "Full Marker"; "RayPos", "Painter",
    // "SeedStockIcon" and "Nozzle 1", "Nozzle 2"...
    Transform* t = transform();
    switch (implmentType)
    {
    case ImplmentType::Trailler:
        // An implement that already has the component is left untouched, so calling this twice
        // adds nothing and repeats no wheels.
        if (!GetComponent<Trailler_Quorvane>())
        {
            auto* face = gameObject()->AddComponent<Trailler_Quorvane>();
            if (Transform* stand = t->Find("Stand"))
                face->feet = stand->gameObject();
            // A container names its drop point and fill plane as the shipped trailer does.
            face->RayDropPoint = t->Find("Drop Point");
            if (Transform* fill = t->Find("Fill Plane"))
                face->fillPlane = fill->gameObject()->GetComponent<SkinnedMeshRenderer>();
            if (Transform* stream = t->Find("Drop Point/Drop Stream"))
                face->dropFillPlane = stream->gameObject()->GetComponent<SkinnedMeshRenderer>();
            if (Transform* full = t->Find("Full Marker"))
                face->lock_product = full->gameObject();
            for (Transform* c : t->children())
            {
                const std::string& name = c->gameObject()->name();
                // rfind with position 0 tests the prefix only. "Wheel 1" then leaves "1" and looks
                // for "Visual 1"; a wheel is added only when both its collider and its visual
                // exist.
                if (name.rfind("Wheel ", 0) != 0)
                    continue;
                Transform* visual = t->Find("Visual " + name.substr(6));
                if (auto* wc = c->gameObject()->GetComponent<WheelCollider>(); wc && visual)
                {
                    Wheel w;
                    w.collider = wc;
                    w.visual = visual;
                    face->wheels.push_back(w);
                }
            }
        }
        break;
    case ImplmentType::Planter:
    case ImplmentType::DirectPlanter:
        // Both planter types share one component and the same part names.
        if (!GetComponent<PlanterQuorvane>())
        {
            auto* planter = gameObject()->AddComponent<PlanterQuorvane>();
            planter->rayPos = t->Find("RayPos");
            if (Transform* brush = t->Find("Painter"))
                planter->painterTerrain = brush->gameObject()->GetComponent<IndexMapPainter>();
            if (Transform* icon = t->Find("SeedStockIcon"))
                planter->seedStockIcon = icon->gameObject();
            // Numbering must start at 1 without gaps: with nozzles 1, 2 and 4, only the first two
            // are taken.
            for (int i = 1; Transform* n = t->Find("Nozzle " + std::to_string(i)); ++i)
                planter->planterNozzle.push_back(n);
            // The ground a planter works: field, ploughed, harvested and sown dirt.
            if (planter->TargetColors.empty())
                for (const char* ground : {"FieldDirt", "PlowDirt", "HarvestedDirt", "PlanterDirt"})
                    for (std::size_t i = 0; i < GroundTypes::TextureNames.size(); ++i)
                        if (GroundTypes::TextureNames[i] == ground)
                        {
                            // Names and colours are matched by index, so the two tables must keep
                            // the same order. Bytes become 0..1 (51 gives 0.2) and alpha is fixed
                            // at 1.
                            const Rgba8 c = GroundTypes::TextureIDs[i];
                            planter->TargetColors.push_back(Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1));
                        }
        }
        break;
    // The other types get no component here.
    default:
        break;
    }
}
