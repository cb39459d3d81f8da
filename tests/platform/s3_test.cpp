#include "platform/s3.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/wiring.h"
#include "platform/clock.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/net.h"
#include "platform/runtime.h"
#include "support/driver.h"
#include "support/local_servers.h"

namespace s3 = platform::s3;

namespace {

// The worked examples of the Signature Version 2 documentation, with the
// bucket each was really signed with and the documentation's key pair.
TEST(S3Signing, MatchesThePublishedExamples) {
    const std::string secret = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
    struct Case {
        const char* what;
        std::string method;
        s3::Headers headers;
        std::string resource;
        std::string signature;
    };
    const std::vector<Case> cases = {
        {"object GET", "GET", {{"Date", "Tue, 27 Mar 2007 19:36:42 +0000"}}, "/johnsmith/photos/puppy.jpg",
         "bWq2s1WEIj+Ydj0vQ697zp+IXMU="},
        {"object PUT",
         "PUT",
         {{"Content-Type", "image/jpeg"}, {"Content-Length", "94328"}, {"Date", "Tue, 27 Mar 2007 21:15:45 +0000"}},
         "/johnsmith/photos/puppy.jpg",
         "MyyxeRY7whkBe+bq8fHCL/2kKUg="},
        {"list", "GET", {{"Date", "Tue, 27 Mar 2007 19:42:41 +0000"}}, "/johnsmith/", "htDYFYduRNen8P9ZfE/s9SuKy0U="},
        // No Date header: the date comes in x-amz-date, and its line stays empty.
        {"delete", "DELETE", {{"x-amz-date", "Tue, 27 Mar 2007 21:20:26 +0000"}}, "/johnsmith/photos/puppy.jpg",
         "R4dJ53KECjStyBO5iTBJZ4XVOaI="},
        // Capitalised x-amz- names are signed lower-cased, in sorted order.
        {"upload",
         "PUT",
         {{"Date", "Tue, 27 Mar 2007 21:06:08 +0000"},
          {"x-amz-acl", "public-read"},
          {"content-type", "application/x-download"},
          {"Content-MD5", "4gJE4saaMU4BqNR0kLY+lw=="},
          {"X-Amz-Meta-ReviewedBy", "joe@johnsmith.net,jane@johnsmith.net"},
          {"X-Amz-Meta-FileChecksum", "0x02661779"},
          {"X-Amz-Meta-ChecksumAlgorithm", "crc32"},
          {"Content-Length", "5913339"}},
         "/static.johnsmith.net/db-backup.dat.gz",
         "ilyl83RwaSoYIEdixDQcA4OnAnc="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s3::signature(s3::stringToSign(c.method, c.headers, c.resource), secret), c.signature) << c.what;

    EXPECT_EQ(s3::stringToSign("GET", {{"Date", "D"}}, "/b/k"), "GET\n\n\nD\n/b/k")
        << "no amz headers: the date line runs straight into the resource";
    EXPECT_EQ(s3::httpDate(1132253398), "Thu, 17 Nov 2005 18:49:58 GMT");
    EXPECT_EQ(s3::httpDate(1767225600), "Thu, 01 Jan 2026 00:00:00 GMT");
}

class S3Test : public ::testing::Test {
protected:
    void SetUp() override {
        game::resetAll();
        dir = testsupport::makeTempDir("wildnest-s3");
        docs = dir + "/docs";
        std::filesystem::create_directories(docs);
        platform::files::setDocumentsDir(docs);
        ASSERT_TRUE(server.start(dir + "/store", "zeduvide")) << server.error();
        s3::settings().host = server.host();
        s3::settings().AWS_Access_Key_ID = testsupport::S3Server::kAccessKeyId;
        s3::settings().AWS_Secret_Key = testsupport::S3Server::kSecretKey;
        s3::logger() = [this](const std::string& line) { log.push_back(line); };
        // Held still near the server's own clock, which refuses dates far from it.
        platform::clock::setFixed(platform::clock::now());
    }
    void TearDown() override {
        s3::logger().uninstall();
        server.stop();
        game::resetAll();
        testsupport::removeTree(dir);
    }
    static long code(const std::optional<s3::Result>& r) { return r && r->response ? r->response->code : -1; }
    // The bucket's keys, read with an unsigned listing: the local server
    // signs a listing's resource differently from the service (see the
    // listing test below for the client's own, signed, listing).
    std::vector<std::string> keys() {
        platform::net::Request r;
        r.url = "http://zeduvide." + server.host() + "/";
        const auto reply = platform::net::perform(r);
        std::vector<std::string> out;
        for (std::size_t at = reply.body.find("<Key>"); at != std::string::npos; at = reply.body.find("<Key>", at)) {
            at += 5;
            out.push_back(reply.body.substr(at, reply.body.find("</Key>", at) - at));
        }
        return out;
    }

    std::string dir, docs;
    testsupport::S3Server server;
    std::vector<std::string> log;
};

TEST_F(S3Test, UploadFileIsAcceptedWithTheSignedHeadersAndIsPublic) {
    static const char raw[] = "\xff\xd8\xff\xe0 jpeg bytes \0 with a zero";
    const std::string bytes(raw, sizeof raw - 1);
    ASSERT_TRUE(platform::files::writeFile(docs + "/1231767225600.jpg", bytes));
    std::optional<s3::Result> got;
    s3::uploadFile("zeduvide", "1231767225600.jpg", [&](const s3::Result& r) { got = r; });
    EXPECT_FALSE(got) << "delivered from the frame loop only";
    ASSERT_TRUE(platform::net::pumpUntilIdle(20000));
    ASSERT_TRUE(got);
    ASSERT_FALSE(got->isError) << got->errorMessage;
    EXPECT_EQ(got->response->code, 200) << got->response->body;

    const auto& req = got->request;
    EXPECT_EQ(req.method, "PUT");
    EXPECT_EQ(req.url, "http://zeduvide." + server.host() + "/1231767225600.jpg");
    EXPECT_EQ(req.headers.at("Content-Length"), std::to_string(bytes.size()));
    EXPECT_EQ(req.headers.at("Content-MD5"), platform::crypto::base64Encode(platform::crypto::md5Raw(bytes)));
    EXPECT_EQ(req.headers.at("x-amz-acl"), "public-read-write");
    EXPECT_EQ(req.headers.at("Date"), s3::httpDate(platform::clock::now()));
    EXPECT_EQ(req.headers.at("Authorization").rfind("AWS S3RVER:", 0), 0u);
    EXPECT_EQ(req.headers.size(), 5u) << "no Content-Type";
    const std::string toSign = s3::stringToSign("PUT", req.headers, "/zeduvide/1231767225600.jpg");
    EXPECT_EQ(toSign, "PUT\n" + req.headers.at("Content-MD5") + "\n\n" + req.headers.at("Date") +
                          "\nx-amz-acl:public-read-write\n/zeduvide/1231767225600.jpg");

    // Stored as sent, with no content type given (the server's default).
    auto bucket = s3::getBucket("zeduvide");
    auto back = bucket.get("1231767225600.jpg");
    ASSERT_EQ(code(back), 200);
    EXPECT_EQ(back->response->body, bytes);
    EXPECT_EQ(back->response->headers.at("content-type"), "binary/octet-stream");
    EXPECT_EQ(keys(), std::vector<std::string>{"1231767225600.jpg"});

    // The debug log names the request and masks the signature.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "HTTP request: PUT " + req.url);
    for (const auto& line : log) EXPECT_EQ(line.find(req.headers.at("Authorization")), std::string::npos) << line;
}

TEST_F(S3Test, ObjectOperationsAndTheServersSignatureCheck) {
    auto bucket = s3::getBucket("zeduvide");
    EXPECT_EQ(bucket.host, "zeduvide." + server.host());
    EXPECT_EQ(code(bucket.put("notes/a.txt", "first", {{"X-Amz-Meta-Reviewer", "Ann"}})), 200);
    EXPECT_EQ(code(bucket.put("notes/b.txt", "second")), 200);
    EXPECT_EQ(code(bucket.put("c.txt", "")), 200) << "an empty body is a body too";

    auto head = bucket.head("notes/a.txt");
    ASSERT_EQ(code(head), 200);
    EXPECT_EQ(head->response->headers.at("x-amz-meta-reviewer"), "Ann");
    EXPECT_EQ(code(bucket.head("missing.txt")), 404);

    const std::string saved = docs + "/copy.txt";
    auto file = bucket.get_file("notes/b.txt", saved);
    ASSERT_EQ(code(file), 200);
    EXPECT_EQ(file->response->bodyFilePath, saved);
    EXPECT_EQ(platform::files::readFile(saved), "second");
    EXPECT_FALSE(bucket.get_file("missing.txt", docs + "/none.txt")->response->bodyFilePath);
    EXPECT_FALSE(platform::files::exists(docs + "/none.txt"));

    EXPECT_EQ(code(bucket.delete_("notes/a.txt")), 204);
    EXPECT_EQ(keys(), (std::vector<std::string>{"c.txt", "notes/b.txt"}));

    // A wrong secret is refused by the server, and a dead server is a network error.
    s3::settings().AWS_Secret_Key = "not-the-secret";
    auto refused = bucket.put("d.txt", "x");
    ASSERT_EQ(code(refused), 403);
    EXPECT_NE(refused->response->body.find("SignatureDoesNotMatch"), std::string::npos);
    // The refusal names the key id; the log does not.
    ASSERT_NE(refused->response->body.find(testsupport::S3Server::kAccessKeyId), std::string::npos);
    bool bodyLogged = false;
    for (const std::string& line : log) {
        if (line.rfind("HTTP response body:", 0) != 0 || line.find("SignatureDoesNotMatch") == std::string::npos)
            continue;
        bodyLogged = true;
        EXPECT_EQ(line.find(testsupport::S3Server::kAccessKeyId), std::string::npos) << line;
    }
    EXPECT_TRUE(bodyLogged);
    server.stop();
    auto down = bucket.get("c.txt");
    ASSERT_TRUE(down);
    EXPECT_TRUE(down->isError);
    EXPECT_FALSE(down->response);
    EXPECT_EQ(log.back().rfind("FAIL - bucket request failed, reason: ", 0), 0u) << log.back();
}

TEST_F(S3Test, AFileThatCannotBeReadFailsWithoutARequest) {
    std::optional<s3::Result> got;
    s3::uploadFile("zeduvide", "missing.jpg", [&](const s3::Result& r) { got = r; });
    EXPECT_FALSE(got);
    EXPECT_EQ(platform::net::activeCount(), 0u) << "nothing sent";
    platform::stepFrame();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->isError);
    EXPECT_EQ(got->errorMessage.rfind("Load error on open: ", 0), 0u);
    auto waited = s3::getBucket("zeduvide").put_file("x.jpg", docs + "/missing.jpg");
    ASSERT_TRUE(waited);
    EXPECT_TRUE(waited->isError);
    EXPECT_TRUE(keys().empty());
}

// A stub of the service on 127.0.0.1 that the S3 settings point at, with the
// test credentials; stop() ends it before the checks.
struct StubService {
    httplib::Server server;
    std::thread serving;
    bool start() {
        const int port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) return false;
        serving = std::thread([this] { server.listen_after_bind(); });
        s3::settings().host = "s3.localhost:" + std::to_string(port);
        s3::settings().AWS_Access_Key_ID = "AKIAIOSFODNN7EXAMPLE";
        s3::settings().AWS_Secret_Key = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
        return true;
    }
    void stop() {
        server.stop();
        if (serving.joinable()) serving.join();
    }
    ~StubService() { stop(); }
};

