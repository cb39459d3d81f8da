#include "shows/showscreens.h"

#include "shows/world2.h"
#include "shows/zooshow1.h"
#include "shows/zooshows_all.h"
#include "ui/zooshow.h"

namespace shows {

void registerScreens() {
    ui::zooshow::start() = [](ui::zooshow::ActivityCallback callback) -> platform::GroupPtr {
        return zooshows_all::newzooshow(std::move(callback));
    };
    zooshow1::registerScene();
    world2::install();
}

}  // namespace shows
