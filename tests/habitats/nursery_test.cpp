/*
 * Works the nursery the way a player would: babies and zoo animals are prepared as database rows,
 * the screens are driven by taps, and the outcome is read back from rows, coins, bucks and shown
 * objects. A baby is a zoo item in cage 2 whose lastcollected holds the time it falls due, and
 * releasing it moves the row to cage 1. The Nursery fixture supplies the common steps; rows go in
 * before openNursery() so that the opened screens start from them. Prices, chances and partner
 * lists are also checked by direct calls. Coins, bucks, the tutorial step, the language and the
 * current cage are global state that both the tests and the screens use.
 */
#include "habitats/nursery.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/catalogmerge.h"
#include "core/dailycounters.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/servertime.h"
#include "core/sound.h"
#include "core/zooawards.h"
#include "core/zooitems.h"
#include "habitats/breeding.h"
#include "habitats/habitats_fixture.h"
#include "platform/clock.h"
#include "platform/db.h"
#include "platform/textfield.h"
#include "ui/dialog.h"
#include "ui/progressbar.h"
#include "ui/overlay.h"
#include "shops/shops_fixture.h"
#include "zoo/zoo_fixture.h"
#include "zoo/zoohost.h"
#include "zoo/zoooptions.h"

namespace {

using platform::db::asInt;
using platform::db::asText;
namespace breeding = habitats::breeding;

using shoptest::findIn;

// A failed ASSERT inside one of these helpers returns from that helper alone; the test that called
// it goes on with the failure recorded.
class Nursery : public habitattest::HabitatTest {
protected:
    void SetUp() override {
        HabitatTest::SetUp();
        habitats::nursery::registerOverlays();
    }

    // A baby in the nursery, due in `left` seconds.
    long long baby(const std::string& name, long long left) {
        // The insert runs while cage 2 is current so that the row lands in the nursery; cage 1,
        // the zoo, is made current again before any screen opens.
        core::setZooCage(2);
        const long long id = core::insertZooItem(1, name, name + ".png", 0, 0, "Nina", "animal", 1);
        core::setMoveOn(false);
        core::setMoveID(-1);
        core::setZooCage(1);
        // For a baby this field is a time ahead, not a past collection: `left` = 3601 stores now +
        // 3601, and a negative `left` makes a baby that is already due.
        core::updateZooItemLastCollected(id, platform::clock::now() + left);
        return id;
    }
    // The zoo entered and the nursery opened from it, past its loader.
    void openNursery() {
        enterZoo();
        // Switched off only after the zoo is entered, so a test that needs the tutorial has to
        // turn it on after this helper, not before.
        core::setTutorialOn(0);
        ASSERT_TRUE(zoo::openNursery(zs()));
        driver.step(8);
        ASSERT_TRUE(driver.shownByName("button-mating.png"));
    }
    // The mating list, then the partners of its first species.
    void openPartnersOfFirst() {
        ASSERT_TRUE(driver.tapName("button-mating.png"));
        driver.step(7);
        // The species list and the partner list both name their rows breedrow1, breedrow2 and so
        // on, so the same lookup after the two steps finds a partner, no longer a species.
        ASSERT_TRUE(driver.tapObject(findIn(driver.shownByName("breedrow1"), "breed")));
        driver.step(2);
    }
    // Null both when nothing of that name is shown and when the object is not a dialog box, so the
    // result also serves to check that a box is absent.
    std::shared_ptr<ui::dialog::DialogBox> box(const std::string& name) {
        return std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.shownByName(name));
    }
    // Buttons count from 0. A missing box or an index past the last button gives false instead of
    // reading outside the list.
    bool tapButton(const std::string& boxName, std::size_t button) {
        auto b = box(boxName);
        return b && button < b->buttons.size() && driver.tapObject(b->buttons[button]);
    }
    // The row must exist, since front() of an empty result is undefined; callers pass the id that
    // baby() has just returned.
    long long cageOf(long long id) { return asInt(core::GetZooItemByDBID(id).front(), "cageid"); }
    // Sends the baby to the zoo through its dialog, saying yes to paying early.
    void sendEarly(long long id) {
        // The path is baby, its dialog, the send button, then the question whether to pay; button
        // 0 of that box is the yes. It fits only a baby that is not yet due, because a due one is
        // released without the question.
        ASSERT_TRUE(driver.tapName("baby" + std::to_string(id)));
        ASSERT_TRUE(driver.shownByName("babydialog"));
        ASSERT_TRUE(driver.tapName("button-rotate.png"));
        ASSERT_TRUE(tapButton("speedup", 0));
        driver.step();
    }
};

