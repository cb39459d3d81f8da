// The overlay "zoowall": the wall of the zoo shown, its 15 newest items. The
// wall's owner removes items (and may block their authors), anyone flags an
// item for review, posts one of three canned texts or, from level 10, a typed
// one, and sends a row's author a gift, a keeper request or a visit. The gift
// picker opens over the wall, which is cleared meanwhile and rebuilt after.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/button.h"
#include "platform/display.h"
#include "platform/textfield.h"
#include "social/commentwall.h"
#include "ui/overlay.h"
#include "ui/rowlist.h"
#include "ui/overlaynames.h"

namespace social::zoowall {

inline constexpr const char* kModule = ui::overlayname::kWall;
inline constexpr int kPageSize = 15;
// Typed posts from this level on.
inline constexpr int kTypedPostLevel = 10;
inline constexpr const char* kNoComments = "No Comments :)";

struct ShownItem {
    commentwall::WallItem item;
    bool removed = false;  // removed by the owner while the wall is open
};

class ZooWall : public ui::Overlay {
public:
    ZooWall() : Overlay(kModule) {}

    const std::string& wallOwner() const { return owner_; }
    const std::vector<ShownItem>& items() const { return items_; }
    const ui::rowlist::ListPtr& list() const { return list_; }
    const platform::GroupPtr& postDialog() const { return dialog_; }
    const platform::TextFieldPtr& textField() const { return field_; }
    int chosenOption() const { return chosen_; }

protected:
    void build() override;
    void covered() override { clear(); }
    void uncovered() override { draw(); }
    void dismantle() override { clear(); }

private:
    std::weak_ptr<ZooWall> weakSelf();
    void firstPageCallback(const std::string& text);
    void failFirstPage();
    void clear();
    void draw();
    void buildList();
    platform::ObjectPtr rowContent(std::size_t index);
    void removeItem(std::size_t index, bool block);
    void flagItem(std::size_t index);
    void giftTo(std::size_t index);
    void inviteAuthor(std::size_t index, const std::weak_ptr<platform::DisplayObject>& button);
    void visitAuthor(std::size_t index);
    void openPostDialog();
    void buildPostDialog();
    void chooseOption(int i);
    void sendPost();
    void postCallback(const std::string& posted, const std::string& text);
    void closeWall();

    std::string owner_;
    std::vector<ShownItem> items_;
    ui::rowlist::ListPtr list_;
    platform::GroupPtr frame_;  // background, bar, close and post buttons
    std::shared_ptr<bool> leaving_ = std::make_shared<bool>(false);
    // The post dialog, made on first use while the wall stands.
    platform::GroupPtr dialog_;
    std::vector<std::shared_ptr<platform::Image>> options_;
    std::vector<std::string> texts_;  // the canned texts of options 1 to 3
    std::shared_ptr<platform::Image> tick_;
    platform::TextFieldPtr field_;
    int chosen_ = 0;
    bool posting_ = false;
};

ui::OverlayPtr newZooWall();

void registerOverlay();

}  // namespace social::zoowall
