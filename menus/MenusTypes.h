#pragma once

/// Makes the menu and settings component types known to scene files.
void RegisterMenusTypes();
