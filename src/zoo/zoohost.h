// The overlay host `screenGroup`: the group every overlay screen is drawn
// into, with the operations overlays call when they open, close or hand a
// result back. The operations act on the one zoo screen shown.
#pragma once

#include <memory>
#include <string>

#include "platform/display.h"

namespace zoo {

// A bought item handed back by a store list (`itemInfo2`).
struct ItemInfo2 {
    std::string category;
    // Animals.
    bool newitem = false;
    long long zooid = 0;
    std::string zooname;
    std::string zooimage;
    long long cost = 0;  // coins
    long long zoobucks = 0;
    int gender = 0;  // 0 female, 1 male
    std::string nickname;
    int status = 1;
    // Expansions: the new zoo size in tiles.
    int dimx = 0, dimy = 0;
};

// A club reward handed back by the club screen or the buildings list.
struct ClubOption {
    std::string category;
    std::string item;
    long long zooid = 0;
    long long coins = 0;
    long long zoobucks = 0;
    std::string settings_option;
};

class ZooHost : public platform::Group {
public:
    static std::shared_ptr<ZooHost> make();

    void buyZooItem(const ItemInfo2& record);
    void buyZeduVideOption(const ClubOption& record);
    void addAnimalFromNursery(long long dbid);
    void customizeHabitat(long long dbid, const std::string& zooname, const std::string& theme);
    void cleanup();
    void open();
    void visitOtherZoo();
    void close();

protected:
    ZooHost() = default;
};
using ZooHostPtr = std::shared_ptr<ZooHost>;

}  // namespace zoo
