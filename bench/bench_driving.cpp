#include <benchmark/benchmark.h>

#include <vector>

#include "app/GameTypes.h"
#include "engine/content/Resources.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehicleStats.h"

using namespace engine;

namespace
{
/// The default map with ten driven vehicles (tractors of both kinds) on full throttle along the road.
struct Map
{
    engine::testing::Harness harness;
    PhysicsModule* physics = nullptr;
    std::vector<SimpleVehicleController*> cars;

    Map()
    {
        RegisterGameTypes();
        harness.LoadScene("Duver Odov");
        harness.Step(10);
        physics = harness.runtime().GetModule<PhysicsModule>();
        const char* kinds[] = {"Trator_4x2", "Trator_4x4"};
        for (int i = 0; i < 10; ++i)
        {
            auto tpl = Resources::Load<Template>(std::string("templates/") + kinds[i % 2]);
            const Vector3 top(-15.5f + 3.0f * static_cast<float>(i % 2), 60.0f, -80.0f + 14.0f * static_cast<float>(i));
            RayHit hit;
            const float ground = Physics::Raycast(top, Vector3::down(), hit, 120.0f) ? hit.point.y : 0.0f;
            GameObject* g = Instantiate(*tpl, {top.x, ground + 0.3f, top.z}, Quaternion::identity());
            cars.push_back(g->GetComponent<SimpleVehicleController>());
        }
        harness.Step(30, Time::fixedDeltaTime);
        for (SimpleVehicleController* car : cars)
        {
            car->isActive = true;
            car->GetComponent<VehicleStats>()->isActive = true;
            car->OnVehicleEnter.Invoke();
        }
        harness.runtime().GetModule<InputModule>()->InjectKey(KeyCode::W, true);
        harness.Step(150, Time::fixedDeltaTime); // 3 s: past the hand-over, well into the soft start
    }
};
} // namespace

// One physics step of the driven vehicles: every controller's step (torque, brakes, steering, engine speed),
// then the wheels and the physics world.
static void BM_DrivingFixedStep(benchmark::State& state)
{
    Map map;
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    for (auto _ : state)
    {
        for (SimpleVehicleController* car : map.cars)
            Hooks::FixedUpdate(*car);
        map.physics->FixedStep(Time::fixedDeltaTime);
    }
    Time::inFixedTimeStep = false;
    state.counters["vehicles"] = static_cast<double>(map.cars.size());
    double speed = 0.0;
    for (SimpleVehicleController* car : map.cars)
        speed += car->rb->velocity().magnitude() * 3.6;
    state.counters["mean_kmh"] = speed / static_cast<double>(map.cars.size()); // they drive, not fall
}
BENCHMARK(BM_DrivingFixedStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
