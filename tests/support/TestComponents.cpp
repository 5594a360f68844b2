/*
 * Keeps one list of text entries for the whole process and the name tables through which
 * reflection reaches the members of the test components. Entries arrive from the recorders'
 * callbacks and are read back joined into one line. They stay until ClearJournal runs, so what an
 * earlier test wrote is still there for the next.
 */
#include "tests/support/TestComponents.h"

namespace testsupport
{
std::vector<std::string>& Journal()
{
    // Built on the first call, so a write during static initialisation also finds a ready list.
    static std::vector<std::string> j;
    return j;
}

void ClearJournal() { Journal().clear(); }

std::string JournalText(const std::string& prefix)
{
    std::string out;
    // Searching backwards from position 0 can match only at the start of an entry. With a.Awake,
    // b.Awake and a.Start, the prefix "a." gives "a.Awake a.Start", while no match gives an empty
    // string.
    for (const auto& e : Journal())
        if (prefix.empty() || e.rfind(prefix, 0) == 0)
            out += (out.empty() ? "" : " ") + e;
    return out;
}

void Recorder::Reflect(engine::TypeInfo<Recorder>& type)
{
    type.Field("label", &Recorder::label)
        .Field("peer", &Recorder::peer)
        .Field("value", &Recorder::value)
        .Method("Mark", &Recorder::Mark)
        .Method("MarkInt", &Recorder::MarkInt)
        .Method("MarkFloat", &Recorder::MarkFloat)
        .Method("MarkBool", &Recorder::MarkBool)
        .Method("MarkObject", &Recorder::MarkObject)
        .Method("Ping", &Recorder::Ping);
}

void Recorder::Awake()
{
    Journal().push_back(label + ".Awake");
    // The label has to be set before Awake, because it is read here once. A later manager replaces
    // the earlier one.
    if (label == "manager")
        Instance = this;
}

void Inner::Reflect(engine::TypeInfo<Inner>& type) { type.Field("name", &Inner::name).Field("amount", &Inner::amount); }

void AllFields::Reflect(engine::TypeInfo<AllFields>& type)
{
    type.Field("i", &AllFields::i)
        .Field("i2", &AllFields::i2)
        .Field("f", &AllFields::f)
        .Field("s", &AllFields::s)
        .Field("b", &AllFields::b)
        .Field("mode", &AllFields::mode)
        .Field("mode2", &AllFields::mode2)
        .Field("v2", &AllFields::v2)
        .Field("v3", &AllFields::v3)
        .Field("q", &AllFields::q)
        .Field("c", &AllFields::c)
        .Field("list", &AllFields::list)
        .Field("nested", &AllFields::nested)
        .Field("target", &AllFields::target)
        .Field("targetRecorder", &AllFields::targetRecorder)
        .Field("targetObject", &AllFields::targetObject)
        .Field("mask", &AllFields::mask)
        .Field("onFire", &AllFields::onFire)
        .Field("onHide", &AllFields::onHide);
}

engine::testing::HarnessOptions FixtureHarness()
{
    engine::testing::HarnessOptions o;
    o.installPlatform = false;
    o.contentDir = std::string(LAVOURA_SOURCE_DIR) + "/tests/fixtures/content";
    return o;
}

void RegisterTestTypes()
{
    // Inner needs no line here: it is not a component and is reached through the nested field of
    // AllFields.
    engine::RegisterType<Recorder>();
    engine::RegisterType<AllFields>();
}
} // namespace testsupport
