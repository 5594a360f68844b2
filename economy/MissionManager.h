#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

/// The kinds of places a delivery starts or ends at.
enum class PointType
{
    Mercado = 0,
    Oficina = 1,
    Casa = 2,
    PostoGasolina = 3,
    Carga = 4,
    Agropecuaria = 5,
    LojaVeiculos = 6,
    Acougue = 7,
    Defumaria = 8,
    Igreja = 9,
    Porto = 10,
    Usina = 11
};

/// A place on the map that deliveries start or end at; its object carries a MissionDestination.
struct MapPoint
{
    static constexpr const char* kTypeName = "MapPoint";
    std::string Name;
    PointType Type = PointType::Mercado;
    engine::Ref<engine::GameObject> point;
    int thrust = 0; ///< not read

    engine::Vector3 Position() const;
    static void Reflect(engine::TypeInfo<MapPoint>& type);
};

/// A product that can be delivered: where it may come from and go to, the freight per metre and the
/// catalogue template of its cargo.
struct ProductTag
{
    static constexpr const char* kTypeName = "ProductTag";
    std::string name = "1kg de Cebola";
    std::vector<PointType> originFilter;
    std::vector<PointType> destinationFilter;
    int freight_per_meter = 10;
    std::string prefabInstanceName;

    static void Reflect(engine::TypeInfo<ProductTag>& type);
};

/// An offer on the board, and once accepted the delivery under way.
struct Mission
{
    std::string shortName;
    ProductTag productTag;
    std::string Description;
    MapPoint origin;
    MapPoint destination;
    int time = 24; ///< hours, as the texts show it; nothing counts it
    int totalPrice = 0;
    bool missionOpened = false; ///< accepted and not finished
    bool catchPackage = false;  ///< the cargo has been picked up
};

class MissionCard;
class MissionDestination;
class MissionObjective;

/// The phone's mission board: up to five deliveries offered each morning, one of them under way at a
/// time, with its markers, its minimap target, its cargo and its reward or fine.
class MissionManager : public engine::Behaviour
{
    ENGINE_COMPONENT(MissionManager, engine::Behaviour)
  public:
    static inline engine::Ref<MissionManager> Instance;
    static constexpr int kBoardSize = 5;
    static constexpr int kMaxAttempts = 100;
    static constexpr float kMinDistance = 50.0f;    ///< metres between a product's origin and destination
    static constexpr float kDeliveryRadius = 15.0f; ///< metres from the destination the cargo must lie
    static constexpr int kNoiseMin = -50;           ///< the reward's random part, both ends included
    static constexpr int kNoiseMax = 49;
    static constexpr int kZeroReward = 150;
    static constexpr float kFineShare = 0.15f;
    static constexpr float kCargoToastSeconds = 5.0f;

    std::vector<std::shared_ptr<Mission>> activeMissions;
    std::vector<ProductTag> productTags;
    std::vector<MapPoint> mapPoints;
    std::vector<MapPoint> originMapPoints;
    std::vector<MapPoint> destinationMapPoints;
    MapPoint originMP;
    MapPoint destinationMP;
    std::shared_ptr<Mission> selectedMission = std::make_shared<Mission>();
    engine::Ref<engine::Text> missionDescription;
    engine::Ref<engine::Text> missionReward;
    engine::Ref<engine::Text> missionFine;
    engine::Ref<engine::Button> acceptMission;
    engine::Ref<engine::Button> declineMission;
    engine::Ref<MissionCard> missionCardPrefab;
    engine::Ref<engine::RectTransform> contentMissions;
    engine::Ref<MissionObjective> selectedMissionObjective;

    static void Reflect(engine::TypeInfo<MissionManager>& type);

    void GenerateMissions();
    void GenerateMission(int productIndex, const MapPoint& origin, const MapPoint& destination);
    void PopulateMissionsUI();
    void SelectMission(int mission, int price);
    void AccpetMission();
    void DeclineMission();
    void CompleteMission(Mission& mission);
    /// The farmer walked into a map point's marker.
    void PlayerEntered(MissionDestination& point);

    bool UnderWay() const { return selectedMission && selectedMission->missionOpened; }
    std::vector<MissionCard*> cards() const;
    /// The cargo of the mission under way, or null.
    engine::GameObject* Cargo() const;

    /// R(distance × freight) + noise, 150 in place of a sum of exactly 0.
    static int Reward(float distance, int freightPerMeter, int noise);
    /// The fine as shown (unrounded) and as charged (rounded halves to even).
    static float FineShown(int price) { return static_cast<float>(price) * kFineShare; }
    static int FineCharged(int price);
    static std::string RowText(const Mission& mission);
    static std::string PanelText(const Mission& mission);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    MissionDestination* DestinationOf(const MapPoint& point) const;
    /// Takes a spawned cargo out of the world: the farmer out of it first, the registry told.
    void RemoveCargo();
    void ShowButtons(bool underWay);
    std::vector<engine::Ref<MissionCard>> cards_;
};

/// One row of the board: the offer's index, the reward drawn for it and its texts.
class MissionCard : public engine::Behaviour
{
    ENGINE_COMPONENT(MissionCard, engine::Behaviour)
  public:
    int missionIndex = 0;
    int price = 0;
    engine::Ref<engine::Text> missionDescriptionLabel;
    engine::Ref<engine::Text> timeLabel;
    engine::Ref<engine::Text> rewardLabel;
    engine::Ref<engine::Button> button;

    static void Reflect(engine::TypeInfo<MissionCard>& type);
    void ViewMissionInfo();
};

/// The marker at a map point: shown while it is the place to go, its trigger reacts to the farmer.
class MissionDestination : public engine::Behaviour
{
    ENGINE_COMPONENT(MissionDestination, engine::Behaviour)
  public:
    bool isOrigin = false;
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::GameObject> pointSpawItem;

    static void Reflect(engine::TypeInfo<MissionDestination>& type);
    void ShowMarker(bool on);
    bool MarkerShown() const;

  protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

/// The tag on a spawned cargo: which delivery it belongs to.
class MissionObjective : public engine::Behaviour
{
    ENGINE_COMPONENT(MissionObjective, engine::Behaviour)
  public:
    std::shared_ptr<Mission> mission;
};