// The service's refusal of a signature echoes the key id and the signature
// sent; the logged body masks both, as the logged request header does.
TEST(S3Refusal, TheLoggedErrorBodyMasksTheKeyIdAndTheSignature) {
    game::resetAll();
    StubService stub;
    std::string signature;
    stub.server.Put("/d.txt", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string auth = req.get_header_value("Authorization");
        signature = auth.substr(auth.find(':') + 1);
        res.status = 403;
        res.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Error><Code>SignatureDoesNotMatch</Code>"
                        "<AWSAccessKeyId>AKIAIOSFODNN7EXAMPLE</AWSAccessKeyId><StringToSign>PUT</StringToSign>"
                        "<SignatureProvided>" + signature + "</SignatureProvided>"
                        "<RequestId>AKIAIOSFODNN7EXAMPLE</RequestId></Error>",
                        "application/xml");
    });
    ASSERT_TRUE(stub.start());
    std::vector<std::string> log;
    s3::logger() = [&](const std::string& line) { log.push_back(line); };
    auto r = s3::getBucket("zeduvide").put("d.txt", "x");
    stub.stop();
    s3::logger().uninstall();
    ASSERT_TRUE(r && r->response);
    EXPECT_EQ(r->response->code, 403);
    ASSERT_FALSE(signature.empty());
    std::string body;
    for (const std::string& line : log)
        if (line.rfind("HTTP response body:", 0) == 0) body = line;
    EXPECT_EQ(body, "HTTP response body:\n<?xml version=\"1.0\" encoding=\"UTF-8\"?><Error><Code>SignatureDoesNotMatch</Code>"
                    "<AWSAccessKeyId>*****</AWSAccessKeyId><StringToSign>PUT</StringToSign>"
                    "<SignatureProvided>*****</SignatureProvided><RequestId>*****</RequestId></Error>");
    game::resetAll();
}

