/*
 * Shows one habitat's themes as a paged list and hands the chosen one back to the host. Opening
 * puts up the frame and a loading dialog, and the rows wait a few frames before the pager is
 * created. The pager reports a page, showPage builds its list, and each row asks for its picture,
 * which may arrive after the page has been turned. The change button and the close button share
 * busy_, so a chooser ends in one of the two ways and only once.
 */
#include "habitats/customizehabitat.h"

#include <algorithm>
#include <memory>

#include "content/cataloguelookups.h"
#include "content/mediamodule.h"
#include "core/button.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "shops/storelist.h"
#include "ui/activityindicator.h"
#include "ui/frame.h"
#include "ui/gamebar.h"
#include "ui/habitathosts.h"
#include "ui/overlay.h"
#include "ui/paginate.h"
#include "ui/rowlist.h"

namespace habitats::customizehabitat {

namespace {

constexpr int kLoaderFrames = 6;
// Frames from the release of "change" to the hand-over; the loader's count goes on.
constexpr int kHandOverFrames = 5;
constexpr double kPictureBox = 75, kPictureX = 70, kPictureY = 35;
constexpr double kTitleX = 150, kTitleY = 30;
constexpr double kChangeY = 46;
// Serves as the plain look's title and as its theme word; choose turns it into an empty text
// before the host sees it.
constexpr const char* kDefault = "default";

class Chooser : public ui::Overlay {
public:
    // The rows are read from zooname_, not from the parameter, which has been moved from by then.
    // This relies on zooname_ being declared before rows_.
    Chooser(std::string zooname, long long dbid)
        : Overlay(kModule), zooname_(std::move(zooname)), dbid_(dbid), rows_(themeRows(zooname_)) {}

protected:
    void build() override { buildContent(); }
    void dismantle() override { tearDown(); }

private:
    // Callbacks hold this weak pointer, so a pending download or frame wait neither keeps a closed
    // chooser alive nor touches a destroyed one.
    std::weak_ptr<Chooser> weakSelf() { return std::static_pointer_cast<Chooser>(shared_from_this()); }

    // Starts from a torn-down state, so a second build leaves no earlier frame, pager or list
    // behind, and clears busy_ so that the buttons work again.
    void buildContent() {
        tearDown();
        busy_ = false;
        auto weak = weakSelf();
        frame_ = shops::buildListFrame(root(), [weak] {
            if (auto self = weak.lock()) self->leave();
        });
        ui::activityindicator::create();
        loader_ = waitFrames(kLoaderFrames, [weak] {
            auto self = weak.lock();
            if (!self || !self->isOpen()) return;
            // The wait is over, so its id is cleared before anything else; tearDown would
            // otherwise try to remove a listener that has already finished.
            self->loader_ = 0;
            self->showRows();
            ui::activityindicator::close();
        });
    }

    void showRows() {
        auto weak = weakSelf();
        pager_ = ui::paginate::create(
            static_cast<int>(rows_.size()),
            [weak](int first, int last) {
                if (auto self = weak.lock(); self && self->isOpen()) self->showPage(first, last);
            },
            root());
    }

    // Both ends are positions counted from 1 and included. The last one is cut to the number of
    // rows, so 4 to 6 over four rows becomes 4 to 4. The old list goes first, as list_ holds one
    // page at a time.
    void showPage(int first, int last) {
        endList();
        first_ = first;
        last_ = std::min(last, static_cast<int>(rows_.size()));
        for (int i = first_; i <= last_; ++i) rows_[static_cast<std::size_t>(i - 1)].index = i;
        auto weak = weakSelf();
        list_ = shops::newPageList(first_, last_, [weak](int position) -> platform::ObjectPtr {
            auto self = weak.lock();
            return self ? self->rowContent(position) : platform::Group::create(nullptr);
        });
        list_->name = "themelist";
        // Above the background and the bottom pager bar, beneath the bars and buttons.
        root()->insert(std::min<std::size_t>(2, root()->numChildren()), list_);
    }

    // Position counts through the whole list, not within the page. One outside the rows gives an
    // empty group, so the list still gets an object to hold.
    platform::ObjectPtr rowContent(int position) {
        auto g = platform::Group::create(nullptr);
        if (position < 1 || position > static_cast<int>(rows_.size())) return g;
        const ThemeRow& row = rows_[static_cast<std::size_t>(position - 1)];
        g->name = "themerow" + std::to_string(position);

        // The picture can arrive after the list has dropped this row, so the download holds the
        // group weakly.
        std::weak_ptr<platform::Group> weakGroup = g;
        auto weak = weakSelf();
        content::mediamodule::downloadFile(row.image, [weak, weakGroup, position](bool ok, auto dir) {
            if (auto self = weak.lock()) self->drawPicture(weakGroup, position, ok, dir);
        });

        shops::rowText(g.get(), row.title, kTitleX, kTitleY, true, 14, {0, 0, 0, 255})->name = "themetitle";
        // An empty piece in the middle of a theme list, as in "disco**magic", still makes a row,
        // but one without a button, so it cannot be chosen.
        if (!row.theme.empty()) {
            auto button = core::newButton(
                core::getTranslationText("change"),
                [weak, position](platform::TouchEvent&) {
                    if (auto self = weak.lock()) self->choose(position);
                    return true;
                },
                [](platform::TouchEvent&) {
                    ui::frame::vibrateWhenOn();
                    return true;
                });
            button->name = "change";
            // Placed from the button's own width, so a longer translated word moves its centre
            // further left.
            button->x = platform::kScreenWidth - button->contentWidth() / 2;
            button->y = kChangeY;
            g->insert(button);
        }
        return g;
    }

