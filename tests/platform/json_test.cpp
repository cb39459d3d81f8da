/*
 * Checks the JSON helpers: strict parsing that gives an empty optional on bad text, writing that
 * copes with invalid UTF-8, and lenient readers that convert a value or return the caller's
 * default. The lookup gives null for a missing key or a value that is no object, so lookups and
 * readers can be chained without checks in between.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform;

namespace {

TEST(Json, ParseAcceptsValuesAndRejectsEverythingElse) {
    auto doc = parseJson(R"({"result": true, "list": [1, "2"], "n": null})");
    ASSERT_TRUE(doc.has_value());
    EXPECT_TRUE((*doc)["result"].get<bool>());
    EXPECT_EQ((*doc)["list"].size(), 2u);
    EXPECT_EQ(parseJson("42"), Json(42));

    // The whole text has to be one JSON value: an object followed by more text fails, although its
    // first part would parse.
    for (const char* bad : {"", " ", "{", "[1,]", "nul", "{\"a\":1} trailing", "{'a': 1}", "\xff", "<html>"}) {
        EXPECT_FALSE(parseJson(bad).has_value()) << bad;
    }
}

TEST(Json, ToJsonIsCompactAndNeverThrows) {
    EXPECT_EQ(toJson(Json{{"a", Json::array({1, 2})}, {"b", "x"}}), R"({"a":[1,2],"b":"x"})");
    std::string out;
    // A lone 0xff byte is not valid UTF-8. The writer may alter it, but what it writes must parse
    // again.
    EXPECT_NO_THROW(out = toJson(Json("bad \xff utf-8")));
    EXPECT_TRUE(parseJson(out).has_value()) << out;
}

TEST(Json, GetIsSafeOnAnyValue) {
    const Json obj = {{"count", 3}};
    EXPECT_EQ(jsonGet(obj, "count"), Json(3));
    EXPECT_TRUE(jsonGet(obj, "missing").is_null());
    EXPECT_TRUE(jsonGet(Json::array({1}), "count").is_null());
    EXPECT_TRUE(jsonGet(Json(), "count").is_null());
    // The inner lookup gives {"b":"7"}, the outer one the text "7", and the reader turns that into
    // 7.
    EXPECT_EQ(jsonInt(jsonGet(jsonGet(Json{{"a", {{"b", "7"}}}}, "a"), "b")), 7);
}

TEST(Json, NumberReadersAcceptNumericText) {
    struct Case {
        Json value;
        long long asInt;
        double asNumber;
    };
    // Fractions are cut towards zero, so -7.9 gives -7. The last value is 2^53 + 1, which a double
    // cannot hold: the integer must come straight from the text, while the number reader rounds to
    // the even neighbour.
    const Case cases[] = {
        {Json(5), 5, 5},
        {Json("5"), 5, 5},
        {Json("-12"), -12, -12},
        {Json(" 42 "), 42, 42},
        {Json(7.9), 7, 7.9},
        {Json("7.9"), 7, 7.9},
        {Json(-7.9), -7, -7.9},
        {Json("1e3"), 1000, 1000},
        {Json("9007199254740993"), 9007199254740993LL, 9007199254740992.0},
    };
    for (const auto& c : cases) {
        // No case expects -1, so a reader that fell back to its default would show.
        EXPECT_EQ(jsonInt(c.value, -1), c.asInt) << c.value.dump();
        EXPECT_DOUBLE_EQ(jsonNumber(c.value, -1), c.asNumber) << c.value.dump();
    }
    // Text must be a decimal number from end to end, a boolean is no number, and 1e300 and the
    // largest unsigned value do not fit a long long.
    for (const Json& bad : {Json(), Json("abc"), Json(""), Json("12abc"), Json("0x10"), Json("inf"), Json("nan"),
                            Json(true), Json::array({1}), Json::object(), Json(1e300),
                            Json(std::numeric_limits<unsigned long long>::max())}) {
        EXPECT_EQ(jsonInt(bad, -1), -1) << bad.dump();
    }
    EXPECT_EQ(jsonNumber(Json("abc"), 0.5), 0.5);
    // The value that is too large for the integer reader is an ordinary double here.
    EXPECT_EQ(jsonNumber(Json(1e300), 0), 1e300);
}

TEST(Json, StringAndBoolReaders) {
    EXPECT_EQ(jsonString(Json("abc")), "abc");
    EXPECT_EQ(jsonString(Json(12)), "12");
    EXPECT_EQ(jsonString(Json(-3)), "-3");
    EXPECT_EQ(jsonString(Json(2.5)), "2.5");
    // A whole number loses its fraction in text, so 3.0 and 3 read alike.
    EXPECT_EQ(jsonString(Json(3.0)), "3");
    EXPECT_EQ(jsonString(Json(0.1)), "0.1");
    EXPECT_EQ(jsonString(Json(std::numeric_limits<unsigned long long>::max())), "18446744073709551615");
    EXPECT_EQ(jsonString(Json(), "none"), "none");
    EXPECT_EQ(jsonString(Json(true), "none"), "none");

    const std::pair<Json, bool> bools[] = {
        {Json(true), true}, {Json(false), false}, {Json(1), true}, {Json(0), false}, {Json(0.5), true},
        {Json("true"), true}, {Json("1"), true}, {Json("false"), false}, {Json("0"), false},
    };
    for (const auto& [v, want] : bools) {
        // The default is the opposite of the expected value, so falling back cannot pass for
        // reading.
        EXPECT_EQ(jsonBool(v, !want), want) << v.dump();
    }
    // Unknown words and empty text are not false: the result follows the default both ways.
    for (const Json& bad : {Json(), Json("yes"), Json("")}) {
        EXPECT_TRUE(jsonBool(bad, true)) << bad.dump();
        EXPECT_FALSE(jsonBool(bad, false)) << bad.dump();
    }
}

}  // namespace
