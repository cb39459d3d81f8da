/*
 * Shows a paged list of maintenance tools and passes each choice on to the core. create() builds
 * the state and a pager; the pager asks showPage() for a range of rows, rowContent() draws each
 * one, and its button sends the row's linkid to act(). From there a tool runs at once, asks
 * through confirm(), or goes through the name and password dialogs to sendRecovery(). Callbacks
 * hold the state weakly and check it with live(), because closeTools() may have run in the
 * meantime, while shownTools() keeps it alive.
 */
#include "social/admintool.h"

#include <algorithm>
#include <cctype>

#include "core/backend.h"
#include "core/backup.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/resets.h"
#include "social/socialkit.h"
#include "ui/frame.h"
#include "ui/gamebar.h"

namespace social::admintool {

namespace {

using WeakState = std::weak_ptr<State>;

constexpr double kListTop = 50;
constexpr const char* kDefaultZooName = "zoo player";

// The tools open now: they live until they close.
StatePtr& shownTools() {
    static StatePtr tools;
    return tools;
}

using kit::live;

// The linkid ties a row to its branch in act() and does not follow the display order, so rows can
// be moved, but an id has to match in both places. The fields are title, reward, linkid, image and
// buttonKey.
std::vector<ToolRow> toolRows() {
    auto t = [](const char* key) { return core::getTranslationText(key); };
    return {
        {t("backupzoo"), t("createzoo"), "4", "button-settings-s.png", "ok"},
        {t("recoverzoo"), t("recoverzoobackup"), "5", "button-settings-s.png", "ok"},
        {t("resynczoo"), t("resynczoo"), "6", "button-resync.png", "ok"},
        {t("resetstorage"), t("clearstorage"), "1", "zooinventory.png", "reset"},
        {t("resetgifts"), t("cleargifts"), "2", "gifts.png", "reset"},
        {t("resetnursery"), t("clearnursery"), "3", "nursery.png", "reset"},
        {t("resetcloud"), t("resetcloud"), "7", "crate.png", "reset"},
        {kBlockListTitle, kBlockListTitle, "8", "button-settings-s.png", "ok"},
        {t("recoverzoo") + " 2", t("recoverzoobackup") + " 2", "9", "button-settings-s.png", "ok"},
    };
}

// Empties the caller's pointer as well, so a second call, or one for a dialog that was never
// opened, does nothing.
void closeDialog(ui::dialog::DialogBoxPtr& box) {
    if (box) ui::dialog::close(box);
    box.reset();
}

void closeTools(const WeakState& weak) {
    auto s = live(weak);
    if (!s) return;
    s->gone = true;
    if (s->pager) s->pager->cleanUp();
    s->pager.reset();
    kit::endList(s->list);
    // The dialogs hang in the parent group, not in root, so removing root would leave them on
    // screen.
    closeDialog(s->nameDialog);
    closeDialog(s->passwordDialog);
    closeDialog(s->confirmDialog);
    s->nameField.reset();
    s->passwordField.reset();
    ui::gamebar::close();
    if (s->root) s->root->removeSelf();
    // If other tools have been opened since, they must stay. The local pointer keeps this state
    // alive to the end of the function.
    if (shownTools() == s) shownTools().reset();
}

// A dialog box of the tools: black text on "dialog.png", ok and no buttons,
// inserted into the settings screen above the tools.
ui::dialog::DialogBoxPtr toolDialog(const StatePtr& s, const std::string& text, platform::ObjectPtr below,
                                    core::ButtonHandler onOk, core::ButtonHandler onNo) {
    auto o = ui::dialog::paperOptions(15, 15);
    o.text = text;
    // The recovery dialogs pass their input field here; confirm() passes null and gets a plain
    // question.
    if (below) {
        o.displayObject = std::move(below);
        o.instructionDialog = true;
    }
    ui::dialog::DialogButtonSpec ok;
    ok.default_ = "button-ok.png";
    ok.onRelease = std::move(onOk);
    ui::dialog::DialogButtonSpec no;
    no.default_ = "button-no.png";
    no.onRelease = std::move(onNo);
    o.buttons = {ok, no};
    auto box = ui::dialog::create(std::move(o));
    s->parent->insert(box);
    return box;
}

// Asks before work that erases or replaces local data; `act` runs after ok.
void confirm(const StatePtr& s, const std::string& text, std::function<void()> act) {
    // Replaces a question that is still open, so there is one at most.
    closeDialog(s->confirmDialog);
    WeakState weak = s;
    s->confirmDialog = toolDialog(
        s, text, nullptr,
        [weak, act = std::move(act)](platform::TouchEvent&) {
            if (!live(weak)) return true;
            // Every job given to confirm() ends in closeTools(), which also closes this box. A new
            // job has to do the same, or the box stays open.
            act();
            return true;
        },
        [weak](platform::TouchEvent&) {
            if (auto st = live(weak)) closeDialog(st->confirmDialog);
            return true;
        });
    s->confirmDialog->name = "confirmDialog";
}

// Empty, or the name every new player starts with, in any case.
bool unusable(const std::string& text) {
    // Serves for passwords as well as names: "Zoo Player" lowers to "zoo player" and is refused.
    // The unsigned char keeps tolower() defined for bytes above 127.
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.empty() || lower == kDefaultZooName;
}

// The label and below it the field (or, in the simulator, its fixed text).
platform::GroupPtr fieldBlock(platform::TextFieldPtr& field, const std::string& simulatorText, const char* name) {
    auto g = platform::Group::create(nullptr);
    if (core::isSimulator) {
        // Starting at -90 with a width of 180 centres the box on the group's origin; the real
        // field below uses the same frame.
        auto box = platform::newRect(g.get(), -90, 0, 180, 36);
        box->setFillColor(255, 255, 255);
        auto t = platform::newText(g.get(), simulatorText, 0, 0, platform::kSystemFontBold, 18);
        t->setTextColor(0, 0, 0);
        t->y = 18;
        // The simulator has no real field. It stays null and fieldText() returns the fixed text
        // instead, so both calls must be given the same string.
        field.reset();
        return g;
    }
    field = platform::newTextField(g.get(), -90, 0, 180, 36);
    field->name = name;
    field->onSubmit = [](platform::TextField&) {};  // return only hides the keyboard
    return g;
}

std::string fieldText(const platform::TextFieldPtr& field, const std::string& simulatorText) {
    if (core::isSimulator) return simulatorText;
    return field ? field->text() : std::string();
}

void sendRecovery(const StatePtr& s, const std::string& zooName, const std::string& password) {
    core::setTempPlayerName(zooName);
    // Copied so that the reply handler needs nothing of the state, which may be gone when the
    // reply arrives.
    const bool older = s->olderBackup;
    // Name and password go out percent-encoded; neither is kept anywhere.
    core::callToBackend(older ? "getzoobackup2.php" : "getzoobackup3.php",
                        core::backendParams({{"zooname", zooName}, {"playerid", core::playerID}, {"wp", password}}),
                        [older](const std::string& reply) {
                            if (older) {
                                core::recoverZooOld(reply);
                            } else {
                                core::recoverZoo(reply);
                            }
                        });
    // The request has been handed over, so the tools close without waiting for its reply.
    closeTools(s);
}

void askPassword(const StatePtr& s) {
    WeakState weak = s;
    auto block = fieldBlock(s->passwordField, kit::simulatorPassword(), "recoverPassword");
    s->passwordDialog = toolDialog(
        s, core::getTranslationText("playerrecoverpassword"), block,
        [weak](platform::TouchEvent&) {
            auto st = live(weak);
            if (!st) return true;
            const std::string password = fieldText(st->passwordField, kit::simulatorPassword());
            // A refused password leaves the dialog open for another try.
            if (unusable(password)) {
                kit::alertKey("wildnest", "invalidpassword");
                return true;
            }
            if (st->passwordField) st->passwordField->releaseFocus();
            const std::string zooName = fieldText(st->nameField, kit::simulatorZooName());
            // The backup replaces the zoo on this device: ask once more.
            confirm(st, core::getTranslationText("confirmrecover"), [weak, zooName, password] {
                if (auto now = live(weak)) sendRecovery(now, zooName, password);
            });
            return true;
        },
        [weak](platform::TouchEvent&) {
            // The recovery is abandoned; the name dialog stays hidden until the tools close.
            if (auto st = live(weak)) {
                closeDialog(st->passwordDialog);
                st->passwordField.reset();
            }
            return true;
        });
    s->passwordDialog->name = "passwordDialog";
}

void startRecovery(const StatePtr& s, bool older) {
    // A recovery abandoned at the password step leaves its name dialog hidden, so both are cleared
    // before a new start.
    closeDialog(s->nameDialog);
    closeDialog(s->passwordDialog);
    // Kept through both dialogs until sendRecovery() chooses the backend script by it.
    s->olderBackup = older;
    WeakState weak = s;
    auto block = fieldBlock(s->nameField, kit::simulatorZooName(), "recoverZooName");
    s->nameDialog = toolDialog(
        s, core::getTranslationText("playerrecoverzooname"), block,
        [weak](platform::TouchEvent&) {
            auto st = live(weak);
            if (!st) return true;
            if (unusable(fieldText(st->nameField, kit::simulatorZooName()))) {
                kit::alertKey("wildnest", "invalidplayername");
                return true;
            }
            if (st->nameField) st->nameField->releaseFocus();
            // Hidden, not closed: the password step still reads the zoo name from this dialog's
            // field.
            st->nameDialog->isVisible = false;
            askPassword(st);
            return true;
        },
        [weak](platform::TouchEvent&) {
            if (auto st = live(weak)) {
                closeDialog(st->nameDialog);
                st->nameField.reset();
            }
            return true;
        });
    s->nameDialog->name = "nameDialog";
}

// Maps a row's linkid to its work; an unknown id does nothing. The backup starts without a
// question, and the block-list page opens with the tools left in place.
void act(const WeakState& weak, const std::string& linkid) {
    auto s = live(weak);
    if (!s) return;
    // Every reset erases local or backend data for good: each asks first.
    auto reset = [&](void (*work)()) {
        // The job runs after act() has returned, so it copies weak and work. The outer lambda may
        // capture by reference because it is called only within act().
        confirm(s, core::getTranslationText("confirmreset"), [weak, work] {
            work();
            closeTools(weak);
        });
    };
    if (linkid == "1") {
        reset(core::resetStorage);
    } else if (linkid == "2") {
        reset(core::resetGifts);
    } else if (linkid == "3") {
        reset(core::resetNursery);
    } else if (linkid == "7") {
        reset(core::resetCloud);
    } else if (linkid == "4") {
        core::backupZoo(false);
        closeTools(weak);
    } else if (linkid == "5" || linkid == "9") {
        // 5 fetches from getzoobackup3.php, 9 sets the older flag and fetches from
        // getzoobackup2.php.
        startRecovery(s, linkid == "9");
    } else if (linkid == "6") {
        confirm(s, core::getTranslationText(kResyncQuestion), [weak] {
            core::resyncZoo();
            closeTools(weak);
        });
    } else if (linkid == "8") {
        s->blockList = ui::web::open(blockListAddress(), s->root);
    }
}

// Reads the keys that showPage() writes into each record, so a key renamed there must be renamed
// here too.
platform::ObjectPtr rowContent(const WeakState& weak, const ui::rowlist::ListRecord& record) {
    auto g = platform::Group::create(nullptr);
    const auto text = [&](const char* key) { return kit::textOf(*record, key); };
    auto icon = platform::newImage(g.get(), text("image"));
    icon->name = "toolicon";
    kit::fitRowPicture(*icon);
    icon->x = 40;
    icon->y = 40;
    kit::rowText(g.get(), text("title"), 85, 28, 16, false)->name = "tooltitle";
    // Ends before the row's button (90 wide at x 425).
    kit::fittedRowText(g.get(), text("reward"), 85, 52, 14, true, 380 - 3 - 85, 10)->name = "toolreward";
    const std::string linkid = text("linkid");
    auto button = kit::rowButton(text("button"), 1, [weak, linkid](ui::rowlist::ListRow* row) {
        // Comes before act(), which may close the tools and end the list this row belongs to.
        if (row) row->enableListItemHandler();
        act(weak, linkid);
    });
    button->name = "toolButton";
    g->insert(button);
    // Gives the 425 assumed by the text width above when the screen is 480 wide; if the button
    // moves, that width has to follow.
    button->x = platform::kScreenWidth - 55;
    button->y = 40;
    return g;
}

// Bounds count from 1 and include both ends, hence the i - 1 below, and first must be at least 1.
// A range past the end is cut short: with 9 rows, 7 to 12 shows 7, 8 and 9.
void showPage(const WeakState& weak, int first, int last) {
    auto s = live(weak);
    if (!s) return;
    kit::endList(s->list);
    ui::rowlist::ListOptions o;
    for (int i = first; i <= last && i <= static_cast<int>(s->rows.size()); ++i) {
        const auto& r = s->rows[static_cast<std::size_t>(i - 1)];
        o.data.push_back(std::make_shared<platform::Json>(platform::Json{{"title", r.title},
                                                                         {"reward", r.reward},
                                                                         {"linkid", r.linkid},
                                                                         {"image", r.image},
                                                                         {"button", r.buttonKey}}));
    }
    o.default_ = "listItemBg_white.png";
    o.default2 = "listItemBg_white2.png";
    o.backgroundColor = platform::Color{255, 255, 255, 255};
    o.top = kListTop;
    // The state owns the list, so a strong pointer in its callback would form a cycle that keeps
    // both alive.
    o.callback = [weak](const ui::rowlist::ListRecord& record) { return rowContent(weak, record); };
    s->list = ui::rowlist::newList(std::move(o));
    s->list->name = "toollist";
    // Above the backdrop, under the bars.
    s->root->insert(1, s->list);
}

}  // namespace

std::string blockListAddress() {
    // Encoding keeps a character such as & or a space in the player id from breaking the query.
    return core::backendAddress() + "/mobilegames_backend/blocklist.php?p=" + core::percentEncode(core::playerID);
}

StatePtr create(const platform::GroupPtr& parent) {
    auto s = std::make_shared<State>();
    WeakState weak = s;
    s->parent = parent;
    // Must come before the pager is made, which takes its row count from here.
    s->rows = toolRows();
    s->root = platform::Group::create(parent.get());
    s->root->name = "admintool";
    auto backdrop = platform::newRect(s->root.get(), 0, 0, platform::kScreenWidth, platform::kScreenHeight);
    backdrop->setFillColor(255, 255, 255);
    backdrop->name = "admintoolbackdrop";
    // Takes the touches that land on the empty background, so the settings screen underneath does
    // not react to them.
    backdrop->addTouchListener([](platform::TouchEvent&) { return true; });
    ui::frame::titleBar(s->root.get(), "navBar.png");
    // Shared by the close button and its handler, which sets it once closing begins.
    auto guard = std::make_shared<bool>(false);
    kit::closeButton(
        s->root.get(),
        [weak, guard] {
            if (!live(weak)) return;
            *guard = true;
            ui::frame::vibrateWhenOn();
            closeTools(weak);
        },
        guard);
    ui::gamebar::create(s->root, true);
    s->pager = ui::paginate::create(static_cast<int>(s->rows.size()),
                                    [weak](int first, int last) { showPage(weak, first, last); }, s->root);
    // From here the tools live on even if the caller drops the returned pointer.
    shownTools() = s;
    return s;
}

// With no tools open the weak pointer is empty and the result is null.
StatePtr current() { return live(WeakState(shownTools())); }

// Only lets go of the state: unlike closeTools(), it closes no dialog and removes no group itself.
void reset() { shownTools().reset(); }

const platform::ResetRegistration admintoolReset{platform::ResetOrder::Screens, "social.admintool", reset};

}  // namespace social::admintool