    // Ends a row's download. A failed download, or one that names no directory, draws the stock
    // picture in the same box instead. The page test comes before the row is read, which also
    // keeps the index inside rows_.
    void drawPicture(const std::weak_ptr<platform::Group>& weakGroup, int position, bool ok,
                     std::optional<platform::BaseDir> dir) {
        if (!isOpen() || position < first_ || position > last_) return;
        const ThemeRow& row = rows_[static_cast<std::size_t>(position - 1)];
        // An answer for a page no longer shown draws nothing.
        if (row.index < first_ || row.index > last_) return;
        if (ok && dir)
            shops::fitRowPicture(weakGroup, row.image, dir, kPictureBox, kPictureX, kPictureY);
        else
            shops::fitRowPicture(weakGroup, "defaultitem.png", std::nullopt, kPictureBox, kPictureX, kPictureY);
    }

    // busy_ stays set through the hand-over wait, so a second tap or the close button cannot start
    // another exit meanwhile.
    void choose(int position) {
        if (busy_ || !isOpen() || position < 1 || position > static_cast<int>(rows_.size())) return;
        busy_ = true;
        std::string theme = rows_[static_cast<std::size_t>(position - 1)].theme;
        if (theme == kDefault) theme.clear();
        // The id, name and theme are copied into the callback, so it does not depend on the
        // chooser still being there when it runs.
        handBackTo<ui::ThemeHost>(
            [dbid = dbid_, zooname = zooname_, theme](ui::ThemeHost& host) {
                host.customizeHabitat(dbid, zooname, theme);
            },
            kHandOverFrames);
    }

    void leave() {
        if (busy_ || !isOpen()) return;
        busy_ = true;
        close();
    }

    // Does nothing without a list. Clearing list_ lets showPage and tearDown both call this
    // without ending the same list twice.
    void endList() {
        if (!list_) return;
        list_->cleanUp();
        list_->removeSelf();
        list_.reset();
    }

    // Runs before every build as well as at the end, so each step must cope with a part that was
    // never made.
    void tearDown() {
        if (loader_) platform::removeFrameListener(loader_);
        loader_ = 0;
        frame_.remove();
        if (pager_) pager_->cleanUp();
        pager_.reset();
        endList();
        ui::gamebar::close();
    }

    std::string zooname_;
    long long dbid_;
    std::vector<ThemeRow> rows_;
    bool busy_ = false;
    // Until a page is shown the range 1 to 0 holds no position, so drawPicture turns down every
    // answer.
    int first_ = 1, last_ = 0;
    platform::ListenerId loader_ = 0;
    shops::ListFrame frame_;
    ui::paginate::PaginateBarPtr pager_;
    ui::rowlist::ListPtr list_;
};

}  // namespace

// For "disco*magic" the star is found at 5, giving "disco"; the search goes on from 6, finds no
// further star and takes "magic" as the rest. With "disco*" the next start equals the length, so
// the loop ends without an empty word.
std::vector<std::string> themeWords(const std::string& themes) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < themes.size()) {
        const std::size_t star = themes.find('*', start);
        if (star == std::string::npos) {
            words.push_back(themes.substr(start));
            break;
        }
        words.push_back(themes.substr(start, star - start));
        start = star + 1;
    }
    return words;
}

// A habitat "x" with the theme "disco" gets the picture "xdisco.png", and its plain look "x.png".
// A habitat without a catalogue record still gets the default row, so the list is never empty.
std::vector<ThemeRow> themeRows(const std::string& zooname) {
    std::vector<ThemeRow> rows;
    const auto habitat = content::getHabitat(zooname);
    for (const auto& word : themeWords(habitat ? habitat->themes : std::string()))
        rows.push_back({word, zooname + word + ".png", word, 0});
    rows.push_back({kDefault, zooname + ".png", kDefault, 0});
    return rows;
}

void registerOverlay() {
    ui::overlays::registerOverlay(kModule, [](const platform::Json& params) -> ui::OverlayPtr {
        // A missing name becomes an empty text and a missing id 0; the chooser is then built from
        // those values.
        return std::make_shared<Chooser>(params.value("zooname", std::string()), params.value("dbid", 0LL));
    });
}

}  // namespace habitats::customizehabitat
