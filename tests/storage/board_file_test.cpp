// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/board_state.h"
#include "runtime/in_out_error.h"
#include "storage/board_file.h"
#include "storage/board_image.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kRecordBytes = 73772;
const char* const kTextNotFound = "ﾌｧｲﾙが見つかりません";
const char* const kTextAccessDenied = "ﾌｧｲﾙへのｱｸｾｽが拒否されました";
const char* const kTextDiskFull = "ﾃﾞｨｽｸがいっぱいです";

// A record in which every field, and nearly every cell, holds its own value,
// negatives and both 32-bit extremes included.
std::unique_ptr<TBoardState> Distinctive(std::uint32_t salt) {
    auto board = std::make_unique<TBoardState>();
    for (std::size_t i = 0; i < board->cells.size(); ++i) {
        board->cells[i] = static_cast<std::int32_t>((static_cast<std::uint32_t>(i) + salt) * 2654435761u);
        board->prevCells[i] = static_cast<std::int32_t>((static_cast<std::uint32_t>(i) + salt) * 40503u) - 20000;
    }
    board->cells[CellIndex(0, 0)] = INT32_MAX;
    board->cells[CellIndex(0, 1)] = 0x01020304;
    board->cells[CellIndex(1, 0)] = -2;
    board->cells[CellIndex(95, 95)] = INT32_MIN;
    board->generation = 0x0A0B0C0D + static_cast<std::int32_t>(salt);
    board->population = -123456 - static_cast<std::int32_t>(salt);
    board->rules = {0, 1, 2, -1, 5, INT32_MIN, INT32_MAX, 3, static_cast<std::int32_t>(salt)};
    board->prevCells[CellIndex(95, 95)] = INT32_MAX;
    return board;
}

void PutWord(Bytes& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(u >> shift));
}

// The file image written out field by field, least significant byte first.
Bytes ExpectedBytes(const TBoardState& board) {
    Bytes out;
    for (std::int32_t cell : board.cells) PutWord(out, cell);
    PutWord(out, board.generation);
    PutWord(out, board.population);
    for (std::int32_t code : board.rules) PutWord(out, code);
    for (std::int32_t cell : board.prevCells) PutWord(out, cell);
    return out;
}

bool SameRecord(const TBoardState& a, const TBoardState& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "could not write " << path;
}

