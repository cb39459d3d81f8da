#include "zoo/zoohooks.h"

#include "core/gamestate.h"
#include "ui/gamebar.h"
#include "zoo/zoobuild.h"
#include "zoo/zoocage.h"

namespace zoo {

namespace {

// Grows with each noted call and is emptied only by resetZooHooks.
std::vector<std::string> calls;

void note(const std::string& call) { calls.push_back(call); }

ZooHooks standIns() {
    ZooHooks h;
    // A real function from the start, so its calls are not in the log.
    h.showZooCageUI = showZooCageUI;
    h.createZooButtons = [] { note("createZooButtons"); };
    h.setUpItemTouchesAndTrash = [] { note("setUpItemTouchesAndTrash"); };
    h.startTutorialOrVisitorHeader = [](const std::optional<platform::Json>&) {
        note("startTutorialOrVisitorHeader");
    };
    // Until the furniture is made: the owner's HUD bar, so that the screen runs.
    h.createGamebarOrRatingBar = [] {
        // Noted before the checks below, so the call counts even without a screen or for a
        // visitor, where no bar is made.
        note("createGamebarOrRatingBar");
        auto* s = zooScreen();
        if (!s || !core::isZooOwner()) return;
        ui::gamebar::close();
        ui::gamebar::create(s->rootGroup);
        ui::gamebar::setSaved(core::playerSaved);
        ui::gamebar::setLevelPoints(core::playerPoints);
    };
    h.createQuestColumn = [] { note("createQuestColumn"); };
    h.sidewalkTouch = [](platform::TouchEvent& e) {
        note(std::string("sidewalkTouch ") + platform::phaseName(e.phase));
        return false;
    };
    // Does not note its calls: one entry per frame would swamp the log. Its count therefore stays
    // 0.
    h.zooEnterFrame = [](const platform::FrameEvent&) {};
    h.pinchZoom = [](platform::TouchEvent& e) {
        note(std::string("pinchZoom ") + platform::phaseName(e.phase));
        return false;
    };
    h.cleanPinchZoom = [] { note("cleanPinchZoom"); };
    h.getGridPositionFN = [](platform::TouchEvent&) {
        note("getGridPositionFN");
        return false;
    };
    h.afterFetchingZooItemsInfo = [] { note("afterFetchingZooItemsInfo"); };
    h.createStepZoomButtons = [] { note("createStepZoomButtons"); };
    h.createBonusButton = [] { note("createBonusButton"); };
    h.createOptionsMenu = [] { note("createOptionsMenu"); };
    h.showAnimalDialog = [](const ZooItemPtr& animal) {
        // A null animal and one without a dbid are both noted as 0.
        note("showAnimalDialog " + std::to_string(animal && animal->dbid ? *animal->dbid : 0));
    };
    h.startCleanGame = [] { note("startCleanGame"); };
    h.recalibrateHabitatDialog = [] { note("recalibrateHabitatDialog"); };
    h.feedAllAnimalsFinished = [] { note("feedAllAnimalsFinished"); };
    h.reallocatePeopleWalkingAround = [] { note("reallocatePeopleWalkingAround"); };
    h.buyZooItem = [](const ItemInfo2& r) { note("buyZooItem " + r.category); };
    h.buyZeduVideOption = [](const ClubOption& r) { note("buyZeduVideOption " + r.item); };
    h.addAnimalFromNursery = [](long long dbid) { note("addAnimalFromNursery " + std::to_string(dbid)); };
    // The zooname is left out of the note: dbid 12 with theme "x" reads "customizeHabitat 12 x".
    h.customizeHabitat = [](long long dbid, const std::string&, const std::string& theme) {
        note("customizeHabitat " + std::to_string(dbid) + " " + theme);
    };
    // The host's cleanup is the screen's teardown, for an overlay that switches scene itself.
    h.hostCleanup = [] {
        note("cleanup");
        tearDownZooScreen();
    };
    h.hostOpen = [] { note("open"); };
    h.hostVisitOtherZoo = [] { note("visitOtherZoo"); };
    h.hostClose = [] { note("close"); };
    h.showLevelUpDialog = [](int level) { note("showLevelUpDialog " + std::to_string(level)); };
    h.showNextQuestReward = [] { note("showNextQuestReward"); };
    h.explodingEffectFN = [] { note("explodingEffectFN"); };
    return h;
}

ZooHooks& table() {
    // Built at the first call, so code that runs during static initialisation elsewhere can't meet
    // an unbuilt table.
    static ZooHooks h = standIns();
    return h;
}

}  // namespace

ZooHooks& hooks() { return table(); }

// This is the live log, not a snapshot: later calls show up in it and a reset empties it.
const std::vector<std::string>& standInCalls() { return calls; }

int standInCallCount(const std::string& name) {
    int n = 0;
    for (const auto& c : calls)
        if (c == name || c.rfind(name + " ", 0) == 0) ++n;
    return n;
}

void resetZooHooks() {
    table() = standIns();
    calls.clear();
}

}  // namespace zoo
