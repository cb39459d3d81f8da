/*
 * Lists promotional offers and pays coins for a tap, once or again after a wait, timed on the
 * server clock. offerRows builds the rows for the store flavour, and the list keeps them in
 * offers_, where the offer at a position counted from 1 sits at position - 1. Building waits until
 * the server date is known or its request has ended. A tap first settles the payment against the
 * offer's mark in the notifications table, then shows a message or queues an address. The frame
 * handler opens that address a little later and also refreshes the visible countdowns.
 */
#include "shops/promotetool.h"

#include <cstdio>
#include <optional>

#include "core/backend.h"
#include "core/buildsettings.h"
#include "core/database.h"
#include "core/gamestate.h"
#include "core/servertime.h"
#include "core/translation.h"
#include "core/zooitems.h"
#include "platform/alerts.h"
#include "platform/json.h"
#include "shops/offerlist.h"
#include "shops/shoplinks.h"
#include "ui/activityindicator.h"
#include "ui/frame.h"
#include "ui/gamebar.h"
#include "ui/web.h"

namespace shops {

namespace {

constexpr long long kDay = 86400;
// Counted from the last tap: the address opens on the 16th frame after it.
constexpr int kLinkDelayFrames = 16;
constexpr int kCountdownFrames = 31;

// Reading and writing a mark both go through this name, "promotetool4" for link id "4". A changed
// prefix would make offers already paid look unpaid.
std::string markName(const std::string& linkid) { return "promotetool" + linkid; }
// In seconds: 7 days give 604800. An offer that pays once has period 0, which callers must test
// before comparing spans with it.
long long periodOf(const OfferRow& row) { return row.renewevery * kDay; }

// Whether the offer has ever paid: its mark exists (a span of -1 s from a mark
// just ahead of the clock is no "never paid").
bool hasMark(const std::string& linkid) {
    return !core::db.query("SELECT id FROM notifications WHERE name = ?", {markName(linkid)}).empty();
}

OfferRow row(const char* titleKey, const char* rewardKey, long long coins, const char* linkid, const char* image,
             int renewevery) {
    OfferRow r;
    r.title = core::getTranslationText(titleKey);
    r.reward = core::getTranslationText(rewardKey);
    r.coins = coins;
    r.linkid = linkid;
    r.image = image;
    r.renewevery = renewevery;
    return r;
}

class OffersList : public OfferList {
public:
    OffersList() : OfferList(kOffersList) {}

protected:
    // offers_ and the returned rows must keep the same order, since later calls pass only a
    // position.
    std::vector<OfferListRow> makeRows() override {
        offers_ = offerRows();
        std::vector<OfferListRow> out;
        for (const auto& o : offers_) out.push_back({o.title, o.reward, o.image});
        return out;
    }

    // Asks the backend for its date first while the server time is unset. The
    // list opens whatever the answer, a failed request included; without a
    // server time nothing pays.
    void build() override {
        if (core::getServerDateTime()) return start();
        std::weak_ptr<OffersList> weak = std::static_pointer_cast<OffersList>(shared_from_this());
        // Both the reply and the failure path may end here, so started_ guards against building
        // twice. The weak pointer lets the list be destroyed while the request is still running.
        auto go = [weak] {
            if (auto self = weak.lock(); self && self->isOpen() && !self->started_) self->start();
        };
        core::callToBackend(
            "getserverdate.php", "",
            [go](const std::string& reply) {
                // Applied before the list starts, so that the first page can already work out its
                // countdowns.
                core::applyServerDateReply(reply);
                go();
            },
            true, go);
    }

    void start() {
        started_ = true;
        OfferList::build();
        std::weak_ptr<OffersList> weak = std::static_pointer_cast<OffersList>(shared_from_this());
        onFrame([weak](const platform::FrameEvent&) {
            if (auto self = weak.lock(); self && self->isOpen()) self->frame();
        });
    }

