/*
 * Builds the panel on which one of core::kLanguageChoices is picked and keeps the check mark in
 * step with the chosen index. create() lays out the picture, the title and one touchable group per
 * language, then marks the current language. A touch on an entry only reaches the caller's
 * callback, which can call choose() to move the mark. addOkButton() is a separate step on a
 * finished chooser, because it measures the background and inserts into the live panel.
 */
#include "ui/languagechooser.h"

#include <iterator>

#include "core/button.h"
#include "core/gamestate.h"
#include "core/translation.h"
#include "ui/frame.h"

namespace ui::languagechooser {

namespace {

// k is used unchecked as an index, so the entries must be in place before the first call.
void placeCheckmark(Chooser& c, int k) {
    const auto& e = c.entries[static_cast<std::size_t>(k)];
    c.checkmark->x = e->x + 35;
    c.checkmark->y = e->y - 10;
    c.checkmark->toFront();
}

}  // namespace

void Chooser::choose(int k) {
    chosen = k;
    placeCheckmark(*this, k);
}

ChooserPtr create(platform::Group* parent, EntryTouch onEntry) {
    auto chooser = std::make_shared<Chooser>();
    auto group = platform::Group::create(parent);
    group->name = "languageChooser";
    chooser->group = group;
    auto background = platform::newImage(group.get(), "dialog.png", 0, 0);
    background->setReferencePoint(platform::RefPoint::TopLeft);
    background->yScale = 1.25;
    background->addTouchListener([](platform::TouchEvent&) { return true; });
    chooser->background = background;
    auto title = platform::newText(group.get(), core::getTranslationText("choosealanguage"), 100, 0,
                                   platform::kSystemFontBold, 24);
    title->setTextColor(0, 0, 0);

    int k = 0;
    for (const auto& language : core::kLanguageChoices) {
        auto entry = platform::Group::create(group.get());
        entry->name = std::string("language-") + language.key;
        entry->x = language.x;
        entry->y = language.y;
        // The area spans x from -35 to 160 around the entry's origin. It is fully transparent, so
        // it has to be made hit-testable to receive touches at all.
        auto area = platform::newRect(entry.get(), -35, -20, 195, 40);
        area->alpha = 0;
        area->isHitTestable = true;
        auto radio = platform::newImage(entry.get(), "button-profile.png");
        radio->xScale = radio->yScale = 0.35;
        radio->x = 0;
        radio->y = 0;
        auto flag = platform::newImage(entry.get(), language.flag);
        flag->xScale = flag->yScale = 0.5;
        flag->x = 45;
        flag->y = 0;
        auto name = platform::newText(entry.get(), core::getTranslationText(language.name), 65, -10,
                                      platform::kSystemFontBold, 20);
        name->setTextColor(0, 0, 0);
        // A long name stays clear of the next column (and of the dialog's edge).
        const double room = language.x < 100 ? 80 : 140;
        // A name 160 wide with room for 80 is scaled by 80 / 160 = 0.5. The reference point moves
        // to the left edge first, so the name shrinks towards the flag and not towards its own
        // middle.
        if (name->width() > room) {
            name->setReferencePoint(platform::RefPoint::CenterLeft);
            name->xScale = name->yScale = room / name->width();
        }
        // The chooser holds its entries and each entry holds its listener, so a strong pointer
        // here would close a cycle and none of them would be freed.
        std::weak_ptr<Chooser> weak = chooser;
        const int index = k++;
        entry->addTouchListener([weak, index, onEntry](platform::TouchEvent& event) {
            if (auto c = weak.lock(); c && onEntry) onEntry(*c, index, event);
            return true;
        });
        chooser->entries.push_back(entry);
    }
    chooser->checkmark = platform::newImage(group.get(), "checkmark.png");
    chooser->checkmark->name = "languageCheckmark";
    int current = -1;
    for (std::size_t i = 0; i < std::size(core::kLanguageChoices); ++i)
        if (core::translationKey == core::kLanguageChoices[i].key) {
            current = static_cast<int>(i);
            break;
        }
    // Only a match goes through choose(). Without one the mark is merely placed, so chosen keeps
    // its -1.
    if (current >= 0) {
        chooser->choose(current);
    } else {
        placeCheckmark(*chooser, 0);
    }
    return chooser;
}

void addOkButton(Chooser& chooser, std::function<void(Chooser& chooser)> onOk) {
    // The button keeps the chooser alive until the panel goes (its removal drops the handlers).
    auto self = chooser.shared_from_this();
    auto ok = core::newButton(
        core::getTranslationText("ok"),
        [self, onOk = std::move(onOk)](platform::TouchEvent&) {
            if (onOk) onOk(*self);
            return true;
        },
        [](platform::TouchEvent&) {
            frame::vibrateWhenOn();
            return true;
        });
    ok->name = "languageOk";
    ok->xScale = ok->yScale = 0.85;
    if (auto panel = chooser.panel()) panel->insert(ok);
    // The background's left edge lies at 0 and only its height is stretched, so half its width is
    // the middle of the panel.
    ok->x = chooser.background->width() / 2;
    ok->y = 290;
}

}  // namespace ui::languagechooser
