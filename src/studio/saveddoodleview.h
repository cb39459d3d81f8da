// The saved drawings list `saveddoodleview`: the studio's folder, a paged
// list (3 a page) of every drawing in table `doodles`, each row with its
// picture and the buttons Share, Edit and Remove. It opens on the studio's
// folder host and leaves through it: back unchanged, back with a drawing to
// edit, or to the host's share or album copy. Its third way of sharing, the
// cloud upload of both pictures, it runs itself and reports when it ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "ui/dialog.h"
#include "ui/overlay.h"
#include "ui/paginate.h"
#include "ui/rowlist.h"
#include "ui/overlaynames.h"

namespace studio::saveddoodleview {

inline constexpr const char* kModuleName = ui::overlayname::kSavedDrawings;
// The cloud bucket the pictures are uploaded to.
inline constexpr const char* kBucket = "zeduvide";

struct SavedDoodleEntry {
    std::string thumbimage;  // "<doodleid>.jpg" in the documents folder
    std::string doodleid;
    int removed = 0;  // 1 once removed in this visit
    int index = 0;    // from 1
};

class SavedDoodleView : public ui::Overlay {
public:
    SavedDoodleView();
    const std::vector<SavedDoodleEntry>& entries() const { return entries_; }
    const ui::rowlist::ListPtr& list() const { return list_; }
    const ui::paginate::PagerBarPtr& pager() const { return pager_; }
    bool isLeaving() const { return leaving_; }
    bool isUploading() const { return uploading_; }

    void showPage(int first, int last);
    void closeList();
    void edit(const std::string& doodleid);
    void askRemove(const std::string& doodleid);
    void share(const std::string& doodleid);

protected:
    void build() override;
    void dismantle() override;

private:
    platform::ObjectPtr rowContent(const ui::rowlist::ListRecord& record);
    void removeConfirmed(const std::string& doodleid);
    void shareOption(const std::string& option, const std::string& doodleid);
    void upload(const std::string& doodleid);
    void uploadEnded(bool ok);
    void showDialog(ui::dialog::DialogBoxPtr box);

    std::vector<SavedDoodleEntry> entries_;
    ui::rowlist::ListPtr list_;
    ui::paginate::PagerBarPtr pager_;
    platform::ObjectPtr background_, navBar_, closeButton_;
    ui::dialog::DialogBoxPtr shareMenu_;
    std::weak_ptr<ui::dialog::DialogBox> uploadingBox_;
    bool leaving_ = false;
    bool uploading_ = false;
};

// Opens the list on the studio's folder host (`new(host)`).
std::shared_ptr<SavedDoodleView> create(const ui::HostPtr& host);
void registerOverlay();

// Deletes the drawing's rows of `doodles` and its two pictures.
void deleteDoodle(const std::string& doodleid);

}  // namespace studio::saveddoodleview