std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Each test gets a fresh folder that other users may enter, removed afterwards.
class BoardFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("zoltemia-board-file-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(++counter) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms(0755));
    }

    void TearDown() override {
        for (const fs::path& mountPoint : mounts_) ::umount2(mountPoint.c_str(), MNT_DETACH);
        std::error_code ignored;
        for (auto it = fs::recursive_directory_iterator(dir_, ignored); it != fs::recursive_directory_iterator();
             it.increment(ignored)) {
            if (it->is_directory(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(dir_, ignored);
    }

    // A folder inside the test folder with the given permission bits.
    fs::path MakeFolder(const std::string& name, unsigned mode) {
        const fs::path folder = dir_ / name;
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms(mode));
        return folder;
    }

    fs::path dir_;
    std::vector<fs::path> mounts_;
};

// ------------------------------------------------------------------ layout

TEST_F(BoardFileTest, SavedFileIsTheLittleEndianImageOfTheRecord) {
    const auto board = Distinctive(1);
    const fs::path file = dir_ / "board.lfd";
    SaveBoardFile(file, *board);

    const Bytes bytes = ReadBytes(file);
    ASSERT_EQ(bytes.size(), kRecordBytes);

    // Worked offsets, spelt out byte by byte.
    struct Field {
        const char* what;
        std::size_t offset;
        std::uint8_t b0, b1, b2, b3;
    };
    const Field fields[] = {
        {"cell (0, 0) = INT32_MAX", 0, 0xFF, 0xFF, 0xFF, 0x7F},
        {"cell (0, 1) = 0x01020304", 4, 0x04, 0x03, 0x02, 0x01},
        {"cell (1, 0) = -2", 384, 0xFE, 0xFF, 0xFF, 0xFF},
        {"cell (95, 95) = INT32_MIN", 36860, 0x00, 0x00, 0x00, 0x80},
        {"generation = 0x0A0B0C0E", 36864, 0x0E, 0x0C, 0x0B, 0x0A},
        {"population = -123457", 36868, 0xBF, 0x1D, 0xFE, 0xFF},
        {"rules[0] = 0", 36872, 0x00, 0x00, 0x00, 0x00},
        {"rules[1] = 1", 36876, 0x01, 0x00, 0x00, 0x00},
        {"rules[3] = -1", 36884, 0xFF, 0xFF, 0xFF, 0xFF},
        {"rules[5] = INT32_MIN", 36892, 0x00, 0x00, 0x00, 0x80},
        {"rules[8] = 1", 36904, 0x01, 0x00, 0x00, 0x00},
        {"prevCells (95, 95) = INT32_MAX", 73768, 0xFF, 0xFF, 0xFF, 0x7F},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(bytes[f.offset], f.b0);
        EXPECT_EQ(bytes[f.offset + 1], f.b1);
        EXPECT_EQ(bytes[f.offset + 2], f.b2);
        EXPECT_EQ(bytes[f.offset + 3], f.b3);
    }
    // And every other word in its place.
    EXPECT_TRUE(bytes == ExpectedBytes(*board));
}

TEST_F(BoardFileTest, ImageEncodingMatchesTheFileAndDecodesBack) {
    const auto board = Distinctive(2);
    auto image = std::make_unique<TBoardImage>();
    EncodeBoard(*board, *image);
    EXPECT_TRUE(Bytes(image->begin(), image->end()) == ExpectedBytes(*board));

    auto decoded = Distinctive(3);
    DecodeBoard(*image, *decoded);
    EXPECT_TRUE(SameRecord(*decoded, *board));
}

// -------------------------------------------------------------- round trip

TEST_F(BoardFileTest, SaveThenLoadGivesBackEveryField) {
    const auto board = Distinctive(4);
    const fs::path file = dir_ / "board.lfd";
    // A longer file of that name is replaced, not merely written over.
    WriteBytes(file, Bytes(2 * kRecordBytes, 0xEE));

    SaveBoardFile(file, *board);
    EXPECT_EQ(fs::file_size(file), kRecordBytes);
    EXPECT_EQ(Listing(dir_), std::set<std::string>{"board.lfd"}) << "something else was left in the folder";

    auto loaded = Distinctive(5);
    ASSERT_TRUE(LoadBoardFile(file, *loaded));
    EXPECT_TRUE(SameRecord(*loaded, *board));
}

TEST_F(BoardFileTest, SaveGivesOrdinaryPermissionsAndKeepsThoseOfAnExistingFile) {
    const mode_t oldMask = ::umask(022);
    const auto board = Distinctive(6);

    const fs::path fresh = dir_ / "fresh.lfd";
    SaveBoardFile(fresh, *board);
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::mask, fs::perms(0644));

    const fs::path existing = dir_ / "existing.lfd";
    WriteBytes(existing, Bytes(kRecordBytes, 0));
    fs::permissions(existing, fs::perms(0640));
    SaveBoardFile(existing, *board);
    EXPECT_EQ(fs::status(existing).permissions() & fs::perms::mask, fs::perms(0640));
    EXPECT_TRUE(ReadBytes(existing) == ExpectedBytes(*board));

    ::umask(oldMask);
}

// --------------------------------------------------------------- acceptance