// The listing: its query, the resource it signs ("/<bucket>/", the query
// left out) and the XML reply as nested records, against a stub that answers
// as the service does.
TEST(S3Listing, QueriesSignsAndParsesTheBucketListing) {
    game::resetAll();
    StubService stub;
    std::string query, authorization, date;
    stub.server.Get("/", [&](const httplib::Request& req, httplib::Response& res) {
        query = req.target;
        authorization = req.get_header_value("Authorization");
        date = req.get_header_value("Date");
        res.set_content(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<ListBucketResult xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\"><Name>zeduvide</Name>"
            "<IsTruncated>false</IsTruncated>"
            "<Contents><Key>notes/a.txt</Key><Size>5</Size></Contents>"
            "<Contents><Key>notes/b c.txt</Key><Size>6</Size></Contents>"
            "<CommonPrefixes><Prefix>notes/deep/</Prefix></CommonPrefixes></ListBucketResult>",
            "application/xml");
    });
    ASSERT_TRUE(stub.start());
    s3::logger() = [](const std::string&) {};  // the debug lines are not looked at here

    s3::ListOptions o;
    o.delimiter = "/";
    o.prefix = "notes/";
    o.maxKeys = 2;
    auto r = s3::getBucket("zeduvide").list(o);
    stub.stop();
    ASSERT_TRUE(r);
    ASSERT_FALSE(r->isError) << r->errorMessage;
    EXPECT_EQ(query, "/?delimiter=%2F&prefix=notes%2F&max-keys=2");
    EXPECT_EQ(authorization, "AWS AKIAIOSFODNN7EXAMPLE:" +
                                 s3::signature("GET\n\n\n" + date + "\n/zeduvide/", s3::settings().AWS_Secret_Key));
    const auto& listing = r->bucket["ListBucketResult"];
    EXPECT_EQ(listing["xmlns"], "http://s3.amazonaws.com/doc/2006-03-01/") << "attributes are fields";
    EXPECT_EQ(listing["Name"]["text"], "zeduvide");
    ASSERT_TRUE(listing["Contents"].is_array()) << "repeated children become a list";
    EXPECT_EQ(listing["Contents"][1]["Key"]["text"], "notes/b c.txt");
    EXPECT_EQ(listing["CommonPrefixes"]["Prefix"]["text"], "notes/deep/") << "a single child stays a record";
    game::resetAll();
}

}  // namespace
