#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "player/FridgeCard.h"
#include "player/FridgeItem.h"

class PlayerController;

/// The farmhouse fridge: a screen with one card per food or drink; tapping a card eats or drinks one unit.
/// The counts come from the scene and last until it closes.
class FridgeManager : public engine::Behaviour
{
    ENGINE_COMPONENT(FridgeManager, engine::Behaviour)
  public:
    static inline engine::Ref<FridgeManager> instance;

    std::vector<std::shared_ptr<FridgeItem>> items;
    engine::Ref<engine::RectTransform> gridParent;
    engine::Ref<FridgeCard> cardTemplate; ///< kept hidden; each card is a copy
    int columns = 3;                      ///< cards per row of the grid
    float spacing = 10.0f;                ///< between cards, canvas units
    engine::Ref<PlayerController> playerStats;
    engine::Ref<engine::GameObject> FridgeUI;

    static void Reflect(engine::TypeInfo<FridgeManager>& type);

    void ShowFridgeUI(bool state);
    /// One unit eaten or drunk; nothing when none is left.
    void ConsumeItem(FridgeItem& item);
    /// Adds units by name, making a new item (no picture, no food or water) when there is none.
    void AddItem(const std::string& name, int amount);
    /// Rebuilds the grid from the list.
    void UpdateUI();
    /// The cards now on the grid, in list order.
    std::vector<FridgeCard*> cards() const;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    std::vector<engine::Ref<FridgeCard>> cards_;
};
