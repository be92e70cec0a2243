// The program's --render and --csv against what a file name can stand for: a device, a FIFO, an
// existing file with its permissions and owner, a link, a name that is not UTF-8, standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

const QStringList kSmallGrid{QStringLiteral("--x=::3"), QStringLiteral("--y=::2")};
const char kSmallGridCsv[] =
    "x,y,z\n-2,-2,\n-2,2,\n0,-2,1.5707963267948966\n0,2,1.5707963267948966\n2,-2,\n2,2,\n";

class FileWritingTest : public ::testing::Test {
  protected:
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    static QString Q(const std::string& text) { return QString::fromStdString(text); }
    static std::string Text(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        if (!file) return "(missing)";
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    static struct stat Status(const std::string& path) {
        struct stat status {};
        lstat(path.c_str(), &status);
        return status;
    }
    // A device that takes no byte, like /dev/full. Root makes a copy of its own, so that a write
    // that would replace it harms nothing; anyone else cannot replace the real one.
    std::string FullDevice() const {
        const std::string copy = Path("full");
        if (mknod(copy.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) return copy;
        return "/dev/full";
    }
    static void WriteOld(const std::string& path, const std::string& text = "old") {
        QFile file(Q(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
    }
    // The program, run by someone who may write only what its permissions let them. Root may
    // write any file, so as root the program runs as nobody, and the file becomes nobody's; the
    // folder takes folderMode, which for root's folder counts for nobody as for any other.
    QString ProgramNotAsRoot(const std::string& file, mode_t folderMode) const {
        const std::string folder = dir.path().toStdString();
        EXPECT_EQ(chmod(folder.c_str(), folderMode), 0);
        if (geteuid() != 0) return QStringLiteral("\"$ZEPHYL\"");
        EXPECT_EQ(chown(file.c_str(), 65534, 65534), 0);
        return QStringLiteral("setpriv --reuid=65534 --regid=65534 --clear-groups \"$ZEPHYL\"");
    }
    // The names in the folder, as the system holds them.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString())) {
            names.push_back(entry.path().filename().native());
        }
        return names;
    }

    QTemporaryDir dir;
};

TEST_F(FileWritingTest, AFullDeviceIsWrittenInPlaceAndTheSystemsReasonGiven) {
    const std::string device = FullDevice();
    for (const QString& option : {QStringLiteral("--render"), QStringLiteral("--csv")}) {
        const ProgramRun run = RunZephyl(kSmallGrid + QStringList{option, Q(device)});
        EXPECT_EQ(run.status, 1) << option.toStdString();
        EXPECT_EQ(run.err, "zephyl: Could not write \"" + device + "\": No space left on device\n");
        EXPECT_TRUE(S_ISCHR(Status(device).st_mode)) << option.toStdString();
    }
}

TEST_F(FileWritingTest, AFileThatCannotGrowGetsTheSystemsReasonInOneLineAndIsNotLeft) {
    // A file size limit (4 KB here) fails a write as a full disk does, without needing one.
    const QString limited =
        "cd '" + dir.path() + "' && trap '' XFSZ && ulimit -f 8 && \"$ZEPHYL\" ";
    const QString csv = "--x=::100 --y=::100 --csv grid.csv";
    const QString png = "--render plot.png --size 2000x2000";
    for (const auto& [arguments, name] : {std::pair{csv, "grid.csv"}, std::pair{png, "plot.png"}}) {
        const ProgramRun run = RunInShell(limited + arguments);
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.err,
                  std::string("zephyl: Could not write \"") + name + "\": File too large\n");
        EXPECT_TRUE(Names().empty()) << name;
    }
}

TEST_F(FileWritingTest, AFifoIsWrittenInPlace) {
    const std::string fifo = Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A reader waits, so the program's open does not; the few lines fit the pipe.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const ProgramRun run = RunZephyl(kSmallGrid + QStringList{QStringLiteral("--csv"), Q(fifo)});
    EXPECT_EQ(run.status, 0) << run.err;
    std::string received(4096, '\0');
    const ssize_t size = read(reader, received.data(), received.size());
    close(reader);
    received.resize(size > 0 ? static_cast<size_t>(size) : 0);
    EXPECT_EQ(received, kSmallGridCsv);
    EXPECT_TRUE(S_ISFIFO(Status(fifo).st_mode));
    EXPECT_EQ(Names(), std::vector<std::string>{"fifo"});
}

TEST_F(FileWritingTest, AReplacedFileKeepsItsPermissionsAndOwnerAndANewOneGetsTheUsualOnes) {
    const std::string kept = Path("kept.csv"), fresh = Path("fresh.csv");
    QFile file(Q(kept));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
    // Root can give the file to someone else; for anyone else it stays their own.
    const uid_t owner = geteuid() == 0 ? 65534 : geteuid();
    const gid_t group = geteuid() == 0 ? 65534 : getegid();
    ASSERT_EQ(chown(kept.c_str(), owner, group), 0);
    for (const std::string& path : {kept, fresh}) {
        const ProgramRun run =
            RunZephyl(kSmallGrid + QStringList{QStringLiteral("--csv"), Q(path)});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Text(path), kSmallGridCsv);
    }
    EXPECT_EQ(Status(kept).st_mode & 07777, 0640u);
    EXPECT_EQ(Status(kept).st_uid, owner);
    EXPECT_EQ(Status(kept).st_gid, group);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(Status(fresh).st_mode & 07777, 0666u & ~mask);
    EXPECT_EQ(Names().size(), 2u);  // no temporary file left behind
}

