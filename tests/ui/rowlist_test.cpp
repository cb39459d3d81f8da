/*
 * Checks a scrolling list whose rows are built from records and which is moved by touches on those
 * rows. A press that hardly moves is a tap and goes to onRelease; a longer one drags the list,
 * which then glides on or snaps back within its limits. At rest at the top the list stands at y
 * 20, and its lower limit is 320 minus its height minus 48. Motion runs on frames, so tests step
 * the driver before reading positions. Later tests cover category headers, their order, and
 * cleaning up.
 */
#include "ui/rowlist.h"

#include "platform/app.h"
#include "ui_fixture.h"

namespace {

using platform::TouchPhase;
using ui::rowlist::ListOptions;
using ui::rowlist::ListPtr;
using ui::rowlist::ListRecord;

constexpr double kRowHeight = 72;  // the row background art

class RowListTest : public uitest::UiTest {
protected:
    // The texts count from 1 but row ids from 0, so "Record 1" belongs to id 0.
    static std::vector<ListRecord> records(int n) {
        std::vector<ListRecord> out;
        for (int i = 1; i <= n; ++i) out.push_back(std::make_shared<platform::Json>("Record " + std::to_string(i)));
        return out;
    }
    static ListRecord categorised(const std::string& name, const std::string& category) {
        return std::make_shared<platform::Json>(platform::Json{{"name", name}, {"category", category}});
    }
    // Tests that need their own records pass 0 and fill data afterwards.
    ListOptions options(int n) {
        ListOptions o;
        o.data = records(n);
        o.default_ = "listItemBg_white.png";
        o.default2 = "listItemBg_white2.png";
        o.backgroundColor = platform::Color{255, 255, 255};
        o.onRelease = [this](platform::TouchEvent& ev) {
            // The event's target is the row that was touched. The cast is unchecked, so this
            // handler fits rows only.
            tapped.push_back(std::static_pointer_cast<ui::rowlist::ListRow>(ev.target)->id);
            return true;
        };
        return o;
    }
    ListPtr show(ListOptions o) {
        auto list = ui::rowlist::newList(std::move(o));
        // The list takes touches only once it is on the stage, so the tests that touch it go
        // through here.
        platform::stage().insert(list);
        return list;
    }
    void touch(TouchPhase phase, double y, double x = 240) { driver.touch(phase, x, y); }
    std::vector<int> tapped;
};

TEST_F(RowListTest, TapUnderTenPointsDragFromTen) {
    struct Case { double dy; bool tap; };
    // The limit of ten belongs to the drag, in both directions: 9 is still a tap, 10 is not.
    const Case cases[] = {{0, true}, {9, true}, {-9, true}, {10, false}, {-10, false}, {40, false}};
    for (const auto& c : cases) {
        tapped.clear();
        auto list = show(options(6));
        touch(TouchPhase::Began, 60);  // on the first row (20 to 100)
        touch(TouchPhase::Moved, 60 + c.dy);
        touch(TouchPhase::Ended, 60 + c.dy);
        EXPECT_EQ(tapped, c.tap ? std::vector<int>{0} : std::vector<int>{}) << c.dy;
        // Each case needs the screen to itself, or the lists of earlier cases would lie there too.
        list->cleanUp();
        list->removeSelf();
    }
}

TEST_F(RowListTest, ASystemCancelledTouchIsNoTap) {
    auto list = show(options(6));
    touch(TouchPhase::Began, 150);
    touch(TouchPhase::Cancelled, 150);
    EXPECT_TRUE(tapped.empty());
    // The same row is pressed again, to show that the cancelled touch left nothing behind. With
    // rows 72 high from y 20, 150 falls in the second, id 1.
    touch(TouchPhase::Began, 150);
    touch(TouchPhase::Ended, 150);
    EXPECT_EQ(tapped, std::vector<int>{1});
}

TEST_F(RowListTest, ATapEndingOutsideTheRowIsNoTap) {
    auto list = show(options(6));
    touch(TouchPhase::Began, 95);
    // The height is unchanged and no Moved came before, so no vertical drag explains the missing
    // tap.
    touch(TouchPhase::Ended, 95, 490);  // off the row's right edge
    EXPECT_TRUE(tapped.empty());
}

TEST_F(RowListTest, BackgroundsAlternateOverTheWholeData) {
    auto list = show(options(6));
    ASSERT_EQ(list->rows.size(), 6u);
    // Without categories the rows stand in the order of the data, so a row's id is also its index
    // in rows.
    for (const auto& row : list->rows) {
        // Records 1, 3, 5 (ids 0, 2, 4) on default2, records 2, 4, 6 on default.
        EXPECT_EQ(row->default_->file(), row->id % 2 == 0 ? "listItemBg_white2.png" : "listItemBg_white.png");
        EXPECT_DOUBLE_EQ(row->y, row->id * kRowHeight);
        EXPECT_EQ(row->data, list->rows[row->id]->data);
    }
    // Rows built later stand behind earlier ones; the white rectangle is at the very back.
    EXPECT_EQ(list->child(0)->name, "listbackground");
    EXPECT_EQ(list->child(1), list->rows.back());
    EXPECT_DOUBLE_EQ(list->child(0)->contentWidth(), 480);
    EXPECT_DOUBLE_EQ(list->child(0)->height(), 6 * kRowHeight);
    // Without a callback the record shows as text, left edge at 20, centred at 24.
    auto text = driver.findByText("Record 2");
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->contentBounds().xMin, 20);
    // The list's top at 20, one row of 72 and the text's middle at 24 make 116.
    EXPECT_DOUBLE_EQ(centre(text).y, 20 + kRowHeight + 24);
    EXPECT_DOUBLE_EQ(list->y, 20);
}