    // Shows a countdown on the rows of the new page that are still waiting. Rows that pay once,
    // were never paid or are due again are passed over, as is every row while there is no server
    // time.
    void pageShown(int first, int last) override {
        for (int i = first; i <= last; ++i) {
            OfferRow& o = offers_[static_cast<std::size_t>(i - 1)];
            o.timerindex = i;
            const long long period = periodOf(o);
            if (period == 0) continue;
            auto elapsed = core::secondsFromLastDate(markName(o.linkid));
            if (!elapsed || !hasMark(o.linkid) || *elapsed >= period) continue;
            showCountdown(i, period - *elapsed);
        }
    }

    // Settles the payment before the offer's action. The tap is logged whether or not it pays.
    void getNow(int position) override {
        ui::frame::vibrateWhenOn();
        OfferRow& o = offers_[static_cast<std::size_t>(position - 1)];
        const long long period = periodOf(o);
        const auto elapsed = core::secondsFromLastDate(markName(o.linkid));
        core::logPromoItem(promoName(o.linkid));

        // Pays only on the server clock: never without it, and a mark ahead of
        // it (a clock set back) is not yet due.
        const bool due = elapsed && (!hasMark(o.linkid) || (period > 0 && *elapsed >= period));
        // A first tap pays as soon as there is a server time. After that a 7-day offer is refused
        // at 604799 s and paid at 604800 s, while period 0 is refused for good.
        if (due) {
            if (auto now = core::getServerDateTime()) {
                core::addCoins(o.coins);
                core::updateNotification(markName(o.linkid), *now);
                if (period > 0) showCountdown(position, period);
            }
        }
        // Runs for unpaid taps too, so an offer that is still waiting can be used again without
        // coins.
        act(o);
    }

private:
    void showCountdown(int position, long long seconds) {
        if (auto t = countdown(position)) {
            t->setText(earnAgainText(seconds));
            t->isVisible = true;
        }
    }

    // A later tap before the address opens replaces it and starts the wait again.
    void openLater(const std::string& address) {
        pending_ = address;
        pendingFrames_ = 0;
    }

    // Chooses the action by link id: a message naming what to search for, or an address for
    // openLater. An id without a branch does nothing.
    void act(const OfferRow& o) {
        const std::string& id = o.linkid;
        // A product's name as it stands over the message from the language tables.
        auto alert = [](const char* title, const char* key) {
            platform::alerts::showAlert(title, core::getTranslationText(key), {"OK"});
        };
        if (id == "1") {
            if (core::isNook) return alert("Boom Chimps", "searchnookboomchimps");
            return openLater(core::isMeep ? links::drawingAppStorePage() : links::physicsGameStorePage());
        }
        if (id == "2") return openLater(links::gameStorePage());
        if (id == "9")
            return alert("Rora Divi", "searchkindlerora");
        if (id == "6") {
            if (core::isNook)
                return alert("Rora Divi", "searchnookinkpatch");
            return openLater(core::isMeep ? links::drawingAppStorePage() : links::bookPage());
        }
        if (id == "4") return openLater(links::tweetLink());
        if (id == "5") return openLater(links::makerPage("mobilesupport.html"));
        if (id == "3") return openLater(links::facebookFeedLink());
        if (id == "7") return openLater(links::mailLink());
    }

    // The address wait comes first because it counts every frame, while the countdown part below
    // returns early on most of them.
    void frame() {
        if (pending_) {
            if (++pendingFrames_ >= kLinkDelayFrames) {
                // Copied out and cleared before opening, so the next frame does not open it again.
                const std::string address = *pending_;
                pending_.reset();
                ui::web::openInBrowser(address);
            }
        }
        // Texts are refreshed on every 31st frame only, which spares a database-backed lookup per
        // row on the others.
        if (++countdownFrames_ % kCountdownFrames != 0) return;
        for (int i = firstShown(); i <= lastShown(); ++i) {
            auto t = countdown(i);
            if (!t || !t->isVisible) continue;
            const OfferRow& o = offers_[static_cast<std::size_t>(i - 1)];
            // Without a server time the span falls back to the full period, so left becomes 0 and
            // the countdown hides. Once hidden, a row is skipped here until pageShown or getNow
            // shows it again.
            const long long left = periodOf(o) - core::secondsFromLastDate(markName(o.linkid)).value_or(periodOf(o));
            t->setText(earnAgainText(left));
            if (left <= 0) t->isVisible = false;
        }
    }

