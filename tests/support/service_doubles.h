// Test doubles for the core's seams: for tests of the core (or of one
// subsystem) without the subsystems above it.
#pragma once

namespace testsupport {

// Uninstalls every seam, then installs do-nothing doubles: no loading dialog,
// no reminders, no quest engine (addQuest adds nothing), an empty quest
// table and no message box. Tests replace single entries afterwards.
void installNullServices();

}  // namespace testsupport
