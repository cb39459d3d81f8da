// Vertically scrolling lists: one row per record on alternating backgrounds,
// optionally grouped under category headers; dragged with a glide after
// release and a snap back at the ends. A tap on a row calls the list's
// onRelease; buttons inside a row switch the row's own handling off while
// they are pressed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/json.h"
#include "platform/runtime.h"

namespace ui::rowlist {

// One record of a list, shared with the caller (rows keep it by reference).
using ListRecord = std::shared_ptr<platform::Json>;

struct ListOptions {
    std::vector<ListRecord> data;
    std::string default_;  // background of the 2nd, 4th, ... record (odd position from 0)
    std::string default2;  // background of the 1st, 3rd, ... record (even position from 0)
    std::optional<std::string> over;  // highlight of a row held still
    // A tap on a row; event.target is the ListRow.
    std::function<bool(platform::TouchEvent&)> onRelease;
    double top = 20;     // y at rest, and the upper scroll limit
    double bottom = 48;  // space kept free below the list's end
    std::optional<std::string> cat;  // record field holding the category
    std::vector<std::string> order;  // header order; completed by newList
    std::optional<std::string> categoryBackground;
    std::optional<platform::Color> backgroundColor;
    // The row's content; without it the record is shown as text.
    std::function<platform::ObjectPtr(const ListRecord&)> callback;
};

class List;

class ListRow : public platform::Group {
public:
    int id = 0;  // the record's position in `data`, from 0
    ListRecord data;
    std::function<bool(platform::TouchEvent&)> onRelease;
    double top = 20, bottom = 48;
    std::shared_ptr<platform::Image> default_;  // background image
    std::shared_ptr<platform::Image> over;      // highlight image, or null
    bool ignoreListItemHandler = false;
    std::weak_ptr<List> list;  // the list the row scrolls

    void disableListItemHandler() { ignoreListItemHandler = true; }
    void enableListItemHandler() { ignoreListItemHandler = false; }

    static std::shared_ptr<ListRow> make();

protected:
    ListRow() = default;
};
using ListRowPtr = std::shared_ptr<ListRow>;

class List : public platform::Group {
public:
    double top = 20, bottom = 48;
    std::vector<platform::GroupPtr> c;     // the category headers, in order
    platform::ListenerId tween = 0;        // the running snap-back, 0 when none
    std::vector<std::string> order;        // the header order actually used
    std::vector<ListRowPtr> rows;          // in data order of building

    // Stops the list's per-frame work and empties it; the caller then
    // removes the list itself.
    void cleanUp();

    static std::shared_ptr<List> make();

protected:
    List() = default;
};
using ListPtr = std::shared_ptr<List>;

// Builds a list (not inserted anywhere), makes it the current list and returns it.
ListPtr newList(ListOptions options);
// The list built last, or null.
ListPtr currentList();

template <class T, class Container>
bool in_table(const T& value, const Container& list) {
    for (const auto& element : list)
        if (element == value) return true;
    return false;
}

// Stops every glide and forgets the lists (tests start fresh).
void reset();

}  // namespace ui::rowlist
