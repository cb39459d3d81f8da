#include "social/selectavatar.h"

#include <array>

#include "content/itemsprite.h"

namespace social::selectavatar {

namespace {

// Top-left corner of each part in the figure's group, in code order.
struct Placement {
    Part part;
    const char* file;   // start of its picture names
    const char* label;  // name of its object in the figure
    double x, y;
};
constexpr std::array<Placement, kCodeLength> kParts{{
    {Part::Body, "avatar", "avatarbody", -19, 3},
    {Part::Hat, "hat", "avatarhat", -25, -2},
    {Part::Shirt, "shirt", "avatarshirt", -25, 29},
    {Part::Pants, "pants", "avatarpants", -25, 43},
    {Part::Shoes, "shoes", "avatarshoes", -25, 50},
}};

const Placement& placementOf(Part part) { return kParts[static_cast<std::size_t>(part)]; }

// The base-36 value of a lower-case digit or letter; -1 for anything else.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return -1;
}

bool holdsNil(const std::string& code) { return code.find("nil") != std::string::npos; }

// A group made without a parent, so that the caller decides where it goes.
class FigureGroup : public platform::Group {
public:
    FigureGroup() = default;
};

}  // namespace

int maxPartIndex(Part part) {
    switch (part) {
        case Part::Body: return 2;
        case Part::Hat: return 10;
        default: return 18;
    }
}

std::string normaliseAvatarCode(const std::optional<std::string>& code) {
    if (!code || code->empty() || holdsNil(*code)) return kPlainAvatarCode;
    std::string out = code->substr(0, kCodeLength);
    out.resize(kCodeLength, '0');
    return out;
}

std::string peerAvatarCode(const platform::Json& value) {
    if (!value.is_string() && !value.is_number()) return kPlainAvatarCode;
    std::string code = platform::jsonString(value);
    if (code.size() != kCodeLength || holdsNil(code)) return kPlainAvatarCode;
    for (char c : code)
        if (digitValue(c) < 0) return kPlainAvatarCode;
    return code;
}

bool isDressed(const std::string& code) { return !code.empty() && code != kPlainAvatarCode; }

char drawnCharacter(Part part, char c) {
    int v = digitValue(c);
    return v >= 0 && v <= maxPartIndex(part) ? c : '0';
}

std::string partImage(Part part, char c, Size size) {
    std::string name = placementOf(part).file;
    name += drawnCharacter(part, c);
    return name + (size == Size::Small ? "-s.png" : ".png");
}

std::string walkingSheet(char body) { return std::string("avatar") + drawnCharacter(Part::Body, body) + "-a"; }

platform::GroupPtr renderAvatar(const std::optional<std::string>& code, bool animated) {
    const std::string c = normaliseAvatarCode(code);
    auto group = std::make_shared<FigureGroup>();
    for (std::size_t i = 0; i < kParts.size(); ++i) {
        const Placement& p = kParts[i];
        if (p.part == Part::Body && animated) {
            auto body = content::getItemSprite(walkingSheet(c[i]));
            auto object = body->object();
            group->insert(object);
            body->show(0, 0, 1, "bc");
            body->playClip("walk");
            // Shown by its bottom centre, placed by its top-left corner like the still body.
            object->x = p.x + object->width() / 2;
            object->y = p.y + object->height();
            object->name = p.label;
            continue;
        }
        auto image = platform::newImage(group.get(), partImage(p.part, c[i]), p.x, p.y);
        image->name = p.label;
    }
    return group;
}

}  // namespace social::selectavatar
