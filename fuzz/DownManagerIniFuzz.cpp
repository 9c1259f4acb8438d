// Any DownManager.ini loads without a crash; the chosen manager is one of those read (or none),
// and asking about addresses never fails.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzScratch.h"
#include "fake/FakeFrameView.h"
#include "fake/FakePlatform.h"
#include "pagedata/PageScriptRunner.h"
#include "tools/DownloadManagerHandOff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velvane;
    const fuzz::ScratchFolder folder;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FakePlatform fake;
    FakeFrameView frameView;
    PlatformServices services = fake.services(frameView);
    PageScriptRunner runner(fake.dialogs, fake.modifierKeys, {});
    DownloadManagerHandOff handOff(services, folder.put("DownManager.ini", bytes), runner);
    handOff.load();
    if (handOff.chosen() < 0 || handOff.chosen() > static_cast<int>(handOff.managers().size()))
        std::abort();
    for (const char* address :
         {"http://a.test/file.zip", "http://a.test/x.EXE?y=1", "", ".", "http://a.test/"})
        (void)handOff.claims(address);
    return 0;
}
