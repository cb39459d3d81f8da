#include "zoo/zoohost.h"

#include "zoo/zoohooks.h"

namespace zoo {

std::shared_ptr<ZooHost> ZooHost::make() { return std::shared_ptr<ZooHost>(new ZooHost()); }

void ZooHost::buyZooItem(const ItemInfo2& record) {
    if (hooks().buyZooItem) hooks().buyZooItem(record);
}

void ZooHost::buyZeduVideOption(const ClubOption& record) {
    if (hooks().buyZeduVideOption) hooks().buyZeduVideOption(record);
}

void ZooHost::addAnimalFromNursery(long long dbid) {
    if (hooks().addAnimalFromNursery) hooks().addAnimalFromNursery(dbid);
}

void ZooHost::customizeHabitat(long long dbid, const std::string& zooname, const std::string& theme) {
    if (hooks().customizeHabitat) hooks().customizeHabitat(dbid, zooname, theme);
}

void ZooHost::cleanup() {
    if (hooks().hostCleanup) hooks().hostCleanup();
}

void ZooHost::open() {
    if (hooks().hostOpen) hooks().hostOpen();
}

void ZooHost::visitOtherZoo() {
    if (hooks().hostVisitOtherZoo) hooks().hostVisitOtherZoo();
}

void ZooHost::close() {
    if (hooks().hostClose) hooks().hostClose();
}

}  // namespace zoo
