/*
 * Declares a component that keeps the settings, clips and running state of a vehicle's sound in
 * one place. Clips are held by shared_ptr, while sources, the vehicle and its controller are held
 * by Ref. An entry in a sample list carries its settings together with its own source and level,
 * so the helpers that prepare or mix a list take it by non-const reference. The band level and the
 * impact class are static and work from their arguments alone, so they can be called without an
 * instance.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehicleStats.h"

/// The full engine sound: looped engine samples mixed in bands by engine speed and load, gear whine, gear
/// change one-shots, wind, impacts and scrapes. Its sources are made at start under "AudioSourceContainer".
class SoundController : public engine::Behaviour
{
    ENGINE_COMPONENT(SoundController, engine::Behaviour)
  public:
    // The traits at the end of this header pair each value with a name and set kSaveAsNumber to
    // false, so a new value needs an entry there as well.
    enum class SoundControllerType
    {
        basic = 0,
        advanced = 1
    };

    /// One looped sample that plays at full level between minRpm and maxRpm.
    struct SampleMix
    {
        std::shared_ptr<engine::AudioClip> sample;
        float volume = 1.0f;
        float minRpm = 0.0f;
        float maxRpm = 0.0f;
        float naturalRpm = 4000.0f;
        // Picks this sample's own attack and decay over the pair shared by the list.
        bool useLocalAttackDecay = false;
        float attack = 500.0f;
        float decay = 500.0f;
        // Running state kept beside the settings: a copied entry refers to the same source as the
        // one it was copied from.
        engine::Ref<engine::AudioSource> source;
        float curVol = 0.0f;
        bool oneShot = false;
        static void Reflect(engine::TypeInfo<SampleMix>& type);
    };
    // BandLevel receives these fades as an argument and does not read them from a component, so
    // the caller has to pass them in.
    struct SampleAttackDecay
    {
        bool useAttackAndDecay = false;
        float attack = 600.0f;
        float decay = 600.0f;
        static void Reflect(engine::TypeInfo<SampleAttackDecay>& type);
    };

    SoundControllerType controllerType = SoundControllerType::basic;
    bool useLimiter = false;
    float limiterRange = 600.0f;
    float powerBlendIn = 0.3f;
    float coastBlendOut = 0.6f;
    float engineLoad = 0.0f;
    bool useCoastSamples = false;
    SampleAttackDecay attackDecay;
    // The order of entries matters, because a sample's level can depend on the bands next to it in
    // the list.
    std::vector<SampleMix> powerSamples;
    std::vector<SampleMix> coastSamples;
    float smoothRpmFactor = 0.1f;
    bool testEngine = false;
    float testRpm = 0.0f;
    float testLoad = 0.0f;
    float testSmoorh = 0.1f;
    std::shared_ptr<engine::AudioMixerGroup> skidMixer;
    float engineStartPitchRate = 0.2f;
    float enginePitchRate = 1.0f;
    std::shared_ptr<engine::AudioClip> engine;
    std::shared_ptr<engine::AudioClip> gearchangeUp;
    std::shared_ptr<engine::AudioClip> gearchangeDown;
    std::vector<SampleMix> gearWhinePower;
    std::vector<SampleMix> gearWhineCoast;
    float maxRPM = 10000.0f;
    float gearWhineTransmissionTorque = 300.0f;
    float skidPitchRate = 0.8f;
    std::shared_ptr<engine::AudioClip> skid;
    std::shared_ptr<engine::AudioClip> scrub;
    // Keep these three ascending. They have the same shape as the minMag, medMag and maxMag
    // arguments of ImpactClass, where three thresholds cut speed into four classes.
    float minImpactMag = 1.0f;
    float medImpactMag = 2.0f;
    float maxImpactMag = 3.0f;
    // One clip list for each audible impact class, light, medium and heavy; class 0 has none.
    std::vector<std::shared_ptr<engine::AudioClip>> collisionLight;
    std::vector<std::shared_ptr<engine::AudioClip>> collisionMed;
    std::vector<std::shared_ptr<engine::AudioClip>> collisionHeavy;
    std::shared_ptr<engine::AudioClip> scrape;
    std::shared_ptr<engine::AudioClip> brakeHiss;
    std::shared_ptr<engine::AudioClip> windrush;
    std::shared_ptr<engine::AudioClip> vibration;
    std::shared_ptr<engine::AudioClip> turboWhine;
    std::shared_ptr<engine::AudioClip> turboHiss;
    std::shared_ptr<engine::AudioClip> turboDump;
    std::vector<std::shared_ptr<engine::AudioClip>> backFire;
    std::vector<std::shared_ptr<engine::AudioClip>> suspensionBump;
    float volume = 1.0f;
    float powerVolume = 0.6f;
    float coastVolume = 0.4f;
    float engineVolume = 0.5f;
    float transmissionVolume = 0.5f;
    float gearWhineVolume = 0.5f;
    float turboVolume = 0.5f;
    float backfireVolume = 0.5f;
    float skidVolume = 0.5f;
    float tireVolume = 0.5f;
    float bumpVolume = 0.5f;
    float brakeVolume = 0.5f;
    float windVolume = 0.5f;
    float collisionVolume = 0.5f;
    float collisionScrapeVolume = 0.5f;
    float minSlipSound = 1.5f;
    float minSlipAngle = 45.0f;
    engine::Ref<engine::GameObject> container;

    // State.
    engine::Ref<VehicleStats> car;
    // From here to smoothLoad the values live on between frames and start at zero. They are public
    // but are state, not settings.
    float smoothRpm = 0.0f;
    float fadeIn = 0.0f;
    std::vector<engine::Ref<engine::AudioSource>> audioSource;
    int gear = 0;
    int lastGear = 0;
    float loadInput = 0.0f;
    float smoothLoad = 0.0f;

    static void Reflect(engine::TypeInfo<SoundController>& type);

    /// How much of sample i of a list sounds at engine speed s (0..1), by the shared or own fades, or by its
    /// neighbours' bands.
    static float BandLevel(const std::vector<SampleMix>& list, std::size_t i, float s, const SampleAttackDecay& shared);
    /// 0 none, 1 light, 2 medium, 3 heavy.
    static int ImpactClass(float speed, float minMag, float medMag, float maxMag);

    // These getters hand out raw pointers read from the Refs. Check the result for null: the Refs
    // are empty until the sources have been made.
    engine::AudioSource* engineSource() const { return engineSource_.get(); }
    engine::AudioSource* windSource() const { return windSource_.get(); }
    engine::AudioSource* impactSource() const { return impactSource_.get(); }
    engine::AudioSource* gearUpSource() const { return gearUpSource_.get(); }
    engine::AudioSource* gearDownSource() const { return gearDownSource_.get(); }

  protected:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

  private:
    // Leaving out the group passes a null mixer group.
    engine::AudioSource* MakeSource(const std::shared_ptr<engine::AudioClip>& clip, bool loop,
                                    const std::shared_ptr<engine::AudioMixerGroup>& group = nullptr);
    void MakeSources(std::vector<SampleMix>& list);
    // The list is not const here, so an entry's curVol can be carried from one call to the next;
    // BandLevel only reads the list it is given.
    void MixBands(std::vector<SampleMix>& list, float s, float level, float localVolume);
    // The controller comes in by const reference, so the sound follows the vehicle without driving
    // it.
    void Transmission(const SimpleVehicleController& c);
    bool CountsAsHit(const engine::Collision& collision) const;
    void PlayRandom(const std::vector<std::shared_ptr<engine::AudioClip>>& clips);

    engine::Ref<SimpleVehicleController> controller_;
    engine::Ref<engine::AudioSource> engineSource_;
    engine::Ref<engine::AudioSource> windSource_;
    engine::Ref<engine::AudioSource> impactSource_;
    engine::Ref<engine::AudioSource> scrapeSource_;
    engine::Ref<engine::AudioSource> gearUpSource_;
    engine::Ref<engine::AudioSource> gearDownSource_;
};

// This specialisation must stand after the class, since it names a nested enum, and must be seen
// before anything uses the traits for that enum.
template <> struct engine::EnumTraits<SoundController::SoundControllerType>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<SoundController::SoundControllerType, const char*> kEntries[] = {
        {SoundController::SoundControllerType::basic, "basic"},
        {SoundController::SoundControllerType::advanced, "advanced"}};
};
