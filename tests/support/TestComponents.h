/*
 * Recorder turns engine callbacks and event calls into text entries, so the order in which several
 * objects ran can be compared as one string. AllFields writes no entries and instead gathers
 * numbers, text, enums, vectors, a list, a nested struct, references and events in one reflected
 * component. Both need RegisterTestTypes, and the names of Mode come from the EnumTraits
 * specialisation at the end.
 */
#pragma once
// Small components that write what happens to them into one shared journal.
#include <string>
#include <vector>

#include "engine/runtime/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/testing/Harness.h"

namespace testsupport
{
// Returns the list itself, not a copy, so a reference kept by a caller sees later entries and is
// emptied by ClearJournal.
std::vector<std::string>& Journal();
void ClearJournal();
/// Joins the journal entries that start with prefix (or all), separated by spaces.
std::string JournalText(const std::string& prefix = "");

// An entry is the label, a dot and the event, with an argument after a colon: label "a" and
// MarkInt(7) give "a.MarkInt:7". Labels should differ between objects, or their entries can't be
// told apart.
class Recorder : public engine::Behaviour
{
    ENGINE_COMPONENT(Recorder, engine::Behaviour)
  public:
    std::string label = "?";
    engine::Ref<engine::GameObject> peer;
    int value = 0;
    static inline engine::Ref<Recorder> Instance;

    static void Reflect(engine::TypeInfo<Recorder>& type);
    void Mark(std::string what) { Journal().push_back(label + ".Mark:" + what); }
    void MarkInt(int v) { Journal().push_back(label + ".MarkInt:" + std::to_string(v)); }
    // std::to_string writes six decimals, so 1.5 appears as 1.500000.
    void MarkFloat(float v) { Journal().push_back(label + ".MarkFloat:" + std::to_string(v)); }
    void MarkBool(bool v) { Journal().push_back(label + ".MarkBool:" + std::string(v ? "true" : "false")); }
    void MarkObject(engine::GameObject* g) { Journal().push_back(label + ".MarkObject:" + (g ? g->name() : "null")); }
    void Ping() { Journal().push_back(label + ".Ping"); }

  protected:
    void Awake() override;
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    // Adds the value as it stands at this moment, so a value assigned after Awake but before Start
    // is visible in the entry.
    void Start() override { Journal().push_back(label + ".Start:" + std::to_string(value)); }
    void FixedUpdate() override { Journal().push_back(label + ".FixedUpdate"); }
    void Update() override { Journal().push_back(label + ".Update"); }
    void LateUpdate() override { Journal().push_back(label + ".LateUpdate"); }
    void OnGUI() override { Journal().push_back(label + ".OnGUI"); }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
    // The entry ends in ".Quit", not in the name of the callback.
    void OnApplicationQuit() override { Journal().push_back(label + ".Quit"); }
};

enum class Mode
{
    Slow,
    Fast,
    Turbo
};

struct Inner
{
    std::string name;
    float amount = 1.0f;
    static void Reflect(engine::TypeInfo<Inner>& type);
};

class AllFields : public engine::Behaviour
{
    ENGINE_COMPONENT(AllFields, engine::Behaviour)
  public:
    int i = 0;
    // Starts at 3, so a field that was left alone can be told from one that was set to 0.
    int i2 = 3;
    float f = 0.0f;
    std::string s;
    bool b = false;
    Mode mode = Mode::Slow;
    Mode mode2 = Mode::Slow;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Quaternion q;
    engine::Color c;
    std::vector<int> list;
    Inner nested;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Recorder> targetRecorder;
    engine::Ref<engine::GameObject> targetObject;
    engine::LayerMask mask;
    engine::PersistentEvent onFire;
    engine::PersistentEvent onHide;

    static void Reflect(engine::TypeInfo<AllFields>& type);
};

/// A bare runtime (no platform modules) over the small content folder under tests/fixtures.
engine::testing::HarnessOptions FixtureHarness();

/// Registers the test types; safe to call more than once.
void RegisterTestTypes();
} // namespace testsupport

// Has to be seen before any code that uses the traits for Mode, so it stays in the same header as
// the enum. A new enumerator needs its own pair in kEntries.
template <> struct engine::EnumTraits<testsupport::Mode>
{
    static constexpr bool kDefined = true;
    static constexpr bool kSaveAsNumber = false;
    static constexpr std::pair<testsupport::Mode, const char*> kEntries[] = {
        {testsupport::Mode::Slow, "Slow"}, {testsupport::Mode::Fast, "Fast"}, {testsupport::Mode::Turbo, "Turbo"}};
};
