/*
 * Tests the file helpers against a temporary folder. NativePath turns Windows-style paths into
 * native ones through the drive letters stored under Platform\Drives. The existence checks accept
 * wildcards for files only. ReadFile refuses bad inputs with the classic error numbers and a size
 * limit. WriteFileAtomically keeps the file's permissions and leaves no temporary file, and
 * DeleteFile reports a file that is already gone.
 */
#include "platform/Error.h"
#include "platform/ErrorNumbers.h"
#include "platform/FileSystem.h"
#include "platform/RegEntry.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zel;

namespace {

using zeltest::ErrorNumberOf;

TEST(FileSystem, NativePathMapsSeparatorsAndDrives)
{
    zeltest::TempDir temp;
    RegEntry drives;
    // Maps drive C to the temporary folder; the lower-case "c:" below resolves through this same
    // entry.
    drives.CreateKey("Platform\\Drives");
    drives.SetString("C", temp.Path().string());

    // Without a drive letter, the backslashes only become slashes and the path stays relative.
    EXPECT_EQ(fs::NativePath("Jobs\\Part1/a.wmf"), "Jobs/Part1/a.wmf");
    EXPECT_EQ(fs::NativePath("c:\\Jobs\\a.wmf"), temp.Path() / "Jobs/a.wmf");
    EXPECT_EQ(fs::NativePath("C:"), temp.Path());
    // Q has no drive entry, so its mapped path does not exist and DirectoryExists is false.
    EXPECT_FALSE(std::filesystem::exists(fs::NativePath("Q:\\")));
    EXPECT_FALSE(fs::DirectoryExists("Q:\\"));
    EXPECT_TRUE(fs::DirectoryExists("C:\\"));
}

TEST(FileSystem, ExistenceTests)
{
    zeltest::TempDir temp;
    zeltest::WriteBytes(temp / "a.wmf", "x");
    std::filesystem::create_directory(temp / "sub");
    const std::string dir = temp.Path().string();

    EXPECT_TRUE(fs::FileExists(dir + "\\a.wmf"));
    EXPECT_FALSE(fs::FileExists(dir + "/sub"));
    EXPECT_FALSE(fs::FileExists(dir + "/missing"));
    EXPECT_FALSE(fs::FileExists(""));
    // A pattern is true when some file in the folder matches it.
    EXPECT_TRUE(fs::FileExists(dir + "/*.wmf"));
    EXPECT_FALSE(fs::FileExists(dir + "/*.emf"));
    EXPECT_FALSE(fs::FileExists(dir + "/su?"));  // wildcards match files only
    EXPECT_TRUE(fs::DirectoryExists(dir + "\\sub"));
    EXPECT_FALSE(fs::DirectoryExists(dir + "/a.wmf"));
    EXPECT_FALSE(fs::DirectoryExists(""));
}

TEST(FileSystem, ReadErrorsCarryTheClassicNumbers)
{
    zeltest::TempDir temp;
    const std::string dir = temp.Path().string();
    const std::string fifo = (temp / "pipe").string();
    // Opening a FIFO that has no writer for reading would block, so this case proves ReadFile
    // refuses it before reading.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    zeltest::WriteBytes(temp / "ten.txt", "0123456789");
    struct Case {
        const char* name;
        std::string path;
        size_t largest;
        int32_t number;
        const char* says;
    };
    // Each row expects an error number and a fragment of the error's description.
    const Case cases[] = {
        {"missing file", dir + "/missing.txt", fs::kMiB, err::kFileNotFound, "missing.txt"},
        {"missing folder", dir + "/nofolder/x.txt", fs::kMiB, err::kPathNotFound, "nofolder"},
        {"a folder", dir, fs::kMiB, err::kPermissionDenied, "folder"},
        // Neither may read without end or hold the caller up.
        {"a device without end", "/dev/zero", fs::kMiB, err::kFileNotFound, "not a regular file"},
        {"a FIFO nobody writes", fifo, fs::kMiB, err::kFileNotFound, "not a regular file"},
        {"larger than its kind allows", dir + "/ten.txt", 9, err::kPathFileAccessError, "too large"},
        {"a NUL in the name", dir + std::string("/ten.txt\0.bak", 13), fs::kMiB, err::kInvalidProcedureCall, "NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            fs::ReadFile(c.path, c.largest);
            // Reached only if ReadFile returned instead of throwing.
            ADD_FAILURE() << "read";
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), c.number);
            EXPECT_NE(error.Description().find(c.says), std::string::npos) << error.Description();
        }
    }
    EXPECT_EQ(fs::ReadFile(dir + "/ten.txt", 10), "0123456789") << "a file of exactly the limit is read";
}

TEST(FileSystem, AtomicWriteReplacesWholeOrNotAtAll)
{
    zeltest::TempDir temp;
    const std::string file = (temp / "show.txt").string();
    // The explicit length keeps the embedded NUL, and the read-back shows it survives byte for
    // byte.
    fs::WriteFileAtomically(file, std::string("a\0b", 3));
    EXPECT_EQ(fs::ReadFile(file, fs::kMiB), std::string("a\0b", 3));
    ::chmod(file.c_str(), 0640);
    fs::WriteFileAtomically(file, "new");
    EXPECT_EQ(fs::ReadFile(file, fs::kMiB), "new");
    struct stat info {};
    ::stat(file.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // A folder in the file's place cannot be replaced: error, nothing left behind.
    std::filesystem::create_directory(temp / "taken");
    std::filesystem::create_directory(temp / "taken" / "inner");
    // A folder that is not empty cannot take the file's place; the write fails and the folder's
    // content stays.
    EXPECT_NE(ErrorNumberOf([&] { fs::WriteFileAtomically((temp / "taken").string(), "x"); }), 0);
    EXPECT_TRUE(std::filesystem::is_directory(temp / "taken" / "inner"));
    // A missing parent folder gives kPathNotFound.
    EXPECT_EQ(ErrorNumberOf([&] { fs::WriteFileAtomically((temp / "no" / "x").string(), "x"); }), err::kPathNotFound);
    // No name containing ".tmp" may remain after the writes above, whether they succeeded or
    // failed.
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "temporary file left behind";
}

TEST(FileSystem, DeleteFile)
{
    zeltest::TempDir temp;
    zeltest::WriteBytes(temp / "a", "x");
    fs::DeleteFile((temp / "a").string());
    EXPECT_FALSE(std::filesystem::exists(temp / "a"));
    // Deleting the same file a second time reports kFileNotFound.
    EXPECT_EQ(ErrorNumberOf([&] { fs::DeleteFile((temp / "a").string()); }), err::kFileNotFound);
}

} // namespace