// The hours are rounded up and the price has a floor of 1: 3601 seconds start a second hour and
// cost 2, exactly 3600 cost 1, and 0 seconds still cost 1.
TEST(EarlyRelease, OneZooBuckAStartedHourAtLeastOne) {
    struct Case {
        long long left, price;
    } cases[] = {{3601, 2}, {3600, 1}, {1, 1}, {0, 1}, {7200, 2}, {86400, 24}};
    for (const auto& c : cases) EXPECT_EQ(habitats::nursery::earlyReleasePrice(c.left), c.price) << c.left;
}

// The bar shows the share of the nursery time that has passed, held between 0 and 100. The zebra's
// span is 14400 seconds, so 2400 left gives 100 - 16.67 = 83.33.
TEST_F(Nursery, TheReleaseBarSpansTheSpeciesNurseryTime) {
    EXPECT_NEAR(habitats::nursery::releasePercent("zebra", 2400), 100 - 100.0 * 2400 / 14400, 1e-9);
    EXPECT_EQ(habitats::nursery::releasePercent("camel", 100000), 0) << "more than the whole span left";
    EXPECT_EQ(habitats::nursery::releasePercent("zebra", -5), 100);
}

// 3601 seconds cost 2 bucks, so 5 become 3. The value sits just above the hour: one second less
// would cost 1 and leave 4.
TEST_F(Nursery, AnEarlyReleaseIsPaidOnceTheBabyStandsInTheZoo) {
    const long long id = baby("zebra", 3601);
    core::playerBucks = 5;
    openNursery();
    sendEarly(id);
    EXPECT_EQ(core::playerBucks, 3);
    EXPECT_EQ(cageOf(id), 1);
    // The nursery works on cage 2, so the release has to leave the zoo's cage current again.
    EXPECT_EQ(core::currentZooCage, 1);
    EXPECT_FALSE(zs().screenGroup->hasOpenOverlay()) << "the nursery is gone";
}

// The price here is 1 buck and the player has 5, so the refusal comes from the lack of room and
// not from the money. Bucks taken before the baby had found its place would show up as 4.
TEST_F(Nursery, AFullZooKeepsTheBabyAndTheBucks) {
    addRow("desert", 0, 0);
    addRow("hsnow", 0, 3);
    const long long id = baby("camel", 3600);
    core::playerBucks = 5;
    openNursery();
    sendEarly(id);
    EXPECT_EQ(core::playerBucks, 5);
    EXPECT_EQ(cageOf(id), 2);
    EXPECT_EQ(core::currentZooCage, 1);
}

// Two full hours cost 2 bucks against the 1 in hand. The yes to paying therefore ends in the
// needbucks box, with the baby still in cage 2.
TEST_F(Nursery, TooFewBucksChargeNothingAndOfferTheCoinsMenu) {
    const long long id = baby("zebra", 7200);
    core::playerBucks = 1;
    openNursery();
    sendEarly(id);
    EXPECT_TRUE(box("needbucks"));
    EXPECT_EQ(core::playerBucks, 1);
    EXPECT_EQ(cageOf(id), 2);
}

// The price function gives 1 even for 0 seconds, so free release depends on skipping the payment
// altogether: the send button moves the baby at once, with no speedup box in between.
TEST_F(Nursery, ADueBabyGoesFree) {
    const long long id = baby("zebra", -10);
    core::playerBucks = 5;
    openNursery();
    ASSERT_TRUE(driver.tapName("baby" + std::to_string(id)));
    ASSERT_TRUE(driver.tapName("button-rotate.png"));
    driver.step();
    EXPECT_EQ(cageOf(id), 1);
    EXPECT_EQ(core::playerBucks, 5);
}