TEST_F(RowListTest, AShortListFollowsAtHalfSpeedAndSnapsBack) {
    auto list = show(options(2));  // 160 high: fits in 320 - 20 - 48
    touch(TouchPhase::Began, 60);
    // Its end never reaches the lower limit, so it always follows at half speed.
    touch(TouchPhase::Moved, 70);
    // The finger went 10 down and the list 5, from 20 to 25; the next 20 add 10.
    EXPECT_DOUBLE_EQ(list->y, 25);
    touch(TouchPhase::Moved, 90);
    EXPECT_DOUBLE_EQ(list->y, 35);
    touch(TouchPhase::Ended, 90);
    // Six of the twelve frames of the snap back, so the list must be between its two ends.
    driver.step(6);
    EXPECT_GT(list->y, 20);
    EXPECT_LT(list->y, 35);
    driver.step(8);  // 400 ms is 12 frames
    EXPECT_DOUBLE_EQ(list->y, 20);
    EXPECT_TRUE(tapped.empty());

    // A plain tap on a short list also ends in a snap back to the top.
    touch(TouchPhase::Began, 60);
    touch(TouchPhase::Ended, 60);
    // Two frames more than the snap back takes.
    driver.step(14);
    EXPECT_DOUBLE_EQ(list->y, 20);
}

TEST_F(RowListTest, PulledDownPastTheTopATallListFollowsAtHalfSpeed) {
    auto list = show(options(6));
    touch(TouchPhase::Began, 60);
    touch(TouchPhase::Moved, 70);
    // The list was exactly at its top limit, not past it, so the whole 10 count: 20 to 30.
    EXPECT_DOUBLE_EQ(list->y, 30);  // at rest the first move is followed fully
    touch(TouchPhase::Moved, 90);
    EXPECT_DOUBLE_EQ(list->y, 40);  // past the top: half the finger's 20
    touch(TouchPhase::Ended, 90);
    driver.step(14);
    EXPECT_DOUBLE_EQ(list->y, 20);
}

