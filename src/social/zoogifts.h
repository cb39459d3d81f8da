// The overlay "zoogifts": the gifts, tips and house gifts waiting for the
// player ("getplayergifts.php"), accepted one by one ("acceptgift.php") as
// coins, zoo bucks or an item put into storage. An accepted gift offers a
// thank-you gift through the gift picker opened over this overlay, and a
// visit to the sender's zoo.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "ui/overlay.h"
#include "ui/rowlist.h"
#include "ui/overlaynames.h"

namespace social::zoogifts {

inline constexpr const char* kModule = ui::overlayname::kGifts;
// The game's own account: its gifts want no thanks and no visit.
inline constexpr const char* kHouseAccount = "25";
// A tip pays this many coins, whatever its giftid.
inline constexpr long long kTipCoins = 25;

// One row of the list.
struct ReceivedGiftRow {
    long long giftid = 0;        // what the gift is (see the reply's `giftid`)
    long long giftremoteid = 0;  // the backend's record of it, sent back to accept it
    // "coin", "buck", "food", "deco", ...; "message" for the no-gifts row and
    // "locked" for a gift the game cannot picture (it cannot be accepted).
    std::string giftcategory;
    std::string giftfromid;
    std::string giftfromname;
    std::string title;
    std::string subtitle;
    std::string image;     // "star.png" for a locked gift
    std::string category;  // the section
    bool accepting = false;  // its accept request is out (the button stays hidden)
};

// The rows of a list reply (the no-gifts row when it has none).
std::vector<ReceivedGiftRow> receivedRows(const platform::Json& reply);
bool fromHouseAccount(const ReceivedGiftRow& row);

class ReceivedGifts : public ui::Overlay {
public:
    // onReceived runs after coins or zoo bucks were received; without one the
    // host's balance refresh (when it has one) stands in.
    ReceivedGifts();

    const std::vector<ReceivedGiftRow>& rows() const { return rows_; }
    const ui::rowlist::ListPtr& list() const { return list_; }

protected:
    void build() override;
    void covered() override;
    void uncovered() override;
    void dismantle() override;

private:
    std::weak_ptr<ReceivedGifts> weakSelf();
    void getPlayerGiftsCallback(const std::string& text);
    void serviceClosed();
    void show();
    void buildList();
    platform::ObjectPtr rowContent(std::size_t index);
    void accept(std::size_t index);
    void acceptCallback(std::size_t index, const std::string& text);
    void credit(ReceivedGiftRow& row);
    void thank(std::size_t index);
    void visit(std::size_t index);
    void closeOnce();

    std::vector<ReceivedGiftRow> rows_;
    ui::rowlist::ListPtr list_;
    platform::GroupPtr frame_;  // background, bar and close button
    bool closing_ = false;
};

// The overlay of a fresh opening.
ui::OverlayPtr newZooGifts();

void registerOverlay();

}  // namespace social::zoogifts