// One state of the zoo and what the mating button does in it: `babies` zebras wait in cage 2 and
// `animals` zebras stand in the zoo.
struct MatingCase {
    int babies;
    int animals;
    const char* shown;  // the notice; nullptr: breeding opens
};
class MatingButton : public Nursery, public ::testing::WithParamInterface<MatingCase> {};

TEST_P(MatingButton, KeepsToTheLimitAndNeedsTwoAnimals) {
    const auto c = GetParam();
    // The habitat row does not count as an animal: with it and a single zebra the button still
    // asks for more animals.
    addRow("desert", 0, 0);
    for (int k = 0; k < c.animals; ++k) addRow("zebra", 0, 3);
    for (int k = 0; k < c.babies; ++k) baby("zebra", 1000);
    openNursery();
    ASSERT_TRUE(driver.tapName("button-mating.png"));
    driver.step();
    // The nursery is itself a host: breeding opens as an overlay inside it, not beside it in the
    // screen group, so the checks below ask the nursery's own host.
    auto nursery = zs().screenGroup->topOverlay();
    ASSERT_TRUE(nursery);
    if (c.shown) {
        EXPECT_TRUE(box(c.shown));
        EXPECT_FALSE(nursery->asHost()->hasOpenOverlay());
    } else {
        EXPECT_TRUE(nursery->asHost()->isOverlayOpen(breeding::kModule));
        EXPECT_FALSE(driver.shownByName("button-mating.png")) << "the nursery is cleared under breeding";
    }
}
// Four babies are refused and three are let through, which pins the limit at four. The last case
// has no babies, so only the lack of a second animal can stop it.
INSTANTIATE_TEST_SUITE_P(Cases, MatingButton,
                         ::testing::Values(MatingCase{4, 2, "nurserylimit"}, MatingCase{3, 2, nullptr},
                                           MatingCase{0, 1, "nurseryneedanimals"}));

// Follows one baby through its dialog: the three bars shortly after birth, then a meal bought in
// the food panel with its price, its stored effect and the check mark.
TEST_F(Nursery, ANewbornsDialogAndFeedingIt) {
    const long long id = baby("zebra", 7200);
    openNursery();
    platform::clock::advance(1);  // born a second ago
    ASSERT_TRUE(driver.tapName("baby" + std::to_string(id)));
    driver.step();
    // Bar 0 is dirt, bar 1 hunger and bar 2 the time until release.
    auto bar = [&](int i) {
        return std::dynamic_pointer_cast<ui::progressbar::ProgressBar>(driver.shownByName("babybar" + std::to_string(i)));
    };
    EXPECT_EQ(bar(0)->progressText->text(), "100% Dirty");
    EXPECT_EQ(bar(1)->progressText->text(), core::getTranslationText("percenthungry", 100));
    // After the one-second advance 7199 of 14400 seconds are left, which is 50.007 percent passed
    // and reads as 50.
    EXPECT_EQ(bar(2)->progressText->text(), core::getTranslationText("dialogpercentready", 50))
        << "half of the zebra's four hours are left";

    // Fed from the food panel: oranges, 25 coins, fed for four hours.
    const long long coins = core::playerCoins;
    ASSERT_TRUE(driver.tapName("button-food.png"));
    driver.step(8);
    ASSERT_TRUE(driver.tapObject(findIn(driver.shownByName("foodrow1"), "buy")));
    driver.step();
    EXPECT_EQ(core::playerCoins, coins - 25);
    // lastfed stores the moment until which the meal lasts, not the moment of feeding, hence 14400
    // seconds ahead of the clock.
    EXPECT_EQ(asInt(core::GetZooItemByDBID(id).front(), "lastfed"), platform::clock::now() + 14400);
    // Looked up by findByName first, so that a check mark that exists but is not visible fails
    // with its removed and on-stage flags printed.
    auto check = driver.findByName("dialogfeedcheck");
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->isVisible) << check->isRemoved() << check->isOnStage();
    EXPECT_TRUE(driver.shownByName("dialogfeedcheck"));
}

