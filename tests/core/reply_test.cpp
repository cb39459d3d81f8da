#include "core/reply.h"

#include <gtest/gtest.h>

namespace {

using core::Success;
using platform::Json;

TEST(BackendReply, ResultTrueAcceptsOnlyTheValueTrueAndNotRefusedOnlyFailsOnFalse) {
    struct Case {
        const char* reply;
        bool resultTrue, notRefused;
    };
    const Case cases[] = {
        {R"({"result":true})", true, true},
        {R"({"result":false})", false, false},
        // Look-alikes of true are not true; only the value false refuses.
        {R"({"result":1})", false, true},
        {R"({"result":"true"})", false, true},
        {R"({"result":0})", false, true},
        {R"({"result":"false"})", false, true},
        {R"({"result":null})", false, true},
        // No `result` at all, and replies that are not objects.
        {R"({"message":"ok"})", false, true},
        {R"([true])", false, true},
        {R"(true)", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const auto reply = Json::parse(c.reply);
        EXPECT_EQ(core::succeeded(reply), c.resultTrue);
        EXPECT_EQ(core::succeeded(reply, Success::ResultTrue), c.resultTrue);
        EXPECT_EQ(core::succeeded(reply, Success::NotRefused), c.notRefused);
    }
}

}  // namespace
