#include "app/SaveProblemNotice.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IniTestFolder.h"
#include "app/settings/AtomicFile.h"
#include "app/settings/IniFile.h"
#include "fake/FakeDialogs.h"
#include "platform/Dialogs.h"

namespace velvane {
namespace {

// A folder on a file system of its own that has not a byte left, for as long as the object
// lives; why() says why there is none where mounting is not allowed.
class FullFolder {
  public:
    explicit FullFolder(const std::string& path) : path_(path) {
        std::filesystem::create_directories(path);
        if (::mount("velvane-full", path.c_str(), "tmpfs", 0, "size=8k") != 0) {
            why_ = "a tmpfs mount needs the right to mount";
            return;
        }
        mounted_ = true;
        std::filesystem::create_directories(path + "/User");
        const int fd = ::open((path + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string block(4096, 'x');
        for (std::size_t piece = block.size(); piece > 0;)
            if (::write(fd, block.data(), piece) < 0) piece /= 2;
        ::close(fd);
    }
    ~FullFolder() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    const std::string& why() const { return why_; }

  private:
    std::string path_;
    bool mounted_ = false;
    std::string why_;
};

TEST(SaveProblemNoticeTest, FullDiskOfTheDataFolderIsToldOnceFromTheFirstFailureOn) {
    IniTestFolder root;
    const std::string data = root.file("data/");
    FullFolder full(data);
    FullFolder elsewhere(root.file("stick"));
    if (!full.why().empty()) GTEST_SKIP() << full.why();
    const IniFile settings(data + "User/VelvaneBrowser.ini");
    ASSERT_FALSE(settings.writeInt("Settings", "Running", 1));  // before the notice: not counted

    FakeDialogs dialogs;
    SaveProblemNotice notice(dialogs, data, data + "User/");
    notice.check();
    // A full stick the user saved a file to is not the settings' problem.
    ASSERT_FALSE(AtomicFile::write(root.file("stick/page.htm"), "<p>page</p>"));
    notice.check();
    EXPECT_TRUE(dialogs.messages().empty());

    dialogs.answerMessageBox(MessageBox::IdOk, data + "User/");
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_FALSE(settings.writeInt("Settings", "Running", 0));
        notice.check();
    }
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].find("full"), std::string::npos) << dialogs.messages()[0];
    EXPECT_TRUE(notice.told());
}

}  // namespace
}  // namespace velvane
