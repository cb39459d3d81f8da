#include "ui/dialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/texthelpers.h"
#include "core/translation.h"
#include "platform/pixels.h"

namespace ui::dialog {

namespace {

constexpr double W = platform::kScreenWidth;
constexpr double H = platform::kScreenHeight;
constexpr double kLineSpacing = 1.3;
constexpr double kButtonGap = 50;            // between the content and the button row
constexpr double kInstructionPullUp = 55;    // the button row overlaps a picture below the text
constexpr double kBackgroundCornerRadius = 12;
constexpr double kAvatarX = 380, kAvatarY = 180;  // the guide's centre
constexpr double kAvatarGap = 6;                  // between the text and the guide
constexpr double kButtonSpacing = 12;             // between buttons packed beside the guide
constexpr double kCaptionGap = 3;                 // between an option caption and the next column
constexpr double kLeastFontShare = 0.7;          // a fitted text keeps at least this share of its size
constexpr double kLeastFontSize = 10;
constexpr double kMostShrinkInTheBox = 3;        // sizes a text loses before its box grows instead

// A group made without a parent, so the caller decides where it goes.
class FreeGroup : public platform::Group {
public:
    FreeGroup() = default;
};

double shownHeight(const platform::DisplayObject& o) { return o.height() * std::fabs(o.yScale); }
double shownWidth(const platform::DisplayObject& o) { return o.width() * std::fabs(o.xScale); }

// Places an object by the centre of its top edge.
void placeTopCenter(platform::DisplayObject& o, double x, double y) {
    o.setReferencePointKeepXY(platform::RefPoint::TopCenter);
    o.x = x;
    o.y = y;
}

bool isBlank(unsigned char ch) { return std::isspace(ch) != 0; }
bool isBreak(unsigned char ch) { return isBlank(ch) || ch == '-'; }

using core::closesLine;
using core::codePointAt;
using core::isIdeographic;

// Cuts a paragraph into words, each with the blanks and hyphens that follow it;
// in Chinese and Japanese each character is a word of its own.
std::vector<std::string> tokens(const std::string& paragraph) {
    std::vector<std::string> out;
    std::size_t i = 0, n = paragraph.size();
    while (i < n && isBreak(static_cast<unsigned char>(paragraph[i]))) ++i;  // leading breaks go
    auto ideographAt = [&](std::size_t k) { return k < n && isIdeographic(codePointAt(paragraph, k).first); };
    auto closingAt = [&](std::size_t k) { return k < n && closesLine(codePointAt(paragraph, k).first); };
    while (i < n) {
        std::size_t start = i;
        if (ideographAt(i)) {
            i += codePointAt(paragraph, i).second;
            while (closingAt(i)) i += codePointAt(paragraph, i).second;
        } else {
            while (i < n && !isBreak(static_cast<unsigned char>(paragraph[i])) && !ideographAt(i))
                i += codePointAt(paragraph, i).second;
        }
        while (i < n && isBreak(static_cast<unsigned char>(paragraph[i]))) ++i;
        out.push_back(paragraph.substr(start, i - start));
    }
    return out;
}

double widestLine(const platform::Group& block) {
    double w = 0;
    for (const auto& line : block.children()) w = std::max(w, line->contentWidth());
    return w;
}

}  // namespace

std::shared_ptr<DialogBox> DialogBox::make() { return std::shared_ptr<DialogBox>(new DialogBox()); }

std::string labelKeyFor(const std::string& defaultImage) {
    static const std::pair<const char*, const char*> kLabels[] = {
        {"button-ok.png", "ok"},   {"yay.png", "yay"},           {"button-later.png", "later"},
        {"button-no.png", "no"},   {"button-yes.png", "yes"},    {"button-send.png", "send"},
        {"button-skip-big.png", "dialogskip"},
    };
    for (const auto& [image, key] : kLabels)
        if (defaultImage == image) return key;
    return "ok";
}

WrappedLines wrapLines(const std::string& text, const std::string& font, double size, platform::Color colour,
                       double width) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            ++i;
            continue;
        }
        std::size_t end = text.find('\n', i);
        if (end == std::string::npos) end = text.size();
        std::string current;
        for (const auto& token : tokens(text.substr(i, end - i))) {
            std::string candidate = current + token;
            if (platform::measureText(font, size, candidate).width <= width) {
                current = std::move(candidate);
            } else {
                lines.push_back(current);  // even when empty: a token never breaks
                current = token;
            }
        }
        lines.push_back(current);
        i = end;
    }

    WrappedLines out;
    out.group = std::make_shared<FreeGroup>();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        auto t = platform::newText(out.group.get(), lines[k], 0, kLineSpacing * size * static_cast<double>(k), font,
                                   size);
        t->setTextColor(colour.r, colour.g, colour.b);
    }
    out.group->setReferencePointKeepXY(platform::RefPoint::TopCenter);
    out.height = kLineSpacing * size * static_cast<double>(lines.size());
    return out;
}

