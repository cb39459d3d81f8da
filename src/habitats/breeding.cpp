/*
 * Lets the player pick two parents and turns them into a baby animal in the nursery. One overlay
 * shows two lists in turn: the first choice is stored in the core's breeding state, the
 * cross-breeding data is fetched, and the second list is built from the partners found there. The
 * second choice runs breed, which reads the first parent back from that state, so it must be set
 * before the call. The lists and the charge share the same fee functions, so the amounts shown are
 * the amounts taken.
 */
#include "habitats/breeding.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "content/catalogmerge.h"
#include "content/cataloguelookups.h"
#include "content/mediamodule.h"
#include "core/button.h"
#include "core/gamestate.h"
#include "core/texthelpers.h"
#include "core/translation.h"
#include "core/zooawards.h"
#include "core/zooitems.h"
#include "habitats/nurseryparts.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "quests/questengine.h"
#include "shops/storelist.h"
#include "ui/activityindicator.h"
#include "ui/dialog.h"
#include "ui/frame.h"
#include "ui/overlay.h"
#include "ui/rowlist.h"

namespace habitats::breeding {

namespace {

// Stands in for the coin price of a species sold for bucks, which makes its fee 0.365 * 15000 =
// 5475.
constexpr long long kBucksBasis = 15000;
constexpr int kFirstListFrames = 6;
constexpr double kCloseHalfWidth = 18;  // close.png (60) at 0.6
constexpr double kTitleGap = 3;
constexpr double kLeastTitleSize = 14;

bool ownsSpecies(const std::string& species) {
    for (const auto& row : core::GetZooItems(1))
        if (platform::db::asText(row, "zooname") == species) return true;
    return false;
}

// basis is the full price the fee is worked out from; fee is the part of it that is shown and
// charged. Rows are copied into the button callbacks, so they must not refer back to the list.
struct ChooserRow {
    std::string species;
    long long basis = 0;
    long long fee = 0;
    std::string time;    // partner list only
    int chance = -1;     // partner list only
    bool locked = false;
};

// Both choosers: the first lists the zoo's species, the second the partners
// of the first parent chosen. The nursery stays cleared from the start to the end.
class Breeding : public ui::Overlay {
public:
    Breeding() : Overlay(kModule) {}

protected:
    void build() override {
        frame("chooseanimaltobreed");
        ui::activityindicator::create();
        auto weak = weakSelf();
        // The indicator is put up first and the list follows some frames later, which leaves time
        // for it to be drawn. The overlay may have closed by then, hence the test.
        waitFrames(kFirstListFrames, [weak] {
            auto self = weak.lock();
            if (!self || !self->isOpen()) return;
            self->showFirstList();
            ui::activityindicator::close();
        });
    }
    void dismantle() override { endList(); }

private:
    // The base class hands out a pointer to Overlay; the cast is valid because the object is a
    // Breeding.
    std::weak_ptr<Breeding> weakSelf() { return std::static_pointer_cast<Breeding>(shared_from_this()); }

    void frame(const std::string& titleKey) {
        // The loop runs over a copy of the children, since removeSelf changes the group's own list
        // while it is being walked.
        for (auto& child : std::vector<platform::ObjectPtr>(root()->children())) child->removeSelf();
        auto* g = root().get();
        auto bg = ui::frame::background(g, {.swallowsTouches = true});
        auto bar = platform::newImage(g, "navBar.png");
        bar->x = platform::kScreenWidth / 2;
        bar->y = bar->height() / 2;
        // Centred at x 250, the title ends before the close at the bar's end.
        const double closeLeft = ui::frame::ClosePlace{}.x - kCloseHalfWidth;
        auto title = core::fittedText(g, core::getTranslationText(titleKey), 250, 30, platform::kSystemFontBold, 22,
                                      2 * (closeLeft - kTitleGap - 250), kLeastTitleSize);
        title->name = "breedingtitle";
        auto weak = weakSelf();
        ui::frame::closeButton(g, ui::frame::barEnd(bar->y), [weak] {
            // done_ is shared with the Breed buttons, so closing and breeding cannot both go
            // ahead.
            if (auto self = weak.lock(); self && !self->done_) {
                self->done_ = true;
                self->close();
            }
        });
    }

