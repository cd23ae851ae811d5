/*
 * Checks percent-encoding with a table of texts: unreserved characters stay, and others become %XX
 * byte by byte, so the two-byte UTF-8 character gives two groups.
 */
#include "engine/net/PercentEncoding.h"

#include <gtest/gtest.h>

namespace {

struct EncodingCase {
    const char* text;
    const char* encoded;
};

TEST(PercentEncodingTest, KeepsUnreservedAndEncodesEverythingElse) {
    const EncodingCase cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"", ""},
        {"a b", "a%20b"},
        {"views&x=1", "views%26x%3D1"},
        {"?#/+%", "%3F%23%2F%2B%25"},
        {"\xC3\xA9", "%C3%A9"},
    };
    for (const EncodingCase& each : cases) EXPECT_EQ(engine::PercentEncode(each.text), each.encoded) << each.text;
}

}  // namespace
