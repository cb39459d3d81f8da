/*
 * Fills a paged list of saved drawings from the table `doodles` and runs what each row offers.
 * build() turns the table rows into entries_ and creates the pager, whose callback makes
 * showPage() replace the list with one page; the list then asks rowContent() for each row. The row
 * buttons lead to share(), edit() and askRemove(). leaving_ is set once before the view closes or
 * hands a drawing to its host, and after that the other buttons do nothing. uploading_ admits one
 * upload at a time, which may outlast the view itself.
 */
#include "studio/saveddoodleview.h"

#include "core/buildsettings.h"
#include "core/button.h"
#include "core/database.h"
#include "core/translation.h"
#include "platform/files.h"
#include "platform/s3.h"
#include "platform/settings.h"
#include "studio/doodlerecord.h"
#include "studio/inkpatch.h"
#include "ui/frame.h"
#include "ui/paginate2.h"

namespace studio::saveddoodleview {

using platform::TouchEvent;
using platform::TouchPhase;

namespace {

constexpr double kListTop = 50;     // below the top of the visible screen
constexpr double kPictureBox = 75;  // a row's picture fits 75 points
constexpr double kBarCentreY = 23;
constexpr double kShareMenuGap = 100;

// Drawing "12" has the thumbnail "12-t.jpg". Deletion and upload both take the name from here, so
// they agree on it.
std::string thumbnailOf(const std::string& doodleid) { return doodleid + "-t.jpg"; }

// A request counts only when it raised no error, brought a response and that response has a 2xx
// code: 204 passes, 304 does not.
bool succeeded(const platform::s3::Result& r) {
    return !r.isError && r.response && r.response->code >= 200 && r.response->code < 300;
}

// Acts when a touch that began on the object ends; takes every touch.
platform::TouchListener onEnded(std::function<void()> act) {
    return [act = std::move(act)](TouchEvent& ev) {
        if (ev.phase == TouchPhase::Ended) act();
        return true;
    };
}

}  // namespace

void deleteDoodle(const std::string& doodleid) {
    // The qualification matters: an unqualified call would find this very function and recurse
    // without end.
    studio::deleteDoodle(doodleid);
    for (const auto& name : {doodleid + ".jpg", thumbnailOf(doodleid)}) {
        const std::string path = platform::files::pathFor(name, platform::BaseDir::Documents);
        // A name that yields no path is skipped, and the other picture is still tried.
        if (!path.empty()) platform::files::removeFile(path);
    }
}

SavedDoodleView::SavedDoodleView() : Overlay(kModuleName) {}

// Entries are numbered from 1 in table order, so entry n sits at entries_[n - 1]; rowContent()
// relies on that.
void SavedDoodleView::build() {
    int index = 1;
    for (const auto& row : core::GetData("doodles")) {
        const std::string id = platform::db::asText(row, "doodleid");
        entries_.push_back({id + ".jpg", id, 0, index++});
    }
    // The callbacks below end up in objects this view holds, so they keep a weak pointer. A shared
    // one would form a cycle and keep the view alive.
    std::weak_ptr<SavedDoodleView> weak = std::static_pointer_cast<SavedDoodleView>(shared_from_this());
    auto root = this->root();

    // The background takes every touch, so nothing of the studio below reacts.
    background_ = ui::frame::background(
        root.get(), {.outlined = false, .swallowsTouches = true, .name = "saveddoodles background"});

    navBar_ = ui::frame::titleBar(root.get(), "navBar.png");
    auto close = ui::frame::closeImage(root.get(), ui::frame::barEnd(kBarCentreY, "saveddoodles close"));
    close->addTouchListener(onEnded([weak] {
        if (auto s = weak.lock()) s->closeList();
    }));
    closeButton_ = close;

    // The pager gets only the number of entries. It answers with the first and last entry to show,
    // both from 1 and both included.
    pager_ = ui::paginate2::create(static_cast<int>(entries_.size()), [weak](int first, int last) {
        if (auto s = weak.lock()) s->showPage(first, last);
    });
    pager_->y = 0;  // its arrows and label centre on the navigation bar
    root->insert(pager_);
}

void SavedDoodleView::dismantle() {
    // No list exists until a page has been shown.
    if (list_) list_->cleanUp();
}

// Replaces the current list with one for entries first to last. The range is clamped to what
// exists: with 7 drawings, a page of 7 to 9 gives the single record {"index": 7}. With no drawings
// the loop adds nothing and an empty list is built.
void SavedDoodleView::showPage(int first, int last) {
    std::vector<ui::rowlist::ListRecord> data;
    for (int i = std::max(1, first); i <= std::min<int>(last, static_cast<int>(entries_.size())); ++i)
        data.push_back(std::make_shared<platform::Json>(platform::Json{{"index", i}}));
    // The old list is cleaned up and taken off the screen before list_ is overwritten, as this is
    // the view's only reference to it.
    if (list_) {
        list_->cleanUp();
        list_->removeSelf();
    }
    ui::rowlist::ListOptions o;
    o.data = std::move(data);
    o.default_ = "listItemBg_white.png";
    o.default2 = "listItemBg_white2.png";
    o.backgroundColor = platform::Color{255, 255, 255, 255};
    o.top = kListTop;
    std::weak_ptr<SavedDoodleView> weak = std::static_pointer_cast<SavedDoodleView>(shared_from_this());
    o.callback = [weak](const ui::rowlist::ListRecord& record) -> platform::ObjectPtr {
        auto s = weak.lock();
        // Once the view is gone the list still gets an object, an empty group, rather than null.
        return s ? s->rowContent(record) : platform::Group::create(nullptr);
    };
    o.onRelease = [](TouchEvent&) { return true; };  // a tap on a row itself does nothing
    list_ = ui::rowlist::newList(std::move(o));
    list_->name = "saveddoodles list";
    // Above the background, under the bar, the close button and the pager.
    root()->insert(1, list_);
}

// Builds what one row shows: the picture, then the three buttons unless the drawing has been
// removed. A record whose index is missing or out of range gives an empty group.
platform::ObjectPtr SavedDoodleView::rowContent(const ui::rowlist::ListRecord& record) {
    auto g = platform::Group::create(nullptr);
    // A null record becomes index 0, which the range check below turns away.
    const long long i = record ? platform::jsonInt(platform::jsonGet(*record, "index")) : 0;
    if (i < 1 || i > static_cast<long long>(entries_.size())) return g;
    const SavedDoodleEntry& entry = entries_[static_cast<std::size_t>(i - 1)];

    auto picture = platform::newImage(g.get(), entry.thumbimage, 0, 0, platform::BaseDir::Documents);
    if (!picture->loaded()) {
        // A picture removed outside the game: the row stands with the default picture.
        picture->removeSelf();
        picture = platform::newImage(g.get(), "defaultitem.png");
    }
    picture->name = "doodle " + entry.doodleid;
    if (picture->width() > kPictureBox) picture->xScale = picture->yScale = kPictureBox / picture->width();
    if (picture->height() > kPictureBox) picture->xScale = picture->yScale = kPictureBox / picture->height();
    // With the reference point in the centre, x and y below place the middle of the picture, and
    // the buttons line up with it.
    picture->setReferencePointKeepXY(platform::RefPoint::Center);
    picture->x = 50;
    picture->y = 50;
    // Paging away and back builds the row anew, so this check keeps the buttons of a removed
    // drawing from returning.
    if (entry.removed) return g;

    std::weak_ptr<SavedDoodleView> weak = std::static_pointer_cast<SavedDoodleView>(shared_from_this());
    const std::string id = entry.doodleid;
    using Act = void (SavedDoodleView::*)(const std::string&);
    // Each button is named by its English word, whatever language it shows.
    struct RowButton {
        const char* name;
        const char* labelKey;
        Act act;
    } buttons[] = {{"Share", "doodleshare", &SavedDoodleView::share},
                   {"Edit", "doodleedit", &SavedDoodleView::edit},
                   {"Remove", "doodleremovebutton", &SavedDoodleView::askRemove}};
    // The buttons are laid out from the right edge leftwards. If each were 60 wide, their centres
    // would lie 30, 90 and 150 from the edge: Share outermost, Remove innermost.
    double right = platform::kScreenWidth;
    for (const auto& [label, labelKey, act] : buttons) {
        // The callback owns copies of the id and of the member pointer, because the buttons array
        // is gone by the time anyone taps.
        auto b = core::newButton(
            core::getTranslationText(labelKey),
            [weak, id, act = act](TouchEvent&) {
                if (auto s = weak.lock()) ((*s).*act)(id);
                return true;
            },
            {}, 1);
        // removeConfirmed() finds the buttons by this name, such as "Share 12", so the two must
        // change together.
        b->name = std::string(label) + " " + id;
        g->insert(b);
        b->x = right - b->width() / 2;
        b->y = picture->y;
        right -= b->width();
    }
    return g;
}

void SavedDoodleView::closeList() {
    // A second tap, or one after another button has already led away, is ignored.
    if (leaving_) return;
    leaving_ = true;
    close();
}

void SavedDoodleView::edit(const std::string& doodleid) {
    if (leaving_) return;
    leaving_ = true;
    // The id is captured by value, so the action does not depend on the caller's string.
    handBackTo<inkpatch::DoodleFolderHost>([doodleid](inkpatch::DoodleFolderHost& h) { h.close(doodleid); });
}

// Only asks. Nothing is deleted until the yes button calls removeConfirmed(), and the no button
// has no action of its own.
void SavedDoodleView::askRemove(const std::string& doodleid) {
    if (leaving_) return;
    std::weak_ptr<SavedDoodleView> weak = std::static_pointer_cast<SavedDoodleView>(shared_from_this());
    auto o = inkpatch::dialogOptions(core::getTranslationText("doodleremove"), true);
    o.buttons.push_back(inkpatch::closingButton("button-yes.png", [weak, doodleid] {
        if (auto s = weak.lock()) s->removeConfirmed(doodleid);
    }));
    o.buttons.push_back(inkpatch::closingButton("button-no.png"));
    showDialog(ui::dialog::create(std::move(o)));
}

void SavedDoodleView::removeConfirmed(const std::string& doodleid) {
    deleteDoodle(doodleid);
    // The entry is flagged, not erased: the list records refer to entries by position and the
    // pager was given their number at the start.
    for (auto& e : entries_)
        if (e.doodleid == doodleid) e.removed = 1;
    // The row stays with its picture and without its buttons.
    if (!list_) return;
    // This reaches the rows now in the list; those built later are covered by the removed flag. A
    // row without such a button is passed over.
    for (const auto& row : list_->rows)
        for (const auto& label : {"Share ", "Edit ", "Remove "})
            if (auto b = row->findByName(std::string(label) + doodleid)) b->isVisible = false;
}

// Opens the menu of sharing targets for one drawing, closing an earlier menu first so that two
// never stand on top of each other.
void SavedDoodleView::share(const std::string& doodleid) {
    if (leaving_) return;
    if (shareMenu_ && !shareMenu_->isRemoved()) ui::dialog::close(shareMenu_);
    std::weak_ptr<SavedDoodleView> weak = std::static_pointer_cast<SavedDoodleView>(shared_from_this());
    auto o = inkpatch::dialogOptions(core::getTranslationText("doodlesaveto"), false);
    o.buttons.push_back(inkpatch::closingButton("button-ok.png"));
    // An empty block under the text keeps OK clear of the option row.
    auto gap = platform::newRect(nullptr, 0, 0, 10, kShareMenuGap);
    gap->isVisible = false;
    o.displayObject = gap;
    o.instructionDialog = true;
    struct Option {
        const char* name;
        const char* label;
        const char* image;
    };
    // The option below keeps only a pointer into this string, so it must live until the loop has
    // copied the labels.
    const std::string gallery = core::getTranslationText("doodlegallery");
    std::vector<Option> options{{"facebook_share", "Facebook", "facebook-icon.png"}};
    // Kindle and Nook builds offer two targets, the others three.
    if (!core::isKindle && !core::isNook) options.push_back({"device_gallery", gallery.c_str(), "device-icon.png"});
    options.push_back({"ink_patch", "Ink Patch Market", "draw-icon.png"});
    for (const auto& option : options) {
        ui::dialog::DialogOptionButtonSpec b;
        b.image = option.image;
        b.name = option.name;
        b.text = option.label;
        // The name is copied into a std::string, so that shareOption() compares text and not
        // pointers.
        b.onRelease = onEnded([weak, name = std::string(option.name), doodleid] {
            if (auto s = weak.lock()) s->shareOption(name, doodleid);
        });
        o.optionButtons.push_back(std::move(b));
    }
    shareMenu_ = ui::dialog::create(std::move(o));
    showDialog(shareMenu_);
}

// Carries out the chosen target. The upload returns early and leaves the list open; the other two
// close the menu, mark the view as leaving and let the host do the work.
void SavedDoodleView::shareOption(const std::string& option, const std::string& doodleid) {
    if (option == "ink_patch") return upload(doodleid);
    if (leaving_) return;
    if (shareMenu_) ui::dialog::close(shareMenu_);
    leaving_ = true;
    if (option == "facebook_share")
        handBackTo<inkpatch::DoodleFolderHost>([doodleid](inkpatch::DoodleFolderHost& h) { h.facebook(doodleid); });
    else if (option == "device_gallery")
        handBackTo<inkpatch::DoodleFolderHost>([doodleid](inkpatch::DoodleFolderHost& h) { h.save(doodleid); });
}

// Shows the progress dialog, sends both pictures one after the other and ends in uploadEnded().
// While one upload runs, a request for any drawing is dropped.
void SavedDoodleView::upload(const std::string& doodleid) {
    if (uploading_) return;  // one upload at a time; its dialog says when it ends
    uploading_ = true;
    auto o = inkpatch::dialogOptions(core::getTranslationText("doodleuploading"), false);
    o.buttons.push_back(inkpatch::closingButton("button-ok.png"));
    auto box = ui::dialog::create(std::move(o));
    // Held weakly because the user may dismiss this dialog with OK long before the upload ends;
    // uploadEnded() checks whether it is still there.
    uploadingBox_ = box;
    showDialog(box);

    namespace s3 = platform::s3;
    namespace set = platform::settings;
    s3::settings().isDebug = true;
    s3::settings().AWS_Access_Key_ID = set::getString("s3AccessKeyId");
    s3::settings().AWS_Secret_Key = set::getString("s3SecretKey");
    s3::settings().host = set::getString("s3Host", "s3.amazonaws.com");
    // The full picture first; the thumbnail only once that request has ended.
    // The list may be gone by then: the upload goes on and reports all the same.
    auto self = std::static_pointer_cast<SavedDoodleView>(shared_from_this());
    // The thumbnail is sent even when the full picture failed, and its callback joins both
    // results: 200 followed by 403 reports failure, and so does 403 followed by 200.
    s3::uploadFile(kBucket, doodleid + ".jpg", [self, doodleid](const s3::Result& full) {
        s3::uploadFile(kBucket, thumbnailOf(doodleid), [self, first = succeeded(full)](const s3::Result& thumb) {
            self->uploadEnded(first && succeeded(thumb));
        });
    });
}

// Clears the flag so that another upload can start, swaps the progress dialog for the result and
// finds a place to show it.
void SavedDoodleView::uploadEnded(bool ok) {
    uploading_ = false;
    if (auto box = uploadingBox_.lock(); box && !box->isRemoved()) ui::dialog::close(box);
    auto message = inkpatch::messageBox(core::getTranslationText(ok ? "doodleuploaded" : "doodlenotuploaded"), false);
    if (!message) return;
    // On the list while it is up, else on the studio's folder group while that is.
    if (isOpen()) {
        root()->insert(message);
    } else if (auto host = this->host(); host && host->hostGroup() && !host->hostGroup()->isRemoved()) {
        host->hostGroup()->insert(message);
    } else {
        // Neither the list nor the folder group is up, so the message has no place to appear and
        // is taken down.
        message->removeSelf();
    }
}

void SavedDoodleView::showDialog(ui::dialog::DialogBoxPtr box) {
    if (box) root()->insert(box);
}

std::shared_ptr<SavedDoodleView> create(const ui::HostPtr& host) {
    if (!host) return nullptr;
    // The view must be owned by a shared_ptr, since build() and the actions call
    // shared_from_this().
    auto view = std::make_shared<SavedDoodleView>();
    view->openOn(host);
    return view;
}

void registerOverlay() {
    // The factory ignores its parameters and returns a view that has not been opened on a host.
    ui::overlays::registerOverlay(kModuleName,
                                  [](const platform::Json&) -> ui::OverlayPtr { return std::make_shared<SavedDoodleView>(); });
}

}  // namespace studio::saveddoodleview