    void showFirstList() {
        rows_.clear();
        std::set<std::string> seen;
        for (const auto& row : core::GetZooItems(1)) {
            const std::string species = platform::db::asText(row, "zooname");
            // The type is tested before the insert, so seen collects animals alone. Three animals
            // of one species give one row, at the place of the first.
            if (content::getItemType(species) != core::animalCategory || !seen.insert(species).second) continue;
            ChooserRow r;
            r.species = species;
            r.basis = priceBasis(species);
            r.fee = shownFee(species);
            rows_.push_back(r);
        }
        partners_ = false;
        showList();
    }

    void chooseFirst(const ChooserRow& row) {
        if (done_) return;
        core::setBreedAnimal1(row.species);
        core::setBreedAnimal1Image(row.species + ".png");
        // This holds the full price for now; breed replaces it with the fee.
        core::setBreedAnimal1Cost(row.basis);
        // The list has to be cleaned up before frame removes the children of the root, or it would
        // be taken off the screen without its cleanUp.
        endList();
        frame("chooseotheranimaltobreed");
        auto weak = weakSelf();
        // The partners depend on the fetched data, so until it arrives the overlay shows the new
        // title without a list. The player may close it meanwhile, which the callback checks.
        content::fetchZooItemsInfo([weak] {
            if (auto self = weak.lock(); self && self->isOpen() && !self->done_) self->showPartners();
        });
    }

    void showPartners() {
        rows_.clear();
        const std::string first = core::breedAnimal1;
        for (const auto& c : breedingPartners(first)) {
            ChooserRow r;
            r.species = c;
            r.basis = priceBasis(c);
            r.fee = shownFee(c);
            r.time = core::formatTime(static_cast<double>(breedingTime(first, c)));
            r.chance = crossChance(first, c);
            // The first parent's own species is open without a lookup, since it was picked from
            // the animals in the zoo.
            r.locked = c != first && !ownsSpecies(c);
            rows_.push_back(r);
        }
        partners_ = true;
        showList();
    }

    void breedWith(const ChooserRow& row) {
        if (done_) return;
        // Set before breed runs, so a second press cannot pay for another baby. It stays set when
        // breed returns nothing: the other buttons are then dead and the notice's button is the
        // way out.
        done_ = true;
        core::setBreedAnimal2Image(row.species + ".png");
        if (breed(row.species)) {
            close();
            return;
        }
        auto weak = weakSelf();
        auto box = nurseryparts::notice(*root(), "needmorecoinstobreed",
                                        core::getTranslationText("needmorecoinstobreed"), "button-ok.png", [weak] {
                                            if (auto self = weak.lock(); self && self->isOpen()) self->close();
                                        });
        box->x = 25;
        box->y = 0;
    }

    void showList() {
        endList();
        ui::rowlist::ListOptions o = shops::listFrameOptions();
        // The records carry row numbers and rowContent looks the rest up in rows_, so rows_ must
        // be filled before this and left alone while the list is up.
        for (std::size_t i = 0; i < rows_.size(); ++i)
            o.data.push_back(std::make_shared<platform::Json>(platform::Json{{"row", i}}));
        auto weak = weakSelf();
        o.callback = [weak](const ui::rowlist::ListRecord& record) -> platform::ObjectPtr {
            auto self = weak.lock();
            if (!self || !record) return platform::Group::create(nullptr);
            return self->rowContent(record->value("row", std::size_t{0}));
        };
        list_ = ui::rowlist::newList(std::move(o));
        list_->name = "breedinglist";
        // Inserted low in the group, not appended, so that the bar, title and close button stay
        // drawn over the list.
        root()->insert(1, list_);
    }

