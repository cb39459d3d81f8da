/*
 * Runs the scrub game for a single animal as a scene of its own. Wiping the last spot leads to
 * finish(), which pays and resets the clean time, then passes on to leave(). The close button goes
 * straight to leave(), so stopping early earns nothing. Both ways end in the zoocage scene with
 * clean mode set to 0.
 */
#include "habitats/cleananimal.h"

#include <memory>

#include "content/cleanrules.h"
#include "content/mediamodule.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "habitats/carekit.h"
#include "platform/scene.h"
#include "ui/frame.h"

namespace habitats::cleananimal {

namespace {

namespace cr = content::cleanrules;

// The game's state, shared with its listeners, which may outlive the scene object.
struct Game : ui::ScreenState, std::enable_shared_from_this<Game> {
    // Kept here for the whole game, since the spots' listeners do not keep the field alive
    // themselves.
    carekit::ScrubFieldPtr field;
    // Set once by leave() and tested by finish() too, so the scene changes once and a last spot
    // wiped after closing pays nothing.
    bool closing = false;

    void build() {
        root->name = kScene;
        auto bg = platform::newImage(root.get(), "zoobg.png");
        bg->name = "zoobg";
        bg->x = platform::kScreenWidth / 2;
        bg->y = platform::kScreenHeight / 2;
        drawAnimal();

        std::weak_ptr<Game> weak = shared_from_this();
        // With false, a finger moving across spots wipes none of them; each needs its own lift.
        field = carekit::newScrubField(root.get(), core::getTranslationText("dialogpercentclean", 0), false, [weak](int wiped) {
            if (auto self = weak.lock(); self && wiped >= cr::kDirtSpots) self->finish();
        });

        ui::frame::closeButton(root.get(), ui::frame::corner("cleanclose"), [weak] {
            if (auto self = weak.lock()) self->leave();
        });
        if (core::tutorialOn == 1) carekit::hintBox(root.get(), core::getTranslationText("tapdirt"), true);
    }

    // The animal's clean picture, when it can be had, just above the background.
    void drawAnimal() {
        const std::string picture = core::currentZooName + "-clean.png";
        std::weak_ptr<platform::Group> weak = root;
        content::mediamodule::downloadFile(picture, [weak, picture](bool ok, std::optional<platform::BaseDir> dir) {
            auto group = weak.lock();
            if (!group || group->isRemoved() || !ok || !dir) return;
            auto image = platform::newImage(group.get(), picture, 0, 0, *dir);
            if (!image->loaded()) {
                image->removeSelf();
                return;
            }
            image->name = "cleanpicture";
            image->xScale = image->yScale = 2;
            image->x = 200;
            image->y = 150;
            // The download may end after the spots are drawn, so the picture is put at index 1 to
            // keep it from covering them.
            group->insert(1, image);
        });
    }

    // The last spot: the clean is paid and the animal is clean again.
    void finish() {
        if (closing) return;
        // The coins for all the spots are paid in one sum here, not spot by spot.
        core::addCoins(cr::kCoinsPerSpot * cr::kDirtSpots);
        core::resetAnimalCleanTimeValue();
        leave();
    }

    void leave() {
        if (closing) return;
        closing = true;
        core::setCleanMode(0);
        platform::scenes::changeScene("zoocage");
    }
};

}  // namespace

void registerScene() {
    platform::scenes::registerScene(kScene, [] { return std::make_unique<carekit::SharedStateScene<Game>>(); });
}

}  // namespace habitats::cleananimal
