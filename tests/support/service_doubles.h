// Test doubles for the core's seams: for tests of the core (or of one
// subsystem) without the subsystems above it.
#pragma once

namespace testsupport {

// Uninstalls every seam, then installs do-nothing doubles: no loading dialog,
// no reminders, no quest engine (addQuest adds nothing), an empty quest
// table and no message box; a restore starts the zoo again and a language is
// stored in the player row. Tests replace single entries afterwards.
void installNullServices();

// Uninstalls the zoo screen's social seams, then installs doubles: the avatar
// is an empty group named "avatar <code>", every peer code reads as "00000",
// a zoo has no ratings, there is no rating bar and no reminder is shown.
void installNullSocialServices();

}  // namespace testsupport