    platform::ObjectPtr rowContent(std::size_t index) {
        auto g = platform::Group::create(nullptr);
        // A number outside the table gives an empty group, as does a missing record in the
        // callback above.
        if (index >= rows_.size()) return g;
        const ChooserRow row = rows_[index];
        g->name = "breedrow" + std::to_string(index + 1);
        const std::string image = row.species + "-store.png";
        std::weak_ptr<platform::Group> weakGroup = g;
        // The picture may arrive after the row is gone, so the callback holds the group weakly. A
        // failed download, or one without a folder, shows the default picture.
        content::mediamodule::downloadFile(image, [weakGroup, image](bool ok, auto dir) {
            shops::fitRowPicture(weakGroup, ok && dir ? image : "defaultitem.png", ok ? dir : std::nullopt, 75, 40, 40);
        });
        const platform::Color black{0, 0, 0, 255}, grey{80, 80, 80, 255}, red{200, 0, 0, 255};
        shops::rowText(g.get(), row.species, 82, 14, true, 14, black)->name = "rowtitle";
        shops::rowText(g.get(), core::getTranslationText("nursingfee", row.fee), 82, 32, false, 12, grey)->name =
            "rowsubtitle";
        std::string note;
        if (partners_) {
            shops::rowText(g.get(), core::getTranslationText("breedingtime", row.time), 82, 48, false, 12, grey)->name = "rowsubtitle2";
            shops::rowText(g.get(), core::getTranslationText("crossbreedchance", row.chance), 250, 14, false,
                           12, grey)
                ->name = "rowsubtitle3";
        }
        auto weak = weakSelf();
        // The partner's full price is compared here, not its fee: a basis of 4000 shows a fee of
        // 1000, yet the row is locked below 4000 coins. This test comes first, so a row that also
        // lacks the animal gives the coins as its reason. Rows of the first list are not locked.
        if (partners_ && core::playerCoins < row.basis) {
            note = core::getTranslationText("needmorecoins");
        } else if (partners_ && row.locked) {
            note = core::getTranslationText("mustownanimal", row.species);
        }
        if (!note.empty()) {
            auto lock = platform::newImage(g.get(), "gold-lock.png");
            lock->name = "gold-lock";
            lock->x = 420;
            lock->y = 40;
        } else {
            // Copied so that the button acts for the list it was drawn in, whatever partners_
            // holds later.
            const bool partner = partners_;
            auto b = core::newButton(
                core::getTranslationText("breed"),
                [weak, row, partner](platform::TouchEvent&) {
                    if (auto self = weak.lock(); self && self->isOpen()) {
                        if (partner)
                            self->breedWith(row);
                        else
                            self->chooseFirst(row);
                    }
                    return true;
                },
                [](platform::TouchEvent&) {
                    ui::frame::vibrateWhenOn();
                    return true;
                });
            b->name = "breed";
            b->xScale = b->yScale = 0.75;
            b->x = 420;
            b->y = 40;
            g->insert(b);
        }
        auto n = shops::rowText(g.get(), note, 290, 55, true, 14, red);
        n->name = "rownote";
        return g;
    }

    void endList() {
        // Having no list is allowed: showList calls this before its first list, and dismantle may
        // follow a call that already ended it.
        if (!list_) return;
        list_->cleanUp();
        list_->removeSelf();
        list_.reset();
    }

