/*
 * Builds a mission board on top of the economy farm before a test body runs: cargo templates,
 * minimap, the board with its labels and buttons, six points and six products, then one frame to
 * settle them. The board has to exist before Point is called, since Point appends to its
 * mapPoints, and the products pick their points by type. Tests send the farmer through a point's
 * trigger with Visit and fix the random part of prices with StubDraws. The random source is static
 * state that outlives the fixture, so the destructor clears it.
 */
#pragma once
// The economy farm with a mission board, its panel and rows, the minimap's marker and six map points
// (trigger, marker mesh, cargo spawn) spread so that some kinds lie within 50 m of each other.
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "economy/MiniMap.h"
#include "economy/MissionManager.h"
#include "engine/content/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/text/Random.h"

class MissionFixture : public EconomyFixture
{
  protected:
    MissionFixture()
    {
        farm.player->tag = "Player";
        auto crate = std::make_shared<engine::Template>();
        crate->tree = {{"name", "Caixa"}, {"layer", "Pickables"}};
        crate->tree["components"] =
            engine::Json::array({{{"type", "Rigidbody"}, {"fields", {{"mass", 15}}}},
                                 {{"type", "BoxCollider"}, {"fields", {{"size", {0.6, 0.4, 0.4}}}}}});
        crate->assetPath = "templates/Caixa";
        auto& cats = farm.farm->packingPrefabsGame->prefabTypeCategorizeds;
        cats.push_back({"Cargas/Entregas", {{crate, 0}}});
        cats.push_back({"Vehicles/Motos", {{engine::Resources::Load<engine::Template>("templates/Moto"), 14000}}});

        engine::GameObject* map = engine::GameObject::Create("MiniMap");
        minimap = map->AddComponent<MiniMap>();
        engine::GameObject* canvas = MakeCanvas("Board", 5);
        minimap->missionTargetUI =
            MakeBox("MissionTarget", canvas, {1200, 0, 20, 20})->GetComponent<engine::RectTransform>();
        minimap->missionTargetUI->gameObject()->SetActive(false);

        engine::GameObject* boardObj = engine::GameObject::Create("MissionManager");
        board = boardObj->AddComponent<MissionManager>();
        board->contentMissions =
            MakeBox("Content", canvas, {0, 0, 600, 600}, false)->GetComponent<engine::RectTransform>();
        engine::GameObject* row = MakeBox("Card", canvas, {0, 500, 600, 90});
        auto* card = row->AddComponent<MissionCard>();
        card->button = row->AddComponent<engine::Button>();
        card->missionDescriptionLabel = MakeBox("Text", row, {0, 0, 400, 90}, false)->AddComponent<engine::Text>();
        card->timeLabel = MakeBox("Time", row, {400, 0, 60, 90}, false)->AddComponent<engine::Text>();
        card->rewardLabel = MakeBox("Reward", row, {460, 0, 140, 90}, false)->AddComponent<engine::Text>();
        board->missionCardPrefab = card;
        board->missionDescription =
            MakeBox("Description", canvas, {640, 200, 600, 400}, false)->AddComponent<engine::Text>();
        board->missionReward = MakeBox("Reward", canvas, {640, 150, 300, 40}, false)->AddComponent<engine::Text>();
        board->missionFine = MakeBox("Fine", canvas, {940, 150, 300, 40}, false)->AddComponent<engine::Text>();
        board->acceptMission = MakeBox("Accept", canvas, {640, 50, 200, 80})->AddComponent<engine::Button>();
        board->declineMission = MakeBox("Decline", canvas, {900, 50, 200, 80})->AddComponent<engine::Button>();

        // Distances from the house decide what can be offered: market 60 m, workshop 40, petrol
        // station 80, farm shop 70, butcher 120. Moving a point changes the prices and offer
        // counts that the tests expect.
        Point("Casa do Sítio", PointType::Casa, {100, 0, 0});
        Point("Mercado Central", PointType::Mercado, {160, 0, 0});
        Point("Oficina do Zé", PointType::Oficina, {100, 0, 40}); // 40 m from the house
        Point("Posto Estrada", PointType::PostoGasolina, {100, 0, -80});
        Point("Casa Agropecuária", PointType::Agropecuaria, {30, 0, 0});
        Point("Açougue Bom Corte", PointType::Acougue, {100, 0, 120});
        // With the 50 m limit these products allow eight different offers: two for the vegetables,
        // one for the parcel, one for the tools, two for the petrol and two for the fish feed. The
        // board wants five, so a change here must keep the total at five or more.
        board->productTags = {
            Product("Caixa de Legumes", {PointType::Casa}, {PointType::Mercado, PointType::Oficina, PointType::Acougue},
                    1),
            Product("Encomenda de Correio", {PointType::Casa}, {PointType::Mercado, PointType::Oficina}, 1),
            Product("Caixa de Ferramentas", {PointType::Oficina}, {PointType::Casa, PointType::Agropecuaria}, 1),
            Product("Galão de Gasolina", {PointType::PostoGasolina}, {PointType::Casa, PointType::Oficina}, 1),
            Product("Saco de Ração de Peixe", {PointType::Agropecuaria}, {PointType::Casa, PointType::PostoGasolina},
                    1),
            Product("Pão Caseiro", {PointType::Casa}, {PointType::Oficina}, 1), // only 40 m away: never offered
        };
        harness.Step();
    }

