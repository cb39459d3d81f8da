// The animal dialog over the zoo map: the animal in its tint, its nickname,
// age, gender and happiness, its sale price with the sell button, and the
// clean, food and zoo-show controls with their bars, checkmarks and locks.
// Built at the first opening of a visit and refilled for each animal; the
// main loop refreshes its bars while it is open.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display.h"
#include "zoo/zooscreen.h"

namespace zoo {

struct ZooItem;
using ZooItemPtr = std::shared_ptr<ZooItem>;

// What an animal sells for, in coins: three quarters of its coin price (of
// its zoo-bucks price times 100 for an animal bought with bucks), plus what
// its zoo shows earned, the bonus never above that base.
long long animalSalePrice(const std::string& zooname, long long lastshow);
long long salePriceFor(long long coinCost, long long bucks, long long lastshow);

// The current animal regains one energy point for every 600 seconds since
// its last gain, up to 7; written to the row (locally only) when it gained any.
void catchUpAnimalEnergy();

// The age word of an animal's size, in the player's language.
std::string ageWord(int size);

// The dialog's widgets.
struct AnimalDialogVars {
    platform::ObjectPtr energyBar, foodBar, cleanBar, showBar;
    platform::ObjectPtr animalimage, animalDescription, inventoryButton, inventoryTitle;
    platform::ObjectPtr ageStatus, genderStatus, happinessStatus;
    platform::ObjectPtr close, lockedRelease;
    platform::ObjectPtr cleanCheckmark, feedCheckmark;
    platform::ObjectPtr nameButton, sellGroup;
    // The sell button's price in coins and the animal's habitat (its index in zooAnimals).
    long long inventoryCost = 0;
    std::optional<int> inventoryHabitat;
};

// The dialog of the current animal (the row in animalInfo), one per visit of
// the screen; its root group "animalDialog" sits in the screen's root group.
class AnimalDialog {
public:
    explicit AnimalDialog(ZooScreen& screen) : s_(screen) {}
    AnimalDialog(const AnimalDialog&) = delete;
    AnimalDialog& operator=(const AnimalDialog&) = delete;

    // Opens for the animal, building the dialog at the first opening.
    void show(const ZooItemPtr& animal);
    // The close button: the dialog hides and the current animal is forgotten.
    void close();
    // The main loop's step: the bars are refreshed every 20 frames while on.
    void loopStep();
    // The bars' refresh, now.
    void refreshBars();
    // The bars start counting again from their first refresh.
    void restartBarFrames();
    // The sell button's price, and its title, after a zoo show raised it.
    void setSalePrice(long long price);
    // Removes the root: nothing of the dialog outlives the screen.
    void tearDown();

    const platform::GroupPtr& root() const { return root_; }
    bool isShown() const { return root_ && root_->isVisible; }
    AnimalDialogVars& widgets() { return d_; }
    const AnimalDialogVars& widgets() const { return d_; }

    // The bars follow the clock while the dialog is open and no activity runs.
    bool barsOn = false;
    // A control whose care is not due is locked.
    bool feedLocked = true, cleanLocked = true, showLocked = true;
    // The span a zoo show's wait fills its bar against (shorter for beginners).
    long long showCooldown = 3600;

private:
    void build();
    void sell();
    platform::ObjectPtr newPicture();
    platform::ObjectPtr careControl(const std::string& picture, const std::string& labelKey, double x,
                                    platform::ObjectPtr& barOut, void (*act)(AnimalDialog&));
    void fillTexts(const ZooItem& animal);
    void setStates(const std::string& cleanText);

    ZooScreen& s_;
    platform::GroupPtr root_;
    AnimalDialogVars d_;
    int barFrame_ = 0, feedBarFrame_ = 0;
    // The spans the clean and food bars fill against, from the animal's row.
    long long cleanSpan_ = 14400, feedSpan_ = 14400;
};

}  // namespace zoo