TEST_F(BoardFileTest, OnlyAFileOfExactlyOneRecordIsAccepted) {
    const auto stored = Distinctive(7);
    const Bytes record = ExpectedBytes(*stored);
    Bytes twoRecords = record;
    twoRecords.insert(twoRecords.end(), record.begin(), record.end());

    struct Case {
        std::size_t size;
        bool accepted;
    };
    const Case cases[] = {{0, false}, {1, false}, {73771, false}, {73772, true}, {73773, false}, {147544, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes");
        const fs::path file = dir_ / ("size-" + std::to_string(c.size) + ".lfd");
        // Every prefix starts like a good record, so a partial read would show.
        WriteBytes(file, Bytes(twoRecords.begin(), twoRecords.begin() + static_cast<std::ptrdiff_t>(c.size)));

        const auto before = Distinctive(8);
        auto buffer = Distinctive(8);
        EXPECT_EQ(LoadBoardFile(file, *buffer), c.accepted);
        EXPECT_TRUE(SameRecord(*buffer, c.accepted ? *stored : *before));
        EXPECT_EQ(fs::file_size(file), c.size) << "loading changed the file";
    }
}

TEST_F(BoardFileTest, ZeroFileGivesAnAllZeroRecord) {
    const fs::path file = dir_ / "zero.lfd";
    WriteBytes(file, Bytes(kRecordBytes, 0));
    auto buffer = Distinctive(9);
    ASSERT_TRUE(LoadBoardFile(file, *buffer));
    const TBoardState zero{};
    EXPECT_TRUE(SameRecord(*buffer, zero));
}

TEST_F(BoardFileTest, ReadOnlyFileLoads) {
    const auto stored = Distinctive(10);
    const fs::path file = dir_ / "readonly.lfd";
    WriteBytes(file, ExpectedBytes(*stored));
    fs::permissions(file, fs::perms(0444));

    auto buffer = Distinctive(11);
    ASSERT_TRUE(LoadBoardFile(file, *buffer));
    EXPECT_TRUE(SameRecord(*buffer, *stored));
}

// ----------------------------------------------------------------- failures

TEST(InOutError, CarriesCodeAndText) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {2, kTextNotFound}, {5, kTextAccessDenied}, {101, kTextDiskFull}, {1234, "I/O ｴﾗｰ (1234)"}, {3, "I/O ｴﾗｰ (3)"},
    };
    for (const Case& c : cases) {
        const EInOutError error(c.code);
        EXPECT_EQ(error.ErrorCode(), c.code);
        EXPECT_STREQ(error.what(), c.text);
    }
}

// Host errors map onto the codes with texts of their own; any other host error
// must not pass for one of them just because its number happens to match.
TEST(InOutError, HostErrorsMapOntoTheirCodes) {
    struct Case {
        int hostError;
        int code;
    };
    const Case mapped[] = {
        {ENOENT, 2}, {ENOTDIR, 2}, {EACCES, 5}, {EPERM, 5}, {EROFS, 5}, {ENOSPC, 101},
    };
    for (const Case& c : mapped) {
        const EInOutError error = EInOutError::FromHost(std::error_code(c.hostError, std::generic_category()));
        EXPECT_EQ(error.ErrorCode(), c.code) << std::strerror(c.hostError);
    }
    for (const int hostError : {EIO, ENETUNREACH, ENAMETOOLONG}) {
        const EInOutError error = EInOutError::FromHost(std::error_code(hostError, std::generic_category()));
        EXPECT_STRNE(error.what(), kTextNotFound) << std::strerror(hostError);
        EXPECT_STRNE(error.what(), kTextAccessDenied) << std::strerror(hostError);
        EXPECT_STRNE(error.what(), kTextDiskFull) << std::strerror(hostError);
    }
}

TEST_F(BoardFileTest, MissingFileOrFolderIsError2) {
    auto buffer = Distinctive(12);
    const auto before = Distinctive(12);
    try {
        LoadBoardFile(dir_ / "missing.lfd", *buffer);
        ADD_FAILURE() << "loading a missing file raised nothing";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 2);
        EXPECT_STREQ(e.what(), kTextNotFound);
    }
    EXPECT_TRUE(SameRecord(*buffer, *before));

    try {
        SaveBoardFile(dir_ / "no-such-folder" / "board.lfd", *buffer);
        ADD_FAILURE() << "saving into a missing folder raised nothing";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 2);
        EXPECT_STREQ(e.what(), kTextNotFound);
    }
    EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