// Closing a baby's dialog in the close-the-dialog step goes on to the quests
// step, as the zoo's animal dialog does: its dialog and the arrow at the
// quest column show over the nursery. In another step the close moves nothing.
TEST_F(Nursery, ClosingABabysDialogMovesTheTutorialOnFromTheCloseStep) {
    const long long id = baby("zebra", 7200);
    openNursery();
    // Has to follow openNursery(), which turns the tutorial off.
    core::setTutorialOn(1);
    auto openAndClose = [&] {
        ASSERT_TRUE(driver.tapName("baby" + std::to_string(id)));
        ASSERT_TRUE(driver.shownByName("babydialog"));
        ASSERT_TRUE(driver.tapName("babydialogclose"));
        driver.step();
        EXPECT_FALSE(driver.shownByName("babydialog"));
    };
    // The unrelated step runs first, while no tutorial dialog or arrow has been shown yet; their
    // absence afterwards then proves that this close did nothing.
    core::setTutorialMode(5);
    openAndClose();
    EXPECT_EQ(core::tutorialMode, 5);
    EXPECT_FALSE(driver.shownByName("tutorialDialog"));
    EXPECT_FALSE(driver.shownByName("tutorialArrow"));

    // Step 7 is the one that waits for the dialog to be closed, and the close moves it straight to
    // 9.
    core::setTutorialMode(7);
    openAndClose();
    EXPECT_EQ(core::tutorialMode, 9);
    auto step = std::dynamic_pointer_cast<ui::dialog::DialogBox>(driver.shownByName("tutorialDialog"));
    ASSERT_TRUE(step);
    EXPECT_EQ(step->options.text.value_or(""), core::getTranslationText("tutorialquests"));
    auto arrow = driver.shownByName("tutorialArrow");
    ASSERT_TRUE(arrow);
    EXPECT_DOUBLE_EQ(arrow->rotation, 90) << "at the quest column";
    EXPECT_TRUE(driver.shownByName("button-mating.png")) << "the nursery stays open under the step";
}

// Runs without the fixture, so it has to build the catalogue itself before asking for any price.
TEST(BreedingPrices, FeesChancesAndPartnersFromTheCatalogue) {
    cataloguetest::buildCatalogue();
    // The fee is a share of the basis that differs by species: 250 of 1000 and 875 of 3500 are 25
    // percent, 2190 of 6000 and 5475 of 15000 are 36.5 percent.
    struct Case {
        const char* species;
        long long basis, fee;
    } cases[] = {{"zebra", 1000, 250}, {"tiger", 3500, 875}, {"penguin", 6000, 2190}, {"alpaca", 15000, 5475}};
    for (const auto& c : cases) {
        EXPECT_EQ(breeding::priceBasis(c.species), c.basis) << c.species;
        EXPECT_EQ(breeding::shownFee(c.species), c.fee) << c.species;
    }
    EXPECT_EQ(breeding::crossChance("penguin", "tiger"), 18);
    EXPECT_EQ(breeding::crossChance("tiger", "tiger"), 100);
    // The order matters as well as the content, since the chooser's rows follow it: the species
    // itself comes first, then those it can be crossed with.
    EXPECT_EQ(breeding::breedingPartners("tiger"),
              (std::vector<std::string>{"tiger", "penguin", "panda", "koala", "monkey", "monkey1"}));
    EXPECT_EQ(breeding::breedingPartners("zebra"), (std::vector<std::string>{"zebra"}));
    // A cross has a catalogue entry of its own, named first-partner, and its time is looked up
    // there rather than taken from either parent.
    EXPECT_EQ(breeding::breedingTime("penguin", "tiger"), content::getNurseryTime("penguin-tiger"));

    // The roll: a chance shown as 18 % comes up on the draws 1..18.
    struct Roll {
        // `r` is the draw held against the cross chance, and `k` picks the parent the baby takes
        // after when the cross misses. At 18 percent, r = 18 gives penguin-tiger, while r = 19
        // gives the penguin for k = 1 and the tiger for k = 2. Two zebras give a plain zebra even
        // on a draw of 1.
        const char *first, *partner;
        int k, r;
        const char* born;
    } rolls[] = {{"penguin", "tiger", 1, 18, "penguin-tiger"}, {"penguin", "tiger", 2, 1, "penguin-tiger"},
                 {"penguin", "tiger", 1, 19, "penguin"},       {"penguin", "tiger", 2, 19, "tiger"},
                 {"zebra", "zebra", 2, 1, "zebra"}};
    for (const auto& c : rolls)
        EXPECT_EQ(breeding::babySpecies(c.first, c.partner, c.k, c.r), c.born) << c.k << " " << c.r;
}

