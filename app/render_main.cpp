#include "RenderJob.h"
#include "RenderOptions.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const kelvoran::ParseOutcome parsed = kelvoran::ParseRenderOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kelvoran-render: %s (see --help)\n", parsed.error.c_str());
        return kelvoran::RenderBadUsage;
    }
    if (parsed.options.help) {
        std::fputs(kelvoran::RenderUsage(), stdout);
        return kelvoran::RenderOk;
    }
    // Pictures are painted with Qt, which wants an application object; no display is needed.
    std::unique_ptr<QGuiApplication> app;
    if (parsed.options.WantsPicture()) {
        if (!std::getenv("QT_QPA_PLATFORM")) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    return kelvoran::RunRender(parsed.options, stdout, stderr);
}