TEST_F(FileWritingTest, AReadOnlyFileIsNotReplacedThoughItsFolderIsWritable) {
    const std::string path = Path("read-only.csv");
    WriteOld(path);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const QString program = ProgramNotAsRoot(path, 0777);
    const ProgramRun run = RunInShell(program + " --x=::3 --y=::2 --csv '" + Q(path) + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "zephyl: Could not write \"" + path + "\": Permission denied\n");
    EXPECT_EQ(Text(path), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"read-only.csv"});
}

TEST_F(FileWritingTest, AWritableFileInAFolderThatIsNotIsWrittenInPlace) {
    const std::string path = Path("in-place.csv"), absent = Path("absent.csv");
    WriteOld(path, std::string(300, 'o'));  // longer than the grid's text
    const ino_t before = Status(path).st_ino;
    const QString program = ProgramNotAsRoot(path, 0555);
    const ProgramRun run = RunInShell(program + " --x=::3 --y=::2 --csv '" + Q(path) + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Text(path), kSmallGridCsv);  // none of the old text left
    EXPECT_EQ(Status(path).st_ino, before);
    // A new file in that folder is still refused.
    const ProgramRun refused = RunInShell(program + " --x=::3 --y=::2 --csv '" + Q(absent) + "'");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "zephyl: Could not write \"" + absent + "\": Permission denied\n");
    ASSERT_EQ(chmod(dir.path().toStdString().c_str(), 0700), 0);  // so that it can be removed
    EXPECT_EQ(Names(), std::vector<std::string>{"in-place.csv"});
}

// Run from another folder, so that a relative link is read from the link's own folder.
TEST_F(FileWritingTest, ALinkStaysALinkToTheNewFileWhichADanglingLinkMakes) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    struct Case {
        const char* link;
        std::vector<const char*> linkedTo;  // the link's own target first, then further links'
        const char* target;
        bool targetExists;
    };
    const Case cases[] = {
        {"link.csv", {"target.csv"}, "target.csv", true},
        {"dangling.csv", {"new.csv"}, "new.csv", false},
        {"into-sub.csv", {"sub/new.csv"}, "sub/new.csv", false},
        {"first.csv", {"second.csv", "sub/last.csv"}, "sub/last.csv", false},
    };
    for (const Case& c : cases) {
        if (c.targetExists) QFile(Q(Path(c.target))).open(QIODevice::WriteOnly);
        std::string from = Path(c.link);
        for (const char* to : c.linkedTo) {
            ASSERT_EQ(symlink(to, from.c_str()), 0) << to;
            from = Path(to);
        }
        const ProgramRun run =
            RunInShell("cd / && \"$ZEPHYL\" --x=::3 --y=::2 --csv '" + Q(Path(c.link)) + "'");
        EXPECT_EQ(run.status, 0) << c.link << ": " << run.err;
        EXPECT_TRUE(S_ISLNK(Status(Path(c.link)).st_mode)) << c.link;
        EXPECT_EQ(Text(Path(c.target)), kSmallGridCsv) << c.link;
    }
}