// The first parent is global state set beforehand and only the partner is passed in. The charge is
// the sum of both shown fees, 2190 + 875 = 3065.
TEST_F(Nursery, BreedingChargesTheTwoShownFees) {
    core::setBreedAnimal1("penguin");
    core::setZooCage(2);
    // One coin short, 3064: breeding must refuse as a whole, with neither a part payment nor a row
    // in the nursery.
    core::playerCoins = 2190 + 875 - 1;
    EXPECT_FALSE(breeding::breed("tiger"));
    EXPECT_EQ(core::playerCoins, 2190 + 875 - 1);
    EXPECT_TRUE(core::GetZooItems(2).empty());

    core::playerCoins = 2190 + 875;
    auto born = breeding::breed("tiger");
    ASSERT_TRUE(born);
    EXPECT_EQ(core::playerCoins, 0);
    // The species is drawn at random, so either parent or the cross is accepted, and later checks
    // use whatever was born.
    const std::vector<std::string> possible{"penguin", "tiger", "penguin-tiger"};
    EXPECT_NE(std::find(possible.begin(), possible.end(), born->species), possible.end()) << born->species;
    auto rows = core::GetZooItems(2);
    ASSERT_EQ(rows.size(), 1u);
    // The due time follows the species that was born, not the pair: a plain tiger from this pair
    // waits the tiger's time.
    EXPECT_EQ(asInt(rows[0], "lastcollected"), platform::clock::now() + content::getNurseryTime(born->species));
    EXPECT_EQ(asText(rows[0], "nickname"), born->nickname);
    EXPECT_EQ(core::getZooAwardStatus("breeding"), 1);
    core::setZooCage(1);
}

// One zebra and one monkey meet the two-animal rule although they cannot be paired with each
// other, and a single zebra is enough to breed zebras.
TEST_F(Nursery, BreedingAZebraThroughTheChoosers) {
    addRow("desert", 0, 0);
    addRow("zebra", 0, 3);
    addRow("hgrass", 0, 4);
    addRow("monkey", 0, 5);
    openNursery();
    ASSERT_TRUE(driver.tapName("button-mating.png"));
    driver.step(7);
    ASSERT_TRUE(driver.shownByName("breedrow2"));
    EXPECT_EQ(driver.shownByName("breedrow1")->name, "breedrow1");
    EXPECT_TRUE(driver.shownByText("zebra"));
    EXPECT_TRUE(driver.shownByText("monkey"));

    ASSERT_TRUE(driver.tapObject(findIn(driver.shownByName("breedrow1"), "breed")));  // the zebra
    driver.step(2);
    EXPECT_FALSE(driver.shownByName("breedrow2")) << "the zebra breeds only with zebras";
    EXPECT_TRUE(driver.shownByText("Cross-breed Probability: 100%"));
    ASSERT_TRUE(driver.tapObject(findIn(driver.shownByName("breedrow1"), "breed")));
    driver.step(2);
    // Both parents are zebras, so the fee of 250 is charged twice.
    EXPECT_EQ(core::playerCoins, 20000 - 500);
    auto rows = core::GetZooItems(2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(asText(rows[0], "zooname"), "zebra");
    EXPECT_TRUE(driver.shownByName("baby" + std::to_string(asInt(rows[0], "id")))) << "back in the nursery";
}

}  // namespace

