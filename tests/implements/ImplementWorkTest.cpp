/*
 * Checks who responds to the shared work control and where a press is read from. The first test
 * feeds a table of rule, coupling and driving to AnswersWorkControl, which needs no scene; the
 * second builds a scene and sets the flag on InputVehicles that WorkControlPressed reads.
 */
#include "implements/ImplementWork.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "vehicles/InputVehicles.h"

namespace implements_test
{
// One flag serves the whole map: whatever answers its rule acts on a press, driven or not.
TEST(ImplementWorkTest, WhoAnswersTheWorkControlByKindCouplingAndDriving)
{
    struct Row
    {
        const char* kind;
        WorkAnswer rule;
        bool coupled;
        bool driven;
        bool answers;
    };
    // Coupled but not driven is the row that separates the first two rules: the planter answers,
    // the trailer does not. Always ignores both inputs.
    const Row rows[] = {
        {"trailer", WorkAnswer::WhileTractorDriven, true, true, true},
        {"trailer", WorkAnswer::WhileTractorDriven, true, false, false},
        {"trailer", WorkAnswer::WhileTractorDriven, false, false, false},
        {"planter", WorkAnswer::WhileCoupled, true, true, true},
        {"planter", WorkAnswer::WhileCoupled, true, false, true},
        {"planter", WorkAnswer::WhileCoupled, false, false, false},
        {"combine", WorkAnswer::Always, false, true, true},
        {"combine", WorkAnswer::Always, false, false, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AnswersWorkControl(r.rule, r.coupled, r.driven), r.answers)
            << r.kind << " coupled " << r.coupled << " driven " << r.driven;
}

TEST(ImplementWorkTest, ThePressIsReadFromTheDrivingHubAndIsFalseWithoutOne)
{
    engine::testing::Harness harness;
    harness.NewScene("Work");
    // Has to come before the hub is created, while the scene still has none.
    EXPECT_FALSE(WorkControlPressed());
    auto* hub = engine::GameObject::Create("WorldManager")->AddComponent<InputVehicles>();
    hub->implementWork = true;
    EXPECT_TRUE(WorkControlPressed());
}
} // namespace implements_test
