#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "menus/GLTFLoader.h"

/// Turns an imported vehicle model into a physical body on wheel colliders, from the model's named top nodes
/// (WHEELS_VQX, COLLIDER_VQX, CENTEROFMASS_VQX, DRIVERHEAD_VQX, LIGHTS_VQX, GAMECONFIG_VQX, HOOK_VQX), then
/// removes the model loader and itself and lets physics take the body.
class VehicleModLoader : public engine::Behaviour
{
    ENGINE_COMPONENT(VehicleModLoader, engine::Behaviour)
  public:
    engine::Ref<GLTFLoader> gLTFLoader;
    engine::Ref<engine::Transform> vehicleModel;
    bool LoadCar = true;
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<engine::GameObject> wheelColliders;
    std::vector<engine::Ref<engine::WheelCollider>> wheelsCol;
    engine::Ref<engine::Transform> hookVqx;
    std::shared_ptr<engine::Material> lightsShader;
    int acquiredIndex = 1;
    std::vector<engine::Ref<engine::Transform>> wheelsChild;
    engine::Ref<engine::Transform> hookVqxTemp;
    /// The address whose cache path the start step logs.
    std::string testModelURL = "https://mods.lavoura.example/trator_mod.glb";

    static void Reflect(engine::TypeInfo<VehicleModLoader>& type);

    void CallbackModeloLoaded(engine::GameObject* model);
    void LoadModelByURL(const std::string& modelURL, int index);
    void SaveOrLoadModelCache(const std::string& modURL);
    static void DeleteFile(const std::string& filePath);
    static float GetWheelRadius(engine::Transform& wheel);
    /// True once the build ran to its end.
    bool built() const { return built_; }

  protected:
    void Start() override;

  private:
    engine::Routine LoadGLBModel();
    engine::Routine HookRoutine();
    bool built_ = false;
};

/// Gives a modded implement its behaviour: the game's trailer or planter component, added at start.
class ImplementsModLoader : public engine::Behaviour
{
    ENGINE_COMPONENT(ImplementsModLoader, engine::Behaviour)
  public:
    enum class ImplmentType
    {
        Trailler = 0,
        Plow = 1,
        Railling = 2,
        Planter = 3,
        DirectPlanter = 4,
        Blade = 5,
        Spray = 6,
        Harvest = 7
    };
    ImplmentType implmentType = ImplmentType::Trailler;
    static void Reflect(engine::TypeInfo<ImplementsModLoader>& type);
    void CreateImplementByType();

  protected:
    void Start() override { CreateImplementByType(); }
};

template <> struct engine::EnumTraits<ImplementsModLoader::ImplmentType>
{
    using T = ImplementsModLoader::ImplmentType;
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = true;
    static constexpr std::pair<T, const char*> kEntries[] = {
        {T::Trailler, "Trailler"},           {T::Plow, "Plow"},   {T::Railling, "Railling"}, {T::Planter, "Planter"},
        {T::DirectPlanter, "DirectPlanter"}, {T::Blade, "Blade"}, {T::Spray, "Spray"},       {T::Harvest, "Harvest"}};
};
