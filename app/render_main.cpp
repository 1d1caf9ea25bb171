#include "MessageText.h"
#include "RenderJob.h"
#include "RenderOptions.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Qt's platform start-up looks into the per-user runtime folder and complains on standard
// error when XDG_RUNTIME_DIR is unset (as under cron, ssh or a container). The renderer then
// gets a private folder of its own (mkdtemp makes it 0700, as that folder must be), removed
// again at the end.
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder() {
        const char* existing = std::getenv("XDG_RUNTIME_DIR");
        if (existing != nullptr && *existing != '\0') {
            return;
        }
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kelvoran-render-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
        }
    }
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;
    ~PrivateRuntimeFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }

private:
    std::string path_;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const kelvoran::ParseOutcome parsed = kelvoran::ParseRenderOptions(args);
    if (!parsed.error.empty()) {
        // The message quotes the command line, which may hold anything a terminal acts on.
        std::fprintf(stderr, "kelvoran-render: %s (see --help)\n",
                     kelvoran::TextForMessage(parsed.error).c_str());
        return kelvoran::RenderBadUsage;
    }
    if (parsed.options.help) {
        std::fputs(kelvoran::RenderUsage(), stdout);
        return kelvoran::RenderOk;
    }
    // Pictures are painted with Qt, which wants an application object; no display is needed.
    std::unique_ptr<PrivateRuntimeFolder> runtimeFolder;
    // QGuiApplication keeps references to these for its whole life: they outlive it.
    std::string programName = argc > 0 ? argv[0] : "kelvoran-render";
    int qtArgc = 1;
    std::vector<char*> qtArgv{programName.data(), nullptr};
    std::unique_ptr<QGuiApplication> app;
    if (parsed.options.WantsPicture()) {
        if (!std::getenv("QT_QPA_PLATFORM")) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        runtimeFolder = std::make_unique<PrivateRuntimeFolder>();
        // Qt reads its own options (-platform, -reverse, …) out of the arguments it is given;
        // the command line is ours, so Qt sees only the program's name.
        app = std::make_unique<QGuiApplication>(qtArgc, qtArgv.data());
    }
    int status = kelvoran::RenderOk;
    try {
        status = kelvoran::RunRender(parsed.options, stdout, stderr);
    } catch (const std::bad_alloc&) {
        // A picture too large for the memory there is: said, not a crash.
        std::fprintf(stderr, "kelvoran-render: not enough memory for a %dx%d picture\n",
                     parsed.options.width, parsed.options.height);
        status = kelvoran::RenderWriteFailed;
    }
    app.reset();
    return status;
}
