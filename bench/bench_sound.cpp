// Sound costs: one frame of twenty vehicles' sound components, and one mixer buffer while the radio streams a
// song and twenty engine loops play.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/GameTypes.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/input/InputModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Time.h"
#include "engine/testing/Harness.h"
#include "tests/support/LocalHttpServer.h"
#include "vehicles/MotoController.h"
#include "vehicles/MotoEngineSound.h"
#include "vehicles/SimpleEngineSound.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/SoundController.h"
#include "vehicles/VehicleStats.h"

namespace
{
using namespace engine;

// Half a second of a sine at 30% of full level: 24000 samples at 48000 a second, so 60 Hz fits in
// as 30 whole periods.
std::shared_ptr<AudioClip> EngineLoop(float hz)
{
    return AudioClip::Create("loop", 24000, 1, 48000, false,
                             [hz](std::span<float> d)
                             {
                                 for (std::size_t i = 0; i < d.size(); ++i)
                                     d[i] = 0.3f * std::sin(2.0f * Mathf::PI * hz * static_cast<float>(i) / 48000.0f);
                             });
}

// The argument is the number of engine loops. With 0 the radio plays alone, so the difference
// between the two runs is what the loops cost.
void BM_MixBufferWhileRadioStreams(benchmark::State& state)
{
    engine::testing::Harness h;
    h.NewScene();
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    // A song long enough to stream from its file, as the radio plays a cached download.
    std::string song = h.dataDir() + "/music_0.mp3";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before LoadMp3 opens it.
    std::ofstream(song, std::ios::binary) << testsupport::SilentMp3(240.0f);
    auto clip = AudioClip::LoadMp3(song);
    // A clip decoded in full would cost the mixer less and measure the wrong thing, so only a
    // streaming one is accepted.
    if (!clip || !clip->streaming())
    {
        state.SkipWithError("the song did not load as a stream");
        return;
    }
    auto* radio = GameObject::Create("Radio")->AddComponent<AudioSource>();
    radio->playOnAwake = false;
    radio->clip = clip;
    radio->loop = true; // the timing runs far past the song's end
    radio->Play();
    const int vehicles = static_cast<int>(state.range(0));
    for (int i = 0; i < vehicles; ++i)
    {
        GameObject* go = GameObject::Create("Vehicle");
        go->transform()->SetPosition({static_cast<float>(i) * 4.0f, 0.0f, 10.0f});
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->loop = true;
        s->spatialBlend = 1.0f;
        // Pitch and tone vary so that the sources don't all run at one rate: vehicle 13 gets pitch
        // 0.95 and a 73 Hz loop.
        s->pitch = 0.8f + 0.05f * static_cast<float>(i % 10);
        s->clip = EngineLoop(60.0f + static_cast<float>(i));
        s->Play();
    }
    h.Step();
    auto* audio = h.runtime().GetModule<AudioModule>();
    for (auto _ : state)
        benchmark::DoNotOptimize(audio->MixForTest(1024));
    // The result is to be read against this length: a buffer must be mixed in well under the time
    // it lasts, or the sound breaks up.
    state.SetLabel("1024 frames = 21.3 ms of sound");
}
// Twenty driven vehicles of every kind on a flat yard, full throttle: the tractors' simple engine sounds, the
// pickups' and combines' full sound controllers and the motorcycles' loops, each run once as in a frame.
void BM_TwentyVehiclesSoundFrame(benchmark::State& state)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    h.NewScene("Yard");
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    GameObject* ground = GameObject::Create("Ground");
    // The slab is 1 m thick, so its centre at -0.5 puts the top at zero; the vehicles start 0.3 m
    // above it and drop.
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->size = {400.0f, 1.0f, 400.0f};
    const char* kinds[] = {"Trator_4x2", "Trator_4x4", "Caminhonete", "Colheitadeira_Graos", "Moto"};
    std::vector<Component*> sounds;
    for (int i = 0; i < 20; ++i)
    {
        // The five kinds take turns, so there are four of each, 9 m apart.
        auto tpl = Resources::Load<Template>(std::string("templates/") + kinds[i % 5]);
        if (!tpl)
        {
            state.SkipWithError("a vehicle template is missing");
            return;
        }
        GameObject* g = Instantiate(*tpl, {-90.0f + 9.0f * static_cast<float>(i), 0.3f, 0.0f}, Quaternion::identity());
        // A vehicle need not carry all three sound components; the missing ones come back null and
        // are left out.
        for (Component* c :
             std::initializer_list<Component*>{g->GetComponent<SimpleEngineSound>(), g->GetComponent<SoundController>(),
                                               g->GetComponent<MotoEngineSound>()})
            if (c)
                sounds.push_back(c);
        // Cars and motorcycles are switched on in different ways, so each controller is looked up
        // and started only where it exists.
        if (auto* car = g->GetComponent<SimpleVehicleController>())
        {
            car->isActive = true;
            car->OnVehicleEnter.Invoke();
        }
        if (auto* moto = g->GetComponent<MotoController>())
            moto->SetEnabled(true);
        g->GetComponent<VehicleStats>()->isActive = true;
    }
    // The vehicles land and settle before the throttle key goes down. No release follows, so W
    // stays held through the remaining steps.
    h.Step(30, Time::fixedDeltaTime);
    h.runtime().GetModule<InputModule>()->InjectKey(KeyCode::W, true);
    h.Step(150, Time::fixedDeltaTime); // moving, in gear, engines revving
    // The loop calls Update outside a harness step, so the frame time is set by hand; otherwise
    // the components would go on with the value left by the steps above.
    Time::deltaTime = 1.0f / 60.0f;
    // Only the sound components run here; physics and controllers stand still, so their cost is
    // not in the result.
    for (auto _ : state)
        for (Component* c : sounds)
            Hooks::Update(*c);
    // The label gives the number of components actually found, which is what the time covers.
    state.SetLabel(std::to_string(sounds.size()) + " sound components");
}
BENCHMARK(BM_TwentyVehiclesSoundFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_MixBufferWhileRadioStreams)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
