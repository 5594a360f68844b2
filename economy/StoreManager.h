#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/StoreItem.h"
#include "economy/StorePoint.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine
{
class Image;
class Sprite;
} // namespace engine

/// The store screen shared by every shop: it lists the open shop's items as cards and knows its parking slots.
class StoreManager : public engine::Behaviour
{
    ENGINE_COMPONENT(StoreManager, engine::Behaviour)
  public:
    static inline engine::Ref<StoreManager> Instance;

    /// Where a new item goes: 2 m above a free slot, turned as the slot is.
    struct ParkInfo
    {
        engine::Vector3 position;
        engine::Vector3 rotation;
        engine::Ref<ParkStore> slot;
    };
    struct IconType
    {
        static constexpr const char* kTypeName = "StoreManager.IconType";
        std::string iconName;
        std::string icon; ///< content path of the picture
        static void Reflect(engine::TypeInfo<IconType>& type);
    };

    engine::Ref<engine::GameObject> panelStore;
    std::vector<engine::Ref<ParkStore>> parkStores;
    engine::Ref<engine::RectTransform> contentStoreItems;
    engine::Ref<StoreCard> storeCardPrefab;
    engine::Ref<StorePoint> storePoint;
    std::vector<IconType> iconTypes;

    static void Reflect(engine::TypeInfo<StoreManager>& type);

    void OpenStore(std::vector<StoreItem>& storeItems, const std::string& storeName, StorePoint::StoreType storeType,
                   StorePoint* point);
    bool CheckParkAvailable();
    std::optional<ParkInfo> GetParkLocation();
    void SetTimeScale(float timeScale);
    /// A picture by path: "Resources/..." is packaged content; anything else is a file in the data folder.
    /// Empty when it cannot be loaded (the reason is logged).
    /// The icon at a path: "Resources/..." from the packaged content, anything else a PNG or JPEG inside the
    /// data folder; null, with the reason logged, when there is none.
    static std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);
    /// Puts a loaded icon on an interface image.
    static void ShowSprite(engine::Image& image, const engine::Sprite& sprite);
    /// The icon of the first table entry matching a segment of the category, last segment first.
    std::string GetIconByType(const std::string& iconType) const;

    /// The shop's price of an item: its price factor times the catalogue price; none without a catalogue entry.
    static std::optional<float> PriceOf(const StoreItem& item);
    static std::string CardText(const StoreItem& item, StorePoint::StoreType type, std::optional<float> price);
    std::vector<StoreCard*> cards() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::vector<engine::Ref<StoreCard>> cards_;
};