TEST_F(BoardFileTest, FullDiskIsError101AndKeepsTheOldFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs to fill up needs root";

    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t recordPages = (kRecordBytes + page - 1) / page;
    // With no room at all the first write fails; with room for all but the last
    // few bytes the failure only shows when the file is flushed and closed.
    const std::size_t freePagesCases[] = {0, kRecordBytes / page};
    for (const std::size_t freePages : freePagesCases) {
        SCOPED_TRACE(std::to_string(freePages) + " pages free");
        const fs::path disk = MakeFolder("disk" + std::to_string(freePages), 0755);
        const std::string options = "size=" + std::to_string((recordPages + freePages) * page) + ",mode=0755";
        ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, options.c_str()), 0)
            << "cannot mount a tmpfs on " << disk << ": " << std::strerror(errno);
        mounts_.push_back(disk);

        // The old file takes all but `freePages` of the disk.
        const Bytes oldBytes = ExpectedBytes(*Distinctive(13));
        const fs::path file = disk / "board.lfd";
        WriteBytes(file, oldBytes);
        ASSERT_TRUE(ReadBytes(file) == oldBytes);
        const std::set<std::string> listing = Listing(disk);

        const auto board = Distinctive(14);
        for (const char* name : {"board.lfd", "new.lfd"}) {
            SCOPED_TRACE(name);
            try {
                SaveBoardFile(disk / name, *board);
                ADD_FAILURE() << "saving onto a full disk raised nothing";
            } catch (const EInOutError& e) {
                EXPECT_EQ(e.ErrorCode(), 101);
                EXPECT_STREQ(e.what(), kTextDiskFull);
            }
            EXPECT_TRUE(ReadBytes(file) == oldBytes) << "the old file was changed";
            EXPECT_EQ(Listing(disk), listing) << "a file was left behind";
        }
    }
}

TEST_F(BoardFileTest, FileWithTheLongestNameTheFolderAllowsSaves) {
    // 255 bytes is the usual limit for one name; a Japanese name reaches it
    // with 85 characters.
    const auto limit = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 4);
    const fs::path file = dir_ / (std::string(static_cast<std::size_t>(limit) - 4, 'b') + ".lfd");
    const auto board = Distinctive(17);
    for (int round = 0; round < 2; ++round) { // once new, once over the old file
        SCOPED_TRACE(round == 0 ? "new file" : "replacing");
        try {
            SaveBoardFile(file, *board);
        } catch (const EInOutError& e) {
            ADD_FAILURE() << "save failed: " << e.ErrorCode() << " " << e.what();
        }
        auto loaded = Distinctive(18);
        ASSERT_TRUE(fs::exists(file));
        EXPECT_TRUE(LoadBoardFile(file, *loaded));
        EXPECT_TRUE(SameRecord(*loaded, *board));
        EXPECT_EQ(Listing(dir_).size(), 1u) << "something else was left in the folder";
    }
}

// ------------------------------------------------- in a child process

// Root may read and write anything, so refused access can only be seen from
// another user id: as root, the probe runs as nobody (65534) under setpriv;
// otherwise it runs as the current user, who lacks the rights anyway. Every
// probe is killed after a while, so that an operation that blocks shows up as
// a failure rather than a hung test.
enum class User { Self, Other };

class BoardFileProbeTest : public BoardFileTest {
protected:
    void SetUp() override {
        BoardFileTest::SetUp();
        // The build folder may not be reachable by nobody: run a copy from here.
        probe_ = dir_ / "probe";
        fs::copy_file(PROBE_PATH, probe_);
        fs::permissions(probe_, fs::perms(0755));
        if (::geteuid() == 0) {
            ASSERT_EQ(std::system("command -v setpriv >/dev/null 2>&1"), 0)
                << "setpriv is needed to check refused access as root";
            otherUser_ = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        }
    }

    // The users a case runs as: both where they differ.
    std::vector<User> Users() const {
        return otherUser_.empty() ? std::vector<User>{User::Self} : std::vector<User>{User::Self, User::Other};
    }

