// The resale point beside the dealer on the default map: the grain trailer sold off the tractor that tows it,
// the tractor sold with the farmer at the wheel, the attendant's offer for the other tractor, and a reload
// that brings neither sold machine back.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "economy/ResalePoint.h"
#include "economy/Smartphone.h"
#include "economy/WalletSettings.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/text/Guid.h"
#include "engine/ui/UiDriver.h"
#include "implements/HitchModule.h"
#include "implements/TrailerImplementStats.h"
#include "player/PlayerController.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;
namespace fs = std::filesystem;

namespace
{
// Finds the first live entry with this object name, stepping over references that test false, and
// returns null when there is none. The null result matters as much as the pointer: the test uses
// it to show that a sold machine has left the list.
GameObject* Live(const std::vector<Ref<GameObject>>& list, const std::string& name)
{
    for (const Ref<GameObject>& g : list)
        if (g && g->name() == name)
            return g.get();
    return nullptr;
}

/// Puts a machine (and what it tows, keeping their relative pose) down at a point, turned to face +z.
void Place(GameObject& machine, GameObject* towed, const Vector3& at)
{
    const Transform* m = machine.transform();
    Vector3 rel;
    Quaternion relRot = Quaternion::identity();
    if (towed)
    {
        // The towed pose is taken in the machine's local frame while the machine still stands at
        // its old place. Read after the move, it would be measured from the wrong origin and the
        // coupling would be torn apart.
        rel = m->InverseTransformPoint(towed->transform()->position());
        relRot = Quaternion::Inverse(m->rotation()) * towed->transform()->rotation();
    }
    machine.transform()->SetPositionAndRotation(at, Quaternion::identity());
    // m still points at the machine's transform, so it now gives the new pose. With the machine at
    // (0, 0.5, 8.5), a trailer 5 m behind it in local space lands at z = 3.5.
    if (towed)
        towed->transform()->SetPositionAndRotation(m->TransformPoint(rel), m->rotation() * relRot);
}

// Two harness runs share one data directory: the first sells and saves, the second loads what was
// written. The steps of the first run build on each other, so their order matters: the trailer
// must be gone before the tractor is placed alone.
TEST(ResaleMapTest, TheDealersPointBuysTheTowedTrailerAndTheDrivenTractorAndTheSaveForgetsThem)
{
    RegisterGameTypes();
    const fs::path dir = fs::temp_directory_path() / ("lavoura-resale-" + NewGuid());
    engine::testing::HarnessOptions options;
    options.dataDir = dir.string();
    // Copied as strings outside the first block, because the machines are destroyed by their sales
    // and the second run can recognise them only by guid.
    std::string tractorGuid, trailerGuid;
    {
        engine::testing::Harness h(options);
        ASSERT_NE(h.LoadScene("Duver Odov"), nullptr);
        h.Step();
        FarmManager& fm = *FarmManager::instance;
        // Any save under way after loading is allowed to end before the test begins to change the
        // farm.
        ASSERT_GE(h.StepUntil([&] { return !fm.isSaving; }), 0);
        auto* point = FindObjectOfType<ResalePoint>();
        ASSERT_NE(point, nullptr);
        Smartphone* phone = Smartphone::instance.get();
        WalletSettings* ws = WalletSettings::instance.get();
        VehiclesChanger* registry = VehiclesChanger::Instance.get();
        GameObject* tractor = Live(fm.vehicles, "Trator_4x2");
        GameObject* other = Live(fm.vehicles, "Trator_4x4");
        GameObject* trailer = Live(fm.trailerImplementStats, "Carreta_Graos");
        ASSERT_TRUE(tractor && other && trailer && phone && ws && registry);
        ASSERT_TRUE(phone->ResaleScreen);
        ASSERT_TRUE(point->visibleTrigger);
        ASSERT_TRUE(point->buttonSale);
        tractorGuid = tractor->GetComponent<VehicleStats>()->guid;
        trailerGuid = trailer->GetComponent<TrailerImplementStats>()->guid;
        const float balance = ws->Money().currency;

        // The trailer goes behind the tractor, is coupled, and the farmer takes the wheel.
        HitchModule* module = tractor->GetComponentInChildren<HitchModule>(true);
        ASSERT_NE(module, nullptr);
        ASSERT_TRUE(module->hitchJointPos);
        // The trailer's origin goes exactly onto the hitch joint and takes the tractor's heading,
        // which brings it within the module's range for coupling.
        trailer->transform()->SetPositionAndRotation(module->hitchJointPos->position(),
                                                     tractor->transform()->rotation());
        ASSERT_GE(h.StepUntil([&] { return module->InRange(); }), 0);
        module->AutoAttachDetach();
        // Being hitched is not enough: the coupling must also have finished before the pair is
        // moved.
        ASSERT_GE(h.StepUntil([&] { return module->isHitched && !module->isHitchingInProgress; }), 0);
        GameObject* farmer = GameObject::Find("Player");
        farmer->transform()->SetPosition(tractor->transform()->position() + tractor->transform()->right() * 1.5f);
        registry->EnterVehicle(tractor->GetComponent<VehicleStats>());
        ASSERT_TRUE(registry->playerInsideVehicle);

        // Only the trailer stands on the point: the tractor waits ahead of it.
        const Vector3 lane = point->transform()->position();
        // The tractor goes 8.5 m ahead of the point along +z, and the trailer, keeping its pose
        // behind it, reaches back onto the point. The next wait requires the trailer, not the
        // tractor, to be the object for sale.
        Place(*tractor, trailer, lane + Vector3(0, 0.5f, 8.5f));
        ASSERT_GE(h.StepUntil([&] { return point->objectToSale() == trailer; }), 0);
        EXPECT_FALSE(point->Holds(tractor));
        EXPECT_TRUE(point->visibleTrigger->activeSelf()) << "an empty trailer is ready for sale";
        point->ShowVehicleStats();
        EXPECT_EQ(point->saleValue, 29400);
        EXPECT_TRUE(phone->ResaleScreen->activeSelf());
        UiDriver ui(h.runtime());
        ASSERT_TRUE(ui.Click(point->buttonSale->gameObject()));
        ASSERT_GE(h.StepUntil([&] { return !point->selling(); }), 0);
        h.Step();
        EXPECT_FALSE(module->isHitched) << "the tractor lets go of the trailer before it is sold";
        EXPECT_EQ(module->hitchPoint.get(), nullptr);
        // Compared by guid and not by name, so another trailer of the same model would not count
        // as the sold one.
        for (const Ref<GameObject>& g : fm.trailerImplementStats)
            EXPECT_FALSE(g && g->GetComponent<TrailerImplementStats>()->guid == trailerGuid) << "the sold trailer";
        EXPECT_FLOAT_EQ(ws->Money().currency, balance + 29400.0f);
        EXPECT_TRUE(registry->playerInsideVehicle) << "selling the trailer leaves the farmer at the wheel";

        // Then the tractor itself, with the farmer still in it.
        Place(*tractor, nullptr, lane + Vector3(0, 0.5f, 0));
        ASSERT_GE(h.StepUntil([&] { return point->objectToSale() == tractor; }), 0);
        point->ShowVehicleStats();
        const int offer = point->saleValue;
        EXPECT_EQ(offer, 129500);
        ASSERT_TRUE(ui.Click(point->buttonSale->gameObject()));
        ASSERT_GE(h.StepUntil([&] { return !point->selling(); }), 0);
        h.Step();
        EXPECT_FALSE(registry->playerInsideVehicle);
        // The pointer comparison has to pass before farmer is used again below: had the farmer
        // been destroyed with the tractor, the old pointer would be dangling.
        ASSERT_EQ(GameObject::Find("Player"), farmer);
        EXPECT_TRUE(farmer->activeSelf());
        EXPECT_EQ(farmer->transform()->parent(), nullptr);
        EXPECT_EQ(Live(fm.vehicles, "Trator_4x2"), nullptr);
        EXPECT_FLOAT_EQ(ws->Money().currency, balance + 29400.0f + 129500.0f);

        // The attendant gives the offer for the four-wheel-drive a second after the farmer walks up to him.
        Place(*other, nullptr, lane + Vector3(0, 0.5f, 0));
        ASSERT_GE(h.StepUntil([&] { return point->objectToSale() == other; }), 0);
        // The phone is put away first because the wait below ends as soon as ResaleScreen is
        // active. A screen left open by an earlier offer would satisfy it before the attendant had
        // done anything.
        phone->CloseSmartphoneScreen();
        phone->OpenScreen("");
        // With the controller disabled, its own movement cannot carry the farmer away from the
        // spot beside the attendant.
        farmer->GetComponent<PlayerController>()->SetEnabled(false);
        GameObject* attendant = GameObject::Find("Atendente");
        ASSERT_NE(attendant, nullptr);
        farmer->transform()->SetPosition(attendant->transform()->position() + Vector3(0.5f, 1.0f, 0));
        ASSERT_GE(h.StepUntil([&] { return phone->ResaleScreen->activeSelf(); }), 0);
        EXPECT_EQ(point->saleValue, 224000);
        EXPECT_EQ(point->productName->text, "Trator_4x4");

        // The save is asked for explicitly and waited out, since the harness goes away at the end
        // of this block and the next run depends on the finished files.
        fm.SaveTerrainData();
        ASSERT_GE(h.StepUntil([&] { return !fm.isSaving; }), 0);
    }
    {
        engine::testing::Harness h(options);
        ASSERT_NE(h.LoadScene("Duver Odov"), nullptr);
        h.Step();
        FarmManager& fm = *FarmManager::instance;
        for (const VehicleLoad& v : fm.gameData.vehiclesLoad)
            EXPECT_NE(v.Guid, tractorGuid);
        for (const TrailerLoad& t : fm.gameData.traillersLoad)
            EXPECT_NE(t.Guid, trailerGuid);
        EXPECT_EQ(Live(fm.vehicles, "Trator_4x2"), nullptr);
        // The unsold tractor must still be there, which shows that the sold one is missing because
        // of its sale and not because the list came back empty.
        EXPECT_NE(Live(fm.vehicles, "Trator_4x4"), nullptr);
        EXPECT_FLOAT_EQ(WalletSettings::instance->Money().currency, 50000.0f + 29400.0f + 129500.0f);
    }
    // Runs after both harnesses have gone out of scope, so neither is still working in the
    // directory.
    fs::remove_all(dir);
}
} // namespace