TEST_F(RowListTest, AReleasedDragGlidesAndStopsWithinTheLimits) {
    auto list = show(options(10));  // 10 rows high; the lower limit is 320 - that - 48
    // The finger's 100 points upward are followed fully, which takes the list from 20 to -80.
    driver.drag(240, 250, 240, 150, 5);  // 20 points a frame upward
    const double released = list->y;
    EXPECT_DOUBLE_EQ(released, -80);
    driver.step();
    EXPECT_LT(list->y, released - 5);  // it keeps moving with the measured speed
    // Long enough for the glide to die out. Ten rows are 720 high, so the list must end between
    // 320 - 720 - 48 = -448 and 20.
    driver.step(120);
    EXPECT_LE(list->y, 20);
    EXPECT_GE(list->y, 320 - 10 * kRowHeight - 48);
    EXPECT_TRUE(tapped.empty());
}

TEST_F(RowListTest, AFlickPastTheEndSnapsBackToTheLowerLimit) {
    auto list = show(options(5));  // 5 rows high; lower limit 320 - that - 48
    // The list can travel only 108 points, from 20 to its lower limit of 320 - 360 - 48 = -88, and
    // the finger goes 260.
    driver.drag(240, 300, 240, 40, 2);  // fast: 130 points a frame
    driver.step(60);
    EXPECT_DOUBLE_EQ(list->y, 320 - 5 * kRowHeight - 48);
}

TEST_F(RowListTest, ANewTouchDuringTheSnapBackStopsTheList) {
    auto list = show(options(2));
    driver.drag(240, 60, 240, 160, 4);
    // Four of twelve frames, so the list is caught on its way back.
    driver.step(4);
    const double during = list->y;
    EXPECT_GT(during, 20);
    // Measured from the list's present top, so the press lands on the first row wherever the list
    // has got to.
    touch(TouchPhase::Began, during + 20);
    // Longer than the whole snap back, so an unchanged position means that it was stopped and not
    // just slow.
    driver.step(20);
    EXPECT_DOUBLE_EQ(list->y, during);
    // The release starts the way back anew; without it the list would stay where it was caught.
    touch(TouchPhase::Ended, during + 20);
    driver.step(14);
    EXPECT_DOUBLE_EQ(list->y, 20);
}

TEST_F(RowListTest, EachRowScrollsItsOwnList) {
    auto first = show(options(6));
    auto o = options(6);
    o.top = 400;  // off screen, out of the way of the touches
    auto second = show(o);
    // The list made last is the current one, but the touches below go to the first. A row that
    // moved the current list instead of its own would fail here.
    EXPECT_EQ(ui::rowlist::currentList(), second);
    touch(TouchPhase::Began, 60);
    touch(TouchPhase::Moved, 30);
    touch(TouchPhase::Moved, 0);
    // 60 points up from 20.
    EXPECT_DOUBLE_EQ(first->y, -40);
    EXPECT_DOUBLE_EQ(second->y, 400);
    touch(TouchPhase::Ended, 0);
    // Lets the first list glide, which must not move the second either.
    driver.step(5);
    EXPECT_DOUBLE_EQ(second->y, 400);
}

TEST_F(RowListTest, ADisabledRowIgnoresTouchesUntilEnabled) {
    auto list = show(options(6));
    // Turned off, a row takes neither drags nor taps; both are tried before it is turned on again.
    list->rows[0]->disableListItemHandler();
    touch(TouchPhase::Began, 60);
    touch(TouchPhase::Moved, 30);
    touch(TouchPhase::Ended, 30);
    EXPECT_DOUBLE_EQ(list->y, 20);
    driver.tap(240, 60);
    EXPECT_TRUE(tapped.empty());
    list->rows[0]->enableListItemHandler();
    driver.tap(240, 60);
    EXPECT_EQ(tapped, std::vector<int>{0});
}

