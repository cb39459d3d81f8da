// The gift picker: five gifts drawn at random (once a day a single zoo buck
// first), sent with "sendgift.php" to the player the shown zoo belongs to, and
// the daily gift limit, which 5 zoo bucks raise by 10 gifts. It runs as the
// scene "selectgift" (entered from the community wall and the keepers list by
// gift mode, and back to them) and as the overlay "selectgiftmodule" over a
// host (selectgiftmodule.h); both build the one picker made here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/button.h"
#include "platform/display.h"
#include "platform/scene.h"
#include "ui/dialog.h"
#include "ui/overlay.h"
#include "ui/rowlist.h"
#include "ui/screen.h"

namespace social::selectgift {

inline constexpr const char* kSceneName = "selectgift";
// Set for the day once the day's buck gift went out.
inline constexpr const char* kBuckGiftMarker = "zoobucks1";
inline constexpr int kCandidates = 5;
// "Get more gifts": 10 more gifts for 5 zoo bucks.
inline constexpr long long kMoreGiftsBucks = 5;
inline constexpr long long kMoreGifts = 10;

// One gift on offer.
struct GiftCandidate {
    long long giftid = 0;      // food: position in the food list; deco: zooid; buck: 1
    std::string giftcategory;  // "food", "deco" or "buck"
    std::string category;      // the list section
    std::string title;
    std::string subtitle;
    std::string image;
};

// The day's buck gift.
GiftCandidate buckGift();
// Up to five distinct gifts from the foods and the decorations on sale for
// coins, in the order drawn; with `withBuckGift` the buck gift takes the first
// one's place. Fewer when the catalogue has fewer such items.
std::vector<GiftCandidate> drawCandidates(bool withBuckGift);

// One opening of the picker, drawn into a group of its own.
struct Picker {
    platform::GroupPtr root;
    // Everything the picker shows, under what opens over it (the coins menu).
    platform::GroupPtr body;
    int limit = 20;
    std::string recipient;
    std::vector<GiftCandidate> candidates;
    ui::rowlist::ListPtr list;
    std::shared_ptr<platform::Text> remaining;
    core::ButtonPtr moreGifts;
    ui::dialog::DialogBoxPtr dialog;
    // Where the coins menu opens: over the picker, which hides while it is open.
    ui::HostPtr coinsHost;
    std::shared_ptr<bool> closing = std::make_shared<bool>(false);
    // A gift is on its way: the send buttons wait for its answer.
    bool sending = false;
    bool gone = false;
    // The form's ways out: after a gift went out, and by the close button.
    std::function<void()> onSent, onClose;
};
using PickerPtr = std::shared_ptr<Picker>;

// Builds the picker into `root`: background, bar, close button, the remaining
// gifts or "Get more gifts"; the list once the catalogue is up to date. The
// limit and the recipient (currentZooOwner) are taken now.
PickerPtr buildPicker(const platform::GroupPtr& root, std::function<void()> onSent, std::function<void()> onClose);
// Ends the list and removes the picker's widgets; replies that come later
// touch nothing of it.
void dismantle(Picker& p);
// "Remaining gifts: n" for the limit and today's count.
std::string remainingText(const Picker& p);

// The picker as a scene of its own; the picker keeps its own state, the
// scene only its root.
class SelectGiftScene : public ui::Screen {
public:
    PickerPtr picker;
    int mode = 0;  // the gift mode the scene was entered with

protected:
    ui::ScreenState& screenState() override { return screen_; }
    void build() override;
    void dismantle() override;

private:
    ui::ScreenState screen_;
};

// The picker scene shown, or null.
SelectGiftScene* shown();

void registerScene();

}  // namespace social::selectgift