namespace {

// The reward comes once for the whole scrub, with the last spot and before the scrub closes; the
// closing takes the steps that follow.
TEST_F(Nursery, TheScrubPaysFifteenCoinsAndCleansTheBaby) {
    const long long id = baby("zebra", 7200);
    openNursery();
    ASSERT_TRUE(driver.tapName("baby" + std::to_string(id)));
    ASSERT_TRUE(driver.tapName("button-clean.png"));
    driver.step(8);
    const long long coins = core::playerCoins;
    // Looks the dirt up anew for each tap, as the spots go one by one; the bound of 40 ends the
    // loop even if a spot never disappears.
    for (int k = 0; k < 40; ++k) {
        auto spot = driver.shownByName("nurserydirt");
        if (!spot) break;
        driver.tapObject(spot);
    }
    EXPECT_EQ(core::playerCoins, coins + 15);
    driver.step(8);
    EXPECT_FALSE(driver.shownByName("nurseryclean"));
    EXPECT_TRUE(driver.shownByName("cleancheck"));
    // Like lastfed, lastclean lies in the future: the baby counts as clean until then.
    EXPECT_GT(asInt(core::GetZooItemByDBID(id).front(), "lastclean"), platform::clock::now());
}

// The bars of the baby's dialog and of its scrub, and the partner rows, in the
// player's language.
TEST_F(Nursery, TheDialogTheScrubAndThePartnerRowsSpeakThePlayersLanguage) {
    // The language is global. The destructor puts English back even when an ASSERT leaves the test
    // early, so later tests still read English texts.
    struct English {
        ~English() { core::setTranslationKey("english"); }
    } back;
    core::setTranslationKey("russian");
    addRow("hgrass", 0, 0);
    addRow("toucan", 0, 3);
    addRow("toucan", 0, 4);
    // Kept low so that the toucan's row must show the note about coins: even with the 15 coins of
    // the scrub the player has 115 of the 15000 needed.
    core::playerCoins = 100;
    const long long id = baby("zebra", 7200);
    openNursery();
    ASSERT_TRUE(driver.tapName("baby" + std::to_string(id)));
    auto cleanBar = std::dynamic_pointer_cast<ui::progressbar::ProgressBar>(driver.shownByName("babybar0"));
    ASSERT_TRUE(cleanBar);
    EXPECT_EQ(cleanBar->progressText->text(), "100% грязный");
    ASSERT_TRUE(driver.tapName("button-clean.png"));
    driver.step(8);
    // A single spot first, to read the bar in mid-scrub; the loop further down removes the rest.
    ASSERT_TRUE(driver.tapObject(driver.shownByName("nurserydirt")));
    auto scrubBar = std::dynamic_pointer_cast<ui::progressbar::ProgressBar>(
        findIn(driver.shownByName("nurseryclean"), "cleanDirtBar"));
    ASSERT_TRUE(scrubBar);
    EXPECT_EQ(scrubBar->progressText->text(), "6% чистый");
    for (int k = 0; k < 40 && driver.shownByName("nurserydirt"); ++k) driver.tapObject(driver.shownByName("nurserydirt"));
    driver.step(8);
    ASSERT_TRUE(driver.tapName("babydialogclose"));

    openPartnersOfFirst();
    auto toucan = driver.shownByName("breedrow1");
    ASSERT_TRUE(toucan);
    // rfind(text, 0) looks only at position 0, so this checks the translated beginning and leaves
    // the time after it open.
    EXPECT_EQ(findIn(toucan, "rowsubtitle2")->text().rfind("Время разведения: ", 0), 0u);
    EXPECT_EQ(findIn(toucan, "rowsubtitle3")->text(), "Шанс скрещивания: 100%");
    EXPECT_EQ(findIn(toucan, "rownote")->text(), "Нужно больше монет");
}

// 99 points is the last score that still brings the intro, as the next test shows none at 100. Its
// button leads on to the arrow.
TEST_F(Nursery, TheIntroGreetsANewPlayerInAnEmptyNursery) {
    core::playerPoints = 99;
    openNursery();
    ASSERT_TRUE(tapButton("nurseryintro", 0));
    EXPECT_TRUE(driver.shownByName("nurseryarrow"));
}

TEST_F(Nursery, NoIntroFromAHundredPoints) {
    core::playerPoints = 100;
    openNursery();
    EXPECT_FALSE(box("nurseryintro"));
}

TEST_F(Nursery, RenamingStoresTheTypedNameEvenAnEmptyOne) {
    const long long id = baby("zebra", 7200);
    openNursery();
    ASSERT_TRUE(driver.tapName("baby" + std::to_string(id)));
    ASSERT_TRUE(driver.tapName("babyname"));
    // The field has to be tapped first so that the injected text has somewhere to go.
    ASSERT_TRUE(driver.tapName("renamefield"));
    platform::injectTextInput("Stripes");
    ASSERT_TRUE(tapButton("renamebox", 0));
    EXPECT_EQ(asText(core::GetZooItemByDBID(id).front(), "nickname"), "Stripes");
    EXPECT_EQ(driver.shownByName("babynickname")->text(), "Stripes");
    EXPECT_FALSE(box("renamebox"));
    // An empty field is stored as the empty name, as on the map and in the interiors.
    ASSERT_TRUE(driver.tapName("babyname"));
    // Nothing is typed this time. The field opens empty instead of holding "Stripes", so
    // confirming at once clears the name.
    ASSERT_TRUE(tapButton("renamebox", 0));
    EXPECT_EQ(asText(core::GetZooItemByDBID(id).front(), "nickname"), "");
    EXPECT_EQ(driver.findByName("babynickname")->text(), "");
}

}  // namespace

