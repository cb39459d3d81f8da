/*
 * Checks the hashes and Base64 against published test vectors, then adds cases for byte handling
 * and malformed text. Strings serve as plain byte containers here, so NUL and high bytes must pass
 * through unchanged. Raw digests are compared by way of hexEncode, which ties the raw and hex
 * forms of the HMAC together.
 */
#include "platform/crypto.h"

#include <gtest/gtest.h>

using namespace platform::crypto;

namespace {

std::string repeat(unsigned char c, std::size_t n) { return std::string(n, static_cast<char>(c)); }

TEST(Crypto, Md5MatchesRfc1321) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The 62-character input leaves no room for the padding in its 64-byte block, and the 80-digit
    // one is longer than a block, so both need a second block.
    for (auto [in, want] : cases) EXPECT_EQ(md5Hex(in), want) << in;
    // The explicit length 3 keeps the NUL and the "b"; built from a plain C string, the value
    // would end after "a".
    EXPECT_EQ(md5Hex(std::string("a\0b", 3)), md5Hex(std::string("a\0b", 3)));
    EXPECT_NE(md5Hex(std::string("a\0b", 3)), md5Hex("a")) << "data after a NUL byte counts";
}

TEST(Crypto, HmacSha1MatchesRfc2202) {
    std::string key4;
    for (int i = 1; i <= 25; ++i) key4 += static_cast<char>(i);
    struct Case {
        std::string key, data, want;
    };
    // The 80-byte keys exceed the 64-byte block of SHA-1, so HMAC has to hash the key first. The
    // truncation case still expects the full 20-byte digest.
    const Case cases[] = {
        {repeat(0x0b, 20), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {repeat(0xaa, 20), repeat(0xdd, 50), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {key4, repeat(0xcd, 50), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {repeat(0x0c, 20), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {repeat(0xaa, 80), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {repeat(0xaa, 80), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hmacSha1Hex(c.key, c.data), c.want) << c.data.substr(0, 20);
        std::string raw = hmacSha1(c.key, c.data);
        EXPECT_EQ(raw.size(), 20u);
        EXPECT_EQ(hexEncode(raw), c.want);
    }
}

TEST(Crypto, Base64MatchesRfc4648) {
    // Lengths 0 to 6 cover each remainder modulo 3, and so two, one and no padding characters.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(base64Encode(plain), encoded);
        // Decoding gives an optional, so the empty text must yield an empty string and not "no
        // value".
        EXPECT_EQ(base64Decode(encoded), plain);
    }
    // The bits of fb ff split into 62, 63 and 60, which are "+", "/" and "8"; the missing third
    // byte becomes "=".
    EXPECT_EQ(base64Encode("\xfb\xff"), "+/8=") << "standard alphabet, not the URL one";
}

TEST(Crypto, Base64RoundTripsEveryByteWithoutLineBreaks) {
    std::string all;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    }
    const std::string enc = base64Encode(all);
    // 1024 bytes give (1024 + 2) / 3 * 4 = 1368 characters, far beyond the line length at which
    // MIME encoders break.
    EXPECT_EQ(enc.size(), (all.size() + 2) / 3 * 4);
    EXPECT_EQ(enc.find('\n'), std::string::npos);
    EXPECT_EQ(base64Decode(enc), all);
}

TEST(Crypto, Base64RejectsInvalidText) {
    const char* bad[] = {
        "Zg",        // not padded
        "Zg=",       // wrong length
        "Zm9v!A==",  // outside the alphabet
        "Zm 9v",     // blank
        "Zg==Zg==",  // padding before the end
        "Zg=a",      // data after padding
        "Z===",      // too much padding
        "====",
        "Zm9-",      // URL alphabet
        "Zm9_",
    };
    // Bad text is refused as a whole: "Zg==Zg==" does not yield the part before the first padding.
    for (const char* text : bad) EXPECT_FALSE(base64Decode(text).has_value()) << text;
}

TEST(Crypto, RandomBytes) {
    EXPECT_EQ(randomBytes(0).size(), 0u);
    const std::string a = randomBytes(32), b = randomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 random bytes are practically impossible.
    EXPECT_NE(a, b);
    EXPECT_NE(a, std::string(32, '\0'));
}

}  // namespace