    std::string Probe(const std::string& command, const fs::path& path, User user = User::Other,
                      const std::string& environment = "") {
        const std::string line = environment + "timeout -s KILL 10 " + (user == User::Other ? otherUser_ : "") + "'" +
                                 probe_.string() + "' " + command + " '" + path.string() + "' 2>&1";
        std::string output;
        if (FILE* pipe = ::popen(line.c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
            ::pclose(pipe);
        }
        while (!output.empty() && output.back() == '\n') output.pop_back();
        return output.empty() ? "(killed: it blocked)" : output;
    }

    fs::path probe_;
    std::string otherUser_;
};

using BoardFileAsOtherUser = BoardFileProbeTest;

TEST_F(BoardFileAsOtherUser, CanSaveAndLoadWhereAllowed) {
    // Keeps the refusals below from passing on a probe that cannot run at all.
    const fs::path open = MakeFolder("open", 0777);
    EXPECT_EQ(Probe("save", open / "board.lfd"), "saved");
    EXPECT_EQ(Probe("load", open / "board.lfd"), "accepted 4242 3");
}

TEST_F(BoardFileAsOtherUser, ReadOnlyFileLoads) {
    const auto stored = Distinctive(15);
    const fs::path file = dir_ / "readonly.lfd";
    WriteBytes(file, ExpectedBytes(*stored));
    fs::permissions(file, fs::perms(0444));
    EXPECT_EQ(Probe("load", file),
              "accepted " + std::to_string(stored->generation) + " " + std::to_string(stored->population));
}

TEST_F(BoardFileAsOtherUser, UnreadableFileIsError5) {
    const fs::path file = dir_ / "secret.lfd";
    WriteBytes(file, Bytes(kRecordBytes, 0));
    fs::permissions(file, fs::perms(0));
    EXPECT_EQ(Probe("load", file), std::string("error 5 ") + kTextAccessDenied);
}

TEST_F(BoardFileAsOtherUser, SaveIntoLockedFolderIsError5AndChangesNothing) {
    const fs::path locked = MakeFolder("locked", 0755);
    const Bytes oldBytes = ExpectedBytes(*Distinctive(16));
    WriteBytes(locked / "board.lfd", oldBytes);
    fs::permissions(locked / "board.lfd", fs::perms(0444));
    fs::permissions(locked, fs::perms(0555));
    const std::set<std::string> listing = Listing(locked);

    for (const char* name : {"new.lfd", "board.lfd"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Probe("save", locked / name), std::string("error 5 ") + kTextAccessDenied);
        EXPECT_TRUE(ReadBytes(locked / "board.lfd") == oldBytes) << "the old file was changed";
        EXPECT_EQ(Listing(locked), listing) << "a file was left behind";
    }
}

// A save must be able to sync the folder once the new file has taken its
// place; a folder that may be written but not read refuses that up front.
TEST_F(BoardFileAsOtherUser, SaveIntoAFolderThatCannotBeReadIsError5AndChangesNothing) {
    const fs::path writeOnly = MakeFolder("write-only", 0777);
    const Bytes oldBytes = ExpectedBytes(*Distinctive(19));
    WriteBytes(writeOnly / "board.lfd", oldBytes);
    fs::permissions(writeOnly / "board.lfd", fs::perms(0666));
    const std::set<std::string> listing = Listing(writeOnly);
    fs::permissions(writeOnly, fs::perms(0333));

    for (const char* name : {"new.lfd", "board.lfd"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Probe("save", writeOnly / name), std::string("error 5 ") + kTextAccessDenied);
        fs::permissions(writeOnly, fs::perms(0777));
        EXPECT_TRUE(ReadBytes(writeOnly / "board.lfd") == oldBytes) << "the old file was changed";
        EXPECT_EQ(Listing(writeOnly), listing) << "a file was left behind";
        fs::permissions(writeOnly, fs::perms(0333));
    }
}

// ------------------------------------------------ what is not a regular file

// A pseudo-terminal whose other end this test holds open: reading it would
// wait for typing that never comes.
class Terminal {
public:
    Terminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
            if (const char* name = ::ptsname(master_)) path_ = name;
        }
    }
    ~Terminal() {
        if (master_ >= 0) ::close(master_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    const fs::path& Path() const { return path_; }

private:
    int master_;
    fs::path path_;
};

// A listening socket bound to a name in the file system.
class BoundSocket {
public:
    explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = path.string();
        if (fd_ >= 0 && name.size() < sizeof address.sun_path) {
            std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
            bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        }
    }
    ~BoundSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool Bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

// A character device of our own: the null device, made where the test may
// replace it without harm. Only root may make one; anyone else gets a link to
// /dev/null, whose folder they cannot write anyway.
fs::path MakeDeviceNode(const fs::path& folder) {
    const fs::path node = folder / "null-device";
    if (::geteuid() == 0) {
        EXPECT_EQ(::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0) << std::strerror(errno);
        return node;
    }
    return "/dev/null";
}

using NotARegularFile = BoardFileProbeTest;

TEST_F(NotARegularFile, LoadingIsRejectedWithoutWaiting) {
    const fs::path fifo = dir_ / "fifo.lfd";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const fs::path fifoLink = dir_ / "fifo-link.lfd";
    fs::create_symlink("fifo.lfd", fifoLink);
    const Terminal terminal;
    ASSERT_FALSE(terminal.Path().empty()) << "no pseudo-terminal";
    const fs::path device = MakeDeviceNode(dir_);
    const fs::path zeroLink = dir_ / "zero.lfd"; // an endless source of zero bytes
    fs::create_symlink("/dev/zero", zeroLink);
    const fs::path folder = MakeFolder("folder.lfd", 0755);
    const BoundSocket socket(dir_ / "socket.lfd");
    ASSERT_TRUE(socket.Bound());

    for (const fs::path& path : {fifo, fifoLink, terminal.Path(), device, zeroLink, folder, dir_ / "socket.lfd"}) {
        for (const User user : Users()) {
            SCOPED_TRACE(path.string() + (user == User::Self ? " as this user" : " as nobody"));
            EXPECT_EQ(Probe("load", path, user), "rejected");
        }
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

// A short stand-in for a file's bytes in failure messages.
std::string Fingerprint(const Bytes& bytes) {
    std::uint64_t hash = 14695981039346656037u; // FNV-1a
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211u;
    return "file of " + std::to_string(bytes.size()) + " bytes, hash " + std::to_string(hash);
}

// Everything a folder holds, each entry named with what it is: links with
// their targets, regular files with their bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& path = it->path();
        const std::string name = path.lexically_relative(folder).string();
        const fs::file_status status = fs::symlink_status(path);
        switch (status.type()) {
        case fs::file_type::symlink:
            entries[name] = "link to " + fs::read_symlink(path).string();
            break;
        case fs::file_type::regular:
            entries[name] = Fingerprint(ReadBytes(path));
            break;
        case fs::file_type::directory:
            entries[name] = "folder";
            break;
        case fs::file_type::fifo:
            entries[name] = "fifo";
            break;
        case fs::file_type::character:
            entries[name] = "character device";
            break;
        default:
            entries[name] = "other " + std::to_string(static_cast<int>(status.type()));
            break;
        }
    }
    return entries;
}

// Saving through links writes the file at the end of the chain, wherever that
// is, and leaves the links as they were; a name that leads to anything but a
// regular file (or to nothing) is refused and nothing changes.
TEST_F(NotARegularFile, SavingFollowsLinksAndRefusesAllElse) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> make;
        const char* saveTo;
        const char* written; // the file that holds the record afterwards; null for a refusal
        bool needsRoot = false;
    };
    const auto link = [](const char* from, const char* to) {
        return [=](const fs::path& folder) { fs::create_symlink(to, folder / from); };
    };
    const std::string refused = std::string("error 5 ") + kTextAccessDenied;
    const Case cases[] = {
        {"fifo", [](const fs::path& folder) { ASSERT_EQ(::mkfifo((folder / "board.lfd").c_str(), 0666), 0); },
         "board.lfd", nullptr},
        {"device node",
         [](const fs::path& folder) {
             ASSERT_EQ(::mknod((folder / "board.lfd").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
         },
         "board.lfd", nullptr, true},
        {"link to a device node",
         [](const fs::path& folder) { fs::create_symlink(MakeDeviceNode(folder), folder / "board.lfd"); }, "board.lfd",
         nullptr},
        {"link to a folder",
         [](const fs::path& folder) {
             fs::create_directory(folder / "sub");
             fs::create_symlink("sub", folder / "board.lfd");
         },
         "board.lfd", nullptr},
        {"folder named with a slash", [](const fs::path& folder) { fs::create_directory(folder / "sub"); }, "sub/",
         nullptr},
        {"looping link",
         [](const fs::path& folder) {
             fs::create_symlink("b.lfd", folder / "a.lfd");
             fs::create_symlink("a.lfd", folder / "b.lfd");
         },
         "a.lfd", nullptr},
        {"link to itself", link("self.lfd", "self.lfd"), "self.lfd", nullptr},
        {"dangling link, target in the link's folder", link("board.lfd", "target.lfd"), "board.lfd", "target.lfd"},
        {"dangling link, target relative to the link's folder",
         [](const fs::path& folder) {
             fs::create_directory(folder / "links");
             fs::create_directory(folder / "boards");
             fs::permissions(folder / "boards", fs::perms(0777));
             fs::create_symlink("../boards/target.lfd", folder / "links" / "board.lfd");
         },
         "links/board.lfd", "boards/target.lfd"},
        {"chain of links to an existing file",
         [](const fs::path& folder) {
             fs::create_directory(folder / "links");
             fs::create_directory(folder / "files");
             fs::permissions(folder / "files", fs::perms(0777));
             WriteBytes(folder / "files" / "c.lfd", Bytes{'o', 'l', 'd'});
             fs::permissions(folder / "files" / "c.lfd", fs::perms(0666));
             fs::create_symlink("links/b.lfd", folder / "a.lfd");
             fs::create_symlink("../files/c.lfd", folder / "links" / "b.lfd");
         },
         "a.lfd", "files/c.lfd"},
        {"chain of links ending nowhere",
         [](const fs::path& folder) {
             fs::create_symlink("b.lfd", folder / "a.lfd");
             fs::create_symlink(folder / "c.lfd", folder / "b.lfd"); // an absolute target
         },
         "a.lfd", "c.lfd"},
    };

    const Bytes record = ExpectedBytes(*[] {
        auto board = std::make_unique<TBoardState>(); // what the probe saves
        board->generation = 4242;
        board->population = 3;
        board->rules = kDefaultRules;
        board->cells[CellIndex(1, 2)] = 1;
        return board;
    }());
    int folders = 0;
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0) continue; // the link to /dev/null stands in for it
        for (const User user : Users()) {
            SCOPED_TRACE(std::string(c.name) + (user == User::Self ? " as this user" : " as nobody"));
            const fs::path folder = MakeFolder("case-" + std::to_string(++folders), 0777);
            c.make(folder);
            std::map<std::string, std::string> expected = Snapshot(folder);

            const std::string outcome = Probe("save", folder / c.saveTo, user);
            if (c.written != nullptr) {
                EXPECT_EQ(outcome, "saved");
                expected[c.written] = Fingerprint(record);
            } else {
                EXPECT_EQ(outcome, refused);
            }
            EXPECT_EQ(Snapshot(folder), expected);
        }
    }
}