TEST_F(FileWritingTest, ALinkInALoopIsRefusedWithTheSystemsReason) {
    const std::string link = Path("loop.csv");
    ASSERT_EQ(symlink("loop.csv", link.c_str()), 0);
    const ProgramRun run = RunZephyl(kSmallGrid + QStringList{QStringLiteral("--csv"), Q(link)});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "zephyl: Could not write \"" + link + "\": Too many levels of symbolic links\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"loop.csv"});
}

TEST_F(FileWritingTest, ANameThatIsNotUtf8IsTakenByteForByte) {
    // Latin-1 "café.csv" and a PNG named by a byte that never begins a UTF-8 character.
    const ProgramRun run =
        RunInShell("cd '" + dir.path() + "' && \"$ZEPHYL\" --x=::3 --y=::2 " +
                   "--csv \"$(printf 'caf\\351.csv')\" --render \"$(printf '\\377.png')\"");
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"caf\xe9.csv", "\xff.png"}));
    EXPECT_EQ(Text(dir.path().toStdString() + "/caf\xe9.csv"), kSmallGridCsv);
    // QTemporaryDir cannot remove names that are not UTF-8.
    for (const std::string& name : names)
        std::filesystem::remove(dir.path().toStdString() + "/" + name);
}

TEST_F(FileWritingTest, DashIsStandardOutput) {
    const QString cd = "cd '" + dir.path() + "' && ";
    const ProgramRun csv = RunInShell(cd + "\"$ZEPHYL\" --x=::3 --y=::2 --csv -");
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.out, kSmallGridCsv);
    const ProgramRun png = RunInShell(cd + "\"$ZEPHYL\" --x=::3 --y=::2 --render -");
    EXPECT_EQ(png.status, 0) << png.err;
    const ProgramRun file = RunInShell(cd + "\"$ZEPHYL\" --x=::3 --y=::2 --render plot.png");
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(png.out, Text(Path("plot.png")));
    const ProgramRun figure =
        RunInShell(cd + "\"$ZEPHYL\" --x=::3 --y=::2 --figure - --size 200x150");
    EXPECT_EQ(figure.status, 0) << figure.err;
    EXPECT_EQ(figure.out.substr(1, 3), "PNG");  // a name without an extension is written as PNG
    EXPECT_EQ(Names(), std::vector<std::string>{"plot.png"});
}

TEST_F(FileWritingTest, APngIsCompressedAtZlibsFastestLevel) {
    const std::string png = Path("plot.png");
    const ProgramRun run = RunZephyl(kSmallGrid + QStringList{QStringLiteral("--render"), Q(png)});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string bytes = Text(png);
    const size_t data = bytes.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    // The zlib header opening the image data: deflate, and in its level bits "fastest" (0x01),
    // where the default level gives 0x9C.
    ASSERT_GE(bytes.size(), data + 6);
    EXPECT_EQ(static_cast<unsigned char>(bytes[data + 4]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(bytes[data + 5]), 0x01);
}

TEST_F(FileWritingTest, AFullOrClosedStandardOutputEndsWithStatusOne) {
    const QString full = Q(FullDevice());
    struct Case {
        QString commandLine;
        std::string reason;
    };
    const Case cases[] = {
        {"\"$ZEPHYL\" --help > '" + full + "'", "No space left on device"},
        {"\"$ZEPHYL\" --version >&-", "Bad file descriptor"},
        {"\"$ZEPHYL\" --x=::3 --y=::2 --csv - > '" + full + "'", "No space left on device"},
        {"\"$ZEPHYL\" --x=::3 --y=::2 --render - >&-", "Bad file descriptor"},
        {"\"$ZEPHYL\" --x=::3 --y=::2 --csv - >&-", "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunInShell("cd '" + dir.path() + "' && " + c.commandLine);
        EXPECT_EQ(run.status, 1) << c.commandLine.toStdString();
        EXPECT_EQ(run.err, "zephyl: Could not write to standard output: " + c.reason + "\n")
            << c.commandLine.toStdString();
    }
    EXPECT_TRUE(S_ISCHR(Status(full.toStdString()).st_mode));
}

}  // namespace
