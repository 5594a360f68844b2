/*
 * Tells implements whether to act on the shared work control, by weighing a rule against coupling
 * and driving state and by reading the flag from the vehicle input hub.
 */
#include "implements/ImplementWork.h"

#include "vehicles/InputVehicles.h"

bool AnswersWorkControl(WorkAnswer rule, bool coupled, bool tractorDriven)
{
    switch (rule)
    {
    case WorkAnswer::WhileTractorDriven:
        return coupled && tractorDriven;
    case WorkAnswer::WhileCoupled:
        return coupled;
    case WorkAnswer::Always:
        return true;
    }
    return false;
}

bool WorkControlPressed()
{
    const InputVehicles* hub = InputVehicles::Instance.get();
    return hub && hub->implementWork;
}