// ------------------------------------------------------------ durable saves

// As root the replaced file keeps its owner and group, and all of its mode
// bits, which a change of owner would otherwise clear.
TEST_F(BoardFileTest, SaveKeepsTheOwnerAndGroupOfTheReplacedFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    const fs::path file = dir_ / "theirs.lfd";
    WriteBytes(file, Bytes(kRecordBytes, 0));
    ASSERT_EQ(::chown(file.c_str(), 12345, 23456), 0);
    ASSERT_EQ(::chmod(file.c_str(), 02750), 0);

    const auto board = Distinctive(20);
    SaveBoardFile(file, *board);
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 12345u);
    EXPECT_EQ(after.st_gid, 23456u);
    EXPECT_EQ(after.st_mode & 07777, 02750u);
    EXPECT_TRUE(ReadBytes(file) == ExpectedBytes(*board));
}

// The probe runs with a stand-in for fsync in front of the C library that
// logs each sync and rename and can make the sync of a folder fail.
TEST_F(BoardFileProbeTest, SaveSyncsTheFolderAfterTheRenameAndReportsAFailureThere) {
    const fs::path log = dir_ / "sync.log";
    // A sanitizer runtime wants to come first; the stand-in may come before it.
    const std::string preload = "ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" LD_PRELOAD='" +
                                std::string(SYNC_FAULT_PATH) + "' SYNC_FAULT_LOG='" + log.string() + "' ";
    const fs::path file = dir_ / "board.lfd";

    EXPECT_EQ(Probe("save", file, User::Self, preload), "saved");
    std::ifstream in(log);
    const std::string calls((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(calls, "fsync file\nrename\nfsync folder\n");

    // EIO has no text of its own.
    EXPECT_EQ(Probe("save", dir_ / "other.lfd", User::Self, preload + "SYNC_FAULT_FAIL_FOLDER=1 "),
              "error 5 I/O ｴﾗｰ (5)");
}

} // namespace
