// The zoo screen's main loop `zooEnterFrame` and the handler that belongs
// with it: the end of an animal's idle walk or eat.
//
// The loop counts frames, never seconds: trash every 701 frames on the
// owner's map, a quest top-up every 31, a tab pass every 301, an idle pass
// every 50; the reminders, the server date and the walkers keep their own
// counts. Each counter advances only on the frames that reach its step.
#pragma once

#include "zoo/zooscreen.h"

namespace zoo {

// Completion of an animal's idle walk or eat: the animal stands again
// (clip "default", no longer moving, its transition forgotten). The depth of
// the map is re-sorted only while the loop runs.
void endIdleAction(ZooScreen& s, const ZooItemPtr& item);

// The main loop, once per frame while registered.
void zooEnterFrame(ZooScreen& s, const platform::FrameEvent& event);

}  // namespace zoo
