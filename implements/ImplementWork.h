#pragma once

/// When an implement answers the work control, which is one flag for the whole map: a press toggles every
/// implement whose rule holds, driven or not.
enum class WorkAnswer
{
    WhileTractorDriven, ///< trailers, forage harvester, sprayers, plough, front loader
    WhileCoupled,       ///< the planter
    Always,             ///< combine and platform harvester
};

/// Whether an implement under this rule acts on the work control now.
bool AnswersWorkControl(WorkAnswer rule, bool coupled, bool tractorDriven);
/// The driver pressed the work control this frame (false when the map has no driving hub).
bool WorkControlPressed();