namespace {

// The partner rows say what is missing; fees beyond the coins bring the notice and charge nothing.
TEST_F(Nursery, PartnerRowsAndTheNoticeWhenTheFeesExceedTheCoins) {
    addRow("hgrass", 0, 0);
    addRow("toucan", 0, 3);
    addRow("pond", 0, 4);
    addRow("elephant", 0, 5);
    // The row's button and the breeding itself ask for different sums. 8000 covers the 7500 that
    // gives the elephant its button, but the fees add up to 5475 + 2737 = 8212, so the tap still
    // fails.
    core::playerCoins = 8000;  // the elephant's 7500, not the two fees' 5475 + 2737
    openNursery();
    openPartnersOfFirst();  // the toucan's
    // What one row must show; positions count from 1, and an empty note goes with a row that can
    // be tapped.
    struct Row {
        int position;
        const char* species;
        std::string note;
        bool button;
    } rows[] = {{1, "toucan", "Need more coins", false},  // its own species: owned, but 15000 coins are needed
                {2, "elephant", "", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.species);
        auto row = driver.shownByName("breedrow" + std::to_string(r.position));
        ASSERT_TRUE(row);
        EXPECT_EQ(findIn(row, "rowtitle")->text(), r.species);
        EXPECT_EQ(findIn(row, "rownote")->text(), r.note);
        EXPECT_EQ(findIn(row, "breed") != nullptr, r.button);
    }
    ASSERT_TRUE(driver.tapObject(findIn(driver.shownByName("breedrow2"), "breed")));
    ASSERT_TRUE(box("needmorecoinstobreed"));
    EXPECT_EQ(core::playerCoins, 8000);
    EXPECT_TRUE(core::GetZooItems(2).empty());
    // Confirming the notice leaves the choosers as well, not just the box.
    ASSERT_TRUE(tapButton("needmorecoinstobreed", 0));
    driver.step();
    EXPECT_TRUE(driver.shownByName("button-mating.png")) << "back in the nursery";
}

// A partner the zoo does not hold is locked with its note.
TEST_F(Nursery, APartnerNotOwnedIsLocked) {
    // Two tigers satisfy the mating button, while the penguin is a partner by the catalogue only.
    // Such partners are listed with their chance all the same.
    addRow("pond", 0, 0);
    addRow("tiger", 0, 3);
    addRow("tiger", 0, 3);
    openNursery();
    openPartnersOfFirst();
    auto penguin = driver.shownByName("breedrow2");
    ASSERT_TRUE(penguin);
    EXPECT_EQ(findIn(penguin, "rowsubtitle3")->text(), "Cross-breed Probability: 18%");
    EXPECT_EQ(findIn(penguin, "rownote")->text(), core::getTranslationText("mustownanimal", "penguin"));
    // The lock stands in the row in place of the button, so there is nothing to tap.
    EXPECT_FALSE(findIn(penguin, "breed"));
    EXPECT_TRUE(findIn(penguin, "gold-lock"));
}

}  // namespace