bool onTouch(platform::TouchEvent&) { return true; }

DialogBoxPtr create(DialogOptions options) {
    auto box = DialogBox::make();
    platform::stage().insert(box);

    const double g = options.fontSize / 6;
    const std::optional<double> callerTopMargin = options.topMargin;

    if (options.background) {
        auto image = platform::newImage(box.get(), *options.background);
        image->name = "dialogbackground";
        // The image hangs from the caller's top margin, or from the top of the screen.
        placeTopCenter(*image, W / 2, callerTopMargin.value_or(0));
        image->addTouchListener(onTouch);
        options.widthMargin = (W - image->contentWidth()) / 2;
        box->background = image;
    } else {
        options.widthMargin = W * options.widthPercentage;
    }
    options.topMargin = callerTopMargin.value_or(2 * options.widthMargin);
    const double top = *options.topMargin;
    double c = options.contentTopMargin;

    auto placeObject = [&] {
        box->insert(options.displayObject);
        placeTopCenter(*options.displayObject, W / 2, top + c + g);
        c += shownHeight(*options.displayObject) + g;
    };

    if (!options.instructionDialog && options.displayObject) placeObject();

    // The guide stands at the right of the box, and the text and buttons keep to its left.
    double contentRight = W;
    if (options.tutorialImage) {
        box->tutorialAvatar = platform::newImage(box.get(), "tutorialavatar.png");
        box->tutorialAvatar->name = "tutorialavatar";
        const platform::Point at = options.tutorialImageAt.value_or(platform::Point{kAvatarX, kAvatarY});
        box->tutorialAvatar->x = at.x;
        box->tutorialAvatar->y = at.y;
        contentRight = at.x - box->tutorialAvatar->contentWidth() / 2;
    }
    const double textLeft = options.widthMargin + options.fontSize / 2 + options.contentWidthMargin;
    const double textWidth = W - 2 * textLeft;

    const double n = static_cast<double>(options.buttons.size());
    double tallest = 0, rowWidth = 0;
    for (const auto& spec : options.buttons) {
        auto button = core::newButton(core::getTranslationText(labelKeyFor(spec.default_)), spec.onRelease);
        tallest = std::max(tallest, shownHeight(*button));
        rowWidth += shownWidth(*button);
        box->buttons.push_back(button);
    }
    rowWidth += kButtonSpacing * std::max(0.0, n - 1);

    // Where the content below the text ends, for a text block of that height.
    const double pictureBelow = options.instructionDialog && options.displayObject
                                    ? shownHeight(*options.displayObject) + g - kInstructionPullUp
                                    : 0;
    const double lowest = box->background ? box->background->contentBounds().yMax : H;
    auto fitsDown = [&](double textHeight, double bottom) {
        return top + c + g + textHeight + g + pictureBelow + g + kButtonGap + tallest <= bottom;
    };
    if (options.text) {
        // A text that does not fit its room at its size is made smaller, down to
        // a floor; where the box cannot hold it even so, the box grows down to
        // the screen's bottom, and at the floor the text wraps into more lines.
        const double right = box->tutorialAvatar ? std::min(W - textLeft, contentRight - kAvatarGap) : W - textLeft;
        const double width = box->tutorialAvatar ? right - textLeft : textWidth;
        const double floor = std::min(options.fontSize,
                                      std::max(kLeastFontSize, std::floor(options.fontSize * kLeastFontShare)));
        std::optional<WrappedLines> block;
        const double shrunk = std::max(floor, options.fontSize - kMostShrinkInTheBox);
        for (auto [bottom, least] : {std::pair{lowest, shrunk}, std::pair{std::max(lowest, H), floor}})
            for (double size = options.fontSize; size >= least && !block; size -= 1) {
                auto wrapped = wrapLines(*options.text, options.font, size, options.textColor, width);
                if (fitsDown(wrapped.height, bottom) && widestLine(*wrapped.group) <= width) block = std::move(wrapped);
            }
        if (!block) block = wrapLines(*options.text, options.font, floor, options.textColor, width);
        block->group->name = "dialogtext";
        box->insert(block->group);
        block->group->x = box->tutorialAvatar ? (textLeft + right) / 2 : W / 2;
        block->group->y = top + c + g;
        c += block->height + g;
        box->textBlock = block->group;
    }

    if (options.instructionDialog && options.displayObject) {
        placeObject();
        c -= kInstructionPullUp;
    }

    // Spread over the box; beside the guide packed into the room on its left when they fit there.
    const bool packed = box->tutorialAvatar && rowWidth <= contentRight - kAvatarGap - textLeft;
    double x = (textLeft + contentRight - kAvatarGap - rowWidth) / 2;
    for (std::size_t i = 0; i < box->buttons.size(); ++i) {
        auto& button = *box->buttons[i];
        box->insert(box->buttons[i]);
        const double centre = packed ? x + shownWidth(button) / 2 : static_cast<double>(i + 1) * W / (n + 1);
        placeTopCenter(button, centre, top + c + g + kButtonGap);
        x += shownWidth(button) + kButtonSpacing;
    }
    c += tallest + g;

    const double m = static_cast<double>(options.optionButtons.size());
    for (std::size_t j = 0; j < options.optionButtons.size(); ++j) {
        const auto& spec = options.optionButtons[j];
        auto picture = platform::newImage(box.get(), spec.image);
        picture->name = spec.name;
        picture->x = static_cast<double>(j + 1) * W / (m + 1);
        picture->y = H / 2 - 20;
        if (spec.onRelease) picture->addTouchListener(spec.onRelease);
        box->optionPictures.push_back(picture);

        // A caption keeps to its picture's column.
        const double captionWidth = std::min(textWidth, W / (m + 1) - 2 * kCaptionGap);
        auto caption = wrapLines(spec.text, options.font, options.fontSize - 2, options.textColor, captionWidth);
        box->insert(caption.group);
        caption.group->x = picture->x;
        caption.group->y = picture->y + shownHeight(*picture) / 2 - 10;
        box->optionCaptions.push_back(caption.group);
    }

    if (!options.background) {
        auto rect = platform::newRoundedRect(box.get(), options.widthMargin, top, W - 2 * options.widthMargin, c + g,
                                             kBackgroundCornerRadius);
        rect->name = "dialogbackground";
        rect->setFillColor(options.bgColor);
        rect->stroke = options.bgStrokeColor;
        rect->strokeWidth = options.bgStrokeSize;
        box->background = rect;
    }
    box->background->toBack();
    // A box image too short for its content is stretched down to hold it.
    if (auto* image = dynamic_cast<platform::Image*>(box->background.get())) {
        double needed = 0;
        for (const auto& child : box->children())
            if (child != box->background && child != box->tutorialAvatar)
                needed = std::max(needed, child->contentBounds().yMax + g);
        const auto shown = image->contentBounds();
        if (needed > shown.yMax && shown.yMax > shown.yMin)
            image->yScale *= (needed - shown.yMin) / (shown.yMax - shown.yMin);
    }

    // In front of everything else in the box.
    if (box->tutorialAvatar) box->tutorialAvatar->toFront();

    box->options = std::move(options);
    return box;
}

void close(const platform::ObjectPtr& box) { close(box.get()); }

void close(platform::DisplayObject* box) {
    if (!box) return;
    // A background picture is as large as a dialog: its pixels go with the
    // dialog, and the next dialog showing it reads it again.
    if (auto* d = dynamic_cast<DialogBox*>(box))
        if (auto* image = dynamic_cast<platform::Image*>(d->background.get())) platform::releasePixels(*image);
    box->removeSelf();
}

DialogOptions paperOptions(double contentTopMargin, double contentWidthMargin) {
    DialogOptions o;
    o.textColor = {0, 0, 0, 255};
    o.background = "dialog.png";
    o.contentTopMargin = contentTopMargin;
    o.contentWidthMargin = contentWidthMargin;
    return o;
}

}  // namespace ui::dialog
