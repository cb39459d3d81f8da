/*
 * Shows the picture and nickname of the item held in the shared core state and offers two ways to
 * send it on. Both buttons first record their choice there, either the move mode with the item's
 * id or a new item status, and then take the same exit to the zoo scene as the frame's own
 * control. The current name, id and row must therefore be set before the screen opens.
 */
#include "habitats/itemview.h"

#include <memory>

#include "core/gamestate.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "habitats/carekit.h"
#include "platform/resets.h"
#include "platform/scene.h"

namespace habitats::itemview {

namespace {

// Whether this run has shown the tutorial hint already.
bool hintShown = false;

struct Screen : ui::ScreenState, std::enable_shared_from_this<Screen> {
    // Set once the scene change has been asked for. The handlers below return early on it, so a
    // second tap cannot change the item or switch scenes again.
    bool closing = false;

    void build() {
        root->name = kScene;
        carekit::catchUpEnergy();
        std::weak_ptr<Screen> weak = shared_from_this();
        carekit::buildViewFrame(root.get(), [weak] {
            if (auto self = weak.lock()) self->leave();
        });
        carekit::showPicture(root, core::currentZooName + ".png", 200, 50, 1);
        // Without a current row the nickname stays blank.
        const auto* row = carekit::currentRow();
        carekit::whiteText(root.get(), row ? platform::db::asText(*row, "nickname") : std::string(), 200, 100, 20)
            ->name = "nickname";
        carekit::labelledButton(root.get(), "button-train.png", core::getTranslationText("dialogmove"), 200, 200, true, [weak] {
            if (auto self = weak.lock()) self->move();
        });
        carekit::labelledButton(root.get(), "zooinventory.png", core::getTranslationText("sendtoinventory"), 400, 200, false, [weak] {
            if (auto self = weak.lock()) self->sendToInventory();
        });
        if (core::tutorialOn == 1 && core::tutorialAnimalView == 0 && !hintShown) {
            hintShown = true;
            carekit::hintBox(root.get(), core::getTranslationText("itemviewhint"), false);
        }
    }

    void move() {
        if (closing) return;
        core::setMoveOn(true);
        core::setMoveID(core::currentZooID);
        leave();
    }

    void sendToInventory() {
        if (closing) return;
        core::updateZooItemStatus(core::currentZooID, -1);
        leave();
    }

    void leave() {
        if (closing) return;
        closing = true;
        platform::scenes::changeScene("zoocage");
    }
};

}  // namespace

void registerScene() {
    platform::scenes::registerScene(kScene, [] { return std::make_unique<carekit::SharedStateScene<Screen>>(); });
}

void resetHintShown() { hintShown = false; }

const platform::ResetRegistration itemviewReset{platform::ResetOrder::Screens, "habitats.itemview", resetHintShown};

}  // namespace habitats::itemview