    std::vector<ChooserRow> rows_;
    bool partners_ = false;
    // Once set it is not cleared, so one overlay leads to one breeding attempt at most.
    bool done_ = false;
    ui::rowlist::ListPtr list_;
};

}  // namespace

long long priceBasis(const std::string& species) {
    return content::getZooItemBucks(species) > 0 ? kBucksBasis : content::getAnimalCost(species);
}

// The rate applies to the whole basis, so the fee jumps at the limit: 5000 gives 1250, while 5001
// gives 1825.365.
double nursingFee(long long basis) { return basis <= 5000 ? 0.25 * basis : 0.365 * basis; }

long long shownFee(const std::string& species) {
    // Fractions are dropped: a basis of 4999 comes to 1249.75 and is shown as 1249.
    return static_cast<long long>(std::floor(nursingFee(priceBasis(species))));
}

int crossChance(const std::string& first, const std::string& partner) {
    // Two of one species count as certain, whatever they cost.
    if (first == partner) return 100;
    const long long a = content::getAnimalCost(first), b = content::getAnimalCost(partner);
    // Two species without a cost would divide by zero below, so their chance is 0.
    if (a + b <= 0) return 0;
    // The cheaper animal's share of the joint cost, halved: costs of 1000 and 3000 give 12.5, cut
    // to 12. Equal costs give 25, the highest chance for two different species.
    return static_cast<int>(std::floor(100.0 * static_cast<double>(std::min(a, b)) / 2.0 / static_cast<double>(a + b)));
}

std::vector<std::string> breedingPartners(const std::string& species) {
    // The species itself comes first and is the sole partner when the cross-breeding data is not
    // there.
    std::vector<std::string> out{species};
    auto it = content::zooItemsInfo.find(core::crossBreedingKey);
    if (it == content::zooItemsInfo.end() || !it->second) return out;
    for (const auto& pair : it->second->pairs) {
        if (!pair) continue;
        // A pair counts from either side, and the other animal of it is the partner.
        if (pair->animal1 == species)
            out.push_back(pair->animal2);
        else if (pair->animal2 == species)
            out.push_back(pair->animal1);
    }
    return out;
}

long long breedingTime(const std::string& first, const std::string& partner) {
    // When the pair has a hybrid, its time is given even though the baby may turn out to be one of
    // the parents.
    const std::string hybrid = content::checkCrossBreeding(first, partner).first;
    return content::getNurseryTime(hybrid.empty() ? partner : hybrid);
}

std::string babySpecies(const std::string& first, const std::string& partner, int k, int r) {
    // k picks the parent the baby takes after when no hybrid comes up: 1 is the first, any other
    // value the partner. With a chance of 12, draws of 1 to 12 give the hybrid and 13 to 100 a
    // parent.
    const std::string hybrid = content::checkCrossBreeding(first, partner).first;
    // A chance shown as P % comes up on a draw of 1..P.
    if (!hybrid.empty() && r <= crossChance(first, partner)) return hybrid;
    return k == 1 ? first : partner;
}

std::optional<Baby> breed(const std::string& partner) {
    Baby baby;
    baby.gender = static_cast<int>(platform::rnd::integer(0, 1));
    baby.nickname = baby.gender == 0 ? content::getFemaleName() : content::getMaleName();
    const std::string first = core::breedAnimal1;
    core::setBreedAnimal2(partner);
    core::setBreedAnimal2Image(partner + ".png");
    core::setBreedAnimal2Cost(priceBasis(partner));
    const int k = static_cast<int>(platform::rnd::integer(1, 2));
    const bool cross = !content::checkCrossBreeding(first, partner).first.empty();
    // The second draw is made just for a pair that has a hybrid; for the others babySpecies does
    // not look at r.
    baby.species = babySpecies(first, partner, k, cross ? static_cast<int>(platform::rnd::integer(1, 100)) : 100);
    // The charge is the two fees as the list shows them.
    const long long fee1 = shownFee(first), fee2 = shownFee(partner);
    core::setBreedAnimal1Cost(fee1);
    core::setBreedAnimal2Cost(fee2);
    const long long total = fee1 + fee2;
    // A total equal to the coins held is enough. Returning here leaves coins and zoo untouched,
    // but the second parent and both fees are already in the breeding state.
    if (total > core::playerCoins) return std::nullopt;
    baby.id = core::insertZooItem(1, baby.species, baby.species + ".png", 0, baby.gender, baby.nickname,
                                  core::animalCategory, 1);
    // A row that could not be written is not paid for.
    if (baby.id <= 0) return std::nullopt;
    core::addCoins(-total);
    // The waiting time is that of the species born, counted from now, which can differ from the
    // time shown in the list.
    core::updateZooItemLastCollected(baby.id, platform::clock::now() + content::getNurseryTime(baby.species));
    quests::processQuestLogic("breed*" + baby.species);
    core::incZooAwards("breeding", 1);
    core::setMoveOn(false);
    core::setMoveID(-1);
    return baby;
}

void registerOverlay() {
    // The overlay has to be made as a shared_ptr, because its callbacks get their weak pointers
    // through shared_from_this.
    ui::overlays::registerOverlay(kModule, [](const platform::Json&) { return std::make_shared<Breeding>(); });
}

}  // namespace habitats::breeding