    // Needs the board, since the point is added to its list. The trigger reaches 1.5 m to each
    // side of the point while the cargo spawn lies 4 m off, so the spawn point is clear of the
    // trigger the farmer stands in.
    void Point(const std::string& name, PointType type, engine::Vector3 at)
    {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->transform()->SetPosition(at);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {3, 2, 3};
        box->center = {0, 1, 0};
        g->AddComponent<engine::MeshRenderer>();
        auto* dest = g->AddComponent<MissionDestination>();
        engine::GameObject* spawn = engine::GameObject::Create("Spawn", g->transform());
        spawn->transform()->SetLocalPosition({4, 0.5f, 0});
        spawn->transform()->SetRotation(engine::Quaternion::Euler({0, 30, 0}));
        dest->pointSpawItem = spawn;
        board->mapPoints.push_back({name, type, g, 0});
    }
    static ProductTag Product(const std::string& name, std::vector<PointType> from, std::vector<PointType> to,
                              int freight, const std::string& cargo = "Caixa")
    {
        ProductTag p;
        p.name = name;
        p.originFilter = std::move(from);
        p.destinationFilter = std::move(to);
        p.freight_per_meter = freight;
        p.prefabInstanceName = cargo;
        return p;
    }
    MissionDestination* Dest(const std::string& name)
    {
        for (const MapPoint& p : board->mapPoints)
            if (p.Name == name)
                return p.point->GetComponent<MissionDestination>();
        return nullptr;
    }
    /// The farmer walks into a point's marker (its trigger reports him) and back out.
    void Visit(MissionDestination* point, const std::function<bool()>& until)
    {
        farm.player->transform()->SetPosition(point->transform()->position());
        // An EXPECT, so a timeout is reported and the farmer is still moved away below.
        EXPECT_GE(harness.StepUntil(until, 10.0), 0) << "nothing happened at " << point->gameObject()->name();
        // This spot is about 58 m from the nearest point. The farmer has to leave, because a later
        // visit to the same point depends on entering its trigger afresh.
        farm.player->transform()->SetPosition({0, 0, -50});
        harness.StepUntil([&] { return !Touching(point); }, 10.0);
    }
    bool Touching(MissionDestination* point) const
    {
        // The trigger's corners lie about 2.1 m from the point on the ground, so beyond 3 m the
        // farmer's position is outside the box.
        engine::Vector3 d = farm.player->transform()->position() - point->transform()->position();
        return d.magnitude() < 3.0f;
    }
    /// A random source whose draws make Range(min, max) give these values, one after the other, then the last.
    static void StubDraws(std::vector<std::pair<int, int>> ranges, std::vector<int> values)
    {
        auto draws = std::make_shared<std::vector<std::uint32_t>>();
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            // A shorter list of ranges repeats its last entry; both lists need at least one.
            const auto [min, max] = ranges[std::min(i, ranges.size() - 1)];
            const std::uint64_t span = static_cast<std::uint64_t>(max - min);
            const std::uint64_t k = static_cast<std::uint64_t>(values[i] - min);
            // Rounds k·2^32/span up to the smallest draw that scales back to k. For 0 in the range
            // −50 to 50, k is 50 and span 100, giving 2147483648; that times 100, divided by 2^32,
            // is 50 again. Rounding down would land one value too low whenever the division leaves
            // a remainder. A value must lie from min to max − 1: max itself gives 2^32, which
            // wraps to 0 in 32 bits.
            draws->push_back(static_cast<std::uint32_t>(((k << 32) + span - 1) / span));
        }
        auto next = std::make_shared<std::size_t>(0);
        // The list and the counter are shared pointers held by the lambda, so they outlive this
        // call and copies of the lambda advance the same counter.
        engine::Random::SetSource([draws, next] { return (*draws)[std::min((*next)++, draws->size() - 1)]; });
    }
    ~MissionFixture() override { engine::Random::SetSource(nullptr); }

    MiniMap* minimap = nullptr;
    MissionManager* board = nullptr;
};
