/*
 * Tests file access and the three base folders for resources, documents and temporary files.
 * pathFor() turns a relative name into a path inside one of them, or into an empty string when it
 * refuses the name; the read and write calls then work on that path. The folders are process-wide
 * settings, so the fixture points them into a temporary tree and resets them afterwards. The last
 * test drops these settings to see the defaults taken from the environment.
 */
#include "game/wiring.h"
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/scoped_env.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testsupport::freshTempDir("files_test");
        files::setResourceDir((root / "res").string());
        files::setDocumentsDir((root / "docs").string());
        files::setTempDir((root / "tmp").string());
    }
    void TearDown() override {
        // The settings are cleared first, while the tree they point into still exists.
        game::resetAll();
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(FilesTest, PathForJoinsNamesInsideTheFolder) {
    const std::string docs = files::documentsDir();
    EXPECT_TRUE(fs::is_directory(docs)) << "setDocumentsDir creates the folder";
    EXPECT_EQ(files::pathFor("data.db", BaseDir::Documents), docs + "/data.db");
    // Only the string is built; neither the file nor the subfolder "a" has to exist.
    EXPECT_EQ(files::pathFor("a/b.png", BaseDir::Resource), (root / "res").string() + "/a/b.png");
    EXPECT_EQ(files::pathFor("x.tmp", BaseDir::Temporary), (root / "tmp").string() + "/x.tmp");
    // Two dots matter only as a complete path component, so "..a" and "a..b" are ordinary names.
    EXPECT_EQ(files::pathFor("..a", BaseDir::Documents), docs + "/..a");
    EXPECT_EQ(files::pathFor("a..b/c", BaseDir::Documents), docs + "/a..b/c");
    EXPECT_EQ(files::pathFor("", BaseDir::Documents), docs);

    // A trailing slash is dropped, or the joined path would contain a double one.
    files::setDocumentsDir((root / "trailing/").string());
    EXPECT_EQ(files::pathFor("f", BaseDir::Documents), (root / "trailing").string() + "/f");
}

TEST_F(FilesTest, PathForRefusesNamesThatLeaveTheFolder) {
    // Any ".." component is refused, even in "sub/../x", which would stay inside the folder. The
    // explicit length 3 keeps the NUL in the last name, where a C call would stop reading after
    // "a".
    const std::string bad[] = {
        "..", "../x", "a/../../x", "a/..", "sub/../x", "/etc/passwd", "//x", std::string("a\0b", 3),
    };
    for (const auto& name : bad) {
        for (BaseDir d : {BaseDir::Resource, BaseDir::Documents, BaseDir::Temporary}) {
            EXPECT_EQ(files::pathFor(name, d), "") << name;
        }
    }
}

TEST_F(FilesTest, WriteReadAppendRemove) {
    const std::string p = files::pathFor("save.txt", BaseDir::Documents);
    EXPECT_FALSE(files::exists(p));
    EXPECT_FALSE(files::readFile(p).has_value());

    // Five bytes with a NUL, a high byte and a line feed, to show that nothing is cut short or
    // translated.
    const std::string binary("a\0b\xff\n", 5);
    ASSERT_TRUE(files::writeFile(p, binary));
    EXPECT_EQ(files::readFile(p), binary);

    ASSERT_TRUE(files::writeFile(p, "second"));
    EXPECT_EQ(files::readFile(p), "second") << "writeFile replaces the whole file";
    ASSERT_TRUE(files::appendFile(p, " more"));
    EXPECT_EQ(files::readFile(p), "second more");

    // Nothing but the file itself is left in the folder (the temporary name is gone).
    int entries = 0;
    for (const auto& e : fs::directory_iterator(files::documentsDir())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    EXPECT_TRUE(files::removeFile(p));
    EXPECT_FALSE(files::exists(p));
    // Removing a file that is not there reports false.
    EXPECT_FALSE(files::removeFile(p));
}

TEST_F(FilesTest, FailuresReportFalseOrNothing) {
    const std::string missingDir = files::pathFor("nowhere/f.txt", BaseDir::Documents);
    // writeFile() does not create missing parent folders.
    EXPECT_FALSE(files::writeFile(missingDir, "x"));
    // The temporary name is the target path plus ".tmp" and the process id; a failed write must
    // not leave it behind.
    EXPECT_FALSE(files::exists(missingDir + ".tmp" + std::to_string(::getpid())));
    EXPECT_FALSE(files::readFile(files::documentsDir()).has_value()) << "a folder is not a file";
    // An empty path is also what pathFor() returns for a refused name, so passing that on
    // unchecked ends in a failure and not in some other file.
    EXPECT_FALSE(files::readFile("").has_value());
    EXPECT_FALSE(files::writeFile("", "x"));
    EXPECT_FALSE(files::appendFile("", "x"));

    ASSERT_TRUE(files::makeDirs(files::pathFor("a/b/c", BaseDir::Documents)));
    EXPECT_TRUE(fs::is_directory(files::pathFor("a/b/c", BaseDir::Documents)));
    ASSERT_TRUE(files::writeFile(files::pathFor("plain", BaseDir::Documents), "x"));
    // A regular file stands where a folder would be needed.
    EXPECT_FALSE(files::makeDirs(files::pathFor("plain/sub", BaseDir::Documents)));
}

TEST_F(FilesTest, DefaultsComeFromTheEnvironment) {
    testsupport::EnvGuard env;
    env.set("WILDNEST_RESOURCES", (root / "envres").string());
    env.set("XDG_DATA_HOME", (root / "xdg").string());
    env.set("TMPDIR", (root / "t").string());
    // Made beforehand, because the temporary folder of the process is created inside it.
    fs::create_directories(root / "t");
    // Drops the folders set in SetUp, so the next calls look at the environment. This is repeated
    // after each later change of a variable.
    files::resetDirs();

    // The resource folder is used as given, while the documents folder gets "wildnest" appended.
    EXPECT_EQ(files::resourceDir(), (root / "envres").string());
    EXPECT_EQ(files::documentsDir(), (root / "xdg/wildnest").string());
    EXPECT_TRUE(fs::is_directory(root / "xdg/wildnest")) << "the documents folder is created";

    const std::string tmp = files::tempDir();
    // rfind with position 0 tests for a prefix; the rest of the name is left open.
    EXPECT_EQ(tmp.rfind((root / "t/wildnest-").string(), 0), 0u) << tmp;
    EXPECT_TRUE(fs::is_directory(tmp));
    EXPECT_EQ(files::tempDir(), tmp) << "one folder per process";
    files::resetDirs();
    EXPECT_FALSE(fs::exists(tmp)) << "the folder this process made is removed";

    env.unset("XDG_DATA_HOME");
    // Without XDG_DATA_HOME the path is built from HOME and .local/share.
    env.set("HOME", (root / "home").string());
    files::resetDirs();
    EXPECT_EQ(files::documentsDir(), (root / "home/.local/share/wildnest").string());
    EXPECT_TRUE(fs::is_directory(root / "home/.local/share/wildnest"));

    env.set("XDG_DATA_HOME", "relative/path");  // not absolute: ignored
    files::resetDirs();
    EXPECT_EQ(files::documentsDir(), (root / "home/.local/share/wildnest").string());
}

}  // namespace