TEST_F(RowListTest, AHeldRowShowsItsHighlightAfterATenthOfASecond) {
    auto o = options(6);
    o.over = "listItemBg_white.png";
    auto list = show(o);
    auto row = list->rows[1];
    touch(TouchPhase::Began, 150);
    // At 30 frames a second two frames are 67 ms, short of the tenth of a second, and four are 133
    // ms, past it.
    driver.step(2);  // 67 ms
    EXPECT_TRUE(row->default_->isVisible);
    EXPECT_FALSE(row->over->isVisible);
    driver.step(2);
    EXPECT_FALSE(row->default_->isVisible);
    EXPECT_TRUE(row->over->isVisible);
    // Two points take the highlight away but are too few for a drag, so the release still counts
    // as a tap.
    touch(TouchPhase::Moved, 152);
    EXPECT_TRUE(row->default_->isVisible);
    EXPECT_FALSE(row->over->isVisible);
    touch(TouchPhase::Ended, 152);
    EXPECT_EQ(tapped, std::vector<int>{1});
}

TEST_F(RowListTest, CategoryHeadersGatherTheirRecords) {
    ListOptions o = options(0);
    o.cat = "category";
    // The second animal comes after the decoration on purpose, so that grouping has to move it
    // forward.
    o.data = {categorised("a1", "Animals"), categorised("d1", "Decorations"), categorised("a2", "Animals")};
    // Builds what a row shows for its record, in place of the plain text used without a callback.
    o.callback = [](const ListRecord& r) {
        auto t = platform::newText(nullptr, platform::jsonString(platform::jsonGet(*r, "name")), 20, 10,
                                   platform::kSystemFont, 14);
        return t;
    };
    auto list = show(o);
    ASSERT_EQ(list->c.size(), 2u);
    // With no order given, categories stand in the order in which the data first names them.
    EXPECT_EQ(list->order, (std::vector<std::string>{"Animals", "Decorations"}));
    // Header, both animals (ids 0 and 2), then the second header and the decoration.
    EXPECT_DOUBLE_EQ(list->c[0]->y, 0);
    EXPECT_DOUBLE_EQ(list->rows[0]->y, 24);
    // An id stays the record's index in the data, while rows follows the places on the screen: ids
    // 0, 2, 1.
    EXPECT_EQ(list->rows[1]->id, 2);
    EXPECT_DOUBLE_EQ(list->rows[1]->y, 24 + kRowHeight);
    EXPECT_DOUBLE_EQ(list->c[1]->y, 24 + 2 * kRowHeight);
    EXPECT_EQ(list->rows[2]->id, 1);
    // Two headers of 24 and two rows of 72 come before it: 192.
    EXPECT_DOUBLE_EQ(list->rows[2]->y, 48 + 2 * kRowHeight);
    // Headers are yellow bands with black text, in front of every row.
    for (const auto& h : list->c) {
        EXPECT_GT(list->indexOf(h.get()), list->indexOf(list->rows[0].get()));
        EXPECT_EQ(h->child(0)->fill, (platform::Color{255, 255, 0, 255}));
        EXPECT_DOUBLE_EQ(h->child(0)->contentWidth(), 480);
        EXPECT_EQ(h->child(1)->fill, (platform::Color{0, 0, 0, 255}));
    }
    EXPECT_NE(driver.findByText("d1"), nullptr);
}

TEST_F(RowListTest, OrderDropsAbsentCategoriesAndAppendsUnlistedOnes) {
    struct Case {
        std::vector<std::string> order;
        std::vector<std::string> categories;
        std::vector<std::string> headers;
    };
    // The given order decides first, even against the data: Food stands before Animals. A listed
    // name that no record carries gets no header, and Toys, which is not listed, comes last.
    const Case cases[] = {
        {{"Storage"}, {"Armazenamento", "Armazenamento", "Armazenamento"}, {"Armazenamento"}},
        {{"Animals", "Food"}, {"Animals", "Animals"}, {"Animals"}},
        {{"Food", "Animals"}, {"Animals", "Food", "Toys"}, {"Food", "Animals", "Toys"}},
    };
    for (const auto& c : cases) {
        ListOptions o = options(0);
        o.cat = "category";
        o.order = c.order;
        for (const auto& cat : c.categories) o.data.push_back(categorised("x", cat));
        auto list = ui::rowlist::newList(o);
        // The list's order is rewritten to match the headers, so it can differ from the one passed
        // in.
        EXPECT_EQ(list->order, c.headers);
        ASSERT_EQ(list->c.size(), c.headers.size());
        for (std::size_t i = 0; i < c.headers.size(); ++i) EXPECT_EQ(list->c[i]->child(1)->text(), c.headers[i]);
        EXPECT_EQ(list->rows.size(), c.categories.size());
    }
}

