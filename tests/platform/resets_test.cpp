#include "platform/resets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ResetOrder;

std::vector<std::string> ran;

void probe(ResetOrder order, const std::string& name) {
    platform::registerReset(order, name, [name] { ran.push_back(name); });
}

// The probes go into the process's one list: each test removes them at the end,
// so a repeated run registers them anew.
struct ResetListTest : ::testing::Test {
    void SetUp() override { ran.clear(); }
    void TearDown() override {
        for (const char* name : {"probe.engine", "probe.core", "probe.screens", "probe.environment", "probe.core2"})
            platform::registerReset(ResetOrder::Core, name, {});
        EXPECT_EQ(probesOnly(platform::registeredResets()), std::vector<std::string>{}) << "no function removes a name";
    }
    static std::vector<std::string> probesOnly(const std::vector<std::string>& names) {
        std::vector<std::string> out;
        for (const auto& n : names)
            if (n.starts_with("probe.")) out.push_back(n);
        return out;
    }
};

TEST_F(ResetListTest, GroupsRunInOrderWhateverTheOrderOfRegistration) {
    probe(ResetOrder::Engine, "probe.engine");
    probe(ResetOrder::Core, "probe.core");
    probe(ResetOrder::Environment, "probe.environment");
    probe(ResetOrder::Screens, "probe.screens");
    probe(ResetOrder::Core, "probe.core2");
    const std::vector<std::string> all{"probe.core", "probe.core2", "probe.screens", "probe.engine",
                                       "probe.environment"};
    EXPECT_EQ(probesOnly(platform::registeredResets()), all);

    platform::resetAll();
    EXPECT_EQ(ran, all);

    ran.clear();
    platform::resetAll(ResetOrder::Engine);
    EXPECT_EQ(ran, (std::vector<std::string>{"probe.core", "probe.core2", "probe.screens", "probe.engine"}))
        << "a relaunch keeps the environment";

    ran.clear();
    platform::resetGroup(ResetOrder::Core);
    EXPECT_EQ(ran, (std::vector<std::string>{"probe.core", "probe.core2"}));
}

TEST_F(ResetListTest, RegisteringANameAgainReplacesIt) {
    probe(ResetOrder::Core, "probe.core");
    probe(ResetOrder::Screens, "probe.screens");
    platform::registerReset(ResetOrder::Environment, "probe.core", [] { ran.push_back("replaced"); });
    platform::resetAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"probe.screens", "replaced"}));
}

}  // namespace