    std::vector<OfferRow> offers_;
    // Has a value only between a tap and the opening of its address.
    std::optional<std::string> pending_;
    int pendingFrames_ = 0;
    int countdownFrames_ = 0;
    bool started_ = false;
};

}  // namespace

// Starts from the default rows and then changes the first three for the flavour, so their places
// in this list matter.
std::vector<OfferRow> offerRows() {
    std::vector<OfferRow> rows = {
        row("boomchimpsfun", "earn1k", 1000, "1", "boomchimps.png", 0),
        row("lovewildnest", "earn10krating", 1000, "2", "star-gift.png", 0),
        row("downloadonkindle", "earn1k", 1000, "9", "lion-training.png", 30),
        row("tweetanimals", "earn10kposting", 1000, "4", "star-gift.png", 7),
        row("sendusasuggestion", "earn10kposting", 1000, "5", "bear-training.png", 7),
        row("shareanimalwithfb", "earn10ksharing", 1000, "3", "tiger-training.png", 7),
        row("emailfriend", "earn10kvisit", 1000, "7", "lion-training.png", 7),
    };
    // These references point into rows, so nothing may be added to or removed from the vector
    // while they are in use.
    OfferRow &first = rows[0], &second = rows[1], &third = rows[2];
    const auto book = [&] { third = row("getbook", "earn1k", 1000, "6", "lion-store.png", 30); };
    if (core::isIPhone || core::isKindle) {
        // On these two flavours the first two offers give no coins. A tap still writes their mark,
        // with 0 coins added.
        for (OfferRow* r : {&first, &second}) {
            r->reward = core::getTranslationText("justforfun");
            r->coins = 0;
        }
        if (core::isKindle) first.title = core::getTranslationText("boomchimpsfun") + " :)";
        book();
    } else if (core::isNook) {
        // The title given to row() is only a placeholder, replaced on the next line by text with a
        // suffix.
        third = row("earn1k", "earn1k", 1000, "6", "ink-patch.png", 30);
        third.title = core::getTranslationText("inkpatchfun") + " :)";
    } else if (core::isMeep) {
        first.title = core::getTranslationText("inkpatchfun");
        first.image = "ink-patch.png";
        third = row("earn1k", "earn1k", 1000, "6", "ink-patch.png", 30);
        third.title = core::getTranslationText("inkpatchfun") + " :)";
    }
    first.apk = core::isMeep ? links::drawingAppStorePage() : links::physicsGameStorePage();
    second.apk = links::gameStorePage();
    return rows;
}

std::string promoName(const std::string& linkid) {
    if (linkid == "1") return "Boom Chimps";
    if (linkid == "2") return "Rate Rora Divi";
    if (linkid == "3") return "Post on Facebook";
    if (linkid == "4") return "Tweet";
    if (linkid == "5") return "Offer Suggestion";
    // Link id 6 stands for two different offers, so this test must match the flavours for which
    // offerRows puts in the book.
    if (linkid == "6") return core::isIPhone || core::isKindle ? "Download Lumi Club Book" : "Download Ink Patch";
    if (linkid == "7") return "Mail Friend";
    if (linkid == "9") return "Kindle Fire";
    return "";
}

// Splits the seconds into days, hours, minutes and seconds, with negative spans shown as zero. For
// example 504800 gives 5 days, then 72800 s left for 20 hours, then 800 s for 13 minutes and 20
// seconds: "5d 20:13:20".
std::string earnAgainText(long long s) {
    if (s < 0) s = 0;
    const long long d = s / kDay;
    const long long h = (s - d * kDay) / 3600;
    const long long m = (s - (d * 24 + h) * 3600) / 60;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lldd %02lld:%02lld:%02lld", d, h, m, s % 60);
    return core::getTranslationText("earnagainin", std::string(buf));
}

// The list must be owned by a shared_ptr, because build and start call shared_from_this.
ui::OverlayPtr newOffersList() { return std::make_shared<OffersList>(); }

}  // namespace shops