TEST_F(RowListTest, CleanUpLeavesOnlyTheFirstChild) {
    auto o = options(4);
    o.cat = "category";  // records without the field share one header ""
    auto list = show(o);
    // A copy, because cleanUp empties the list's own rows and the test still has to look at them.
    auto rows = list->rows;
    list->cleanUp();
    ASSERT_EQ(list->numChildren(), 1u);
    EXPECT_EQ(list->child(0)->name, "listbackground");
    EXPECT_TRUE(list->c.empty());
    for (const auto& r : rows) {
        EXPECT_TRUE(r->ignoreListItemHandler);
        EXPECT_TRUE(r->isRemoved());
    }
    list->removeSelf();
    // Neither the list nor its rows may leave a listener that runs on every frame.
    EXPECT_EQ(platform::frameListenerCount(), 0u);
}

// A list whose screen went away first (the list is off the stage, its rows
// marked removed) still cleans up, and returns.
TEST_F(RowListTest, CleanUpAfterTheListLeftTheStage) {
    auto list = show(options(4));
    // Keeps the rows alive beyond cleanUp, so their flags can be read.
    auto rows = list->rows;
    list->removeSelf();
    list->cleanUp();
    EXPECT_TRUE(list->rows.empty());
    for (const auto& r : rows) EXPECT_TRUE(r->ignoreListItemHandler);
}

TEST_F(RowListTest, InTable) {
    const std::vector<std::string> order{"Animals", "Food"};
    EXPECT_TRUE(ui::rowlist::in_table(std::string("Food"), order));
    EXPECT_FALSE(ui::rowlist::in_table(std::string("Toys"), order));
    // Also works on numbers, and an empty table holds nothing.
    EXPECT_FALSE(ui::rowlist::in_table(1, std::vector<int>{}));
}

TEST_F(RowListTest, ScreenshotOfAListWithHeaders) {
    auto backdrop = platform::newRect(nullptr, 0, 0, 480, 320);
    // The backdrop has full blue, so the low blue checked at the end can't come from it.
    backdrop->setFillColor(128, 128, 255);
    ListOptions o = options(0);
    o.top = 50;
    o.cat = "category";
    o.order = {"Animals"};
    for (auto name : {"Zebra", "Monkey", "Tiger"}) o.data.push_back(categorised(name, "Animals"));
    // Its category is missing from the order, so its header follows the animals.
    o.data.push_back(categorised("Park bench", "Decorations"));
    // A callback may return a whole group, here a picture with a name beside it.
    o.callback = [](const ListRecord& r) {
        auto g = platform::Group::create(nullptr);
        platform::newImage(g.get(), "coins.png", 20, 24);
        auto t = platform::newText(g.get(), platform::jsonString(platform::jsonGet(*r, "name")), 70, 28,
                                   platform::kSystemFontBold, 16);
        t->setTextColor(0, 0, 0);
        return g;
    };
    show(o);
    driver.step();
    const std::string path = shotPath("wildnest-ui-list.png");
    // The pixel is read from this file, so there is no point in going on without it.
    ASSERT_TRUE(driver.screenshot(path));
    // The first header's yellow band runs across the screen at y 50 to 74.
    auto px = platform::pngPixel(path, 400, 60);
    ASSERT_TRUE(px);
    EXPECT_EQ(px->r, 255);
    EXPECT_EQ(px->g, 255);
    // White has full red and green as well; only the low blue tells the yellow band from the
    // list's white background.
    EXPECT_LT(px->b, 40);
}

}  // namespace
