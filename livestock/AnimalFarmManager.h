#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "livestock/AnimalGroup.h"

class AnimalFarmManager;
class WeatherManager;

/// A farm slot's trough: takes food items of its kind dropped into its trigger and shows the food level
/// on its fill bar. It holds its group by reference, so a sale of another group never moves it.
class SlotBehaviour : public engine::Behaviour
{
    ENGINE_COMPONENT(SlotBehaviour, engine::Behaviour)
  public:
    int animalGroupIndex = -1; ///< the group's index in the manager's list, kept current after a sale
    FoodType foodType = FoodType::CowFood;
    engine::Ref<engine::Transform> foodFill; ///< its local x scale shows the level 0..1
    std::weak_ptr<AnimalGroup> group;

    static constexpr const char* kWrongFood = "Esse alimento não pode ser adicionado aqui!.";

    static void Reflect(engine::TypeInfo<SlotBehaviour>& type);

    /// Adds food to the trough's group, in percent points of a full trough.
    void FeedAnimal(float foodPoints, int foodQuality);
    void SetFill(float level01);

  protected:
    void OnTriggerEnter(engine::Collider* other) override;
};

/// A pen, coop or pond placed in the scene, and the group living there (none while free).
struct FarmSlot
{
    static constexpr const char* kTypeName = "FarmSlot";
    std::string slotName;
    std::string slotType;
    engine::Ref<SlotBehaviour> slotObject;
    int productPrice = 0; ///< reais paid for each product collected here
    std::shared_ptr<AnimalGroup> currentGroup;

    bool Free() const { return !currentGroup || currentGroup->animalType.empty(); }
    static void Reflect(engine::TypeInfo<FarmSlot>& type);
};

/// One row of the livestock list: the group's kind, count, health and food bars, sell and collect.
class AnimalSlotUI : public engine::Behaviour
{
    ENGINE_COMPONENT(AnimalSlotUI, engine::Behaviour)
  public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> quantityText;
    engine::Ref<engine::Image> healthBar;
    engine::Ref<engine::Image> foodBar;
    engine::Ref<engine::Button> sellButton;
    engine::Ref<engine::Button> collectButton;
    std::shared_ptr<AnimalGroup> group;
    engine::Ref<AnimalFarmManager> manager;
    int index = 0;

    static void Reflect(engine::TypeInfo<AnimalSlotUI>& type);
    void Setup(std::shared_ptr<AnimalGroup> group, AnimalFarmManager& manager, int index);
};

/// The farm's livestock: the groups in their slots, fed and aged on the game clock, fed at the troughs,
/// sold and collected from the list, saved per map in Animals/AnimalGroups.json.
class AnimalFarmManager : public engine::Behaviour
{
    ENGINE_COMPONENT(AnimalFarmManager, engine::Behaviour)
  public:
    static inline engine::Ref<AnimalFarmManager> instance;
    static constexpr float kFoodTickMinutes = 20.0f;
    static constexpr float kDayTickMinutes = 1440.0f;
    static constexpr const char* kFile = "Animals/AnimalGroups.json";
    static constexpr const char* kKeySuffix = "_AnimalGroups";
    static constexpr const char* kSaleBuyer = "Venda de ";

    std::vector<FarmSlot> farmSlots;
    /// The scene's list is the starting herd of a new map.
    std::vector<std::shared_ptr<AnimalGroup>> groups;
    engine::Ref<engine::RectTransform> gridParent;
    engine::Ref<AnimalSlotUI> rowTemplate;
    std::string tickIDFood;
    std::string tickIDDay;
    bool isRegistered = false;
    int gpIndex = 0;

    static void Reflect(engine::TypeInfo<AnimalFarmManager>& type);

    void AddGroup(std::shared_ptr<AnimalGroup> group);
    void FeedGroup(int index, float foodAmount, float quality);
    void CollectFromGroup(int index);
    void SellGroup(int index);
    /// The same by the group itself, as the rows and troughs hold it.
    void CollectFrom(std::shared_ptr<AnimalGroup> group);
    void Sell(std::shared_ptr<AnimalGroup> group);
    void SaveAnimalsGroup();
    void LoadAnimalsGroup();
    void UpdateUI();

    /// The food and day ticks, as the clock calls them.
    void FoodTick();
    void DayTick();

    int IndexOf(const AnimalGroup* group) const;
    FarmSlot* SlotOf(const AnimalGroup* group);
    std::vector<AnimalSlotUI*> rows() const;
    /// "<map>/Animals/AnimalGroups.json" and "<map>_AnimalGroups" for the open map.
    static std::string FilePath(const std::string& map);
    static std::string Key(const std::string& map);
    static std::string PlacementWarning(const AnimalGroup& group);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    std::string MapName() const;
    void RefreshTroughIndexes();
    engine::Ref<WeatherManager> clock_;
    std::vector<engine::Ref<AnimalSlotUI>> rows_;
};
